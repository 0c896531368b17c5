// The element dialogs as the editor opens and applies them, and the replacement of articles.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "EditorFixture.h"

using namespace cavora;
using namespace cavora::test;

namespace {

constexpr int kAmp = 10;      // two pins
constexpr int kSplitter = 11; // three pins
constexpr int kCoax = 100;
constexpr int kPatch = 101;   // a fixed-length cable
constexpr int kRoll = 102;    // a cable cut to measure

struct ElementEdits : EditorFixture {
    ElementEdits()
    {
        host.pinCounts = {{kAmp, 2}, {kSplitter, 3}};
        host.lengthBounds = {{kCoax, {0.0, 100.0}}, {kPatch, {1.5, 1.5}}, {kRoll, {1.0, 2.0}}};
        window.document.PushHistory();
    }
    TXS Row(const std::string& alias, double f, double l)
    {
        TXS s;
        s.user = 1;
        s.alias = alias;
        s.f = f;
        s.l = l;
        return s;
    }
};

}  // namespace

// ---- Which dialog opens -------------------------------------------------------------------

TEST_F(ElementEdits, EmptySpaceOpensTheProjectDataAndAStaleHitOpensNothing)
{
    editor.EditElement({});
    EXPECT_EQ(host.projectEdits, 1);
    // Nothing changed: the closing snapshot adds no entry.
    EXPECT_EQ(Snapshots(), 1);

    editor.EditElement({3, 0, 0, -1});
    editor.EditElement({-2, 0, 0, -1});
    EXPECT_EQ(host.projectEdits, 1);
    EXPECT_TRUE(host.propertiesAsked.empty());
}

TEST_F(ElementEdits, AFreePinTakesTheSourcesTypedAndAConnectedPinOpensTheProperties)
{
    node* amp = AddComponent(0, 0, 2, kAmp);
    node* other = AddComponent(100, 0, 2, kAmp);
    AddCable(amp, 2, other, 1);
    TPin& in = amp->Element().pins[0];
    TXS computed = Row("calcolato", 500, 60);
    computed.user = 0;
    in.signals = {Row("Rai 1", 482, 80), computed};
    in.state = kPinSource;

    // Grip -1: the pin is a source. The dialog gets the rows the user typed, not computed ones.
    TXS added = Row("Rai 2", 490, 78);
    added.user = 0;  // whatever the dialog says, a typed row is the user's
    host.sourceAnswers = {std::vector<TXS>{Row("Rai 1", 482, 81), added}};
    editor.EditElement({1, -1, 1, 3});
    ASSERT_EQ(host.sourcesAsked.size(), 1u);
    ASSERT_EQ(host.sourcesAsked[0].size(), 1u);
    EXPECT_EQ(host.sourcesAsked[0][0].alias.str(), "Rai 1");
    ASSERT_EQ(in.signals.size(), 2u);
    EXPECT_EQ(in.signals[0].l, 81);
    EXPECT_EQ(in.signals[1].user, 1);
    EXPECT_EQ(in.state, kPinSource);
    EXPECT_EQ(Snapshots(), 2);

    // An empty grid frees the pin; cancelling changes nothing.
    host.sourceAnswers = {std::vector<TXS>{}, std::nullopt};
    editor.EditElement({1, -1, 1, 3});
    EXPECT_TRUE(in.signals.empty());
    EXPECT_EQ(in.state, kPinFree);
    editor.EditElement({1, 1, 1, 3});
    EXPECT_EQ(in.state, kPinFree);

    // A connected pin answers grip 0: the component's properties.
    editor.EditElement({1, 0, 2, 3});
    ASSERT_EQ(host.propertiesAsked.size(), 1u);
    EXPECT_FALSE(host.propertiesAsked[0].cable);
    EXPECT_EQ(host.propertiesAsked[0].article, kAmp);
    EXPECT_EQ(host.sourcesAsked.size(), 3u);
}

// ---- Properties ---------------------------------------------------------------------------

TEST_F(ElementEdits, ACableTakesTheArticleAndLengthConfirmed)
{
    node* a = AddComponent(0, 0, 2, kAmp);
    node* b = AddComponent(100, 0, 2, kAmp);
    edge* e = AddCable(a, 2, b, 1);
    e->Element().id = kCoax;
    e->Element().length = 12.5;

    TPropertiesAnswer answer;
    answer.article = kRoll;
    answer.length = 1.75;
    host.propertiesAnswers = {answer, std::nullopt};
    editor.EditElement({-1, 0, 0, -1});
    ASSERT_EQ(host.propertiesAsked.size(), 1u);
    EXPECT_TRUE(host.propertiesAsked[0].cable);
    EXPECT_EQ(host.propertiesAsked[0].article, kCoax);
    EXPECT_EQ(host.propertiesAsked[0].length, 12.5);
    EXPECT_EQ(e->Element().id, kRoll);
    EXPECT_EQ(e->Element().length, 1.75);

    // "Annulla".
    editor.EditElement({-1, 0, 0, -1});
    EXPECT_EQ(e->Element().length, 1.75);

    // An article the library lacks: the length stays.
    answer.articleFound = false;
    answer.article = kRoll;
    answer.length = 0;
    host.propertiesAnswers = {answer};
    editor.EditElement({-1, 0, 0, -1});
    EXPECT_EQ(e->Element().length, 1.75);
}

