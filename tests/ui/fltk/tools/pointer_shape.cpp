// pointer_shape: prints the pointer's current shape as the X server shows it (size, hot spot and
// a digest of its pixels), so that a test can tell one cursor from another without a person
// looking at the screen.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdint>
#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "pointer_shape: cannot open the display\n");
        return 1;
    }
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) {
        std::fprintf(stderr, "pointer_shape: the server tells no cursor image\n");
        XCloseDisplay(display);
        return 1;
    }
    std::uint64_t digest = 1469598103934665603ull;  // FNV-1a over the pixels
    for (int i = 0; i < image->width * image->height; ++i) {
        digest ^= static_cast<std::uint32_t>(image->pixels[i]);
        digest *= 1099511628211ull;
    }
    std::printf("%dx%d+%d+%d:%016llx\n", image->width, image->height, image->xhot, image->yhot,
                static_cast<unsigned long long>(digest));
    XFree(image);
    XCloseDisplay(display);
    return 0;
}
