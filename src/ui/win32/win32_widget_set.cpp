// The native widget set of the Windows program.
#include "ui/native_widget_set.h"

#include <functional>
#include <memory>
#include <vector>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/peer_factory.h"
#include "ui/win32/clipboard.h"
#include "ui/win32/file_dialog.h"
#include "ui/win32/form_peer.h"
#include "ui/win32/label_extent.h"
#include "ui/win32/window_classes.h"

namespace ui {

namespace win32 {

namespace {

// Other windows of the program take no input while a modal one is open; they are given back
// what they had when it closes.
class DisabledWindows {
public:
    explicit DisabledWindows(HWND modal) : modal_(modal) {
        ::EnumThreadWindows(::GetCurrentThreadId(), Disable, reinterpret_cast<LPARAM>(this));
    }
    ~DisabledWindows() {
        for (HWND window : disabled_) ::EnableWindow(window, TRUE);
    }
    DisabledWindows(const DisabledWindows&) = delete;
    DisabledWindows& operator=(const DisabledWindows&) = delete;

private:
    static BOOL CALLBACK Disable(HWND window, LPARAM self) {
        auto& me = *reinterpret_cast<DisabledWindows*>(self);
        if (window != me.modal_ && ::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
            ::EnableWindow(window, FALSE);
            me.disabled_.push_back(window);
        }
        return TRUE;
    }

    HWND modal_;
    std::vector<HWND> disabled_;
};

class Win32WidgetSet : public WidgetSet {
public:
    Win32WidgetSet() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
        ::InitCommonControlsEx(&controls);
        RegisterWindowClasses();
    }

    void ShowForm(TForm& form) override {
        EnsurePeers(form, kit_);
        if (FormPeer* peer = FormPeer::Of(form)) peer->Show();
    }
    void HideForm(TForm& form) override {
        if (FormPeer* peer = FormPeer::Of(form)) peer->Hide();
    }

    void RunMessageLoop(TApplication& application) override {
        while (!application.Terminated() && AnyFormShown()) {
            if (!HandleNextMessage()) return application.Terminate();
        }
    }

    void RunModal(TForm& form) override {
        form.Show();
        HWND window = WindowOf(form);
        {
            const DisabledWindows others(window);
            ::EnableWindow(window, TRUE);
            while (form.ModalResult() == mrNone && !Application().Terminated() && ::IsWindowVisible(window)) {
                if (!HandleNextMessage()) {
                    Application().Terminate();
                    break;
                }
            }
        }
        if (form.ModalResult() == mrNone) form.SetModalResult(mrCancel);
    }

    // The progress window takes the input alone while the work goes on elsewhere: its messages
    // are handled, so it paints and moves, and finished() is asked at least every 20 ms.
    void RunWhileWaiting(TForm& form, const std::function<bool()>& finished) override {
        form.Show();
        HWND window = WindowOf(form);
        const DisabledWindows others(window);
        ::EnableWindow(window, TRUE);
        HandleMessagesUntil(finished, [](const MSG&) { return true; });
    }

    // Windows takes a window whose thread reads no messages for a few seconds for one that hangs;
    // reading them all but handling none of the user's keeps it painted and answering.
    void PaintWhileWaiting(const std::function<bool()>& finished) override {
        HandleMessagesUntil(finished, [](const MSG& message) { return !IsUserInput(message.message); });
    }

    void SetCursor(TCursor cursor) override {
        const auto shape = cursor == TCursor::HourGlass ? IDC_WAIT : cursor == TCursor::HandPoint ? IDC_HAND : IDC_ARROW;
        ::SetCursor(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(shape)));
    }

    std::uintptr_t WindowHandle(const TForm& form) override { return reinterpret_cast<std::uintptr_t>(WindowOf(form)); }

    TSize TextExtent(const TFont& font, UStringView text) override { return kit_.fonts.TextExtent(font, text); }
    TSize LabelExtent(const TFont& font, UStringView text) override { return win32::LabelExtent(kit_.fonts.Get(font), text); }
    TTextMetric TextMetrics(const TFont& font) override { return kit_.fonts.Metrics(font); }
    TSize WrappedTextExtent(const TFont& font, UStringView text, int maxWidth) override {
        return kit_.fonts.WrappedTextExtent(font, text, maxWidth);
    }
    TSize ScreenSize() override { return {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)}; }

    // The system's edit box: 121 wide, a sunken edge of two pixels all round, and two pixels more
    // between the edge and the line of text above and below.
    TEditBoxLayout DefaultEditBox(const TFont& font) override {
        constexpr int Width = 121, Edge = 2, Gap = 2;
        const int height = TextMetrics(font).Height + 2 * (Edge + Gap);
        return {{Width, height}, {Edge, Edge, Width - 2 * Edge, height - 2 * Edge}};
    }

    UString ClipboardText() override { return ReadClipboardText(); }
    void SetClipboardText(UStringView text) override { WriteClipboard(text, {}); }
    void SetClipboardTextAndFile(UStringView text, UStringView file) override { WriteClipboard(text, file); }

    bool ExecuteFileDialog(TFileDialog& dialog) override {
        TForm* main = Application().MainForm();
        return RunFileDialog(dialog, main ? WindowOf(*main) : nullptr);
    }

private:
    // The form's window; null while it has none.
    static HWND WindowOf(const TForm& form) {
        FormPeer* peer = FormPeer::Of(form);
        return peer ? peer->Window() : nullptr;
    }

    static BOOL CALLBACK FindShown(HWND window, LPARAM found) {
        if (FormPeer::OfWindow(window) && ::IsWindowVisible(window)) {
            *reinterpret_cast<bool*>(found) = true;
            return FALSE;
        }
        return TRUE;
    }

    static bool AnyFormShown() {
        bool found = false;
        ::EnumThreadWindows(::GetCurrentThreadId(), FindShown, reinterpret_cast<LPARAM>(&found));
        return found;
    }

    // Handles the messages that handled() lets through, drops the others, and asks finished() at
    // least every 20 ms.
    static void HandleMessagesUntil(const std::function<bool()>& finished, bool (*handled)(const MSG&)) {
        while (!finished()) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            MSG message;
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_QUIT) {
                    ::PostQuitMessage(static_cast<int>(message.wParam));  // for the main loop, once the work is done
                    break;
                }
                if (!handled(message)) continue;
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
        }
    }

    // Keys and the mouse, in the client area and on the frame (where the close box is).
    static bool IsUserInput(UINT message) {
        return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
               (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
               (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) || message == WM_NCMOUSEHOVER ||
               message == WM_NCMOUSELEAVE || message == WM_MOUSEHOVER || message == WM_MOUSELEAVE;
    }

    // One message: the form's keys first, then the window's own handling, then the focus and
    // the mouse told to the form. False when the queue says the program should end.
    static bool HandleNextMessage() {
        MSG message;
        if (::GetMessageW(&message, nullptr, 0, 0) <= 0) return false;
        FormPeer* form = FormPeer::OfWindow(message.hwnd);
        const bool key = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
        if (!(form && key && form->HandleKey(message))) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        if (form && FormPeer::OfWindow(message.hwnd) == form) form->AfterMessage(message);
        return true;
    }

    Toolkit kit_;
};

}  // namespace

}  // namespace win32

std::unique_ptr<WidgetSet> CreateNativeWidgetSet() { return std::make_unique<win32::Win32WidgetSet>(); }

}  // namespace ui
