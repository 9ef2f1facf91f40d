// The about box on the native backend, opened by the main window's Help menu as a user opens it:
// its tool-window frame and client size, Tahoma 11 px, its texts whole, the underlined link in its
// colours at rest and under the mouse, the hand over a logo that stays over the main window, and
// OK closing it.
// The mouse is moved on the screen; every fact is read back through the system's calls.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "About.h"
#include "ProgramSetup.h"
#include "SDIMAIN.h"
#include "ui/picture_data.h"
#include "ui/application.h"
#include "ui/native_widget_set.h"
#include "support/temp_prefix.h"
#include "support/workstation.h"
// After the framework's headers, whose names the Windows headers would rename.
#include "platform/win32/windows_api.h"
#include "ui/win32/picture_store.h"
#include "window_ink.h"
#include "window_lookup.h"
#include "window_picture.h"

namespace fs = std::filesystem;

namespace {

const fs::path Picture = fs::path(VORL_TEST_ARTIFACTS) / "win32_about_box.png";
// The backend's headers leave the framework's own RGB, of the same packing as COLORREF.
constexpr COLORREF Fuchsia = ui::RGB(255, 0, 255), Purple = ui::RGB(128, 0, 128), White = ui::RGB(255, 255, 255);
// How long a step waits for the system to deliver what the step before it asked for.
constexpr int StepTicks = 30;
constexpr UINT TickMs = 100;

HCURSOR Hand() { return LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)); }

// What the user met, step by step.
struct Visit {
    int step = 0, ticks = 0, total = 0;
    HWND main = nullptr, box = nullptr, link = nullptr;
    RECT client{};
    LONG style = 0, exStyle = 0;
    int captionInset = 0;  // from the window's top edge to its client area's, as the system has it
    LOGFONTW linkFont{}, captionFont{}, okFont{};
    bool versionShown = false, pictureWritten = false;
    // The controls on top where two overlap: the PLX logo over the TKR logo, the link over the
    // end of its caption.
    HWND onTopOfLogos = nullptr, plxLogo = nullptr, onTopOfCaption = nullptr;
    // Where the PLX logo is clear: the TKR logo's colour under it, and the panel's white beside it.
    COLORREF throughToTkr = 0, expectedTkr = 1, throughToPanel = 0;
    COLORREF resting = 0, hovered = 0;
    bool handOverLogo = false, closedByOK = false, handOverMainWindow = false;
    std::vector<std::wstring> cutTexts;  // texts whose ink reaches their control's last column
};

Visit visit;

bool Waited() { return ++visit.ticks >= StepTicks; }

void NextStep() {
    ++visit.step;
    visit.ticks = 0;
}

void MovePointerTo(POINT where) { SetCursorPos(where.x, where.y); }

COLORREF AsColorRef(std::uint32_t rgb) { return ui::RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); }

// The PLX logo (69, 51 on the panel) lies over the TKR logo (50, 35): a point of the PLX logo
// that is clear where the TKR logo is not, and one clear in both, read from the screen.
void LookThroughThePlxLogo() {
    const auto plx = ui::win32::DecodeXpm(ui::PictureData(u"plx_logo"));
    const auto tkr = ui::win32::DecodeXpm(ui::PictureData(u"tkr_logo"));
    if (!visit.plxLogo || plx.width != 32 || tkr.width != 32) return;
    HDC dc = GetDC(visit.plxLogo);
    bool tkrFound = false, panelFound = false;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (!plx.transparent[y * 32 + x]) continue;
            const int tx = x + 19, ty = y + 16;
            const bool overTkr = tx < 32 && ty < 32;
            if (overTkr && !tkr.transparent[ty * 32 + tx] && !tkrFound) {
                tkrFound = true;
                visit.expectedTkr = AsColorRef(tkr.pixels[ty * 32 + tx]);
                visit.throughToTkr = GetPixel(dc, x, y);
            } else if ((!overTkr || tkr.transparent[ty * 32 + tx]) && x > 16 && !panelFound) {
                panelFound = true;  // right of the TKR logo and the DV icon: only the panel beneath
                visit.throughToPanel = GetPixel(dc, x, y);
            }
        }
    ReleaseDC(visit.plxLogo, dc);
}

