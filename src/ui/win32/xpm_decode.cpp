/*
 * Turns an XPM image, held as an array of C strings, into a grid of RGB pixels with a transparency
 * flag for each pixel. DecodeXpm reads the header, builds a table that maps each colour line's key
 * to its colour, then looks up every pixel's key in each row. Any malformed header, colour line,
 * short row or unknown key gives an empty result.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ui/win32/picture_store.h"

namespace ui::win32 {

namespace {

// A transparent entry leaves rgb at 0.
struct XpmColour {
    std::uint32_t rgb = 0;
    bool transparent = false;
};

// "#" and one to four hex digits per channel, as X writes colours: each channel's top 8 bits.
bool ParseHexColour(const std::string& digits, std::uint32_t& rgb) {
    const std::size_t count = digits.size();
    // The digits must split evenly into three channels of one to four digits each.
    if (count == 0 || count % 3 != 0 || count > 12 ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    const std::size_t per = count / 3;
    rgb = 0;
    for (std::size_t channel = 0; channel < 3; ++channel) {
        const auto value = static_cast<std::uint32_t>(std::strtoul(digits.substr(channel * per, per).c_str(), nullptr, 16));
        // A single digit is widened by repeating it ("f" times 0x11 is 0xff); longer channels keep
        // their top 8 bits ("abc" shifted right by 4 is 0xab, "ffff" shifted right by 8 is 0xff).
        rgb = rgb << 8 | (per == 1 ? value * 0x11 : value >> (4 * (per - 2)));
    }
    return true;
}

// The colour names the program's pictures use: black, white and X's greys "gray0" to "gray100".
bool ParseNamedColour(const std::string& name, std::uint32_t& rgb) {
    if (name == "black" || name == "white") {
        rgb = name == "black" ? 0 : 0xFFFFFF;
        return true;
    }
    // Accepts "gray" or "grey" followed by one to three digits only.
    if (name.size() < 5 || (name.compare(0, 4, "gray") != 0 && name.compare(0, 4, "grey") != 0) ||
        name.find_first_not_of("0123456789", 4) != std::string::npos || name.size() > 7)
        return false;
    const int level = std::atoi(name.c_str() + 4);
    if (level > 100) return false;
    // For example, gray50 gives (50*255+49)/100 = 127, and gray100 gives 255.
    const auto grey = static_cast<std::uint32_t>((level * 255 + 49) / 100);  // X's rounding
    rgb = grey << 16 | grey << 8 | grey;
    return true;
}

// "<key> c <colour>", the key being charsPerPixel characters and the colour "None", "#" and hex
// digits, or a name.
bool ParseColour(const char* line, int charsPerPixel, std::string& key, XpmColour& colour) {
    if (static_cast<int>(std::strlen(line)) < charsPerPixel) return false;
    key.assign(line, static_cast<std::size_t>(charsPerPixel));
    // The search starts after the key, so " c " inside the key is not taken for the colour visual.
    const char* visual = std::strstr(line + charsPerPixel, " c ");
    if (!visual) return false;
    const char* value = visual + 3;
    while (*value == ' ') ++value;
    // The colour word ends at the first blank or tab, so anything after it on the line is ignored.
    const std::string word(value, std::strcspn(value, " \t"));
    if (word == "None") {
        colour.transparent = true;
        return true;
    }
    if (word.starts_with('#')) return ParseHexColour(word.substr(1), colour.rgb);
    return ParseNamedColour(word, colour.rgb);
}

}  // namespace

XpmPixels DecodeXpm(const char* const* data) {
    XpmPixels out;
    int width = 0, height = 0, colours = 0, charsPerPixel = 0;
    // The header holds the width, the height, the number of colours and the characters per pixel.
    if (!data || std::sscanf(data[0], "%d %d %d %d", &width, &height, &colours, &charsPerPixel) != 4) return out;
    // Images larger than 1024 by 1024 are refused.
    if (width <= 0 || height <= 0 || colours <= 0 || charsPerPixel <= 0 || width > 1024 || height > 1024) return out;
    std::map<std::string, XpmColour> table;
    for (int i = 0; i < colours; ++i) {
        std::string key;
        XpmColour colour;
        if (!ParseColour(data[1 + i], charsPerPixel, key, colour)) return out;
        // A repeated key keeps the colour of its last line.
        table[key] = colour;
    }
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    out.transparent.resize(out.pixels.size());
    for (int y = 0; y < height; ++y) {
        // The pixel rows come straight after the colour lines, one string per row.
        const char* row = data[1 + colours + y];
        // A short row throws away the whole image, including any pixels already decoded.
        if (static_cast<int>(std::strlen(row)) < width * charsPerPixel) return {};
        for (int x = 0; x < width; ++x) {
            const auto found = table.find(std::string(row + x * charsPerPixel, static_cast<std::size_t>(charsPerPixel)));
            if (found == table.end()) return {};
            out.pixels[static_cast<std::size_t>(y) * width + x] = found->second.rgb;
            out.transparent[static_cast<std::size_t>(y) * width + x] = found->second.transparent;
        }
    }
    // Width and height are set only on success, so a failed decode keeps the values of a default
    // XpmPixels.
    out.width = width;
    out.height = height;
    return out;
}

}  // namespace ui::win32
