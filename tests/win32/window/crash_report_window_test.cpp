// The crash reporter's windows on the native backend, reached as a user reaches them: letters in
// the proxy port field, then Save. While the mail server keeps the sender waiting the small
// progress window shows; when sending fails, the failure box with the error icon, the sender's
// message, whole, and OK; the report in the download folder marked as not sent, and on the
// clipboard. The mail server is a loopback port of the test's own: one that stalls and refuses,
// one where nothing listens.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramSetup.h"
#include "SDIMAIN.h"
#include "crashreport/crash_report_file.h"
#include "peers/loopback_port.h"
#include "peers/scripted_server.h"
#include "support/temp_prefix.h"
#include "support/workstation.h"
#include "ui/application.h"
#include "ui/native_widget_set.h"
// After the framework's headers, whose names the Windows headers would rename.
#include "platform/win32/windows_api.h"
#include <shellapi.h>
#include "support/environment.h"
#include "window_ink.h"
#include "window_lookup.h"
#include "window_picture.h"

namespace fs = std::filesystem;

namespace {

const fs::path Artifacts = VORL_TEST_ARTIFACTS;
constexpr UINT TickMs = 100;
constexpr int GiveUpTicks = 600;

// What the user saw, step by step.
struct Report {
    std::wstring sendingPicture, failedPicture;  // file names, empty: none kept
    int step = 0, ticks = 0;
    HWND main = nullptr;
    bool progressSeen = false, progressPictureWritten = false;
    RECT progressClient{};
    std::wstring progressText;
    std::wstring boxTitle;
    std::vector<std::wstring> boxTexts, boxButtons;
    int iconWidth = 0;
    LONG textWeight = 0, buttonWeight = 0;  // the dialog shows every control's text bold
    int messageLines = 0;                   // the lines of text the message shows on the screen
    bool failedPictureWritten = false, boxClosedByOK = false;
};

Report* report = nullptr;

// A visible window of the program titled with its name, other than the main window.
HWND ProgressWindow() {
    for (HWND window = FindWindowW(L"VorlForm", L"vorl Updater"); window;
         window = FindWindowExW(nullptr, window, L"VorlForm", L"vorl Updater"))
        if (window != report->main && IsWindowVisible(window)) return window;
    return nullptr;
}

HWND FailureBox() {
    HWND box = FindWindowW(L"VorlForm", L"Error");
    return box && IsWindowVisible(box) ? box : nullptr;
}

BOOL CALLBACK NoteBoxChild(HWND child, LPARAM) {
    if (!IsWindowVisible(child)) return TRUE;
    const std::wstring kind = ClassOf(child);
    if (kind == L"Button") {
        report->boxButtons.push_back(TextOf(child));
        report->buttonWeight = FontOf(child).lfWeight;
    } else if (kind == L"Static") {
        report->boxTexts.push_back(TextOf(child));
        report->textWeight = FontOf(child).lfWeight;
        report->messageLines = InkOf(child).lines;
    } else if (kind == L"VorlPicture") {
        RECT r;
        GetClientRect(child, &r);
        report->iconWidth = r.right;
    }
    return TRUE;
}

void WaitForProgress() {
    if (HWND progress = ProgressWindow()) {
        UpdateWindow(progress);
        report->progressSeen = true;
        GetClientRect(progress, &report->progressClient);
        if (HWND label = FindWindowExW(progress, nullptr, L"Static", nullptr)) report->progressText = TextOf(label);
        if (!report->sendingPicture.empty())
            report->progressPictureWritten = WriteWindowPicture(progress, Artifacts / report->sendingPicture);
        ++report->step;
    } else if (FailureBox()) {
        ++report->step;  // sending failed before a tick found the progress window
    }
}

void LookAtTheFailureBox() {
    HWND box = FailureBox();
    if (!box) return;
    UpdateWindow(box);
    report->boxTitle = TextOf(box);
    EnumChildWindows(box, NoteBoxChild, 0);
    if (!report->failedPicture.empty())
        report->failedPictureWritten = WriteWindowPicture(box, Artifacts / report->failedPicture);
    HWND ok = FindChild(box, L"Button", L"OK");
    PostMessageW(ok, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(ok, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ++report->step;
}

void AfterOK() {
    if (FailureBox()) return;
    report->boxClosedByOK = true;
    PostMessageW(report->main, WM_CLOSE, 0, 0);
    ++report->step;
}

void CALLBACK Step(HWND, UINT, UINT_PTR, DWORD) {
    if (++report->ticks > GiveUpTicks) return ui::Application().Terminate();  // stuck: the asserts say where
    switch (report->step) {
        case 0: return WaitForProgress();
        case 1: return LookAtTheFailureBox();
        case 2: return AfterOK();
        default: return;
    }
}

bool EmptyTheClipboard() {
    if (!OpenClipboard(nullptr)) return false;
    const bool emptied = EmptyClipboard();
    CloseClipboard();
    return emptied;
}

// The clipboard's text, and the files of the shell's file list on it, as another program reads them.
struct ClipboardContent {
    std::wstring text;
    std::vector<std::wstring> files;
};

ClipboardContent ReadTheClipboard() {
    ClipboardContent content;
    if (!OpenClipboard(nullptr)) return content;
    if (HANDLE text = GetClipboardData(CF_UNICODETEXT)) {
        content.text = static_cast<const wchar_t*>(GlobalLock(text));
        GlobalUnlock(text);
    }
    if (auto drop = static_cast<HDROP>(GetClipboardData(CF_HDROP))) {
        for (UINT i = 0, count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0); i < count; ++i) {
            std::wstring name(DragQueryFileW(drop, i, nullptr, 0), L'\0');
            DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size() + 1));
            content.files.push_back(name);
        }
    }
    CloseClipboard();
    return content;
}

