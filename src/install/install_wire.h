#pragma once
// What the window and the install helper say to each other on the channel between them, all
// numbers little-endian:
//   window to helper  "vorl-install 1\n", the signature file's length (4 bytes, at most 1024) and
//                     text; then the file itself (HelperChannel::SendFile)
//   helper to window  the outcome and the installer's exit code (4 bytes each), once it is done
// The helper reads the head strictly: anything else ends the transfer before a byte is staged.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/exception.h"
#include "install/install_outcome.h"

// A transfer that does not follow the form above, or ends before it is whole.
class EInstallTransfer : public Exception {
public:
    using Exception::Exception;
};

// Reads up to buffer.size() bytes; 0 at the end.
using ReadSome = std::function<std::size_t(std::span<std::byte>)>;
// Writes all of bytes.
using WriteAll = std::function<void(std::span<const std::byte>)>;

void WriteRequestHead(const WriteAll& write, std::string_view signatureFile);
// The signature file's text.
std::string ReadRequestHead(const ReadSome& read);

struct Reply {
    InstallOutcome outcome = InstallOutcome::Done;
    std::uint32_t installerExitCode = 0;
};

void WriteReply(const WriteAll& write, const Reply& reply);
// The reply; nothing when the helper ended without one.
std::optional<Reply> ReadReply(const ReadSome& read);
