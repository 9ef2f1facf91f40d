#pragma once
// The settings variables, process-wide, filled once by LoadSettings.
#include <array>
#include <cstdint>
#include <string>

#include "base/ustring.h"
#include "platform/crypto.h"

// A text of at most 255 single-byte characters in the ANSI code page: what is assigned is cut to
// its first 255 characters, and characters the code page lacks become "?".
class ShortString {
public:
    static constexpr size_t Capacity = 255;

    ShortString() = default;
    ShortString& operator=(UStringView text);
    UString ToString() const;
    std::string_view Bytes() const { return {chars_.data(), length_}; }

private:
    std::array<char, Capacity> chars_{};
    std::uint8_t length_ = 0;
};

extern UString DownloadDir;
extern ShortString SmtpHost;
extern ShortString SmtpUserId;
extern ShortString SmtpPassword;

// The update folder of the update server: a file's address is this followed by its name.
UString UpdateBaseUrl();
// The publisher's public key: a downloaded file is kept or run only when its signature verifies
// with it. Chosen when the program is built (the CMake option VORL_PUBLISHER_KEY).
extern const platform::P256PublicKey PublisherKey;

// The publisher's FTP account, where "Post Version Date" uploads the updater's build. The host
// is a name of its own domain; FtpHost and FtpPort give it with this machine's overrides.
inline constexpr UStringView CompiledFtpHost = u"ftp.tallmere.example";
UString FtpHost();
// Raises EConvertError for an override that is not a port number.
std::uint16_t FtpPort();
inline constexpr UStringView FtpUserName = u"tkrplxpub";
inline constexpr UStringView FtpPassword = u"7c41e0b95f";
