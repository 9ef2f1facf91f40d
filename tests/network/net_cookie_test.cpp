#include <chrono>

#include <gtest/gtest.h>

#include "network/net_cookie_date.h"
#include "network/net_cookie_manager.h"
#include "network/net_uri.h"

namespace {

using namespace std::chrono;

sys_seconds At(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
    return sys_days(year_month_day{year(y), month(m), day(d)}) + hours(hh) + minutes(mm) + seconds(ss);
}

TEST(CookieDate, ReadsTheShapesServersWrite) {
    struct Case {
        UString text;
        std::optional<sys_seconds> when;
    };
    const Case cases[] = {
        {u"Sun, 06 Nov 1994 08:49:37 GMT", At(1994, 11, 6, 8, 49, 37)},
        {u"Sunday, 06-Nov-94 08:49:37 GMT", At(1994, 11, 6, 8, 49, 37)},
        {u"Sun Nov  6 08:49:37 1994", At(1994, 11, 6, 8, 49, 37)},
        {u"Thu, 01-Jan-2070 00:00:01 GMT", At(2070, 1, 1, 0, 0, 1)},
        {u"1 january 30 1:2:3", At(2030, 1, 1, 1, 2, 3)},
        {u"Fri, 31 Dec 9999 23:59:59 GMT", At(9999, 12, 31, 23, 59, 59)},
        {u"Wed, 31 Feb 2024 00:00:00 GMT", std::nullopt},
        {u"Wed, 01 Jan 1600 00:00:00 GMT", std::nullopt},
        {u"Wed, 01 Jan 2024 24:00:00 GMT", std::nullopt},
        {u"Wed, 01 Jan 2024", std::nullopt},
        {u"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseCookieDate(c.text), c.when) << ToUtf8(c.text);
}

class CookieStore : public ::testing::Test {
protected:
    void Receive(const char16_t* url, const char16_t* setCookie) {
        store_.AddServerCookie(setCookie, TNetURI::Parse(url), now_);
    }
    UString Send(const char16_t* url) { return store_.CookieHeader(TNetURI::Parse(url), now_); }

    TNetCookieManager store_;
    sys_seconds now_ = At(2026, 3, 1, 12);
};

TEST_F(CookieStore, DomainAndHostOnly) {
    Receive(u"http://www.vorl.example/", u"host=1");
    Receive(u"http://www.vorl.example/", u"wide=2; Domain=.VORL.example");
    Receive(u"http://www.vorl.example/", u"foreign=3; Domain=other.example");
    Receive(u"http://www.vorl.example/", u"suffix=4; Domain=example");
    Receive(u"http://localhost/", u"single=5; Domain=localhost");

    EXPECT_EQ(Send(u"http://www.vorl.example/"), u"host=1; wide=2");
    EXPECT_EQ(Send(u"http://updates.vorl.example/"), u"wide=2");
    EXPECT_EQ(Send(u"http://vorl.example/"), u"wide=2");
    EXPECT_EQ(Send(u"http://other.example/"), u"");
    EXPECT_EQ(Send(u"http://LOCALHOST/"), u"single=5");
    EXPECT_EQ(store_.Count(), 3u);
}

TEST_F(CookieStore, PathsMatchWholeSegmentsAndLongerPathsComeFirst) {
    Receive(u"http://h/dm/tkr/v.txt", u"default=1");  // default path /dm/tkr
    Receive(u"http://h/", u"root=2; Path=/");
    Receive(u"http://h/", u"dm=3; Path=/dm");
    Receive(u"http://h/", u"bad=4; Path=relative");  // default path /

    EXPECT_EQ(Send(u"http://h/dm/tkr/plx.exe"), u"default=1; dm=3; root=2; bad=4");
    EXPECT_EQ(Send(u"http://h/dmx/file"), u"root=2; bad=4");
    EXPECT_EQ(Send(u"http://h/dm"), u"dm=3; root=2; bad=4");
}

TEST_F(CookieStore, ExpiryByMaxAgeBeforeExpires) {
    Receive(u"http://h/", u"session=1");
    Receive(u"http://h/", u"short=2; Max-Age=60; Expires=Fri, 31 Dec 9999 23:59:59 GMT");
    Receive(u"http://h/", u"dated=3; Expires=Sun, 01 Mar 2026 13:00:00 GMT");
    Receive(u"http://h/", u"past=4; Expires=Thu, 01 Jan 1970 00:00:00 GMT");
    EXPECT_EQ(Send(u"http://h/"), u"session=1; short=2; dated=3");

    now_ += minutes(2);
    EXPECT_EQ(Send(u"http://h/"), u"session=1; dated=3");
    now_ += hours(1);
    EXPECT_EQ(Send(u"http://h/"), u"session=1");
}

TEST_F(CookieStore, ReplacingKeepsTheOrderAndAnExpiredOneDeletes) {
    Receive(u"http://h/", u"a=1");
    now_ += seconds(1);
    Receive(u"http://h/", u"b=2");
    now_ += seconds(1);
    Receive(u"http://h/", u"a=new");
    EXPECT_EQ(Send(u"http://h/"), u"a=new; b=2") << "a keeps its first creation time";
    Receive(u"http://h/", u"b=gone; Max-Age=0");
    EXPECT_EQ(Send(u"http://h/"), u"a=new");
}

TEST_F(CookieStore, MalformedAndSecureCookies) {
    Receive(u"http://h/", u"novalue");
    Receive(u"http://h/", u"=nameless");
    Receive(u"http://h/", u" spaced = value ; Path=/");
    Receive(u"http://h/", u"locked=1; Secure");
    EXPECT_EQ(Send(u"http://h/"), u"spaced=value") << "Secure cookies never go over plain HTTP";
}

TEST_F(CookieStore, BoundedPerDomainDroppingTheLeastRecentlyUsed) {
    Receive(u"http://h/", u"first=1; Path=/keep");
    for (int i = 0; i < 60; ++i) {
        now_ += seconds(1);
        if (i == 30) Send(u"http://h/keep");  // uses the first cookie once more
        const UString cookie = u"c" + FromUtf8(std::to_string(i)) + u"=x; Path=/other";
        Receive(u"http://h/", cookie.c_str());
    }
    EXPECT_EQ(store_.Count(), TNetCookieManager::kMaxPerDomain);
    EXPECT_EQ(Send(u"http://h/keep"), u"first=1") << "used recently, so kept";
    const UString others = Send(u"http://h/other");
    EXPECT_EQ(others.find(u"c10=x"), UString::npos) << "the eleven oldest went";
    EXPECT_TRUE(others.starts_with(u"c11=x; ")) << ToUtf8(others);
    EXPECT_TRUE(others.ends_with(u"; c59=x"));
}

}  // namespace
