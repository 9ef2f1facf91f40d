// Whatever parses must write out and parse back to the same hive, and write the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/regfile/reg_file.h"
#include "platform/regfile/reg_parse.h"
#include "platform/regfile/reg_write.h"

namespace {

constexpr std::string_view kHeaderLine = "Windows Registry Editor Version 5.00\r\n";

// A fuzzer left alone takes a long time to guess the header line, so the first byte may choose
// to put one in front: none, in UTF-8, or in UTF-16LE after its byte-order mark.
std::vector<std::byte> FileFrom(std::span<const std::byte> input) {
    std::vector<std::byte> file;
    if (input.empty()) return file;
    const auto mode = std::to_integer<unsigned>(input[0]) % 3;
    if (mode == 2) file = {std::byte{0xFF}, std::byte{0xFE}};
    for (char c : mode == 0 ? std::string_view() : kHeaderLine) {
        file.push_back(static_cast<std::byte>(c));
        if (mode == 2) file.push_back(std::byte{0});
    }
    file.insert(file.end(), input.begin() + 1, input.end());
    return file;
}

std::optional<platform::regfile::Hive> TryParse(std::span<const std::byte> bytes) {
    try {
        return platform::regfile::Parse(bytes);
    } catch (const platform::regfile::ParseError&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto hive = TryParse(FileFrom(std::span(reinterpret_cast<const std::byte*>(data), size)));
    if (!hive) return 0;
    const std::vector<std::byte> written = platform::regfile::Write(*hive);
    const auto again = TryParse(written);
    if (!again || !(*again == *hive)) std::abort();
    if (platform::regfile::Write(*again) != written) std::abort();
    return 0;
}