TEST_F(ElementEdits, AComponentTakesTheNewArticlesPinsAndTheShownRegulationsOnly)
{
    node* splitter = AddComponent(0, 0, 3, kSplitter);
    node* a = AddComponent(100, 0, 2, kAmp);
    node* b = AddComponent(100, 100, 2, kAmp);
    AddCable(splitter, 2, a, 1);
    AddCable(splitter, 3, b, 1);
    splitter->Element().regulation = {1, 2, 3, 4, 5, 6, 7, 8};

    TPropertiesAnswer answer;
    answer.article = kAmp;
    answer.regulation[2] = 12;
    answer.regulationShown[2] = true;
    answer.regulation[4] = 9;  // not shown: ignored
    host.propertiesAnswers = {answer};
    editor.EditElement({1, 0, 0, -1});
    EXPECT_EQ(host.propertiesAsked.at(0).regulation[2], 3);
    EXPECT_EQ(splitter->Element().id, kAmp);
    EXPECT_EQ(splitter->Element().pins.size(), 2u);
    // The cable on pin 3 went with the pin; the one on pin 2 stayed.
    ASSERT_EQ(g.EdgeCount(), 1);
    EXPECT_EQ(g.EdgeAt(1)->Element().fromPin, 2);
    EXPECT_EQ(State(b, 1), kPinFree);
    EXPECT_EQ(splitter->Element().regulation,
              (std::array<uint8_t, kRegulationGroups>{1, 2, 12, 4, 5, 6, 7, 8}));
}

// ---- Texts, pages, test points ---------------------------------------------------------------

TEST_F(ElementEdits, TextPageAndTestPointDialogsEditOrDelete)
{
    node* text = AddNode(kNodeText, 0, 0, 0, "Vano scala");
    host.textAnswers = {std::string("Vano scala\nPiano terra"), std::nullopt};
    editor.EditElement({1, 0, 0, -1});
    EXPECT_EQ(host.textAsked, std::vector<std::string>{"Vano scala"});
    EXPECT_EQ(text->Element().text, "Vano scala\nPiano terra");
    editor.EditElement({1, 0, 0, -1});  // cancelled
    EXPECT_EQ(text->Element().text, "Vano scala\nPiano terra");
    host.textAnswers = {std::string()};
    editor.EditElement({1, 0, 0, -1});
    EXPECT_EQ(g.NodeCount(), 0);

    node* page = AddNode(kNodePage, 0, 0, 4, "Piano primo");
    page->Element().SetR(1);
    page->Element().q = 3;
    TPageValues landscape{false, "Piano secondo", 5, 2};
    host.pageAnswers = {landscape};
    editor.EditElement({1, 0, 0, -1});
    ASSERT_EQ(host.pagesAsked.size(), 1u);
    EXPECT_EQ(host.pagesAsked[0], (TPageValues{true, "Piano primo", 4, 3}));
    EXPECT_EQ(page->Element().r(), 0);
    EXPECT_EQ(page->Element().q, 2);
    EXPECT_EQ(page->Element().id, 5);
    EXPECT_EQ(page->Element().text, "Piano secondo");

    node* amp = AddComponent(0, 100, 2, kAmp);
    AddCable(amp, 1, AddComponent(0, 200, 2, kAmp), 1);
    node* tp = AddTestPoint(amp, 1);
    host.testPointAnswers = {std::string("TP_ingresso"), std::string()};
    editor.EditElement({g.NodeNumber(tp), 0, 0, -1});
    EXPECT_EQ(tp->Element().text, "TP_ingresso");
    editor.EditElement({g.NodeNumber(tp), 0, 0, -1});
    EXPECT_EQ(g.NodeNumber(tp), 0);
    // The link went with it; the cable on the same pin keeps the pin connected.
    EXPECT_EQ(g.EdgeCount(), 1);
    EXPECT_EQ(State(amp, 1), kPinConnected);
}

