// The reporter's option store and the mail settings taken from it, the dialog it chooses, what it
// records of an exception, and the settings the main window hands it.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "crashreport/crash_dialogs.h"
#include "crashreport/crash_exception_info.h"
#include "crashreport/crash_mail.h"
#include "crashreport/crash_options.h"
#include "crashreport/crash_report.h"
#include "support/environment.h"
#include "support/mail_sink.h"
#include "support/script_run.h"
#include "support/temp_prefix.h"
#include "support/workstation.h"
#include "SDIMAIN.h"

namespace {

// Value returns the compiled-in default for a name never written and the empty text for a name it
// does not know; for example, Activate reads 1 and the SMTP port reads 25.
TEST(CrashReportOptions, UnsetNamesGiveTheirDefaultsAndWritesAreKeptAsTheyAre) {
    TCrashReportModuleOptions options;
    struct Case { UStringView name; UStringView value; };
    for (const Case c : {Case{u"Activate", u"1"}, Case{u"sndSMTPClientHost", u"192.168.1.10"},
                         Case{u"sndSMTPClientLogin", u"vUpdate"}, Case{u"ExceptionDialogType", u"TMSClassicDialog"},
                         Case{u"sndSMTPClientPort", u"25"}, Case{u"Errors Number", u"1"}, Case{u"OutputPath", u""},
                         Case{u"EMailSendMode", u""}, Case{u"no such option", u""}})
        EXPECT_EQ(options.Value(c.name), c.value) << ToUtf8(c.name);
    // The compiled-in value is tbNone. Once the empty text is stored, the accessor parses it, the
    // parse fails, and it falls back to tbRestart instead.
    EXPECT_EQ(options.TerminateBtnOperation(), tbNone) << "compiled in";
    options.SetValue(crash_option::TerminateBtnOperation, u"");
    EXPECT_EQ(options.TerminateBtnOperation(), tbRestart) << "a value that is no number gives the default";
    // SetExceptionDialogType stores exactly what it is given, so an empty name stays empty rather
    // than reverting to the classic dialog's name.
    options.SetExceptionDialogType(u"");
    EXPECT_EQ(options.Value(u"ExceptionDialogType"), u"") << "the empty text is stored, not the default";
}

// Each option reaches the one setting it names: two swapped would send the report to the wrong
// place or wait the wrong time for the server.
TEST(CrashReportOptions, EachMailOptionSetsItsOwnSetting) {
    // Keeps VORL_SMTP_PORT unset while the test runs, so the port checked below is the one from
    // the option.
    const ChangedVariable port("VORL_SMTP_PORT", std::nullopt);
    TCrashReportModuleOptions options;
    // Every value is distinct, so two options wired to each other's setting fail as a wrong value
    // in a specific check below.
    for (const auto& [name, value] : {std::pair{crash_option::SMTPHost, u"127.0.0.9"}, {crash_option::SMTPPort, u"2525"},
                                      {crash_option::SMTPLogin, u"login"}, {crash_option::SMTPPassword, u"password"},
                                      {crash_option::SMTPFrom, u"from@example.test"}, {crash_option::SMTPTo, u"to@example.test"},
                                      {crash_option::SMTPConnectTimeout, u"1111"}, {crash_option::SMTPReadTimeout, u"2222"},
                                      {crash_option::SMTPTransferTimeout, u"3333"}})
        options.SetValue(name, value);
    // CrashMailSettings turns the port and the three timeouts from option text into numbers; the
    // other settings are copied as text.
    const TCrashMailSettings settings = CrashMailSettings(options);
    EXPECT_EQ(settings.Host, u"127.0.0.9");
    EXPECT_EQ(settings.Port, 2525);
    EXPECT_EQ(settings.Login, u"login");
    EXPECT_EQ(settings.Password, u"password");
    EXPECT_EQ(settings.From, u"from@example.test");
    EXPECT_EQ(settings.To, u"to@example.test");
    EXPECT_EQ(settings.ConnectTimeout, 1111);
    EXPECT_EQ(settings.ReadTimeout, 2222);
    EXPECT_EQ(settings.TransferTimeout, 3333);
}

TEST(CrashReportDialogs, TheClassicDialogByNameAndNothingForAnyOtherName) {
    // Only the exact, case-sensitive name gives the classic dialog; every other name, including
    // the null dialog's own and the lower-case spelling, gives the null dialog.
    EXPECT_NE(dynamic_cast<TMSClassicDialog*>(CreateCrashDialog(u"TMSClassicDialog").get()), nullptr);
    for (UStringView name : {u"", u"TNullDialog", u"tmsclassicdialog", u"TReporterDialog"})
        EXPECT_NE(dynamic_cast<TNullDialog*>(CreateCrashDialog(name).get()), nullptr) << ToUtf8(name);
}

// noinline keeps FailDeepInside as a frame of its own, so the stack has a frame with its name to
// find. Kind 0 throws EConvertError and any other kind throws EListError.
[[gnu::noinline]] void FailDeepInside(int kind) {
    if (kind == 0) throw EConvertError(u"converted");
    throw EListError(u"listed");
}

// The info is built inside the catch, while the exception is still live. The last return is
// reached only if nothing was thrown.
TCrashExceptionInfo InfoOf(int kind) {
    try {
        FailDeepInside(kind);
    } catch (const Exception& e) {
        return TCrashExceptionInfo(e);
    }
    return TCrashExceptionInfo(Exception(u"not raised"));
}

TEST(CrashExceptionInfo, TheCallStackIsWhereTheExceptionWasRaised) {
    const TCrashExceptionInfo info = InfoOf(0);
    EXPECT_EQ(info.ExceptionClass, u"EConvertError");
    EXPECT_EQ(info.ExceptionMessage, u"converted");
    ASSERT_FALSE(info.CallStack.empty());
    EXPECT_NE(ToUtf8(info.CallStack.front()).find("FailDeepInside"), std::string::npos)
        << "the innermost frame is the raising function, not the exception's constructor: "
        << ToUtf8(info.CallStack.front());
    // The exception address is the same text as the innermost stack frame.
    EXPECT_EQ(info.ExceptionAddress, info.CallStack.front());
    // BugID follows the class and the raising place rather than the capture, so two separate
    // throws from the same place give the same eight-character id.
    EXPECT_EQ(InfoOf(0).BugID, info.BugID) << "the same failure at the same place";
    EXPECT_NE(InfoOf(1).BugID, info.BugID) << "another class";
    EXPECT_EQ(info.BugID.size(), 8u);
}

TEST(CrashMail, TheTemplatesFilledFromTheReport) {
    TCrashReport report = BuildCrashReport(InfoOf(0), TCrashReportModuleOptions());
    report.Version = u"1.0.0.14";
    // FillMailTemplate replaces each known %_Name% field with the report's value: the program file
    // name, the class, the bug id and the version set just above.
    const UString subject = FillMailTemplate(u"%_ThisModuleName%: %_ExceptType% (Bug %_BugID%; v%_ThisModuleVer%)", report);
    EXPECT_EQ(subject, ProgramFileName() + u": EConvertError (Bug " + report.Info.BugID + u"; v1.0.0.14)");
    // _LineBreak gives CRLF and _Reproduce gives nothing for this report. An unknown field is kept
    // as written, and a lone percent sign with no field is left alone.
    EXPECT_EQ(FillMailTemplate(u"%_ExceptMsg%%_LineBreak%%_Reproduce%|%_Unknown%|50%", report),
              u"converted\r\n|%_Unknown%|50%");
}

class MainWindowCrashReport : public PrefixTest {};

TEST_F(MainWindowCrashReport, StartUpHandsOverTheSettingsAndSaveMovesTheFolder) {
    // A registry export with the download folder and the SMTP host, login and password, which
    // start-up reads and hands to the reporter under their own option names.
    WriteSettings(prefix_, "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n"
                           "\"DownLoadDir\"=\"D:\\\\dl\"\r\n\"SMTPHost\"=\"127.0.0.1\"\r\n\"SMTPUserID\"=\"user\"\r\n"
                           "\"SMTPPWord\"=\"secret\"\r\n");
    TCrashReportModuleOptions seen;
    ScriptHooks hooks;
    // The expectations show that prepare runs before the script: seen still has the start-up
    // folder, while the Save click later moves it to the folder typed into Edit1.
    hooks.prepare = [&](TSDIAppForm&) { seen = CurrentCrashReportOptions(); };
    RunUpdaterScript("type Edit1 E:\\other\nclick Button7\n", hooks);
    EXPECT_EQ(seen.OutputPath(), u"D:\\dl");
    EXPECT_EQ(seen.Value(u"sndSMTPClientHost"), u"127.0.0.1");
    EXPECT_EQ(seen.Value(u"sndSMTPClientLogin"), u"user");
    EXPECT_EQ(seen.Value(u"sndSMTPClientPassword"), u"secret");
    // Start-up chooses the SMTP sender and leaves the dialog type empty, which CreateCrashDialog
    // turns into the null dialog.
    EXPECT_EQ(seen.Value(u"EMailSendMode"), u"TCRMailSMTPClientSender");
    EXPECT_EQ(seen.Value(u"ExceptionDialogType"), u"");
    EXPECT_EQ(CurrentCrashReportOptions().OutputPath(), u"E:\\other") << "Save moves the report folder";
}

}  // namespace

namespace {

// MailDate renders seconds since the Unix epoch as a UTC mail date. The cases cover the epoch, a
// century leap day, the end of February and of December in a century year that is not leap, and
// minus one. Minus one must fall back into the previous day rather than round toward zero.
TEST(MailDate, UtcCalendarOnEveryKindOfDay) {
    struct Case { std::int64_t moment; const char* date; };
    for (const Case c : {Case{0, "Thu, 01 Jan 1970 00:00:00 +0000"}, Case{951782400, "Tue, 29 Feb 2000 00:00:00 +0000"},
                         Case{1797100625, "Sat, 12 Dec 2026 18:37:05 +0000"}, Case{4107542399, "Sun, 28 Feb 2100 23:59:59 +0000"},
                         Case{4133980799, "Fri, 31 Dec 2100 23:59:59 +0000"},
                         Case{-1, "Wed, 31 Dec 1969 23:59:59 +0000"}})
        EXPECT_EQ(MailDate(c.moment), c.date) << c.moment;
}

}  // namespace
