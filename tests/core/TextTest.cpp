/*
 * Tests for the text helpers: reals and integers with a comma as the decimal mark, value lists,
 * case-insensitive comparison, the code page and a lenient XML pull parser. Most tests run a table
 * of inputs through one function and check the exact output, so each row states one rule of the
 * contract. The XML tests scan a whole buffer through the local Parts helper, which records each
 * part's type, name and content in order.
 */
#include <gtest/gtest.h>

#include "text/CaseFold.h"
#include "text/CodePage.h"
#include "text/NumberFormat.h"
#include "text/XmlPullParser.h"

using namespace cavora;

TEST(FormatReal, ShortestGeneralFormWithComma)
{
    // The form switches at fixed edges: 0,00001 stays plain but 0.0000099 becomes 9,9E-6, and 1e14
    // stays plain but 1e15 becomes 1E15. At most 15 significant digits are kept, so
    // 1234567890123456 rounds its last kept digit from 5 up to 6, and 0.1 + 0.2 shows as 0,3.
    const struct { double v; const char* text; } cases[] = {
        {0, "0"}, {3, "3"}, {12.5, "12,5"}, {-0.25, "-0,25"}, {80.5, "80,5"},
        {0.000001, "1E-6"}, {1.5e20, "1,5E20"}, {0.00001, "0,00001"}, {0.0000099, "9,9E-6"},
        {123456789012345.0, "123456789012345"}, {1234567890123456.0, "1,23456789012346E15"},
        {0.1 + 0.2, "0,3"}, {1.0 / 3.0, "0,333333333333333"}, {-471.25, "-471,25"},
        {100, "100"}, {1e14, "100000000000000"}, {1e15, "1E15"}, {-1, "-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatReal(c.v), c.text) << c.v;
}

TEST(ParseReal, AcceptsTheCommaAndRejectsThePoint)
{
    // Blanks around the number, a missing integer or fraction part, a leading '+' and a lower-case
    // 'e' are all accepted.
    const struct { const char* text; double v; } good[] = {
        {"12,5", 12.5}, {"-3", -3}, {"1E-6", 1e-6}, {"1,5E20", 1.5e20}, {" 7 ", 7},
        {",5", 0.5}, {"5,", 5}, {"+2e3", 2000},
    };
    for (const auto& c : good) EXPECT_DOUBLE_EQ(ParseReal(c.text), c.v) << c.text;
    // A point, a lone sign or comma, an exponent with no digits, a blank inside the number and a
    // second comma are all refused.
    for (const char* bad : {"12.5", "", "abc", "1E", "-", ",", "1,2,3", "1 2", "INF"})
        EXPECT_FALSE(TryParseReal(bad).has_value()) << bad;
    try {
        ParseReal("80.5");
        FAIL();
    } catch (const EConvertError& e) {
        // The exact message text is checked, so changing its wording breaks this test.
        EXPECT_STREQ(e.what(), "'80.5' is not a valid floating point value");
    }
    // Round trip of the formatter through the parser.
    for (double v : {12.5, -0.001, 1e-7, 3.14159265358979, 1.5e20})
        EXPECT_DOUBLE_EQ(ParseReal(FormatReal(v)), v);
}

// '$' and '0x' both mark hexadecimal, and the range is that of a 32-bit int: 2147483648 is one
// past the top and is refused. Leading blanks pass but a trailing blank fails, unlike ParseReal.
TEST(ParseInt, DecimalHexAndErrors)
{
    EXPECT_EQ(ParseInt("42"), 42);
    EXPECT_EQ(ParseInt("-7"), -7);
    EXPECT_EQ(ParseInt("  5"), 5);
    EXPECT_EQ(ParseInt("$FF"), 255);
    EXPECT_EQ(ParseInt("0x10"), 16);
    EXPECT_EQ(ParseInt("2147483647"), 2147483647);
    EXPECT_EQ(ParseInt("-2147483648"), -2147483647 - 1);
    for (const char* bad : {"", "1,5", "12a", "2147483648", "5 ", "-", "$"})
        EXPECT_FALSE(TryParseInt(bad).has_value()) << bad;
    try {
        ParseInt("x1");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'x1' is not a valid integer value");
    }
}

TEST(SplitValueList, DelimiterBlanksAndEmptyItems)
{
    using V = std::vector<std::string>;
    // A ';' always ends an item, so two in a row give an empty item, while a run of blanks counts
    // as a single separator and blanks beside a ';' are dropped. A comma never splits, so a real
    // such as 12,5 stays one item.
    EXPECT_EQ(SplitValueList("0;6;0"), (V{"0", "6", "0"}));
    EXPECT_EQ(SplitValueList("1 2  3"), (V{"1", "2", "3"}));
    EXPECT_EQ(SplitValueList(" 1 ; 2 "), (V{"1", "2"}));
    EXPECT_EQ(SplitValueList("1;;2"), (V{"1", "", "2"}));
    EXPECT_EQ(SplitValueList(";1"), (V{"", "1"}));
    EXPECT_EQ(SplitValueList("1;"), (V{"1", ""}));
    EXPECT_EQ(SplitValueList("1 2;3"), (V{"1", "2", "3"}));
    EXPECT_EQ(SplitValueList(""), V{});
    EXPECT_EQ(SplitValueList("   "), V{});
    EXPECT_EQ(SplitValueList("12,5"), V{"12,5"});
}

// A reader takes only the items it uses and learns whether the value held more: the same
// items as a whole split, as far as they go.
TEST(SplitValueList, StopsAtTheItemsAsked)
{
    using V = std::vector<std::string_view>;
    // most is the largest number of items to take; more reports whether the value went on past
    // them. With "7" and most 0 nothing is taken and more is true, and the 5000 separators stop
    // after three items.
    const struct {
        std::string value;
        size_t most;
        V items;
        bool more;
    } cases[] = {
        {"1;2;3", 2, {"1", "2"}, true},
        {"1;2", 2, {"1", "2"}, false},
        {"1 2  3", 3, {"1", "2", "3"}, false},
        {"1;", 1, {"1"}, true},  // the empty item after a last ';' is one more
        {"1;", 2, {"1", ""}, false},
        {";;;", 2, {"", ""}, true},
        {"7", 0, {}, true},
        {"", 0, {}, false},
        {"0" + std::string(5000, ';'), 3, {"0", "", ""}, true},
    };
    for (const auto& c : cases) {
        // The vector starts non-empty to show that the call replaces its contents rather than
        // appending.
        V items{"stale"};
        EXPECT_EQ(SplitValueList(c.value, items, c.most), c.more) << c.value.substr(0, 20);
        EXPECT_EQ(items, c.items) << c.value.substr(0, 20);
    }
}

TEST(CaseFold, LettersCompareWithoutCaseAndTheShorterTextFirst)
{
    struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Schema", "SCHEMA", 0}, {"abc", "ABD", -1}, {"b", "A", 1},
        {"TP", "tp1", -1},       {"", "", 0},        {"\xE8", "\xC8", 1},  // bytes beyond ASCII as they are
    };
    for (const auto& c : cases) {
        const int r = CompareFolded(c.a, c.b);
        // Only the sign of the result counts, so it is reduced to -1, 0 or 1 before the
        // comparison.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ(SameFolded(c.a, c.b), c.sign == 0) << c.a << " / " << c.b;
    }
}

TEST(CodePage, RoundTripsEveryByte)
{
    std::string all;
    // Every byte from 1 to 255 must come back unchanged after going to UTF-8 and back.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");   // euro sign
    EXPECT_EQ(Cp1252ToUtf8("\xE0"), "\xC3\xA0");       // à
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC\xC3\xA8"), "\x80\xE8");
    EXPECT_EQ(Utf8ToCp1252("\xCE\xA9"), "?");          // Greek omega has no byte
    // A character with no byte is written as '?' and gives -1 here.
    EXPECT_EQ(Cp1252FromUnicode(0x3A9), -1);
    EXPECT_EQ(Utf8ToCp1252("a\xFF" "b"), "a?b");       // malformed UTF-8 survives
}

namespace {

struct Part {
    TPartType type;
    std::string name;
    std::string content;
};

// Each Scan moves to the next part and returns false once the buffer is spent.
std::vector<Part> Parts(std::string_view text)
{
    TXmlParser p;
    p.LoadFromBuffer(text);
    std::vector<Part> out;
    while (p.Scan()) out.push_back({p.CurPartType(), p.CurName(), p.CurContent()});
    return out;
}

}  // namespace

TEST(XmlPullParser, PartKindsNamesAndContent)
{
    const auto parts = Parts(
        "<?xml version='1.0'?><!DOCTYPE x [<!ENTITY a 'b'>]><!-- c --><?pi data?>"
        "<a k='1'>  hello \r\n  world  </a><b/><![CDATA[<raw>]]>   <c x=\"2\" />tail");
    // The DOCTYPE and its internal subset form one part, comments and CDATA carry no name, and a
    // content part takes the name of the tag before it. The blanks between the CDATA and <c> give
    // no part at all, so 11 parts are expected.
    const std::vector<std::pair<TPartType, std::string>> expect = {
        {ptDeclaration, "xml"}, {ptDocumentType, "DOCTYPE"}, {ptComment, ""},
        {ptProcessingInstruction, "pi"}, {ptStartTag, "a"}, {ptContent, "a"}, {ptEndTag, "a"},
        {ptEmptyTag, "b"}, {ptCData, ""}, {ptEmptyTag, "c"}, {ptContent, "c"}};
    ASSERT_EQ(parts.size(), expect.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].type, expect[i].first) << i;
        EXPECT_EQ(parts[i].name, expect[i].second) << i;
    }
    // Text is trimmed and every inner run of blanks, line break included, becomes one space.
    EXPECT_EQ(parts[5].content, "hello world");
    EXPECT_EQ(parts[10].content, "tail");
}

