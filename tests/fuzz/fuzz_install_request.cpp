// What reaches the elevated install helper from a process it does not trust, both from one input:
// the input as its command line (UTF-8), and as the transfer the window opens its channel with.
// The command line splits into arguments that the writer gives back as they are (unless one holds
// a NUL, which the writer refuses), and a command
// read from them is written back as the same command; the transfer's head is read within its
// limits or refused, never past the input's end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "base/command_line.h"
#include "install/helper_command.h"
#include "install/install_wire.h"
#include "signing/signature_file.h"

namespace {

bool SameCommand(const HelperCommand& a, const HelperCommand& b) {
    return a.kind == b.kind && a.file == b.file && a.announcedVersion == b.announcedVersion && a.channel == b.channel &&
           a.shortcutRow == b.shortcutRow;
}

void CommandLine(std::string_view bytes) {
    const std::vector<UString> arguments = SplitCommandLine(FromUtf8(bytes));
    const auto joined = JoinCommandLine(arguments);
    // Only a NUL, which no command line carries, keeps arguments from being written.
    const bool nul = std::any_of(arguments.begin(), arguments.end(),
                                 [](const UString& a) { return a.find(u'\0') != UString::npos; });
    if (joined.has_value() == nul) std::abort();
    if (!joined) return;
    if (SplitCommandLine(*joined) != arguments) std::abort();
    const auto command = ParseHelperArguments(arguments);
    if (!command) return;
    const auto again = ParseHelperArguments(SplitCommandLine(*JoinCommandLine(HelperArguments(*command))));
    if (!again || !SameCommand(*command, *again)) std::abort();
}

void TransferHead(std::string_view bytes) {
    std::size_t at = 0;
    const ReadSome read = [&](std::span<std::byte> buffer) {
        // A pipe hands over a few bytes at a time as often as many.
        const std::size_t n = std::min({buffer.size(), bytes.size() - at, std::size_t{7}});
        std::copy_n(reinterpret_cast<const std::byte*>(bytes.data() + at), n, buffer.data());
        at += n;
        return n;
    };
    try {
        if (ReadRequestHead(read).size() > kSignatureFileMost || at > bytes.size()) std::abort();
    } catch (const EInstallTransfer&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CommandLine(bytes);
    TransferHead(bytes);
    return 0;
}
