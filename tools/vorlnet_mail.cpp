// vorlnet mail HOST[:PORT] --user U --password P --to ADDRESS
//
// Sends a test crash report through the sender the updater mails its reports with (same client,
// same message, same time limits) and prints every reply of the server, so an administrator can
// check a workstation's crash-report path. Exits 0 when the server took the mail, 1 with the
// sender's message when it did not, 2 for a wrong command line.
#include <cstdio>
#include <optional>
#include <string>

#include "base/exception.h"
#include "base/strutils.h"
#include "crashreport/crash_mail.h"
#include "crashreport/crash_options.h"
#include "crashreport/crash_report.h"
#include "vorlnet_failure.h"
#include "vorlnet_mail.h"

namespace {

constexpr const char* kMailUsage = "usage: vorlnet mail HOST[:PORT] --user U --password P --to ADDRESS\n";

std::optional<TCrashMailSettings> ParseMailArguments(int argc, char** argv) {
    if (argc < 3) return std::nullopt;
    TCrashMailSettings settings;
    const std::string server = argv[2];
    const size_t colon = server.rfind(':');
    const bool hasPort = colon != std::string::npos && server.find(']', colon) == std::string::npos;
    settings.Host = FromUtf8(server.substr(0, hasPort ? colon : std::string::npos));
    if (hasPort) {
        try {
            const int port = StrToInt(FromUtf8(server.substr(colon + 1)));
            if (port < 1 || port > 65535) return std::nullopt;
            settings.Port = static_cast<std::uint16_t>(port);
        } catch (const EConvertError&) {
            return std::nullopt;
        }
    }
    settings.From = CurrentCrashReportOptions().Value(crash_option::SMTPFrom);
    bool to = false;
    for (int i = 3; i < argc; i += 2) {
        if (i + 1 >= argc) return std::nullopt;
        const std::string flag = argv[i];
        const UString value = FromUtf8(argv[i + 1]);
        if (flag == "--user") settings.Login = value;
        else if (flag == "--password") settings.Password = value;
        else if (flag == "--to") settings.To = value, to = true;
        else return std::nullopt;
    }
    if (!to || settings.Host.empty()) return std::nullopt;
    return settings;
}

// A report like the ones the updater sends, about an exception made for the purpose.
TCrashReport TestReport() {
    const Exception test(u"Test report sent by vorlnet mail: the crash-report path of this workstation works.");
    return BuildCrashReport(TCrashExceptionInfo(test), CurrentCrashReportOptions());
}

}  // namespace

int RunMail(int argc, char** argv) {
    const auto settings = ParseMailArguments(argc, argv);
    if (!settings) {
        std::fputs(kMailUsage, stderr);
        return 2;
    }
    try {
        SendCrashMail(TestReport(), *settings, [](TNetTraceDirection direction, UStringView line) {
            if (direction == TNetTraceDirection::Received) std::printf("%s\n", ToUtf8(line).c_str());
        });
        std::fflush(stdout);
        return 0;
    } catch (const Exception& e) {
        std::fflush(stdout);
        return ReportFailure(e);
    }
}