TEST(XmlPullParser, AttributesQuotingReferencesAndBlanks)
{
    TXmlParser p;
    p.LoadFromBuffer("<n a='x\"y' b=\"it's\" c='1\t2\r\n3' d='&lt;&amp;&apos;&#233;&#x20AC;&#13;&#10;'"
                     " e='&bogus; & &#0;'/>");
    ASSERT_TRUE(p.Scan());
    EXPECT_EQ(p.CurPartType(), ptEmptyTag);
    EXPECT_EQ(p.Value("a"), "x\"y");
    EXPECT_EQ(p.Value("b"), "it's");
    // Inside a value the tab and each of CR and LF turn into a space, which gives two spaces
    // between 2 and 3.
    EXPECT_EQ(p.Value("c"), "1 2  3");
    // References resolve to UTF-8 after blanks are turned into spaces, so &#13;&#10; survive as a
    // real CR LF.
    EXPECT_EQ(p.Value("d"), "<&'\xC3\xA9\xE2\x82\xAC\r\n");
    // An unknown name, a bare '&' and the number 0 are all left as written.
    EXPECT_EQ(p.Value("e"), "&bogus; & &#0;");
    EXPECT_EQ(p.Value("missing"), "");
    EXPECT_FALSE(p.HasAttribute("missing"));
    EXPECT_FALSE(p.Scan());
}

