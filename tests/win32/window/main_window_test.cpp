// The main window on the native backend: the client area at its designed size, the controls as
// native windows at their designed places in Tahoma 13 px, the labels showing all their text, and
// the menus without their hidden items, all as the system reports them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SDIMAIN.h"
#include "ui/application.h"
#include "ui/native_widget_set.h"
#include "support/temp_prefix.h"
// After the framework's headers, whose names the Windows headers would rename.
#include "platform/win32/windows_api.h"
#include "window_ink.h"
#include "window_lookup.h"

namespace {

std::wstring MenuText(HMENU menu, int position) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
    return text;
}

std::vector<std::wstring> Items(HMENU menu) {
    std::vector<std::wstring> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) items.push_back(MenuText(menu, i));
    return items;
}

class MainWindow : public PrefixTest {
protected:
    // The main window, shown; its window.
    HWND Show() {
        application_.Title = u"vorl Updater";
        form_ = &application_.CreateForm<TSDIAppForm>();
        form_->Show();
        return reinterpret_cast<HWND>(application_.Widgets().WindowHandle(*form_));
    }

    ui::TApplication application_{ui::CreateNativeWidgetSet()};
    TSDIAppForm* form_ = nullptr;
};

TEST_F(MainWindow, NativeControlsAtTheirDesignedPlacesInTahoma) {
    const HWND window = Show();
    ASSERT_NE(window, nullptr);

    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 429);
    EXPECT_EQ(client.bottom, 561);

    HWND button = FindChild(window, L"Button", L"Update PLX");
    ASSERT_NE(button, nullptr);
    const RECT place = PlaceInParent(button);
    EXPECT_EQ(place.left, 259);  // inside its panel
    EXPECT_EQ(place.top, 4);
    EXPECT_EQ(place.right - place.left, 123);
    EXPECT_EQ(place.bottom - place.top, 25);
    const LOGFONTW font = FontOf(button);
    EXPECT_EQ(std::wstring(font.lfFaceName), L"Tahoma");
    EXPECT_EQ(font.lfHeight, -13);

    HMENU bar = GetMenu(window);
    ASSERT_EQ(Items(bar), (std::vector<std::wstring>{L"&File", L"&Help"}));
    EXPECT_EQ(Items(GetSubMenu(bar, 0)), (std::vector<std::wstring>{L"Open Download Folder", L"E&xit"}));
    EXPECT_EQ(Items(GetSubMenu(bar, 1)), (std::vector<std::wstring>{L"Check for Update", L"Quick Support", L"&About..."}));
}

BOOL CALLBACK CollectTexts(HWND child, LPARAM texts) {
    if (ClassOf(child) == L"Static" && IsWindowVisible(child) && !TextOf(child).empty())
        reinterpret_cast<std::vector<HWND>*>(texts)->push_back(child);
    return TRUE;
}

// The labels size themselves to their text in the fonts this system draws, which are not quite
// the designed ones: each shows its whole text, with a column of background after it.
TEST_F(MainWindow, EveryLabelShowsItsWholeText) {
    const HWND window = Show();
    std::vector<HWND> texts;
    EnumChildWindows(window, CollectTexts, reinterpret_cast<LPARAM>(&texts));
    ASSERT_GE(texts.size(), 9u) << "the captions and the panels' texts";
    for (HWND text : texts) {
        const std::wstring shown = TextOf(text);
        SCOPED_TRACE(ToUtf8(UString(shown.begin(), shown.end())));
        RECT client;
        GetClientRect(text, &client);
        const Ink ink = InkOf(text);
        ASSERT_GE(ink.right, 0) << "the text shows";
        EXPECT_LE(ink.right, client.right - 2) << "no background after the text in a label " << client.right << " wide";
        EXPECT_EQ(ink.lines, 1);
    }
}

// While a command waits for its script, the window is painted and answers the system but takes
// none of the user's input: a click, a key and Alt+F4 that reach it then are dropped.
TEST_F(MainWindow, AWaitThatOnlyPaintsDropsClicksKeysAndAltF4) {
    const HWND window = Show();
    TSDIAppForm& form = *form_;
    HWND button = FindChild(window, L"Button", L"Update PLX");
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    form.Button1->SetEnabled(true);  // start-up disables the buttons of components that are missing
    form.Button1->OnClick = [&] { ++clicks; };
    const auto post = [&] {
        PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        PostMessageW(button, WM_KEYDOWN, VK_SPACE, 1);
        PostMessageW(button, WM_KEYUP, VK_SPACE, 0xC0000001);
        PostMessageW(window, WM_SYSKEYDOWN, VK_F4, 1 << 29);
    };
    int rounds = 0;
    bool painted = false;
    application_.Widgets().PaintWhileWaiting([&] {
        if (rounds == 0) {
            post();
            InvalidateRect(window, nullptr, TRUE);
        } else if (!GetUpdateRect(window, nullptr, FALSE)) {
            painted = true;
        }
        return ++rounds > 10;
    });
    EXPECT_TRUE(painted) << "the window was painted during the wait";
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(application_.Terminated());

    // The same input outside the wait: the button is pressed (and the key closes the window).
    post();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    EXPECT_GE(clicks, 1) << "the input this test posts does press the button when it is handled";
}

}  // namespace
