// The main window on the native backend: the client area at its designed size, the controls as
// native windows at their designed places in Tahoma 13 px, and the menus without their hidden
// items, all as the system reports them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SDIMAIN.h"
#include "ui/application.h"
#include "ui/native_widget_set.h"
#include "support/temp_prefix.h"
// After the framework's headers, whose names the Windows headers would rename.
#include "platform/win32/windows_api.h"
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

class MainWindow : public PrefixTest {};

TEST_F(MainWindow, NativeControlsAtTheirDesignedPlacesInTahoma) {
    ui::TApplication application(ui::CreateNativeWidgetSet());
    application.Title = u"vorl Updater";
    TSDIAppForm& form = application.CreateForm<TSDIAppForm>();
    form.Show();
    const auto window = reinterpret_cast<HWND>(application.Widgets().WindowHandle(form));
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

// While a command waits for its script, the window is painted and answers the system but takes
// none of the user's input: a click, a key and Alt+F4 that reach it then are dropped.
TEST_F(MainWindow, AWaitThatOnlyPaintsDropsClicksKeysAndAltF4) {
    ui::TApplication application(ui::CreateNativeWidgetSet());
    application.Title = u"vorl Updater";
    TSDIAppForm& form = application.CreateForm<TSDIAppForm>();
    form.Show();
    const auto window = reinterpret_cast<HWND>(application.Widgets().WindowHandle(form));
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
    application.Widgets().PaintWhileWaiting([&] {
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
    EXPECT_FALSE(application.Terminated());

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
