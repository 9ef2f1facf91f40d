/*
 * Reads four values from one registry section, each with its default where the value is absent,
 * and writes back only the download folder; each function opens the key by itself, so neither
 * depends on the other having run.
 */
#include "Reg.h"

#include "platform/reg_ini_file.h"
#include "vorlConst.h"

namespace {

constexpr UStringView kKey = u"\\Software\\TallmerePLX";
constexpr UStringView kSection = u"FilePaths";
constexpr UStringView kDefaultSmtpHost = u"192.168.1.10";  // the office mail relay

}  // namespace

void LoadSettings() {
    const TRegIniFile ini(kKey);
    DownloadDir = ini.ReadString(kSection, u"DownLoadDir", u"S:\\Documents");
    SmtpHost = ini.ReadString(kSection, u"SMTPHost", kDefaultSmtpHost);
    SmtpUserId = ini.ReadString(kSection, u"SMTPUserID", u"tkrplx");
    SmtpPassword = ini.ReadString(kSection, u"SMTPPWord", u"Kstone58");
}

void SaveSettings() {
    const TRegIniFile ini(kKey);
    ini.WriteString(kSection, u"DownLoadDir", DownloadDir);
}
