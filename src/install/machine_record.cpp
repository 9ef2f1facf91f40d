/*
 * Keeps the install helper's records under the machine-wide registry key: each download file's
 * signing time and the installer's folder. Reads open the key without creating it and give nothing
 * on any failure or on a value that is not REG_SZ text; only RecordIssued creates the key, and it
 * raises ERegistryException when the key or value cannot be written.
 */
#include "install/machine_record.h"

#include <cstdint>
#include <vector>

#include "base/exception.h"
#include "base/format.h"
#include "platform/registry.h"
#include "signing/issued_time.h"

namespace reg = platform::registry;

namespace {

std::optional<UString> MachineText(UStringView name) {
    reg::KeyPtr key;
    if (reg::OpenKey(reg::Hive::LocalMachine, kMachineKey, key) != reg::ERROR_SUCCESS) return std::nullopt;
    std::uint32_t type = reg::REG_NONE;
    std::vector<std::byte> data;
    if (reg::QueryValue(*key, name, &type, &data) != reg::ERROR_SUCCESS || type != reg::REG_SZ) return std::nullopt;
    return reg::TextOf(data);
}

}  // namespace

std::optional<std::string> RecordedIssued(UStringView file) {
    const auto text = MachineText(file);
    if (!text) return std::nullopt;
    const std::string issued = ToUtf8(*text);
    // A stored text that fails IsIssuedTime is treated as absent, the same as a missing value.
    if (!IsIssuedTime(issued)) return std::nullopt;
    return issued;
}

void RecordIssued(UStringView file, std::string_view issued) {
    reg::KeyPtr key;
    const long created = reg::CreateKey(reg::Hive::LocalMachine, kMachineKey, key);
    if (created != reg::ERROR_SUCCESS)
        throw ERegistryException(Format(u"Failed to create key %s", {kMachineKey}));
    if (reg::SetValue(*key, file, reg::REG_SZ, reg::TextData(FromUtf8(issued))) != reg::ERROR_SUCCESS)
        throw ERegistryException(Format(u"Failed to set data for '%s'", {file}));
}

std::optional<UString> RecordedInstallFolder() {
    auto folder = MachineText(kInstallFolderValue);
    // An empty InstallFolder value counts as no folder recorded.
    if (folder && folder->empty()) return std::nullopt;
    return folder;
}
