/*
 * These tests cover TMRUFiles, a list of recent paths that holds the four newest, newest first.
 * Adding a path equal to a listed one apart from letter case, accented letters included, moves
 * that entry to the front under the new spelling, and an empty path is ignored. The list also
 * reads and writes a text form with one path per CRLF line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RecentFiles.h"

using namespace cavora;

using Names = std::vector<std::string>;

TEST(RecentFiles, FiveOpensKeepTheFourNewest)
{
    TMRUFiles mru;
    // The fifth add pushes out the oldest. Item gives an empty string for any index outside 0..3.
    for (const char* p : {"/d/1.kvx", "/d/2.kvx", "/d/3.kvx", "/d/4.kvx", "/d/5.kvx"}) mru.Add(p);
    EXPECT_EQ(mru.Names(), (Names{"/d/5.kvx", "/d/4.kvx", "/d/3.kvx", "/d/2.kvx"}));
    EXPECT_EQ(mru.Item(0), "/d/5.kvx");
    EXPECT_EQ(mru.Item(3), "/d/2.kvx");
    EXPECT_EQ(mru.Item(4), "");
    EXPECT_EQ(mru.Item(-1), "");
}

TEST(RecentFiles, AddMovesAnEntryEqualButForCaseToTheFront)
{
    TMRUFiles mru;
    mru.Add("/d/Rete.kvx");
    mru.Add("/d/Città.kvx");
    mru.Add("/d/altro.kvx");
    // This matches "/d/Rete.kvx" apart from case, so that entry moves to the front with the new
    // spelling and no fifth entry is added.
    mru.Add("/D/rete.KVX");
    EXPECT_EQ(mru.Names(), (Names{"/D/rete.KVX", "/d/altro.kvx", "/d/Città.kvx"}));
    mru.Add("/d/CITTÀ.kvx");  // accented capital
    EXPECT_EQ(mru.Names(), (Names{"/d/CITTÀ.kvx", "/D/rete.KVX", "/d/altro.kvx"}));
    mru.Add("");
    EXPECT_EQ(mru.Count(), 3);
}

TEST(RecentFiles, CaseFoldingDoesNotConfuseDifferentNames)
{
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"abc", "ABC", true},
        {"àèé", "ÀÈÉ", true},
        {"abc", "abcd", false},
        {"a×b", "a÷b", false},  // × and ÷ are not a letter pair
        {"日本", "日本", true},
        {"a", "á", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SamePathIgnoringCase(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(RecentFiles, TextFormRoundTrips)
{
    TMRUFiles mru;
    mru.SetText("/a.kvx\r\n/b c.kvx\r\n");
    EXPECT_EQ(mru.Names(), (Names{"/a.kvx", "/b c.kvx"}));
    EXPECT_EQ(mru.GetText(), "/a.kvx\r\n/b c.kvx\r\n");
    mru.SetText("");
    EXPECT_EQ(mru.Count(), 0);
    EXPECT_EQ(mru.GetText(), "");
    // Stray blank lines, bare line feeds and too many lines.
    mru.SetText("\r\n/1\n/2\r\n\r\n/3\r/4\r\n/5\r\n");
    EXPECT_EQ(mru.Names(), (Names{"/1", "/2", "/3", "/4"}));
}
