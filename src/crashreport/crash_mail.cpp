#include "crash_mail.h"

#include <utility>

#include "base/exception.h"
#include "base/strutils.h"
#include "base/text_lines.h"
#include "crash_options.h"
#include "crash_report.h"
#include "crash_report_file.h"
#include "network/net_smtp.h"
#include "platform/site.h"

namespace {

constexpr UStringView kSubjectTemplate = u"%_ThisModuleName%: %_ExceptType% (Bug %_BugID%; v%_ThisModuleVer%)";
constexpr UStringView kBodyTemplate =
    u"%_ExceptMsg%%_LineBreak%%_CallStack%%_LineBreak%%_LineBreak%%_Reproduce%%_LineBreak%%_LineBreak%";

std::uint16_t PortFrom(UStringView text) {
    const std::int32_t port = StrToInt(text);
    if (port < 1 || port > 65535) throw EConvertError(u"'" + UString(text) + u"' is not a valid port");
    return static_cast<std::uint16_t>(port);
}

}  // namespace

UString FillMailTemplate(UStringView text, const TCrashReport& report) {
    const std::pair<UStringView, UString> variables[] = {
        {u"_ThisModuleName", ProgramFileName()},
        {u"_ExceptType", report.Info.ExceptionClass},
        {u"_BugID", report.Info.BugID},
        {u"_ThisModuleVer", report.Version},
        {u"_ExceptMsg", report.Info.ExceptionMessage},
        {u"_CallStack", JoinLines(report.Info.CallStack)},
        {u"_Reproduce", u""},
        {u"_LineBreak", u"\r\n"},
    };
    UString out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find(u'%', at);
        const size_t close = open == UStringView::npos ? open : text.find(u'%', open + 1);
        if (close == UStringView::npos) break;
        out += text.substr(at, open - at);
        const UStringView name = text.substr(open + 1, close - open - 1);
        bool known = false;
        for (const auto& [variable, value] : variables)
            if (variable == name) {
                out += value;
                known = true;
            }
        if (!known) out += text.substr(open, close - open + 1);
        at = close + 1;
    }
    return out + UString(text.substr(std::min(at, text.size())));
}

TCrashMailSettings CrashMailSettings(const TCrashReportModuleOptions& options) {
    TCrashMailSettings settings;
    settings.Host = options.Value(crash_option::SMTPHost);
    const std::optional<UString> port = platform::SiteOverride("VORL_SMTP_PORT");
    settings.Port = PortFrom(port ? *port : options.Value(crash_option::SMTPPort));
    settings.Login = options.Value(crash_option::SMTPLogin);
    settings.Password = options.Value(crash_option::SMTPPassword);
    settings.From = options.Value(crash_option::SMTPFrom);
    settings.To = options.Value(crash_option::SMTPTo);
    settings.ConnectTimeout = options.Integer(crash_option::SMTPConnectTimeout);
    settings.ReadTimeout = options.Integer(crash_option::SMTPReadTimeout);
    settings.TransferTimeout = options.Integer(crash_option::SMTPTransferTimeout);
    return settings;
}

TMailMessage BuildCrashMail(const TCrashReport& report, const TCrashMailSettings& settings) {
    TMailMessage mail;
    mail.From = settings.From;
    mail.Recipients = {settings.To};
    mail.Subject = FillMailTemplate(kSubjectTemplate, report);
    mail.Body = FillMailTemplate(kBodyTemplate, report);
    mail.Attachments.push_back({TCrashReportFile::FileName(), ToUtf8(report.Text())});
    return mail;
}

void SendCrashMail(const TCrashReport& report, const TCrashMailSettings& settings, const TNetTraceEvent& trace) {
    TNetSMTP client;
    client.Host = settings.Host;
    client.Port = settings.Port;
    client.Username = settings.Login;
    client.Password = settings.Password;
    client.ConnectTimeout = settings.ConnectTimeout;
    client.ReadTimeout = settings.ReadTimeout;
    client.TransferTimeout = settings.TransferTimeout;
    client.OnTrace = trace;
    client.Send(BuildCrashMail(report, settings));
}