// References resolve wherever they stand among bare '&' and far or near ';', and a ';' too far
// from its '&' ends no reference.
TEST(ResolveReferences, AmongBareAmpersands)
{
    // A reference may run 13 characters from '&' to ';': the case with ten digits after '#'
    // resolves and the one with eleven stays literal.
    const std::string flood(5000, '&');
    const struct {
        std::string text;
        std::string want;
    } cases[] = {
        {flood + "&lt;" + flood, flood + "<" + flood},
        {flood + "&#233;&&amp;" + flood + ";", flood + "\xC3\xA9&&" + flood + ";"},
        {"&a&lt;", "&a<"},                        // the first ';' ends the bogus one and the next
        {"&lt" + std::string(20, 'x') + ";&gt;", "&lt" + std::string(20, 'x') + ";>"},
        {"&#0000000065;", "A"},                   // the longest a reference may be
        {"&#00000000065;", "&#00000000065;"},     // one character longer
        {"&;&#;&#x;&#xD800;&#1114112;&amp", "&;&#;&#x;&#xD800;&#1114112;&amp"},
        {flood, flood},
    };
    // Only the first 40 characters go into a failure message, to keep the flood cases readable.
    for (const auto& c : cases) EXPECT_EQ(ResolveReferences(c.text), c.want) << c.text.substr(0, 40);
}

TEST(XmlPullParser, LenientWithBrokenInput)
{
    // A stray '<' in text is content; an unterminated tag ends the scan; garbage never throws.
    auto parts = Parts("<a>1 < 2</a><b x='1");
    // The scan stops at the unterminated tag, so at least the three parts before it must come out.
    ASSERT_GE(parts.size(), 3u);
    EXPECT_EQ(parts[1].content, "1 < 2");
    std::string garbage;
    // 4096 bytes from a fixed formula, covering the values 0 to 250, NUL among them.
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) % 251);
    EXPECT_NO_THROW(Parts(garbage));
    EXPECT_TRUE(Parts("").empty());
    EXPECT_TRUE(Parts("   \r\n ").empty());
}
