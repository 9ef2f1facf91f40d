#pragma once
// The mail a crash report goes out as, and its sending through the SMTP client.
#include <cstdint>

#include "base/ustring.h"
#include "network/net_cmd_tcp_client.h"
#include "network/net_mail_message.h"

class TCrashReportModuleOptions;
struct TCrashReport;

struct TCrashMailSettings {
    UString Host;
    std::uint16_t Port = 25;
    UString Login;
    UString Password;
    UString From;
    UString To;
    int ConnectTimeout = 30000;  // milliseconds
    int ReadTimeout = 60000;
    int TransferTimeout = 60000;  // for each write, the message's above all
};

// The settings the options hold; on this machine VORL_SMTP_PORT overrides the port. A port that
// is not a number from 1 to 65535 raises EConvertError.
TCrashMailSettings CrashMailSettings(const TCrashReportModuleOptions& options);

// Subject and body from the report by the reporter's templates, the report file attached.
TMailMessage BuildCrashMail(const TCrashReport& report, const TCrashMailSettings& settings);

// Sends the report; a failure raises the client's error, whose message says what went wrong.
void SendCrashMail(const TCrashReport& report, const TCrashMailSettings& settings, const TNetTraceEvent& trace = {});

// A template's %_NAME% variables replaced by their values; an unknown one stays as it is.
UString FillMailTemplate(UStringView text, const TCrashReport& report);
