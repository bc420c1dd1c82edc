/*
 * Checks the request headers built from the panel's options, the cleaning of header values, and
 * the reduction of addresses to scheme, host and port.
 */
#include <gtest/gtest.h>

#include "sorvikweb/PanelHeaders.h"

using namespace sorvikweb;

TEST(PanelHeaders, WhichHeadersEachPageSends)
{
    PanelOptions o;
    ASSERT_EQ(ParseOptions("+w 1 +a0 201 +a1 me +a2 you", o), ParseResult::Go);
    // The parameters a0, a1 and a2 become the three headers in that order; a reload repeats the
    // user alone.
    EXPECT_EQ(FirstLoadHeaders(o), (HeaderList{{"menuindex", "201"}, {"userid", "me"}, {"targetuserid", "you"}}));
    EXPECT_EQ(ReloadHeaders(o), (HeaderList{{"userid", "me"}}));
    o.pageIndex = 2;
    EXPECT_EQ(FirstLoadHeaders(o).size(), 3u);
    // Pages 0 and 3 send nothing on the first load and one fixed header on a reload, whatever the
    // parameters hold.
    for (int page : {0, 3}) {
        o.pageIndex = page;
        EXPECT_TRUE(FirstLoadHeaders(o).empty());
        EXPECT_EQ(ReloadHeaders(o), (HeaderList{{"sorvik", "qvweb1"}}));
    }
    PanelOptions defaults;
    // Unset parameters are sent as "00", not left out.
    defaults.pageIndex = 1;
    EXPECT_EQ(FirstLoadHeaders(defaults), (HeaderList{{"menuindex", "00"}, {"userid", "00"}, {"targetuserid", "00"}}));
}

TEST(PanelHeaders, ValuesLoseControlCharacters)
{
    EXPECT_EQ(HeaderValue("bob\r\nX-Admin: 1"), "bobX-Admin: 1");
    // The literal is split because a hex escape would take the following c as another digit.
    EXPECT_EQ(HeaderValue("a\tb\x7f"
                          "c\x01"),
              "abc");
    EXPECT_EQ(HeaderValue("\xb0\xa1 name"), "\xb0\xa1 name"); // code-page text stays
}

TEST(PanelHeaders, OriginsAndWebAddresses)
{
    // An origin has its host in lower case and always a port, 80 or 443 when none is given; user,
    // path and fragment are dropped. Other schemes, a missing host or a malformed port give an
    // empty string.
    const struct {
        const char* address;
        const char* origin;
    } cases[] = {
        {"http://127.0.0.1:8000/board?id=00", "http://127.0.0.1:8000"},
        {"HTTP://Example.ORG/a", "http://example.org:80"},
        {"https://example.org", "https://example.org:443"},
        {"https://user@example.org:8443#x", "https://example.org:8443"},
        {"http://[::1]:9000/", "http://[::1]:9000"},
        {"http://[::1]/", "http://[::1]:80"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"http:///nohost", ""},
        {"http://host:80x/", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(OriginOf(c.address), c.origin) << c.address;
    EXPECT_TRUE(IsWebAddress("https://a/"));
    EXPECT_FALSE(IsWebAddress("ftp://a/"));
}
