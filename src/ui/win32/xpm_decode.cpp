#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ui/win32/picture_store.h"

namespace ui::win32 {

namespace {

struct XpmColour {
    std::uint32_t rgb = 0;
    bool transparent = false;
};

// "<key> c #RRGGBB" or "<key> c None", the key being charsPerPixel characters.
bool ParseColour(const char* line, int charsPerPixel, std::string& key, XpmColour& colour) {
    if (static_cast<int>(std::strlen(line)) < charsPerPixel) return false;
    key.assign(line, static_cast<std::size_t>(charsPerPixel));
    const char* visual = std::strstr(line + charsPerPixel, " c ");
    if (!visual) return false;
    const char* value = visual + 3;
    while (*value == ' ') ++value;
    if (std::strncmp(value, "None", 4) == 0) {
        colour.transparent = true;
        return true;
    }
    if (*value != '#' || std::strlen(value) < 7) return false;
    colour.rgb = static_cast<std::uint32_t>(std::strtoul(std::string(value + 1, 6).c_str(), nullptr, 16));
    return true;
}

}  // namespace

XpmPixels DecodeXpm(const char* const* data) {
    XpmPixels out;
    int width = 0, height = 0, colours = 0, charsPerPixel = 0;
    if (!data || std::sscanf(data[0], "%d %d %d %d", &width, &height, &colours, &charsPerPixel) != 4) return out;
    if (width <= 0 || height <= 0 || colours <= 0 || charsPerPixel <= 0 || width > 1024 || height > 1024) return out;
    std::map<std::string, XpmColour> table;
    for (int i = 0; i < colours; ++i) {
        std::string key;
        XpmColour colour;
        if (!ParseColour(data[1 + i], charsPerPixel, key, colour)) return out;
        table[key] = colour;
    }
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    out.transparent.resize(out.pixels.size());
    for (int y = 0; y < height; ++y) {
        const char* row = data[1 + colours + y];
        if (static_cast<int>(std::strlen(row)) < width * charsPerPixel) return {};
        for (int x = 0; x < width; ++x) {
            const auto found = table.find(std::string(row + x * charsPerPixel, static_cast<std::size_t>(charsPerPixel)));
            if (found == table.end()) return {};
            out.pixels[static_cast<std::size_t>(y) * width + x] = found->second.rgb;
            out.transparent[static_cast<std::size_t>(y) * width + x] = found->second.transparent;
        }
    }
    out.width = width;
    out.height = height;
    return out;
}

}  // namespace ui::win32
