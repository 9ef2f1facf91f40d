// window_facts TITLE: waits up to 30 s for a top-level window of that title and prints, from the
// system's own calls, its client area and where that lies on the screen:
//   client WIDTH HEIGHT SCREEN_X SCREEN_Y
// window_facts --close TITLE: asks that window to close, as its close box does.
// Exits 1 when no such window appears.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    const bool close = argc == 3 && std::wstring(argv[1]) == L"--close";
    if (argc != 2 && !close) {
        std::fprintf(stderr, "usage: window_facts [--close] TITLE\n");
        return 2;
    }
    const wchar_t* title = argv[argc - 1];
    for (int tenth = 0; tenth < 300; ++tenth) {
        if (HWND window = FindWindowW(nullptr, title); window && IsWindowVisible(window)) {
            if (close) return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
            RECT client;
            GetClientRect(window, &client);
            POINT origin{0, 0};
            ClientToScreen(window, &origin);
            std::printf("client %ld %ld %ld %ld\n", client.right, client.bottom, origin.x, origin.y);
            return 0;
        }
        Sleep(100);
    }
    std::fprintf(stderr, "no window titled %ls\n", title);
    return 1;
}
