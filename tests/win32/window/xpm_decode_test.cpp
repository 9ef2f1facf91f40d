// The native backend's reader of the program's XPM pictures: colours written as X writes them
// (one to four hex digits a channel, the grey names) and what it refuses, and every logo of the
// about box read whole.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "ui/picture_data.h"
#include "ui/win32/picture_store.h"

namespace {

using ui::win32::DecodeXpm;

TEST(XpmDecode, ColoursAsXWritesThem) {
    struct Case {
        const char* colour;
        std::uint32_t rgb;
    };
    const Case cases[] = {
        {"#1F2E3D", 0x1F2E3D},      {"#1f2e3d", 0x1F2E3D}, {"#F80", 0xFF8800},
        {"#CEB869D828C9", 0xCE6928}, {"#FFF080010", 0xFF0801}, {"gray55", 0x8C8C8C},
        {"grey50", 0x7F7F7F},        {"gray100", 0xFFFFFF},   {"black", 0x000000},
        {"white", 0xFFFFFF},
    };
    for (const Case& c : cases) {
        const std::string line = std::string(". c ") + c.colour;
        const char* const data[] = {"1 1 1 1", line.c_str(), "."};
        const auto picture = DecodeXpm(data);
        ASSERT_EQ(picture.pixels.size(), 1u) << c.colour;
        EXPECT_EQ(picture.pixels[0], c.rgb) << c.colour;
        EXPECT_FALSE(picture.transparent[0]) << c.colour;
    }
}

TEST(XpmDecode, NoneIsTransparentAndUnknownColoursRefuseThePicture) {
    const char* const clear[] = {"2 1 2 1", ". c None", "X c #000000", ".X"};
    const auto picture = DecodeXpm(clear);
    ASSERT_EQ(picture.pixels.size(), 2u);
    EXPECT_TRUE(picture.transparent[0]);
    EXPECT_FALSE(picture.transparent[1]);
    for (const char* colour : {"#12345", "#GG0000", "chartreuse", "gray101", "gray"}) {
        const std::string line = std::string(". c ") + colour;
        const char* const data[] = {"1 1 1 1", line.c_str(), "."};
        EXPECT_TRUE(DecodeXpm(data).pixels.empty()) << colour;
    }
}

TEST(XpmDecode, TheAboutBoxLogosReadWhole) {
    for (const char16_t* name : {u"vorl_banner", u"ibobjects_logo", u"firebird_logo", u"plx_logo", u"tkr_logo", u"dv_icon"}) {
        const auto picture = DecodeXpm(ui::PictureData(name));
        EXPECT_GT(picture.width, 0) << ToUtf8(name);
        EXPECT_EQ(picture.pixels.size(), static_cast<std::size_t>(picture.width) * picture.height) << ToUtf8(name);
    }
    // The Firebird logo's first pixel, "." = #DCF57D0B4363: the top byte of each channel.
    EXPECT_EQ(DecodeXpm(ui::PictureData(u"firebird_logo")).pixels[0], 0xDC7D43u);
}

}  // namespace
