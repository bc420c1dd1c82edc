/*
 * Pins how the string class hands out its buffer, changes case, cuts, searches, formats and trims,
 * using short literals; each test builds its own strings.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/CString.h"

TEST(CString, BufferProtocolStopsAtFirstNul)
{
    CString s;
    char* b = s.GetBuffer(8);
    // The third of the eight bytes is a NUL. ReleaseBuffer without a length ends the text there,
    // so the length is 2, not 8.
    std::memcpy(b, "ab\0cdefg", 8);
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 2);
    EXPECT_STREQ(s, "ab");

    b = s.GetBufferSetLength(4);
    std::memcpy(b, "wxyz", 4);
    // A given length decides the end: the fourth byte, z, is dropped.
    s.ReleaseBuffer(3);
    EXPECT_STREQ(s, "wxy");
}

TEST(CString, CaseChangesLeaveDoubleByteTextAlone)
{
    // 0xB0 0xA1 is a double-byte character; only ASCII letters change.
    CString s("a\xB0\xA1Z");
    s.MakeUpper();
    EXPECT_STREQ(s, "A\xB0\xA1Z");
    s.MakeLower();
    EXPECT_STREQ(s, "a\xB0\xA1z");
    EXPECT_EQ(CString("Data").CompareNoCase("DATA"), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
}

TEST(CString, SubstringsClampToTheText)
{
    CString s("hello");
    EXPECT_STREQ(s.Left(2), "he");
    EXPECT_STREQ(s.Left(99), "hello");
    EXPECT_STREQ(s.Right(3), "llo");
    EXPECT_STREQ(s.Mid(1, 3), "ell");
    EXPECT_STREQ(s.Mid(4, 10), "o");
    // A negative start counts as 0 and the count stays 2; a start past the end gives empty text.
    EXPECT_STREQ(s.Mid(-3, 2), "he");
    EXPECT_STREQ(s.Mid(9), "");
    EXPECT_EQ(s.Find('l'), 2);
    EXPECT_EQ(s.Find("lo"), 3);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.ReverseFind('l'), 3);
}

TEST(CString, FormatTrimAndReplace)
{
    CString s;
    s.Format("%s=%d", "x", 42);
    EXPECT_STREQ(s, "x=42");
    s.AppendFormat("/%02X", 10);
    EXPECT_STREQ(s, "x=42/0A");

    CString t("  padded \r\n");
    t.Trim();
    EXPECT_STREQ(t, "padded");

    CString r("a\\b\\c");
    EXPECT_EQ(r.Replace("\\", "/"), 2);
    EXPECT_STREQ(r, "a/b/c");
}