// A text whose end no other control lies over (the link lies over the end of its caption).
BOOL CALLBACK NoteACutText(HWND child, LPARAM) {
    if (ClassOf(child) != L"Static" || !IsWindowVisible(child) || TextOf(child).empty()) return TRUE;
    const RECT place = PlaceInParent(child);
    const POINT end{place.right - 1, (place.top + place.bottom) / 2};
    if (ChildWindowFromPointEx(GetParent(child), end, CWP_SKIPINVISIBLE) != child) return TRUE;
    if (InkOf(child).right > place.right - place.left - 2) visit.cutTexts.push_back(TextOf(child));
    return TRUE;
}

void NoteTheBox() {
    visit.box = FindWindowW(L"VorlForm", L"About vorl Updater");
    if (!visit.box || !IsWindowVisible(visit.box)) return;
    UpdateWindow(visit.box);
    GetClientRect(visit.box, &visit.client);
    visit.style = GetWindowLongW(visit.box, GWL_STYLE);
    visit.exStyle = GetWindowLongW(visit.box, GWL_EXSTYLE);
    RECT outer;
    GetWindowRect(visit.box, &outer);
    POINT origin{0, 0};
    ClientToScreen(visit.box, &origin);
    visit.captionInset = origin.y - outer.top;
    visit.link = FindChild(visit.box, L"Static", L"http://www.vorl.example");
    visit.linkFont = FontOf(visit.link);
    visit.captionFont = FontOf(FindChild(visit.box, L"Static", L"Check software updates at"));
    visit.okFont = FontOf(FindChild(visit.box, L"Button", L"OK"));
    visit.versionShown = FindChild(visit.box, L"Static", L"Version XE5") && FindChild(visit.box, L"Static", L"1.0.0.14");
    EnumChildWindows(visit.box, NoteACutText, 0);
    visit.resting = TextColourOf(visit.link);
    HWND panel = FindWindowExW(visit.box, nullptr, L"VorlPanel", nullptr);
    visit.plxLogo = FindChildAt(panel, L"VorlPicture", 69, 51);
    visit.onTopOfLogos = ChildWindowFromPointEx(panel, {75, 55}, CWP_SKIPINVISIBLE);
    visit.onTopOfCaption = ChildWindowFromPointEx(panel, {150, 105}, CWP_SKIPINVISIBLE);
    LookThroughThePlxLogo();
    visit.pictureWritten = WriteWindowPicture(visit.box, Picture);
    MovePointerTo(CentreOnScreen(visit.link));
    NextStep();
}

// The pointer on the link turns it purple; then on to the IBObjects logo.
void OverTheLink() {
    visit.hovered = TextColourOf(visit.link);
    if (visit.hovered != Purple && !Waited()) return;
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
    HWND panel = FindWindowExW(visit.box, nullptr, L"VorlPanel", nullptr);
    if (HWND logo = FindChildAt(panel, L"VorlPicture", 12, 277)) MovePointerTo(CentreOnScreen(logo));
    NextStep();
}

