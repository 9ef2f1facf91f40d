#include <gtest/gtest.h>

#include "network/net_exceptions.h"
#include "network/net_uri.h"

namespace {

TEST(URI, SplitsAddressesIntoTheirParts) {
    struct Case {
        UString url;
        TNetURI parts;
    };
    const Case cases[] = {
        {u"http://www.vorl.example/dmdocuments/tkrplxupdate/plx.exe",
         {u"http", u"", u"", u"www.vorl.example", u"", u"/dmdocuments/tkrplxupdate/", u"plx.exe", u"", u""}},
        {u"HTTP://user:pa:ss@a@host:8080/dir/?q=1&r=2#frag",
         {u"HTTP", u"user", u"pa:ss@a", u"host", u"8080", u"/dir/", u"", u"q=1&r=2", u"frag"}},
        {u"http://host", {u"http", u"", u"", u"host", u"", u"/", u"", u"", u""}},
        {u"http://[::1]:81/x", {u"http", u"", u"", u"::1", u"81", u"/", u"x", u"", u""}},
        {u"http://host\\dir\\file.txt?a\\b", {u"http", u"", u"", u"host", u"", u"/dir/", u"file.txt", u"a\\b", u""}},
        {u"http://host/a#b?c", {u"http", u"", u"", u"host", u"", u"/", u"a#b", u"c", u""}},
        {u"http://host/a#b?c#d", {u"http", u"", u"", u"host", u"", u"/", u"a#b", u"c", u"d"}},
        {u"http://host/a#b", {u"http", u"", u"", u"host", u"", u"/", u"a", u"", u"b"}},
        {u"host/file", {u"", u"", u"", u"", u"", u"host/", u"file", u"", u""}},
    };
    for (const Case& c : cases) {
        const TNetURI uri = TNetURI::Parse(c.url);
        const std::string at = ToUtf8(c.url);
        EXPECT_EQ(uri.Protocol, c.parts.Protocol) << at;
        EXPECT_EQ(uri.Username, c.parts.Username) << at;
        EXPECT_EQ(uri.Password, c.parts.Password) << at;
        EXPECT_EQ(uri.Host, c.parts.Host) << at;
        EXPECT_EQ(uri.Port, c.parts.Port) << at;
        EXPECT_EQ(uri.Path, c.parts.Path) << at;
        EXPECT_EQ(uri.Document, c.parts.Document) << at;
        EXPECT_EQ(uri.Query, c.parts.Query) << at;
        EXPECT_EQ(uri.Fragment, c.parts.Fragment) << at;
    }
}

TEST(URI, ControlCharactersAreRefused) {
    for (const UString& url : {UString(u"http://h/a\r\nX: y"), UString(u"http://h\0x/", 11), UString(u"http://h/\x7f")})
        EXPECT_THROW(TNetURI::Parse(url), ENetInvalidURL) << ToUtf8(url);
}

}  // namespace
