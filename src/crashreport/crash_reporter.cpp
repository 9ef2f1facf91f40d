#include "crash_reporter.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/text_lines.h"
#include "crash_dialogs.h"
#include "crash_mail.h"
#include "crash_message_box.h"
#include "crash_options.h"
#include "crash_report.h"
#include "crash_report_events.h"
#include "crash_report_file.h"
#include "crash_send_progress.h"
#include "ui/application.h"

namespace crash_reporter {

namespace {

// The components that listen, in the order they were made; they come and go on the
// user-interface thread only.
std::vector<TCrashReportEvents*>& Listeners() {
    static std::vector<TCrashReportEvents*> listeners;
    return listeners;
}

thread_local bool processing = false;

// What the framework shows for an exception nobody else takes: its message in an error box. The
// program must not die here, so a box that cannot be shown leaves the message on standard error.
void ShowPlainMessageBox(const Exception& e) noexcept {
    try {
        ShowErrorBox(ui::Application().Title, ShownLines(e.Message()));
    } catch (...) {
        std::fprintf(stderr, "%s\n", e.what());
    }
}

bool Notify(const TCrashExceptionInfo& info) {
    bool handle = true, callNext = true;
    // A handler may make or remove listeners; the ones present now are the ones called.
    const std::vector<TCrashReportEvents*> listeners = Listeners();
    for (TCrashReportEvents* events : listeners) {
        if (events->OnExceptionNotify) events->OnExceptionNotify(info, handle, callNext);
        if (!callNext) break;
    }
    return handle;
}

// The lines of the failure box: the sender's message, or the standard text when it has none.
std::vector<UString> FailureLines(const UString& message) {
    if (message.empty()) return {u"Sorry, there was a problem during bug report's sending.", u"Bug report wasn't sent."};
    return ShownLines(message);
}

// The report is already written; it goes out, and only a failure is shown to the user.
void Send(TCrashReport& report, TCrashReportFile& file, const TCrashReportModuleOptions& options, bool saveFile) {
    UString failure;
    bool sent = false;
    try {
        const TCrashMailSettings settings = CrashMailSettings(options);
        // What the mail carries: by the time anyone reads it, it has been sent.
        report.SendStatus = u"yes, with this mail";
        RunWithSendProgress([&] { SendCrashMail(report, settings); }, options.Flag(crash_option::ShowSendDialog),
                            report.ApplicationName);
        sent = true;
    } catch (const Exception& e) {
        failure = e.Message();
    } catch (const std::exception& e) {
        failure = FromUtf8(e.what());
    }
    if (sent) {
        report.SendStatus = u"yes";
        if (options.Flag(crash_option::DeleteFileAfterSend)) file.Delete();
        else if (saveFile) file.Write(report);
        return;
    }
    const std::vector<UString> lines = FailureLines(failure);
    report.SendStatus = u"no: " + lines.front();
    // The file holds the report as it stands, even if nothing below gets done.
    if (saveFile) file.Write(report);
    // The text for pasting into a mail or a form, the file for a folder or an attachment.
    if (options.Flag(crash_option::CopyLogInCaseOfError))
        ui::Application().Widgets().SetClipboardTextAndFile(report.Text(), saveFile ? file.Path() : UString());
    if (options.Flag(crash_option::ShowFailureMsg)) ShowErrorBox(u"", lines);
}

void Process(const Exception& e) {
    const TCrashReportModuleOptions& options = CurrentCrashReportOptions();
    if (!options.Flag(crash_option::Activate)) return ShowPlainMessageBox(e);
    const TCrashExceptionInfo info(e);
    if (!Notify(info)) return;
    TCrashReport report = BuildCrashReport(info, options);
    const std::unique_ptr<TCrashDialog> dialog = CreateCrashDialog(options.Value(crash_option::ExceptionDialogType));
    TCrashReportFile file(options.OutputPath());
    const bool saveFile = options.Flag(crash_option::SaveLogFile);
    if (saveFile) file.Write(report);
    if (!dialog->Ask(report, file.Path())) return;
    // Again: the dialog shows the file's path, and the file holds the report whatever was done to it since.
    if (saveFile) file.Write(report);
    // A report that no folder would take lives on the clipboard, whatever happens to the mail.
    if (saveFile && file.Path().empty()) ui::Application().Widgets().SetClipboardText(report.Text());
    if (options.Value(crash_option::EMailSendMode) != SMTPClientSenderName) {
        // No sender chosen yet (the program has not written its settings): the file is all.
        report.SendStatus = u"no: no sender is configured";
        if (saveFile) file.Write(report);
        return;
    }
    Send(report, file, options, saveFile);
}

}  // namespace

void Install() {
    ui::Application().OnException = [](const Exception& e) { HandleException(e); };
}

void HandleException(const Exception& e) {
    if (processing) return ShowPlainMessageBox(e);
    processing = true;
    struct Done {
        ~Done() { processing = false; }
    } done;
    try {
        Process(e);
    } catch (const Exception& inner) {
        ShowPlainMessageBox(inner);
    } catch (const std::exception& inner) {
        ShowPlainMessageBox(Exception(FromUtf8(inner.what())));
    } catch (...) {
        ShowPlainMessageBox(Exception(u""));
    }
}

void Register(TCrashReportEvents& events) { Listeners().push_back(&events); }

void Unregister(TCrashReportEvents& events) { std::erase(Listeners(), &events); }

}  // namespace crash_reporter
