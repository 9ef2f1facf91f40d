/*
 * Defines the bytes exchanged between the window and the helper. The request head is a fixed magic
 * line, a 4-byte little-endian length, and that many bytes of signature file text; the file itself
 * is handed over separately. The reply is two 4-byte little-endian numbers, the outcome and then
 * the installer's exit code. Each writer here must mirror its reader.
 */
#include "install/install_wire.h"

#include <array>

#include "signing/signature_file.h"

namespace {

constexpr std::string_view kMagic = "vorl-install 1\n";

// Fills buffer whole; false when the stream ends first.
bool ReadFully(const ReadSome& read, std::span<std::byte> buffer) {
    while (!buffer.empty()) {
        const std::size_t got = read(buffer);
        // A read of 0 means the stream ended.
        if (got == 0) return false;
        buffer = buffer.subspan(got);
    }
    return true;
}

template <std::size_t N>
std::array<std::byte, N> LittleEndian(std::uint64_t value) {
    std::array<std::byte, N> bytes{};
    // Puts the low byte at index 0 and drops bytes beyond N. For example, 300 with N of 4 gives 2C
    // 01 00 00.
    for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<std::byte>(value >> (8 * i));
    return bytes;
}

template <std::size_t N>
std::uint64_t NumberOf(const std::array<std::byte, N>& bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < N; ++i) value |= std::to_integer<std::uint64_t>(bytes[i]) << (8 * i);
    return value;
}

template <std::size_t N>
std::uint64_t ReadNumber(const ReadSome& read) {
    std::array<std::byte, N> bytes{};
    if (!ReadFully(read, bytes)) throw EInstallTransfer(u"the transfer ended before its head");
    return NumberOf(bytes);
}

std::span<const std::byte> BytesOf(std::string_view text) { return std::as_bytes(std::span(text.data(), text.size())); }

}  // namespace

void WriteRequestHead(const WriteAll& write, std::string_view signatureFile) {
    write(BytesOf(kMagic));
    // Only the low 4 bytes of the size are written.
    write(LittleEndian<4>(signatureFile.size()));
    write(BytesOf(signatureFile));
}

std::string ReadRequestHead(const ReadSome& read) {
    std::string magic(kMagic.size(), '\0');
    if (!ReadFully(read, std::as_writable_bytes(std::span(magic))) || magic != kMagic)
        throw EInstallTransfer(u"the transfer does not begin as the window's does");
    const std::uint64_t length = ReadNumber<4>(read);
    // Checked before allocating, so a garbled length cannot demand a large buffer.
    if (length > kSignatureFileMost) throw EInstallTransfer(u"the signature file is longer than 1024 bytes");
    std::string signatureFile(length, '\0');
    if (!ReadFully(read, std::as_writable_bytes(std::span(signatureFile))))
        throw EInstallTransfer(u"the transfer ended before its head");
    return signatureFile;
}

void WriteReply(const WriteAll& write, const Reply& reply) {
    write(LittleEndian<4>(static_cast<std::uint32_t>(reply.outcome)));
    write(LittleEndian<4>(reply.installerExitCode));
}

std::optional<Reply> ReadReply(const ReadSome& read) {
    std::array<std::byte, 8> bytes{};
    // A short reply gives nothing rather than a partial outcome.
    if (!ReadFully(read, bytes)) return std::nullopt;
    // The low half is the outcome and the high half the exit code, matching WriteReply's order.
    // Outcome 15 with exit code 2 reads as 2 << 32 | 15.
    const std::uint64_t both = NumberOf(bytes);
    return Reply{static_cast<InstallOutcome>(both & 0xFFFFFFFF), static_cast<std::uint32_t>(both >> 32)};
}