class CrashReportWindows : public PrefixTest {
protected:
    // The download folder, where the report goes; mail to loopback at that port.
    fs::path Workstation(std::uint16_t smtpPort) {
        fs::create_directories(prefix_.Drive('d') / "dl");
        const std::u16string folder = prefix_.WindowsPath('d', u"dl");
        WriteSettings(prefix_,
                      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n"
                      "\"DownLoadDir\"=" + RegString(folder) + "\r\n\"SMTPHost\"=\"127.0.0.1\"\r\n");
        smtpPort_.Set(std::to_string(smtpPort));
        return prefix_.Drive('d') / "dl" / ToUtf8(TCrashReportFile::FileName());
    }

    // Letters in the proxy port field as typed, then a click on Save; the windows that follow
    // are looked at by the timer while the program runs.
    static void FailASave(Report& seen) {
        report = &seen;
        ui::TApplication application(ui::CreateNativeWidgetSet());
        TSDIAppForm& form = SetUpProgram(application);
        form.Show();
        seen.main = reinterpret_cast<HWND>(application.Widgets().WindowHandle(form));
        ASSERT_NE(seen.main, nullptr);
        HWND port = FindChildAt(seen.main, L"Edit", 353, 58);
        ASSERT_NE(port, nullptr);
        SetWindowTextW(port, L"abc");
        HWND save = FindChild(seen.main, L"Button", L"Save");
        ASSERT_NE(save, nullptr);
        PostMessageW(save, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PostMessageW(save, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        const UINT_PTR timer = SetTimer(nullptr, 0, TickMs, Step);
        application.Run();
        KillTimer(nullptr, timer);
        report = nullptr;
    }

    // The box's message as the system holds it, and how many lines of it the screen shows.
    static void ExpectTheFailureBox(const Report& seen, const std::vector<std::wstring>& texts, int lines) {
        EXPECT_EQ(seen.step, 3) << "the report stopped at step " << seen.step;
        EXPECT_EQ(seen.boxTitle, L"Error");
        EXPECT_EQ(seen.iconWidth, 32) << "the error icon";
        EXPECT_EQ(seen.boxTexts, texts);
        EXPECT_EQ(seen.messageLines, lines) << "a line of the message wrapped";
        EXPECT_EQ(seen.boxButtons, std::vector<std::wstring>{L"OK"});
        EXPECT_EQ(seen.textWeight, FW_BOLD);
        EXPECT_EQ(seen.buttonWeight, FW_BOLD);
        EXPECT_TRUE(seen.boxClosedByOK);
    }

    ChangedVariable smtpPort_{"VORL_SMTP_PORT"};
};

// The server waits before its greeting long enough for the progress window to be seen, then
// refuses: the box shows the server's own words.
TEST_F(CrashReportWindows, ProgressWhileTheServerStallsThenItsRefusal) {
    const ScriptedServer server(
        [](ScriptedConnection& c) {
            c.ReadLine(1500);
            c.Send("554 5.3.0 Demonstration refusal\r\n");
        },
        ScriptedServer::LineProtocol);
    const fs::path file = Workstation(server.Port());
    Report seen;
    seen.sendingPicture = L"win32_crash_report_sending.png";
    FailASave(seen);
    EXPECT_TRUE(seen.progressSeen);
    EXPECT_EQ(seen.progressClient.right, 320);
    EXPECT_EQ(seen.progressClient.bottom, 64);
    EXPECT_EQ(seen.progressText, L"Sending the error report, please wait...");
    EXPECT_TRUE(seen.progressPictureWritten);
    ExpectTheFailureBox(seen, {L"5.3.0 Demonstration refusal\r\n"}, 1);
    EXPECT_NE(ReadWholeFile(file).find("Sent          : no: 5.3.0 Demonstration refusal\r\n"), std::string::npos)
        << ReadWholeFile(file);
}

// The report the mail could not take is on the clipboard as text and as the file, for pasting
// into a mail or a folder.
TEST_F(CrashReportWindows, TheMailServerDown) {
    const fs::path file = Workstation(FreeLoopbackPort());
    ASSERT_TRUE(EmptyTheClipboard());
    Report seen;
    seen.failedPicture = L"win32_crash_report_failed.png";
    FailASave(seen);
    ExpectTheFailureBox(seen, {L"Socket Error # 10061\r\nConnection refused.\r\n"}, 2);
    EXPECT_TRUE(seen.failedPictureWritten);
    const std::string written = ReadWholeFile(file);
    EXPECT_NE(written.find("Sent          : no: Socket Error # 10061\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("Message       : 'abc' is not a valid integer value\r\n"), std::string::npos) << written;
    const ClipboardContent clipboard = ReadTheClipboard();
    EXPECT_EQ(ToUtf8(UString(clipboard.text.begin(), clipboard.text.end())), written);
    ASSERT_EQ(clipboard.files.size(), 1u);
    EXPECT_TRUE(fs::equivalent(clipboard.files[0], file)) << fs::path(clipboard.files[0]).string();
    std::printf("picture: %s\n", (Artifacts / seen.failedPicture).string().c_str());
}

}  // namespace