// "Ok" on a page as shown keeps the values it was stored with, even where the dialog cannot
// show them: a fractional size, none at all, an orientation code beyond 1, page number 0.
TEST_F(ElementEdits, PageConfirmedAsShownKeepsItsOwnValues)
{
    struct TCase {
        double q;
        int32_t r;
        int32_t id;
    };
    node* page = nullptr;
    for (const TCase c : {TCase{2.5, 1, 1}, TCase{0, 0, 1}, TCase{4.75, 2, 0}}) {
        page = AddNode(kNodePage, 0, 0, c.id, "Centrale");
        page->Element().q = c.q;
        page->Element().SetR(c.r);
        const TPageValues shown{c.r != 0, "Centrale", c.id, c.q};
        host.pagesAsked.clear();
        host.pageAnswers = {shown};
        editor.EditElement({g.NodeNumber(page), 0, 0, -1});
        ASSERT_EQ(host.pagesAsked.size(), 1u);
        EXPECT_EQ(host.pagesAsked[0], shown);
        EXPECT_EQ(page->Element().q, c.q);
        EXPECT_EQ(page->Element().r(), c.r);
        EXPECT_EQ(page->Element().id, c.id);
    }
    // A size typed is stored as typed.
    host.pageAnswers = {TPageValues{true, "Centrale", 1, 2.25}};
    editor.EditElement({g.NodeNumber(page), 0, 0, -1});
    EXPECT_EQ(page->Element().q, 2.25);
    EXPECT_EQ(page->Element().r(), 2);
}

// ---- Replace --------------------------------------------------------------------------------

TEST_F(ElementEdits, ReplaceComponentsInTheDrawingOrTheSelection)
{
    node* a = AddComponent(0, 0, 2, kAmp);
    node* b = AddComponent(100, 0, 2, kAmp);
    AddComponent(200, 0, 3, kSplitter);

    editor.ReplaceArticle(kAmp, kAmp, true, false);
    EXPECT_TRUE(host.messages.empty());

    // The context component is not selected: nothing to replace in the selection.
    draw.ContextHit = {1, 0, 0, -1};
    host.replacementAnswers = {TReplaceChoice{kSplitter, true}};
    editor.Action(kTagReplace);
    EXPECT_EQ(host.replacementsAsked, std::vector<int>{kAmp});
    EXPECT_EQ(host.messages, std::vector<std::string>{"Trovate 0 occorrenze"});
    EXPECT_EQ(a->Element().id, kAmp);

    Select({b});
    host.replacementAnswers = {TReplaceChoice{kSplitter, true}};
    editor.Action(kTagReplace);
    EXPECT_EQ(host.messages.back(), "Trovate 1 occorrenze");
    EXPECT_EQ(b->Element().id, kSplitter);
    EXPECT_EQ(b->Element().pins.size(), 3u);
    EXPECT_EQ(a->Element().id, kAmp);

    const int before = Snapshots();
    host.replacementAnswers = {TReplaceChoice{kSplitter, false}};
    draw.ContextHit = {1, 0, 0, -1};
    editor.Action(kTagReplace);
    EXPECT_EQ(host.messages.back(), "Trovate 1 occorrenze");
    EXPECT_EQ(a->Element().id, kSplitter);
    EXPECT_EQ(Snapshots(), before + 1);

    // "Annulla" in the dialog: nothing, not even a message.
    const size_t messages = host.messages.size();
    draw.ContextHit = {1, 0, 0, -1};
    editor.Action(kTagReplace);
    EXPECT_EQ(host.messages.size(), messages);
}

TEST_F(ElementEdits, ReplaceCablesSetsTheLengthOfAFixedLengthArticleOnly)
{
    node* a = AddComponent(0, 0, 2, kAmp);
    node* b = AddComponent(100, 0, 2, kAmp);
    edge* first = AddCable(a, 2, b, 1);
    edge* second = AddCable(b, 2, a, 1);
    for (edge* e : {first, second}) {
        e->Element().id = kCoax;
        e->Element().length = 7;
    }

    const struct {
        int article;
        bool selectionOnly;
        const char* message;
        double firstLength;
        double secondLength;
        int secondArticle;
    } cases[] = {
        {999, false, "Trovate 0 occorrenze", 7, 7, kCoax},      // not in the library
        {kRoll, true, "Trovate 1 occorrenze", 7, 7, kCoax},     // the context cable alone
        {kPatch, false, "Trovate 1 occorrenze", 7, 1.5, kPatch},  // the remaining coax one
    };
    draw.ContextHit = {-1, 0, 0, -1};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.article);
        editor.ReplaceArticle(kCoax, c.article, false, c.selectionOnly);
        EXPECT_EQ(host.messages.back(), c.message);
        EXPECT_EQ(first->Element().length, c.firstLength);
        EXPECT_EQ(second->Element().length, c.secondLength);
        EXPECT_EQ(second->Element().id, c.secondArticle);
    }
    EXPECT_EQ(first->Element().id, kRoll);
}