// Over the logo the pointer is the hand; then OK is clicked.
void OverTheLogo() {
    visit.handOverLogo = GetCursor() == Hand();
    if (!visit.handOverLogo && !Waited()) return;
    HWND ok = FindChild(visit.box, L"Button", L"OK");
    PostMessageW(ok, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(ok, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    NextStep();
}

// Once the box is gone, the pointer goes onto the main window's background, with the arrow set
// first: only the program's own cursor can bring the hand back there.
void AfterOK() {
    visit.closedByOK = !IsWindowVisible(visit.box);
    if (!visit.closedByOK && !Waited()) return;
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
    POINT background{300, 304};  // between the progress bar and the log
    ClientToScreen(visit.main, &background);
    MovePointerTo(background);
    NextStep();
}

void OverTheMainWindow() {
    visit.handOverMainWindow = GetCursor() == Hand();
    if (!visit.handOverMainWindow && !Waited()) return;
    PostMessageW(visit.main, WM_CLOSE, 0, 0);
    NextStep();
}

void CALLBACK Step(HWND, UINT, UINT_PTR, DWORD) {
    if (++visit.total > 50 * StepTicks) return ui::Application().Terminate();  // stuck: the asserts say where
    switch (visit.step) {
        case 0: return NoteTheBox();
        case 1: return OverTheLink();
        case 2: return OverTheLogo();
        case 3: return AfterOK();
        case 4: return OverTheMainWindow();
        default: return;
    }
}

class AboutBoxWindow : public PrefixTest {};

TEST_F(AboutBoxWindow, OpenedFromTheHelpMenuAsDesigned) {
    WriteSettings(prefix_,
                  "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n"
                  "\"SMTPHost\"=\"127.0.0.1\"\r\n");
    SetCursorPos(0, 0);  // nowhere near the box when it opens
    ui::TApplication application(ui::CreateNativeWidgetSet());
    TSDIAppForm& form = SetUpProgram(application);
    form.Show();
    visit.main = reinterpret_cast<HWND>(application.Widgets().WindowHandle(form));
    ASSERT_NE(visit.main, nullptr);
    HMENU help = GetSubMenu(GetMenu(visit.main), 1);
    const int items = GetMenuItemCount(help);
    ASSERT_GT(items, 0);
    wchar_t last[64] = {};
    GetMenuStringW(help, items - 1, last, 64, MF_BYPOSITION);
    ASSERT_EQ(std::wstring(last), L"&About...");
    // The menu's command, as the system sends it when the user picks the item.
    PostMessageW(visit.main, WM_COMMAND, MAKEWPARAM(GetMenuItemID(help, items - 1), 0), 0);
    const UINT_PTR timer = SetTimer(nullptr, 0, TickMs, Step);
    application.Run();
    KillTimer(nullptr, timer);

    EXPECT_EQ(visit.step, 5) << "the visit stopped at step " << visit.step;
    EXPECT_EQ(visit.client.right, 352);
    EXPECT_EQ(visit.client.bottom, 379);
    // A tool window's frame: a small caption with the close box, neither resizable nor with the
    // minimise and maximise boxes.
    EXPECT_TRUE(visit.exStyle & WS_EX_TOOLWINDOW);
    EXPECT_EQ(visit.style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(visit.style & WS_SYSMENU);
    EXPECT_FALSE(visit.style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    // The frame the system gives it is the tool window's, its caption lower than an ordinary one.
    RECT tool{0, 0, 352, 379}, ordinary = tool;
    AdjustWindowRectEx(&tool, visit.style, FALSE, visit.exStyle);
    AdjustWindowRectEx(&ordinary, visit.style, FALSE, visit.exStyle & ~WS_EX_TOOLWINDOW);
    EXPECT_EQ(visit.captionInset, -tool.top);
    EXPECT_LT(-tool.top, -ordinary.top);
    for (const LOGFONTW* font : {&visit.linkFont, &visit.captionFont, &visit.okFont}) {
        EXPECT_EQ(std::wstring(font->lfFaceName), L"Tahoma");
        EXPECT_EQ(font->lfHeight, -11);
    }
    EXPECT_TRUE(visit.linkFont.lfUnderline) << "the link is underlined";
    EXPECT_FALSE(visit.captionFont.lfUnderline) << "its caption, in the same face and size, is not";
    EXPECT_NE(visit.plxLogo, nullptr);
    EXPECT_EQ(visit.onTopOfLogos, visit.plxLogo) << "the last of the cascade lies on top";
    EXPECT_EQ(visit.onTopOfCaption, visit.link);
    EXPECT_EQ(visit.throughToTkr, visit.expectedTkr) << "the TKR logo shows through the clear PLX logo";
    EXPECT_EQ(visit.throughToPanel, White) << "the white panel shows through";
    EXPECT_TRUE(visit.versionShown) << "\"Version XE5\" and the build string side by side";
    EXPECT_EQ(visit.cutTexts, std::vector<std::wstring>{}) << "every text shows whole, with background after it";
    EXPECT_EQ(visit.resting, Fuchsia);
    EXPECT_EQ(visit.hovered, Purple) << "no browser settings: purple under the mouse";
    EXPECT_TRUE(visit.handOverLogo);
    EXPECT_TRUE(visit.closedByOK);
    EXPECT_TRUE(visit.handOverMainWindow) << "nothing sets the hand back";
    EXPECT_TRUE(visit.pictureWritten);
    std::printf("picture: %s\n", Picture.string().c_str());
}

}  // namespace
