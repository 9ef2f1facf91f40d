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

}  // namespace
