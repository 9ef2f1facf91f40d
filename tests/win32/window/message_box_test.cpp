// The message box of the remote-support command in a native window: its title, the error icon,
// the message and one OK button as the system reports them, answered by a click the system
// delivers; a picture of it, taken with the system's own drawing calls, stays under the build tree.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "abcDialog.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/native_widget_set.h"
// After the framework's headers, whose names the Windows headers would rename.
#include "platform/win32/windows_api.h"
#include "window_lookup.h"
#include "window_picture.h"

namespace fs = std::filesystem;

namespace {

const fs::path Picture = fs::path(VORL_TEST_ARTIFACTS) / "win32_file_not_found.png";

// What the box showed while it was open.
struct Seen {
    std::wstring title;
    RECT client{};
    int iconWidth = 0, iconHeight = 0;
    std::vector<std::wstring> labels, buttons;
    bool pictureWritten = false;
};

Seen seen;

BOOL CALLBACK NoteChild(HWND child, LPARAM) {
    if (!IsWindowVisible(child)) return TRUE;
    const std::wstring kind = ClassOf(child);
    if (kind == L"Button") seen.buttons.push_back(TextOf(child));
    else if (kind == L"Static") seen.labels.push_back(TextOf(child));
    else if (kind == L"VorlPicture") {
        RECT r;
        GetClientRect(child, &r);
        seen.iconWidth = r.right;
        seen.iconHeight = r.bottom;
    }
    return TRUE;
}

// Once the box is on the screen: notes what it shows, keeps a picture, then clicks OK with the
// mouse messages a user's click sends.
void CALLBACK LookAtTheBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = FindWindowW(nullptr, L"File Not Found");
    if (!box || !IsWindowVisible(box)) return;
    KillTimer(nullptr, timer);
    UpdateWindow(box);
    seen.title = TextOf(box);
    GetClientRect(box, &seen.client);
    EnumChildWindows(box, NoteChild, 0);
    seen.pictureWritten = WriteWindowPicture(box, Picture);
    HWND ok = FindWindowExW(box, nullptr, L"Button", L"OK");
    if (!ok) return ui::Application().Terminate();
    PostMessageW(ok, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(ok, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

TEST(MessageBoxWindow, FileNotFoundBoxShowsAndAnswersOK) {
    ui::TApplication application(ui::CreateNativeWidgetSet());
    application.Title = u"vorl Updater";
    ui::TForm& main = application.CreateForm<ui::TForm>(u"MainForm");
    main.SetText(u"vorl Updater");
    main.SetClientSize(300, 200);
    main.Show();

    TabcMessageDialog box(&main);
    box.SetCaption(u"File Not Found");
    box.ButtonCaptions().Clear();
    box.ButtonCaptions().Add(u"OK");
    box.SetButtons({mbOK});
    box.SetDlgType(mtError);
    box.Message().Clear();
    box.Message().Add(u"Quick Support application missing.");
    const UINT_PTR timer = SetTimer(nullptr, 0, 200, LookAtTheBox);
    EXPECT_EQ(box.Execute(), ui::mrOk);
    KillTimer(nullptr, timer);

    EXPECT_EQ(seen.title, L"File Not Found");
    EXPECT_EQ(seen.iconWidth, 32);
    EXPECT_EQ(seen.iconHeight, 32);
    EXPECT_EQ(seen.labels, std::vector<std::wstring>{L"Quick Support application missing.\r\n"});
    EXPECT_EQ(seen.buttons, std::vector<std::wstring>{L"OK"});
    EXPECT_TRUE(seen.pictureWritten);
    std::printf("picture: %s\n", Picture.string().c_str());
}

}  // namespace
