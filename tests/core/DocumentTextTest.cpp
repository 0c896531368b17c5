/*
 * Tests the round trip between a graph and its document text: DocumentText and SelectionText write
 * nodes, cables, sources and the customer and description as tagged lines, and graph::Read parses
 * such text back. While reading, the graph reports the customer, the description and messages
 * through the callbacks given to MakeGraphReader. Doc bundles a graph with those callbacks and
 * with a pin-count table keyed by article id, so an id missing from the table reads as an unknown
 * article. The tests compare written text with a fixture byte for byte and read both fixtures and
 * hand-written lines. They check ReadResult, which counts the problems a read survives, and the
 * exceptions that stop a read while keeping the nodes already read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "TestFiles.h"
#include "model/DocumentText.h"
#include "model/TextFile.h"
#include "text/CodePage.h"
#include "text/NumberFormat.h"

using namespace cavora;
using test::ReadBytes;

namespace {

// A document window's worth of state: graph, customer, description and what the reader said.
struct Doc {
    // Pins per article id, looked up by the first reader callback: 12 and 34 have two pins and 78
    // has one. Any other id yields nullopt, which the reader treats as an unknown article.
    std::map<int, int> pinCounts{{12, 2}, {34, 2}, {78, 1}};
    std::string customer, description;
    std::vector<std::string> messages;
    // The four reader callbacks, in order: pin-count lookup, customer, description and message
    // sink. The lambdas capture this, so they fill the members of this Doc.
    graph g{MakeGraphReader({
        [this](int id) -> std::optional<int> {
            auto it = pinCounts.find(id);
            if (it == pinCounts.end()) return std::nullopt;
            return it->second;
        },
        [this](const std::string& s) { customer = s; },
        [this](const std::string& s) { description = s; },
        [this](const std::string& s) { messages.push_back(s); },
    })};

    // Writes the whole document from the graph plus the two strings held here, whether the reader
    // filled them or the test set them.
    std::string Text() { return DocumentText(g, customer, description); }
};

// Builds a component node for article id at (x, y), sets r, and resets the pin list to pins
// entries before handing ownership to the graph. The returned pointer is owned by g.
node* Component(graph& g, int x, int y, int id, int r, int pins)
{
    auto el = std::make_unique<TGDNode>(kNodeComponent, x, y, id, "");
    el->SetR(r);
    el->ResetPins(pins);
    return g.AddNode(std::move(el));
}

// The example network: two components, a text and a cable with one interior vertex.
void BuildExample(Doc& d)
{
    // Nodes are added in this order, so a, b and the text become NodeAt(1), NodeAt(2) and
    // NodeAt(3), which the read-back test relies on.
    d.customer = "Cliente";
    d.description = "Impianto";
    node* a = Component(d.g, 96, 48, 12, 0, 2);
    TXS xs;
    xs.user = 1;
    xs.alias = "Emittente 1";
    xs.f = 482;
    xs.m = 3;
    xs.l = 80.5;
    xs.sn = 40;
    // Pin index 0 becomes the source and carries the one signal; it is written as source pad 0.
    a->Element().pins[0].state = kPinSource;
    a->Element().pins[0].signals.push_back(xs);
    node* b = Component(d.g, 200, 48, 34, 1, 2);
    // Only entry 1 of b's regulation is set, and it must read back as 6.
    b->Element().regulation[1] = 6;
    d.g.AddNode(std::make_unique<TGDNode>(kNodeText, 96, 120, 0, "Centrale"));
    // Only the interior vertex at index 1 is checked after reading; the two ends are left at zero.
    const TPoint pts[3] = {{0, 0}, {150, 48}, {0, 0}};
    // The cable leaves a on pad 2 and enters b on pad 1, with three points, length 12.5 and id 56.
    // Pads are numbered from 1 here, so pad 2 is pins[1] and pad 1 is pins[0], which the next two
    // lines mark connected.
    d.g.AddEdge(a, b, std::make_unique<TGDEdge>(2, 1, 3, pts, 12.5, 56));
    a->Element().pins[1].state = kPinConnected;
    b->Element().pins[0].state = kPinConnected;
}

}  // namespace

// The written text must equal the fixture byte for byte, so any change to attribute order, spacing
// or line ends breaks this test.
TEST(DocumentText, ExampleIsWrittenByteForByte)
{
    Doc d;
    BuildExample(d);
    EXPECT_EQ(d.Text(), ReadBytes(CAVORA_FIXTURES "/documents/example.kvx"));
    // DocumentText must leave writeScope at 1 once it has written.
    EXPECT_EQ(d.g.writeScope, 1);
}

TEST(DocumentText, ExampleReadsBackIntoTheSameNetwork)
{
    Doc d;
    // A clean read of the fixture counts no problems.
    d.g.Read(ReadTextFile(CAVORA_FIXTURES "/documents/example.kvx"));
    EXPECT_EQ(d.g.ReadResult(), 0);
    EXPECT_EQ(d.customer, "Cliente");
    EXPECT_EQ(d.description, "Impianto");
    ASSERT_EQ(d.g.NodeCount(), 3);
    ASSERT_EQ(d.g.EdgeCount(), 1);
    // NodeAt is numbered from 1, in the order the nodes appear in the text.
    const TGDNode& a = d.g.NodeAt(1)->Element();
    const TGDNode& b = d.g.NodeAt(2)->Element();
    const TGDNode& t = d.g.NodeAt(3)->Element();
    EXPECT_EQ(a.GetPosition(), (TPoint{96, 48}));
    EXPECT_EQ(a.id, 12);
    EXPECT_EQ(b.r(), 1);
    EXPECT_EQ(b.regulation[1], 6);
    EXPECT_EQ(t.type, kNodeText);
    EXPECT_EQ(t.text, "Centrale");
    EXPECT_EQ(a.pins[0].state, kPinSource);
    EXPECT_EQ(a.pins[1].state, kPinConnected);
    EXPECT_EQ(b.pins[0].state, kPinConnected);
    // b's second pin is named by no cable or source, so it stays free.
    EXPECT_EQ(b.pins[1].state, kPinFree);
    ASSERT_EQ(a.pins[0].signals.size(), 1u);
    const TXS& xs = a.pins[0].signals[0];
    EXPECT_EQ(xs.user, 1);
    EXPECT_EQ(xs.alias, "Emittente 1");
    EXPECT_EQ(xs.f, 482);
    EXPECT_EQ(xs.m, 3);
    EXPECT_EQ(xs.l, 80.5);
    EXPECT_EQ(xs.sn, 40);
    const edge* e = d.g.EdgeAt(1);
    EXPECT_EQ(e->from, d.g.NodeAt(1));
    EXPECT_EQ(e->to, d.g.NodeAt(2));
    EXPECT_EQ(e->Element().pointCount, 3);
    EXPECT_EQ(e->Element().points[1], (TPoint{150, 48}));
    EXPECT_EQ(e->Element().length, 12.5);
    EXPECT_EQ(e->Element().id, 56);
    // After a read, every node read is selected in read order. Each interior vertex read is listed
    // as {edge, vertex}, here edge 1 vertex 1.
    ASSERT_EQ(d.g.selection.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.g.selection[i], d.g.NodeAt(i + 1));
    EXPECT_EQ(d.g.selectedVertices, (std::vector<TVertexRef>{{1, 1}}));
    // Writing what was read gives the same bytes.
    EXPECT_EQ(d.Text(), ReadBytes(CAVORA_FIXTURES "/documents/example.kvx"));
}

// Checks the lines written for a page, a part-list entry, a test point and cables without interior
// vertices, after the example's three nodes.
TEST(DocumentText, LinesOfTheOtherElementKinds)
{
    Doc d;
    BuildExample(d);
    // The page is built with no q and no r of its own, yet it is written with q='3' and r='1'.
    auto page = std::make_unique<TGDNode>(kNodePage, 0, 0, 1, "Piano terra");
    d.g.AddNode(std::move(page));
    // A part-list entry with empty text is written with no text attribute.
    auto entry = std::make_unique<TGDNode>(kNodePartList, 0, 0, 78, "");
    entry->q = 2;
    d.g.AddNode(std::move(entry));
    node* tp = d.g.AddNode(std::make_unique<TGDNode>(kNodeTestPoint, 300, 100, 0, "TP_1"));
    // The cable to the test point has toPin 0 and no points, and it is written with no points
    // attribute. The component-to-component cable below, with zero points, writes points='0'.
    d.g.AddEdge(d.g.NodeAt(1), tp, std::make_unique<TGDEdge>(1, 0, 0, nullptr, 0, 0));
    d.g.AddEdge(d.g.NodeAt(1), d.g.NodeAt(2), std::make_unique<TGDEdge>(1, 2, 0, nullptr, 3, 56));
    // Node indices i run from 0 in graph order, so the new nodes are 3, 4 and 5 after the
    // example's 0, 1 and 2.
    const std::string text = d.Text();
    for (const char* line : {
             "<node i='3' x='0' y='0' r='1' type='3' q='3' text='Piano terra' id='1'></node>\r\n",
             "<node i='4' x='0' y='0' r='0' type='1' q='2' id='78'></node>\r\n",
             "<node i='5' x='300' y='100' r='0' type='4' text='TP_1' id='0'></node>\r\n",
             "<edge link='0;5' pad='1;0' length='0' id='0'/>\r\n",
             "<edge link='0;1' pad='1;2' points='0' length='3' id='56'/>\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    // A page line without q reads back with zoom 0, not 3.
    Doc r;
    // The reverse of the default written above: a page read without q gets zoom 0, while r='1' is
    // kept.
    r.g.Read("<node x='0' y='0' r='1' type='3' text='P' id='2'></node>");
    ASSERT_EQ(r.g.NodeCount(), 1);
    EXPECT_EQ(r.g.NodeAt(1)->Element().q, 0);
    EXPECT_EQ(r.g.NodeAt(1)->Element().r(), 1);
}

// SelectionText writes only the selected nodes, numbered by their place in the selection and not
// in the graph.
TEST(DocumentText, CopyWritesTheSelectionInSelectionOrder)
{
    Doc d;
    node* a = Component(d.g, 0, 0, 12, 0, 2);
    node* b = Component(d.g, 10, 0, 12, 0, 2);
    node* c = Component(d.g, 20, 0, 12, 0, 2);
    d.g.AddEdge(a, b, std::make_unique<TGDEdge>(2, 1, 0, nullptr, 1, 56));
    d.g.AddEdge(b, c, std::make_unique<TGDEdge>(2, 1, 0, nullptr, 2, 56));
    // c is selected before b, so c gets i='0' and b gets i='1'.
    d.g.selection.Add(c);
    d.g.selection.Add(b);
    const std::string text = SelectionText(d.g);
    EXPECT_NE(text.find("<node i='0' x='20'"), std::string::npos);
    EXPECT_NE(text.find("<node i='1' x='10'"), std::string::npos);
    EXPECT_EQ(text.find("x='0'"), std::string::npos);
    // The b-to-c cable is rewritten as link '1;0' in selection indices. The a-to-b cable, with
    // length 1, is left out because a is not selected.
    EXPECT_NE(text.find("<edge link='1;0' pad='2;1' points='0' length='2' id='56'/>"),
              std::string::npos);
    EXPECT_EQ(text.find("length='1'"), std::string::npos);
}

// Pastes a written block back at an offset and checks that the pasted copy moves while the
// original stays.
TEST(DocumentText, PasteAtAnOffsetSelectsOnlyThePastedPart)
{
    Doc d;
    BuildExample(d);
    // Writes with writeScope 0, then restores 1 so that later whole-document writes are
    // unaffected.
    d.g.writeScope = 0;
    const std::string block = d.g.Write();
    d.g.writeScope = 1;

    // Every coordinate read is shifted by (readDx, readDy). Node 1 at (96, 48) becomes (136, 32),
    // the text at (96, 120) becomes (136, 104) and the vertex at (150, 48) becomes (190, 32).
    d.g.readDx = 40;
    d.g.readDy = -16;
    d.g.Read(block);
    ASSERT_EQ(d.g.NodeCount(), 6);
    ASSERT_EQ(d.g.EdgeCount(), 2);
    EXPECT_EQ(d.g.NodeAt(4)->Element().GetPosition(), (TPoint{136, 32}));
    EXPECT_EQ(d.g.NodeAt(6)->Element().GetPosition(), (TPoint{136, 104}));
    EXPECT_EQ(d.g.EdgeAt(2)->Element().points[1], (TPoint{190, 32}));
    // The selection is replaced by the three pasted nodes. Vertex references name the new edge 2,
    // not the original edge.
    ASSERT_EQ(d.g.selection.Count(), 3);
    EXPECT_EQ(d.g.selection[0], d.g.NodeAt(4));
    EXPECT_EQ(d.g.selectedVertices, (std::vector<TVertexRef>{{2, 1}}));
    // The existing drawing is untouched.
    EXPECT_EQ(d.g.NodeAt(1)->Element().GetPosition(), (TPoint{96, 48}));
    EXPECT_EQ(d.g.EdgeAt(1)->Element().points[1], (TPoint{150, 48}));
    EXPECT_EQ(d.g.EdgeAt(1)->from, d.g.NodeAt(1));
    // The pasted cable links to pasted node 4, so links in the block resolve within the block and
    // not against the existing nodes.
    EXPECT_EQ(d.g.EdgeAt(2)->from, d.g.NodeAt(4));
}

// Each string is written to a real file and read back, and it must return unchanged as customer,
// description, text-node text and signal alias. Writing the read document again must give the
// first text.
TEST(DocumentText, EveryTextReadsBackIntactThroughAFile)
{
    const std::string texts[] = {
        "l'antenna <UHF> & \"SAT\"",
        "riga 1\nriga 2\r\nriga 3\rfine",
        "  spazi  doppi\te tab  ",
        "perché così: 5 \xE2\x82\xAC",              // accented letters and the euro sign
        "\xCE\xA9 \xE4\xB8\xAD \xF0\x9F\x93\xA1",  // outside the file's code page
        "",
    };
    // One temporary directory serves all iterations; the same file name is overwritten each time.
    const test::TTempDir dir("cavora-doc");
    for (const std::string& s : texts) {
        Doc d;
        d.customer = s;
        d.description = s + "!";
        node* a = Component(d.g, 0, 0, 12, 0, 2);
        // For the empty case the text node gets "x", and the read-back check expects the same
        // substitution.
        d.g.AddNode(std::make_unique<TGDNode>(kNodeText, 1, 2, 0, s.empty() ? "x" : s));
        TXS xs;
        xs.user = 1;
        xs.alias = s;
        a->Element().pins[0].state = kPinSource;
        a->Element().pins[0].signals.push_back(xs);
        // Every document passes through WriteTextFile and ReadTextFile, so characters outside the
        // file's code page must survive that conversion too.
        const std::string path = (dir.Path() / "doc.kvx").string();
        const std::string first = d.Text();
        WriteTextFile(path, first);

        Doc r;
        r.g.Read(ReadTextFile(path));
        EXPECT_EQ(r.customer, d.customer) << s;
        EXPECT_EQ(r.description, d.description) << s;
        ASSERT_EQ(r.g.NodeCount(), 2) << s;
        EXPECT_EQ(r.g.NodeAt(2)->Element().text, s.empty() ? "x" : s);
        ASSERT_EQ(r.g.NodeAt(1)->Element().pins[0].signals.size(), 1u);
        EXPECT_EQ(r.g.NodeAt(1)->Element().pins[0].signals[0].alias, s);
        // A second write of what was read must repeat the first, so reading loses nothing that
        // writing puts out.
        EXPECT_EQ(r.Text(), first) << s;
    }
}

// In old-form input, a CR LF inside the customer reads as one space.
TEST(DocumentText, OldFormLineBreaksReadAsBefore)
{
    // Files of the earlier form: a text with CR then a vertical tab, and a two-line customer.
    Doc d;
    // Inside a node text, CR LF reads as two spaces and the vertical tab as a line feed, giving "a
    // \nb".
    d.g.Read("<project>\r\n<customer>Mario\r\nRossi</customer>\r\n"
             "<graph><nodes><node x='1' y='2' type='2' text='a\r\n\x0B" "b' id='0'></node>"
             "</nodes></graph></project>");
    EXPECT_EQ(d.customer, "Mario Rossi");
    ASSERT_EQ(d.g.NodeCount(), 1);
    EXPECT_EQ(d.g.NodeAt(1)->Element().text, "a  \nb");

    // An apostrophe written as it stands cuts the text, and the rest of the file still reads.
    Doc q;
    // The bare apostrophe ends the value at "Centrale d". Attributes before it, such as x, are
    // kept, and the next line still reads as its own node.
    q.g.Read("<node i='0' x='8' y='0' r='0' type='2' text='Centrale d'antenna' id='0'></node>\r\n"
             "<node i='1' x='16' y='0' r='0' type='2' text='Piano' id='0'></node>\r\n");
    ASSERT_EQ(q.g.NodeCount(), 2);
    EXPECT_EQ(q.g.NodeAt(1)->Element().text, "Centrale d");
    EXPECT_EQ(q.g.NodeAt(1)->Element().x, 8);
    EXPECT_EQ(q.g.NodeAt(2)->Element().text, "Piano");
    EXPECT_EQ(q.g.ReadResult(), 1);  // the cut text is counted
}

// Files of the earlier program hold raw line breaks inside multi-line values: the value reads
// whole, '>' and all, and the attributes after it are kept.
TEST(DocumentText, RawLineBreaksInsideAValueReadWhole)
{
    // Each case gives the line, the text expected from it, the id read after the text, and the
    // problem count.
    const struct {
        std::string line;
        std::string text;
        int id;
        int problems;
    } cases[] = {
        {"<node x='0' y='0' r='1' type='3' q='3' text='Uscita -> piano 1\r\nsecondo' id='4'>"
         "</node>", "Uscita -> piano 1  secondo", 4, 0},
        {"<node x='0' y='0' type='2' text=\"a\r\nb > c\r\n\" id='7'/>", "a  b > c  ", 7, 0},
        // An apostrophe on the first line of a multi-line value still pairs the quotes
        // wrongly: the tag ends at its first '>' and the cut is counted.
        {"<node x='0' y='0' type='2' text='l'uscita\r\nnord' id='5'></node>", "l", 5, 1},
    };
    // Every case is followed by a second node line, which must always read as node 2. This shows
    // that a multi-line value never swallows the line after it.
    for (const auto& c : cases) {
        Doc d;
        d.g.Read(c.line + "\r\n<node x='9' y='9' type='2' text='dopo' id='1'></node>\r\n");
        ASSERT_EQ(d.g.NodeCount(), 2) << c.line;
        const TGDNode& first = d.g.NodeAt(1)->Element();
        EXPECT_EQ(first.text, c.text) << c.line;
        EXPECT_EQ(first.id, c.id) << c.line;
        EXPECT_EQ(d.g.NodeAt(2)->Element().text, "dopo") << c.line;
        EXPECT_EQ(d.g.ReadResult(), c.problems) << c.line;
    }
}

// Mixes recoverable problems in one read. The prolog and the comment before the first element
// count as none, because the total is five.
TEST(DocumentText, ProblemsAreCountedAndNoCableIsDroppedWithoutAWord)
{
    Doc d;
    d.g.Read("<?xml version='1.0'?><!-- note --><source pad='0' f='1'/>"
             "<node x='0' y='0' id='12'/><node x='9' y='0' id='999'>"
             "<source pad='1' alias='S' f='482' m='3' l='80' sn='40'/></node>"
             "<node type='2' text='nota'/>"
             "<edge link='0;1' pad='1;1' points='0' length='1' id='56'/>"  // article 999 unknown
             "<edge link='0;0' pad='3;1' points='0' length='1' id='56'/>"  // pin 3 beyond 2
             "<edge link='0;2' pad='1;1' points='0' length='1' id='56'/>"  // a text has no pins
             "<edge link='0;1' pad='1;300' points='0' length='1' id='56'/>"  // beyond any pin
             "<edge link='0;1' pad='1;0' length='0' id='0'/>");             // test-point link
    // The source before any node, the unknown article, the pin beyond its article, the cable
    // to a text and the pin no component can have.
    EXPECT_EQ(d.g.ReadResult(), 5);
    // The reader reports exactly two messages, both the same.
    EXPECT_EQ(d.messages, (std::vector<std::string>{"* DEFAULT DECODE *", "* DEFAULT DECODE *"}));
    // The unknown article has the pins its source and cable name, and keeps both.
    const TGDNode& unknown = d.g.NodeAt(2)->Element();
    ASSERT_EQ(unknown.pins.size(), 2u);
    EXPECT_EQ(unknown.pins[0].state, kPinConnected);
    EXPECT_EQ(unknown.pins[1].state, kPinSource);
    EXPECT_EQ(unknown.pins[1].signals.size(), 1u);
    // The known article grew the third pin its cable names.
    EXPECT_EQ(d.g.NodeAt(1)->Element().pins.size(), 3u);
    // Of the five cables, the one to the text and the one to pad 300 are dropped. The three kept
    // are the unknown-article cable, the pad-3 cable and the test-point link with toPin 0.
    ASSERT_EQ(d.g.EdgeCount(), 3);
    EXPECT_EQ(d.g.EdgeAt(2)->Element().fromPin, 3);
    EXPECT_EQ(d.g.EdgeAt(3)->Element().toPin, 0);
    EXPECT_TRUE(d.g.NodeAt(3)->Element().pins.empty());
}

// Each case fails one value. Read must throw with the given message, and the nodes read before it
// stay while the trailing node is never reached.
TEST(DocumentText, MalformedValuesStopTheReadKeepingWhatWasRead)
{
    // The head adds two nodes before every body. The second node, article 34, is the one the
    // source rows in the body attach to.
    const std::string head = "<node x='0' y='0' id='12'/><node x='9' y='0' id='34'/>";
    const struct {
        std::string body;
        std::string message;
        int nodes;
        int edges;
    } cases[] = {
        {"<node type='3' q='1.5'/>", "'1.5' is not a valid floating point value", 2, 0},
        {"<node regulation='0;x'/>", "'x' is not a valid integer value", 2, 0},
        {"<node regulation='0;;1'/>", "'' is not a valid integer value", 2, 0},
        {"<edge link='0;5' pad='1;1'/>", "List index out of bounds (5)", 2, 0},
        {"<edge link='0;1' pad='1;1' length='12.5'/>",
         "'12.5' is not a valid floating point value", 2, 0},
        {"<edge link='0;1' pad='0;1'/>", "List index out of bounds (-1)", 2, 0},
        // The most negative pin number is reported without overflowing.
        {"<edge link='0;1' pad='-2147483648;1'/>", "List index out of bounds (-2147483649)", 2, 0},
        {"<edge link='0;1' pad='1;-2147483648'/>", "List index out of bounds (-2147483649)", 2, 0},
        {"<edge link='0;1' pad='1;1' points='1;a;2'/>", "'a' is not a valid integer value", 2, 0},
        {"<source pad='300' f='1'/>", "List index out of bounds (300)", 2, 0},
        {"<node type='2' text='nota'/><source pad='0' f='1'/>", "List index out of bounds (0)", 3, 0},
        {"<source pad='0' f='482.25'/>", "'482.25' is not a valid floating point value", 2, 0},
        {"<source pad='0' m='3,5'/>", "'3,5' is not a valid integer value", 2, 0},
    };
    for (const auto& c : cases) {
        Doc d;
        const std::string text = head + c.body + "<node x='5' y='5' id='12'/>";
        // Read must throw; reaching the next line means it accepted the malformed value.
        try {
            d.g.Read(text);
            ADD_FAILURE() << "no error for " << c.body;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.body;
        }
        EXPECT_EQ(d.g.NodeCount(), c.nodes) << c.body;
        EXPECT_EQ(d.g.EdgeCount(), c.edges) << c.body;
        // A failed source row leaves its pin as it was.
        EXPECT_EQ(d.g.NodeAt(2)->Element().pins[0].state, kPinFree) << c.body;
    }
}

// Reads every 7-byte prefix of the fixture and 50 blocks of noise. Only the three exception types
// may leave Read; gtest fails the test on any other exception or crash.
TEST(DocumentText, TruncatedAndGarbageInputNeverCrashes)
{
    const std::string full = ReadBytes(CAVORA_FIXTURES "/documents/example.kvx");
    for (size_t cut = 0; cut < full.size(); cut += 7) {
        Doc d;
        try {
            d.g.Read(full.substr(0, cut));
        } catch (const EConvertError&) {
        } catch (const EListError&) {
        } catch (const ENotADocument&) {
        }
        // A prefix can never hold more nodes than the whole fixture's three.
        EXPECT_LE(d.g.NodeCount(), 3);
    }
    std::string garbage;
    // A fixed seed keeps the noise the same on every run. Each step is a linear congruential
    // update whose bits 16 to 23 become one character.
    unsigned seed = 12345;
    for (int round = 0; round < 50; ++round) {
        garbage.clear();
        for (int i = 0; i < 2000; ++i) {
            seed = seed * 1103515245 + 12345;
            garbage += static_cast<char>(seed >> 16);
        }
        // A valid node and a cable naming its own pins are placed mid-noise, so some elements
        // really are built among the garbage.
        garbage.insert(garbage.size() / 2, "<node id='12'/><edge link='0;0' pad='1;2'/>");
        Doc d;
        try {
            d.g.Read(garbage);
        } catch (const EConvertError&) {
        } catch (const EListError&) {
        } catch (const ENotADocument&) {
        }
    }
}

// The two tests below cover the limits on cable points and selected vertices.
TEST(DocumentText, BoundsOfCablePointsAndSelectedVertices)
{
    // 40 interior vertices: the cable keeps the first 30.
    std::string points = "40";
    // A points list is the count followed by x;y pairs; vertex i is placed at (i, -i).
    for (int i = 1; i <= 40; ++i) points += ";" + std::to_string(i) + ";" + std::to_string(-i);
    Doc d;
    d.g.Read("<node id='12'/><node id='12'/><edge link='0;1' pad='1;1' points='" + points +
             "' length='1' id='56'/>");
    ASSERT_EQ(d.g.EdgeCount(), 1);
    const TGDEdge& e = d.g.EdgeAt(1)->Element();
    // pointCount counts both ends, and 30 interior vertices survive, so kMaxCablePoints is 32.
    // points[30] is the last interior vertex kept.
    EXPECT_EQ(e.pointCount, kMaxCablePoints);
    EXPECT_EQ(e.points[30], (TPoint{30, -30}));
    EXPECT_EQ(d.g.selectedVertices.size(), 30u);
    EXPECT_EQ(d.g.ReadResult(), 1);  // the ten vertices lost

    // 80 such cables would select 2400 vertices: the list stops at 2047.
    std::string text = "<node id='12'/><node id='12'/>";
    // Each cable would add 30 selected vertices.
    for (int i = 0; i < 80; ++i) text += "<edge link='0;1' pad='1;1' points='" + points + "'/>";
    Doc many;
    many.g.Read(text);
    EXPECT_EQ(many.g.EdgeCount(), 80);
    ASSERT_EQ(many.g.selectedVertices.size(), static_cast<size_t>(kMaxSelectedVertices));
    // Edges 1 to 68 fill 68 * 30 = 2040 entries, and vertices 1 to 7 of edge 69 bring the list to
    // 2047, so the last entry is {69, 7}.
    EXPECT_EQ(many.g.selectedVertices.back(), (TVertexRef{69, 7}));
}

// A cable keeps at most kMaxCablePoints points: a points list naming more, by its count or by
// its length, is read up to that limit and counted once; the list is never held whole.
TEST(DocumentText, APointsListBeyondWhatACableKeepsIsCutAndCounted)
{
    // Builds ";i;-i" for each i from from to to, matching the vertex layout used above.
    auto pairs = [](int from, int to) {
        std::string out;
        for (int i = from; i <= to; ++i) out += ";" + std::to_string(i) + ";" + std::to_string(-i);
        return out;
    };
    const struct {
        const char* what;
        std::string points;
        int pointCount;
        TPoint first, last;  // the first and the last interior vertex kept
        int problems;
    } cases[] = {
        {"a full cable", "30" + pairs(1, 30), kMaxCablePoints, {1, -1}, {30, -30}, 0},
        {"items past the count", "1;5;-5;7;-7", 3, {5, -5}, {5, -5}, 0},
        {"thousands of vertices", "3000" + pairs(1, 3000), kMaxCablePoints, {1, -1}, {30, -30}, 1},
        {"a full list and more", "30" + pairs(1, 30) + ";0", kMaxCablePoints, {1, -1}, {30, -30},
         1},
        {"thousands of delimiters", "2;1;-1;2;-2" + std::string(5000, ';'), 4, {1, -1}, {2, -2},
         1},
        {"a count beyond the list", "1000;1;-1", kMaxCablePoints, {1, -1}, {0, 0}, 1},
    };
    for (const auto& c : cases) {
        Doc d;
        d.g.Read("<node id='12'/><node id='12'/><edge link='0;1' pad='1;2' points='" + c.points +
                 "' length='1' id='56'/>");
        ASSERT_EQ(d.g.EdgeCount(), 1) << c.what;
        const TGDEdge& e = d.g.EdgeAt(1)->Element();
        EXPECT_EQ(e.pointCount, c.pointCount) << c.what;
        EXPECT_EQ(e.points[1], c.first) << c.what;
        // points[pointCount - 2] is the last interior vertex, since index 0 and index pointCount -
        // 1 are the ends.
        EXPECT_EQ(e.points[static_cast<size_t>(c.pointCount - 2)], c.last) << c.what;
        EXPECT_EQ(d.g.ReadResult(), c.problems) << c.what;
        // Every interior vertex kept is selected, and no more.
        EXPECT_EQ(d.g.selectedVertices.size(), static_cast<size_t>(c.pointCount - 2)) << c.what;
    }
}

// With no pin-count callback, each component gets exactly the pins that its sources and cables
// name.
TEST(DocumentText, WithoutALibraryComponentsHaveThePinsTheDocumentNames)
{
    const std::string example = ReadBytes(CAVORA_FIXTURES "/documents/example.kvx");
    std::string customer, description;
    // The pin-count and message callbacks are left empty; only customer and description are
    // captured.
    graph g(MakeGraphReader({{},
                             [&](const std::string& s) { customer = s; },
                             [&](const std::string& s) { description = s; },
                             {}}));
    // This read bypasses ReadTextFile, so the fixture's bytes are converted to UTF-8 here, and the
    // written text is converted back at the end to match the fixture.
    g.Read(Cp1252ToUtf8(example));
    EXPECT_EQ(g.ReadResult(), 0);
    ASSERT_EQ(g.NodeCount(), 3);
    ASSERT_EQ(g.EdgeCount(), 1);
    // Pin 1 of the first component carries the source, pin 2 the cable; the second component
    // is reached on pin 1 only.
    const TGDNode& a = g.NodeAt(1)->Element();
    ASSERT_EQ(a.pins.size(), 2u);
    EXPECT_EQ(a.pins[0].state, kPinSource);
    EXPECT_EQ(a.pins[1].state, kPinConnected);
    EXPECT_EQ(g.NodeAt(2)->Element().pins.size(), 1u);
    // Although b has only one pin here, the document written must still be identical to the
    // fixture.
    EXPECT_EQ(Utf8ToCp1252(DocumentText(g, customer, description)), example);

    // A pin number no component can have still stops the read.
    graph h(MakeGraphReader({}));
    // Even without a pin table, source pad 300 throws EListError.
    EXPECT_THROW(h.Read("<node id='5'><source pad='300' f='1'/></node>"), EListError);
    h.Clear();
    // Edge pad 256 drops the cable without throwing, unlike the source pad above.
    h.Read("<node id='5'/><node id='6'/><edge link='0;1' pad='256;1'/>");
    EXPECT_EQ(h.EdgeCount(), 0);
}

// A pin that is both a cable end and a source keeps its rows, whichever came first, and the
// reader counts the conflict; rewriting such a text is stable.
TEST(DocumentText, SourcePinThatIsAlsoACableEndKeepsItsRows)
{
    // The same pin is a cable end and a source in both cases: first with the cable before the
    // source inside one node, then with the source before the cable.
    const std::string cases[] = {
        "<node id='12'><edge link='0;0' pad='1;2'/><source pad='0' alias='A' f='482' m='3' "
        "l='80' sn='40'/></node>",
        "<node id='12'><source pad='0' alias='A' f='482' m='3' l='80' sn='40'/></node>"
        "<node id='34'/><edge link='0;1' pad='1;1' points='0' length='5' id='56'/>",
    };
    for (const std::string& text : cases) {
        Doc first;
        first.g.Read(text);
        // Either order counts exactly one conflict, and the pin keeps the source state and its
        // row.
        EXPECT_EQ(first.g.ReadResult(), 1) << text;
        const TPin& pin = first.g.NodeAt(1)->Element().pins[0];
        EXPECT_EQ(pin.state, kPinSource) << text;
        ASSERT_EQ(pin.signals.size(), 1u) << text;
        const std::string once = first.Text();
        EXPECT_NE(once.find("<source pad='0' alias='A' f='482'"), std::string::npos) << once;

        // Reading the text just written counts the conflict again and writes the same text, so
        // saving does not drift.
        Doc second;
        second.g.Read(once);
        EXPECT_EQ(second.g.ReadResult(), 1) << once;
        EXPECT_EQ(second.Text(), once);
    }
}

// A cable to a pin beyond its article and a source on that pin: the saved text puts the
// source before the cable, and it must still read back, and come out the same.
TEST(DocumentText, SourceOnAPinThatACableAddedSurvivesSaving)
{
    // Each input gives a pin to a source after a cable has added that pin to its article.
    const std::string texts[] = {
        ReadBytes(CAVORA_FIXTURES "/documents/source-on-pin-added-by-cable.kvx"),
        "<node><edge pad=2><source>",  // the fuzzer's own form
    };
    for (const std::string& text : texts) {
        Doc first;
        // Articles 0 and 2 get two pins each. The same table is copied into the second Doc, so
        // both reads see the same articles.
        first.pinCounts[0] = 2;
        first.pinCounts[2] = 2;
        first.g.Read(text);
        ASSERT_EQ(first.g.NodeCount(), 1);
        const std::string saved = first.Text();
        Doc second;
        second.pinCounts = first.pinCounts;
        // Writing puts the source before the cable that created its pin, and reading that text
        // back must not throw.
        ASSERT_NO_THROW(second.g.Read(saved)) << saved;
        EXPECT_EQ(second.Text(), saved);
        EXPECT_EQ(second.g.NodeCount(), first.g.NodeCount());
        EXPECT_EQ(second.g.EdgeCount(), first.g.EdgeCount());
    }
}
