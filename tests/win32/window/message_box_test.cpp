// The message box of the remote-support command in a native window: its title, the error icon,
// the message and one OK button as the system reports them, answered by a click the system
// delivers; a picture of it, taken with the system's own drawing calls, stays under the build tree.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "abcDialog.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/native_widget_set.h"
// After the framework's headers, whose names the Windows headers would rename.
#include "platform/win32/windows_api.h"

namespace fs = std::filesystem;

namespace {

const fs::path Picture = fs::path(VORL_TEST_ARTIFACTS) / "win32_file_not_found.bmp";

std::wstring TextOf(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// What the box showed while it was open.
struct Seen {
    std::wstring title;
    RECT client{};
    int iconWidth = 0, iconHeight = 0;
    std::vector<std::wstring> labels, buttons;
    bool pictureWritten = false;
};

// The window's client area as a 24-bit BMP file, drawn from the screen by the system.
bool WritePicture(HWND window, const fs::path& file) {
    RECT client;
    GetClientRect(window, &client);
    const int width = client.right, height = client.bottom;
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    const bool copied = BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const DWORD stride = (width * 3 + 3) & ~3, size = stride * height;
    BITMAPFILEHEADER header{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + size), 0, 0,
                            sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    out.write(static_cast<const char*>(bits), size);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return copied && out.good();
}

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
    seen.pictureWritten = WritePicture(box, Picture);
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
