#include "crash_options.h"

#include <utility>

#include "base/exception.h"
#include "base/strutils.h"

namespace {

using Entry = std::pair<UStringView, UStringView>;

// The values compiled into the program. The SMTP host and login are replaced at start-up by the
// workstation's settings; the sender address and project are the publisher's.
constexpr Entry kCompiledIn[] = {
    {u"Activate", u"1"},
    {u"atGUI", u"1"},
    {u"atWin32", u"1"},
    {u"atFixSafeCallException", u"1"},
    {u"CompatibilityMode", u"0"},
    {u"DeleteMapAfterCompile", u"0"},
    {u"InjectCode", u"1"},
    {u"InjectInfo", u"1"},
    {u"InjectOptions", u"1"},
    {u"edoUseRealIcon", u"1"},
    {u"edoUseRealName", u"1"},
    {u"Encrypt Password", u""},
    {u"Reporter Version", u"7007"},
    {u"idReporter", u"1"},
    {u"idReporterDetailed", u"1"},
    {u"idMSClassic", u"1"},
    {u"idStepsToReproduce", u"1"},
    {u"loEnableMMDebugMode", u"1"},
    {u"mtApplication1", u"vorl Updater"},
    {u"mtApplication2", u"vorl Updater"},
    {u"ProjectID", u"{6F1C2B8E-3D4A-4E5F-9A7B-0C1D2E3F4A5B}"},
    {u"sndSMTPClientFrom", u"updater-crash@vorl.example"},
    {u"sndSMTPClientHost", u"192.168.1.10"},
    {u"sndSMTPClientLogin", u"vUpdate"},
    {u"soAppName", u"1"},
    {u"soAppVersionNumber", u"1"},
    {u"soStepsToReproduce", u"0"},
    {u"TerminateBtn Operation", u"0"},
    {u"TextsCollection", u""},
};

// What an option is when nothing is stored under its name.
constexpr Entry kDefaults[] = {
    {u"Save Log File", u"1"},
    {u"Presave report", u"1"},
    {u"Errors Number", u"1"},
    {u"edoSendErrorReportChecked", u"1"},
    {u"sndSMTPClientPort", u"25"},
    {u"sndSMTPClientSSL", u"0"},
    {u"sndSMTPClientTLS", u"0"},
    {u"sndSMTPClientTo", u"updater-bugs@vorl.example"},
    // Milliseconds: the user waits for the mail, so no wait may be long.
    {u"sndSMTPClientConnectTimeout", u"30000"},
    {u"sndSMTPClientReadTimeout", u"60000"},
    {u"sndSMTPClientTransferTimeout", u"60000"},
    {u"sndShowSendDialog", u"1"},
    {u"sndShowFailureMsg", u"1"},
    {u"sndShowSuccessBugClosedOnly", u"1"},
    {u"sndDeleteFileAfterSend", u"1"},
    {u"boCopyLogInCaseOfError", u"1"},
    {u"boCatchHandledExceptions", u"0"},
    {u"AutoCrashOperation", u"0"},
    {u"TerminateBtn Operation", u"2"},
    {u"ExceptionDialogType", u"TMSClassicDialog"},
};

}  // namespace

UString CrashReportOptionDefault(UStringView name) {
    for (const auto& [key, value] : kDefaults)
        if (key == name) return UString(value);
    return {};
}

TCrashReportModuleOptions::TCrashReportModuleOptions() {
    for (const auto& [key, value] : kCompiledIn) values_.emplace(key, value);
}

UString TCrashReportModuleOptions::Value(UStringView name) const {
    const auto found = values_.find(UString(name));
    return found != values_.end() ? found->second : CrashReportOptionDefault(name);
}

void TCrashReportModuleOptions::SetValue(UStringView name, UStringView value) { values_[UString(name)] = UString(value); }

int TCrashReportModuleOptions::Integer(UStringView name) const {
    try {
        return StrToInt(Value(name));
    } catch (const EConvertError&) {
        return StrToInt(CrashReportOptionDefault(name));
    }
}

TTerminateBtnOperation TCrashReportModuleOptions::TerminateBtnOperation() const {
    const int value = Integer(crash_option::TerminateBtnOperation);
    return value >= tbNone && value <= tbRestart ? static_cast<TTerminateBtnOperation>(value) : tbRestart;
}

TCrashReportModuleOptions& CurrentCrashReportOptions() {
    static TCrashReportModuleOptions options;
    return options;
}
