#pragma once
// The crash reporter's options: one process-wide store of named values. Reading a name that is
// not stored gives its default; writing stores the value as it is, the empty text included.
#include <map>

#include "base/ustring.h"

// What the reporter offers to do with the program after a report.
enum TTerminateBtnOperation { tbNone = 0, tbTerminate = 1, tbRestart = 2 };

// The option names the reporter reads and the program writes.
namespace crash_option {
inline constexpr UStringView Activate = u"Activate";
inline constexpr UStringView OutputPath = u"OutputPath";
inline constexpr UStringView SaveLogFile = u"Save Log File";
inline constexpr UStringView ExceptionDialogType = u"ExceptionDialogType";
inline constexpr UStringView EMailSendMode = u"EMailSendMode";
inline constexpr UStringView ApplicationName = u"mtApplication1";
inline constexpr UStringView ProjectID = u"ProjectID";
inline constexpr UStringView SMTPFrom = u"sndSMTPClientFrom";
inline constexpr UStringView SMTPTo = u"sndSMTPClientTo";
inline constexpr UStringView SMTPHost = u"sndSMTPClientHost";
inline constexpr UStringView SMTPPort = u"sndSMTPClientPort";
inline constexpr UStringView SMTPLogin = u"sndSMTPClientLogin";
inline constexpr UStringView SMTPPassword = u"sndSMTPClientPassword";
inline constexpr UStringView SMTPConnectTimeout = u"sndSMTPClientConnectTimeout";
inline constexpr UStringView SMTPReadTimeout = u"sndSMTPClientReadTimeout";
inline constexpr UStringView SMTPTransferTimeout = u"sndSMTPClientTransferTimeout";
inline constexpr UStringView ShowSendDialog = u"sndShowSendDialog";
inline constexpr UStringView ShowFailureMsg = u"sndShowFailureMsg";
inline constexpr UStringView DeleteFileAfterSend = u"sndDeleteFileAfterSend";
inline constexpr UStringView CopyLogInCaseOfError = u"boCopyLogInCaseOfError";
inline constexpr UStringView TerminateBtnOperation = u"TerminateBtn Operation";
}  // namespace crash_option

// The sender that mails reports through an SMTP server: the only one there is.
inline constexpr UStringView SMTPClientSenderName = u"TCRMailSMTPClientSender";

class TCrashReportModuleOptions {
public:
    // The values the program is built with.
    TCrashReportModuleOptions();

    UString Value(UStringView name) const;
    void SetValue(UStringView name, UStringView value);
    // "1" is on; anything else is off.
    bool Flag(UStringView name) const { return Value(name) == u"1"; }
    // The value as a number; a value that is not one gives the option's default.
    int Integer(UStringView name) const;

    // The writers the main window uses.
    void SetOutputPath(UStringView value) { SetValue(crash_option::OutputPath, value); }
    void SetSendSMTPClientHost(UStringView value) { SetValue(crash_option::SMTPHost, value); }
    void SetSendSMTPClientLogin(UStringView value) { SetValue(crash_option::SMTPLogin, value); }
    void SetSendSMTPClientPassword(UStringView value) { SetValue(crash_option::SMTPPassword, value); }
    void SetEMailSendMode(UStringView value) { SetValue(crash_option::EMailSendMode, value); }
    void SetExceptionDialogType(UStringView value) { SetValue(crash_option::ExceptionDialogType, value); }

    UString OutputPath() const { return Value(crash_option::OutputPath); }
    TTerminateBtnOperation TerminateBtnOperation() const;

private:
    std::map<UString, UString> values_;
};

// The option set of this process, from its start to its end.
TCrashReportModuleOptions& CurrentCrashReportOptions();

// The value an option has when nothing is stored under its name; the empty text for a name
// without a default.
UString CrashReportOptionDefault(UStringView name);
