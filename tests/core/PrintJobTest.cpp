// The printed report laid out on a recording printer: which pages come out, in which order,
// with which rows, and which choices of the print dialog can be changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FakeReportPrinter.h"
#include "TestFiles.h"
#include "app/Settings.h"
#include "app/Version.h"
#include "library/Library.h"
#include "model/Document.h"
#include "report/PartListGrid.h"
#include "report/PrintJob.h"
#include "report/PrintOptions.h"
#include "report/TestPointTable.h"
#include "text/NumberFormat.h"

using namespace cavora;
using test::TFakeReportPrinter;
using test::TFakeSheet;

namespace {

// Fixture articles.
constexpr int kSplitter = 11;  // PA 2, code PA0200, 6.90
constexpr int kTap = 12;       // DER 1x12, code DE1120, 7.40
constexpr int kMissing = 900;  // not in the library
// Modulation value that SetSignals stores on every signal; the test point rows print it as COFDM.
constexpr int kCofdm = 3;

// Builds one node element with quantity 1; for a page node, r picks the orientation, and the tests
// show r 0 printed turned and r 1 upright.
std::string Node(int i, int x, int y, int type, int id, const std::string& text = {},
                 int r = 0)
{
    // The text is pasted between single quotes as given, so the labels used here hold no quote of
    // their own.
    return "<node i='" + std::to_string(i) + "' x='" + std::to_string(x) + "' y='" +
           std::to_string(y) + "' r='" + std::to_string(r) + "' type='" + std::to_string(type) +
           "' q='1' text='" + text + "' id='" + std::to_string(id) + "'></node>\n";
}

// Both the nodes and edges sections are always written, even when empty; an edge's link names node
// indices and its pad the pins at each end, with pin 0 at a test point's end.
std::string Graph(const std::string& nodes, const std::string& edges = {})
{
    return "<graph version='1.0'>\n<nodes>\n" + nodes + "</nodes>\n<edges>\n" + edges +
           "</edges>\n</graph>\n";
}

// Every text drawn on a page, in the order drawn.
std::vector<std::string> Texts(const TFakeSheet& page)
{
    // Collects only the texts of DrawText records, not the footer's TextOut.
    std::vector<std::string> out;
    for (const test::TSheetText& t : page.texts) out.push_back(t.text);
    return out;
}

bool Has(const TFakeSheet& page, const std::string& text) { return !page.TextsOf(text).empty(); }

// The cells drawn on the same line as the cell holding `text`.
std::vector<std::string> RowOf(const TFakeSheet& page, const std::string& text)
{
    // A row is every cell whose top equals the first match's top, in drawing order; no match gives
    // an empty row, which Title turns into an empty string.
    const std::vector<test::TSheetText> cell = page.TextsOf(text);
    std::vector<std::string> out;
    if (cell.empty()) return out;
    for (const test::TSheetText& t : page.texts)
        if (t.box.top == cell.front().box.top) out.push_back(t.text);
    return out;
}

// The library is opened once for the whole suite, while each test gets a fresh fixture, so the
// settings, the document and the recording printer never carry over between tests.
class PrintJobTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fixture_ = new test::TOpenFixtureLibrary("cavora-printjob");
        // If the fixture library cannot be opened, the reason it gives is printed with the
        // failure.
        ASSERT_TRUE(fixture_->Ready()) << fixture_->Problem();
        library_ = &fixture_->Library();
    }
    static void TearDownTestSuite()
    {
        delete fixture_;
    }

    void Load(const std::string& text)
    {
        // Pin counts come from the library, so a loaded component gets as many pins as its article
        // has.
        TDocumentContext context;
        context.pinCount = [](int id) { return library_->PinCount(id); };
        // Each Load replaces the previous document, which lets one test print several networks in
        // turn.
        document_ = std::make_unique<TDocument>(context);
        document_->LoadText(text);
    }

    // Only the sections named are printed; pages are recorded as for the preview.
    TReportJob Job(bool schema, bool partList, bool testPoints)
    {
        // The job borrows the document's graph, the library and the settings by pointer, so the
        // document must stay loaded until the print is done.
        TReportJob job;
        job.network = &document_->Graph();
        job.library = library_;
        job.settings = &settings_;
        job.options.schema = schema;
        job.options.partList = partList;
        job.options.testPoints = testPoints;
        // The first field fills the committente row, the second the progetto row, and the third is
        // printed before " - pagina N" on each page.
        job.header = {"Rossi", "Condominio", "13/12/2026"};
        // Given to the printer as the job's title when printing directly.
        job.title = "Cavora - prova.kvx";
        return job;
    }

    // Prints to the fixture's recording printer; the result is false when the job is refused or
    // cannot be finished.
    bool Print(const TReportJob& job) { return PrintReport(printer_, job); }

    // The section title of a page: the last cell of its second header row.
    static std::string Title(const TFakeSheet& page)
    {
        // The header row that starts with the progetto label ends with the section title.
        const std::vector<std::string> row = RowOf(page, "progetto:");
        return row.empty() ? std::string() : row.back();
    }

    // Signals at pin `pin` of node `number`.
    void SetSignals(int number, int pin, const std::vector<std::pair<double, double>>& fl)
    {
        // `number` is the graph's 1-based node number, so the node written with i='0' is number 1;
        // `pin` is also 1-based, and at() throws if the node has fewer pins.
        TPin& p = document_->Graph().NodeAt(number)->Element().pins.at(
            static_cast<size_t>(pin - 1));
        // Replaces, rather than adds to, whatever signals the pin held.
        p.signals.clear();
        for (const auto& [f, l] : fl) {
            TXS x;
            x.f = f;
            x.l = l;
            x.m = kCofdm;
            p.signals.push_back(x);
        }
    }

    // Shared by every test of the suite; set in SetUpTestSuite and freed in TearDownTestSuite.
    static inline test::TOpenFixtureLibrary* fixture_ = nullptr;
    static inline TLibrary* library_ = nullptr;
    TSettings settings_;
    std::unique_ptr<TDocument> document_;
    TFakeReportPrinter printer_;
};

// ---- Page frame --------------------------------------------------------------------------

TEST_F(PrintJobTest, EveryPageCarriesHeaderBoxesAndVersionLine)
{
    Load(Graph(Node(0, 100, 100, kNodeComponent, kSplitter)));
    // Schema and part list asked for give one page each: the schema first, then the list.
    ASSERT_TRUE(Print(Job(true, true, false)));
    ASSERT_EQ(printer_.Pages().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const TFakeSheet& page = printer_.Page(i);
        // The page number in the last header cell counts from 1.
        EXPECT_EQ(RowOf(page, "committente:"),
                  (std::vector<std::string>{"committente:", "Rossi",
                                            "13/12/2026 - pagina " + std::to_string(i + 1)}));
        EXPECT_EQ(RowOf(page, "progetto:").at(1), "Condominio");
        ASSERT_EQ(page.textOuts.size(), 1u);
        const test::TSheetTextOut& footer = page.textOuts[0];
        EXPECT_EQ(footer.text, kProgramVersionLine);
        EXPECT_EQ(footer.align, kAlignRight);
        EXPECT_EQ(footer.font.face, kReportFooterFont);
        // 6 pt at the fake's 254 dpi; the page font is 10 pt.
        EXPECT_EQ(footer.font.height, 21);
        // It ends 1 mm inside the right edge of the boxes, 5 mm margin + 189 mm.
        EXPECT_EQ(footer.x, 50 + 1890);
    }
    // Sections come out in a fixed order: schema, then part list.
    EXPECT_EQ(Title(printer_.Page(0)), kTitleWholeSchema);
    EXPECT_EQ(Title(printer_.Page(1)), kTitlePartList);
    // Three boxes of four edges each, the pen 1 wide.
    const std::vector<test::TSheetLine> lines = printer_.Page(0).DrawnLines();
    // At the fake's 254 dpi one millimetre is ten device units, which is how 5 mm and 189 mm
    // become 50 and 1890 above.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const test::TSheetLine& l) { return l.pen.width == 1; }),
              12);
}

// ---- Schema ------------------------------------------------------------------------------

TEST_F(PrintJobTest, NoPrintAreaPrintsTheWholeSchemaOnOnePage)
{
    Load(Graph(Node(0, 100, 100, kNodeComponent, kSplitter) +
               Node(1, 400, 300, kNodeText, 0, "Centrale")));
    ASSERT_TRUE(Print(Job(true, false, false)));
    ASSERT_EQ(printer_.Pages().size(), 1u);
    const TFakeSheet& page = printer_.Page(0);
    EXPECT_EQ(Title(page), kTitleWholeSchema);
    // With no print area the network is drawn untransformed.
    EXPECT_TRUE(page.transforms.empty());
    // The drawing is fitted inside the body box (6 .. 194 mm across, 26 .. 269 mm down).
    const auto text = std::find_if(page.canvas.records.begin(), page.canvas.records.end(),
                                   [](const test::TRecord& r) { return r.text == "Centrale"; });
    ASSERT_NE(text, page.canvas.records.end());
    // Ten device units per millimetre: 60 .. 1940 across and 260 .. 2690 down are the body box's 6
    // .. 194 mm and 26 .. 269 mm.
    EXPECT_GE(text->rect.left, 60);
    EXPECT_LE(text->rect.left, 1940);
    EXPECT_GE(text->rect.top, 260);
    EXPECT_LE(text->rect.top, 2690);
}

TEST_F(PrintJobTest, PrintAreasComeInPageOrderAndALandscapeOneIsTurned)
{
    // A taller page: its height of 3000 device units is the offset the turn below uses.
    printer_.metrics = {2000, 3000, 200.0, 300.0, 254, 254};
    // Page nodes are listed out of order on purpose: pages follow the id, so "Primo" (id 1, r 0,
    // turned) is printed first.
    Load(Graph(Node(0, 100, 100, kNodeComponent, kSplitter) +
               Node(1, 0, 0, kNodePage, 3, "Terzo", 1) +
               Node(2, 0, 0, kNodePage, 1, "Primo", 0) +
               Node(3, 0, 0, kNodePage, 2, "Secondo piano con le prese", 1) +
               Node(4, 50, 50, kNodeText, 0, "Centrale")));
    ASSERT_TRUE(Print(Job(true, false, false)));
    // Each print area gives one page; the schema is not printed whole as well.
    ASSERT_EQ(printer_.Pages().size(), 3u);
    EXPECT_EQ(Title(printer_.Page(0)), "Primo");
    EXPECT_EQ(Title(printer_.Page(1)), "Secondo piano con le prese");
    // A title longer than its 40 mm column takes more lines rather than being cut.
    const test::TSheetText title = printer_.Page(1).TextsOf("Secondo piano con le prese")[0];
    // The long title wraps onto two lines of its font instead of being clipped.
    EXPECT_EQ(title.box.Height(), 2 * title.font.height);
    EXPECT_EQ(Title(printer_.Page(2)), "Terzo");

    // The landscape area: x' = y, y' = H - x with the page's own height, then back.
    const TFakeSheet& turned = printer_.Page(0);
    // The turn is set before the network and reset (the empty entry) after it, so the page
    // furniture stays upright.
    ASSERT_EQ(turned.transforms.size(), 2u);
    ASSERT_TRUE(turned.transforms[0].has_value());
    const TWorldTransform& t = *turned.transforms[0];
    // x' = 0*x + 1*y + 0 and y' = -1*x + 0*y + 3000; for example world x 110 comes out at y' 2890.
    EXPECT_EQ(std::vector<double>({t.m11, t.m12, t.m21, t.m22, t.dx, t.dy}),
              std::vector<double>({0, -1, 1, 0, 0, 3000}));
    EXPECT_FALSE(turned.transforms[1].has_value());
    EXPECT_TRUE(printer_.Page(1).transforms.empty());
    EXPECT_TRUE(printer_.Page(2).transforms.empty());

    // The area is fitted to the body seen through the turn: its left edge (world x 0) lies
    // where the turn brings it to the bottom of the body, y' = 3000 - 110.
    const auto text = std::find_if(turned.canvas.records.begin(), turned.canvas.records.end(),
                                   [](const test::TRecord& r) { return r.text == "Centrale"; });
    ASSERT_NE(text, turned.canvas.records.end());
    EXPECT_GE(text->rect.left, 110);               // 3000 - bottom of the body
    EXPECT_LE(text->rect.left, 3000 - 260);        // 3000 - top of the body
    EXPECT_GE(text->rect.top, 60);
    EXPECT_LE(text->rect.top, 1940);
    // Page frames and their labels are not printed.
    for (size_t i = 0; i < 3; ++i)
        for (const test::TRecord& r : printer_.Page(i).canvas.records)
            EXPECT_EQ(r.text.find("PAGINA"), std::string::npos);
}

// A point of a page as the device puts it: through the world transform the page is drawn
// with while the network goes on it.
TPoint OnDevice(const TFakeSheet& page, const TPoint& p)
{
    // With no transform recorded, or only a reset, device and logical points coincide.
    if (page.transforms.empty() || !page.transforms.front()) return p;
    const TWorldTransform& t = *page.transforms.front();
    // The doubles are truncated toward zero when cast back to int.
    return {static_cast<int>(t.m11 * p.x + t.m21 * p.y + t.dx),
            static_cast<int>(t.m12 * p.x + t.m22 * p.y + t.dy)};
}

TEST_F(PrintJobTest, ATurnedPrintAreaDrawsWhatTheUprightOneDraws)
{
    // Three components and two cables inside the part that a landscape frame (262 x 200) and
    // a portrait one (200 x 262) at the same place share.
    const std::string network = Node(0, 30, 30, kNodeComponent, kSplitter) +
                                Node(1, 150, 40, kNodeComponent, kTap) +
                                Node(2, 60, 170, kNodeComponent, kTap);
    // Splitter pin 2 to tap pin 1 and splitter pin 3 to the other tap's pin 1.
    const std::string cables = "<edge link='0;1' pad='2;1' length='7' id='100'/>\n"
                               "<edge link='0;2' pad='3;1' length='12' id='101'/>\n";
    struct Drawn {
        std::vector<test::TOp> ops;
        std::vector<size_t> pointCounts;
        int cables = 0;
    };
    // Clearing the recording first makes Page(0) the page of this print, not of the previous one.
    const auto print = [&](int orientation) {
        printer_.recorded.clear();
        Load(Graph(network + Node(3, 0, 0, kNodePage, 1, "Montanti", orientation), cables));
        EXPECT_TRUE(Print(Job(true, false, false)));
        EXPECT_EQ(printer_.Pages().size(), 1u);
        const TFakeSheet& page = printer_.Page(0);
        // The inside of the body box in device pixels, where the clip leaves the drawing.
        const TRect body{60, 260, 2000 - 60, 2800 - 110};
        Drawn drawn;
        // Set at the first Clip record and kept, so everything from the clip on counts as the
        // network.
        bool network = false;
        for (const test::TRecord& r : page.canvas.records) {
            // The page furniture comes first; the network begins after the clip is set.
            if (r.op == test::TOp::Clip) network = true;
            if (!network) continue;
            drawn.ops.push_back(r.op);
            drawn.pointCounts.push_back(r.points.size());
            // Only polylines are cables; each of their points must land inside the body once
            // passed through the page's turn.
            if (r.op != test::TOp::Polyline) continue;
            ++drawn.cables;
            for (const TPoint& p : r.points) {
                const TPoint d = OnDevice(page, p);
                EXPECT_TRUE(d.x >= body.left && d.x <= body.right && d.y >= body.top &&
                            d.y <= body.bottom)
                    << "orientation " << orientation << ": " << d.x << "," << d.y;
            }
        }
        return drawn;
    };
    const Drawn turned = print(0);
    // Orientation 0 turns the area; orientation 1 leaves it untransformed.
    ASSERT_EQ(printer_.Page(0).transforms.size(), 2u);
    const Drawn upright = print(1);
    EXPECT_TRUE(printer_.Page(0).transforms.empty());
    EXPECT_EQ(turned.cables, 2);
    // The turn may change coordinates only: both orientations must draw the same records in the
    // same order, with the same number of points each.
    EXPECT_EQ(turned.ops, upright.ops);
    EXPECT_EQ(turned.pointCounts, upright.pointCounts);
}

TEST_F(PrintJobTest, LabelOptionsApplyToThePrintOnly)
{
    Load(Graph(Node(0, 100, 100, kNodeComponent, kSplitter) +
                   Node(1, 300, 100, kNodeComponent, kTap),
               "<edge link='0;1' pad='2;1' length='12,5' id='100'/>\n"));
    TReportJob job = Job(true, false, false);
    // Turned off in the job's options only; the application setting is checked afterwards.
    job.options.edgeLabels = false;
    ASSERT_TRUE(Print(job));
    for (const test::TRecord& r : printer_.Page(0).canvas.records)
        EXPECT_EQ(r.text.find("12,5"), std::string::npos) << r.text;
    // The print option does not write back into the settings the window draws with.
    EXPECT_TRUE(settings_.edgeLabel);
}

TEST_F(PrintJobTest, TheWindowsSelectionIsNotPrinted)
{
    Load(Graph(Node(0, 100, 100, kNodeComponent, kSplitter) +
               Node(1, 300, 100, kNodeComponent, kTap)));
    graph& g = document_->Graph();
    // A selected node is the window's state; the print must neither draw its dotted marking nor
    // clear it.
    g.selection.Add(g.NodeAt(1));
    ASSERT_TRUE(Print(Job(true, false, false)));
    const std::vector<test::TRecord>& records = printer_.Page(0).canvas.records;
    ASSERT_FALSE(records.empty());
    // No record on the printed page uses a dotted pen.
    for (const test::TRecord& r : records) EXPECT_NE(r.pen.style, TPenStyle::Dot);
    EXPECT_TRUE(g.selection.Contains(g.NodeAt(1)));
}

// ---- Part list ---------------------------------------------------------------------------

TEST_F(PrintJobTest, PartListRowsWithAndWithoutPrices)
{
    // Two placed splitters, one article the library lacks, and a node whose hand-typed quantity
    // 1,5 is given for the tap's article.
    Load(Graph(Node(0, 100, 100, kNodeComponent, kSplitter) +
               Node(1, 200, 100, kNodeComponent, kSplitter) +
               Node(2, 300, 100, kNodeComponent, kMissing) +
               "<node i='3' x='0' y='0' r='0' type='1' q='1,5' id='12'></node>\n"));
    struct Case {
        bool prices;
        std::vector<std::string> splitterRow;
        bool totals;
    };
    // With prices: code, article, description, schema quantity, manual quantity, price and amount,
    // so the splitters show 2 x 6,90 = 13,80; without prices the row stops after the two
    // quantities.
    const Case cases[] = {
        {true, {"PA0200", "PA 2", "Partitore 2 uscite", "2,00", "0,00", "6,9000", "13,80"}, true},
        {false, {"PA0200", "PA 2", "Partitore 2 uscite", "2,00", "0,00"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prices);
        // Each case starts from an empty recording, so Page(0) is this case's page.
        printer_.recorded.clear();
        TReportJob job = Job(false, true, false);
        job.options.prices = c.prices;
        ASSERT_TRUE(Print(job));
        ASSERT_EQ(printer_.Pages().size(), 1u);
        const TFakeSheet& page = printer_.Page(0);
        EXPECT_EQ(RowOf(page, "PA0200"), c.splitterRow);
        // An article the library lacks: its two quantities, nothing in the total.
        EXPECT_EQ(RowOf(page, "???"), (std::vector<std::string>{"???", "", "", "1,00", "0,00"}));
        // The hand-typed quantity of the tap counts in its amount.
        if (c.prices) {
            // The amount uses the manual quantity: 1,5 x 7,40 = 11,10.
            EXPECT_EQ(RowOf(page, "DE1120").back(), "11,10");
            // 13,80 for the splitters plus 11,10 for the tap; the missing article adds nothing.
            EXPECT_EQ(RowOf(page, "TOTALE"),
                      (std::vector<std::string>{"", "", "TOTALE", "", "", "", "24,90"}));
            EXPECT_TRUE(Has(page, "prezzi di listino IVA esclusa"));
        } else {
            EXPECT_FALSE(Has(page, "TOTALE"));
            EXPECT_FALSE(Has(page, "prezzi di listino IVA esclusa"));
        }
    }
}

TEST_F(PrintJobTest, NumbersTooWideForTheirColumnAreDrawnWholeAndSmaller)
{
    Load(Graph(Node(0, 100, 100, kNodeComponent, kSplitter) +
               "<node i='1' x='0' y='0' r='0' type='1' q='1234567,5' id='12'></node>\n"));
    ASSERT_TRUE(Print(Job(false, true, false)));
    const TFakeSheet& page = printer_.Page(0);
    // The font of an ordinary cell is taken as the page font to compare against.
    const int pageFont = printer_.Page(0).TextsOf("PA0200").at(0).font.height;
    // The tap's row: manual quantity, price and amount 1.234.567,5 x 7,40; the amount has
    // the widest column, which holds it.
    EXPECT_EQ(RowOf(page, "DE1120"),
              (std::vector<std::string>{"DE1120", "DER 1x12", "Derivatore 1 uscita 12 dB",
                                        "0,00", "1.234.567,50", "7,4000", "9.135.799,50"}));
    struct Case {
        std::string text;
        bool shrinks;
    };
    // Only the manual quantity is too wide for its column; the wider amount still fits at the page
    // font.
    const Case cases[] = {{"1.234.567,50", true}, {"9.135.799,50", false}, {"7,4000", false},
                          {"0,00", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<test::TSheetText> drawn = page.TextsOf(c.text);
        ASSERT_FALSE(drawn.empty());
        const test::TSheetText& cell = drawn.back();
        // A number is never broken across lines; it is right-aligned and, when needed, drawn in a
        // smaller font.
        EXPECT_EQ(cell.format & kTextWordBreak, 0);
        EXPECT_EQ(cell.format & kTextRight, kTextRight);
        // Whole on one line of its font, inside its column.
        EXPECT_LE(static_cast<int>(c.text.size()) * (cell.font.height / 2), cell.box.Width());
        EXPECT_EQ(cell.font.height < pageFont, c.shrinks);
    }
    // The description still breaks between words.
    EXPECT_NE(page.TextsOf("Descrizione").at(0).format & kTextWordBreak, 0);
    // The page font comes back after a smaller cell.
    EXPECT_EQ(page.TextsOf("prezzi di listino IVA esclusa").at(0).font.height, pageFont);
}

TEST_F(PrintJobTest, LongPartListRepeatsItsHeadingOnEveryPage)
{
    // A short page, 1000 units high, so forty rows need several pages.
    printer_.metrics = {2000, 1000, 200.0, 100.0, 254, 254};
    std::string nodes;
    const int count = 40;
    for (int i = 0; i < count; ++i) nodes += Node(i, 10 * i, 0, kNodeComponent, kMissing + i);
    Load(Graph(nodes));
    ASSERT_TRUE(Print(Job(false, true, false)));
    const size_t pages = printer_.Pages().size();
    // Forty rows on such a page take at least three pages.
    ASSERT_GE(pages, 3u);
    int rows = 0;
    for (size_t i = 0; i < pages; ++i) {
        const TFakeSheet& page = printer_.Page(i);
        SCOPED_TRACE(i);
        // The heading row is repeated on each page; its last cell ends with a line feed.
        EXPECT_EQ(RowOf(page, "Codice"),
                  (std::vector<std::string>{"Codice", "Articolo", "Descrizione", "Q.Schema",
                                            "Q.Manuale", "Prezzo", "Importo\n"}));
        EXPECT_EQ(RowOf(page, "committente:").back(),
                  "13/12/2026 - pagina " + std::to_string(i + 1));
        EXPECT_EQ(Title(page), kTitlePartList);
        // Every row lies inside the clip, 1 mm inside the body box: 100 - 11 mm.
        for (const test::TSheetText& t : page.TextsOf("???")) {
            // 1000 - 110 is the clip's bottom on this page; no row may spill past it.
            EXPECT_LE(t.box.bottom, 1000 - 110);
            ++rows;
        }
    }
    // Every row is printed exactly once across the page breaks.
    EXPECT_EQ(rows, count);
}

TEST_F(PrintJobTest, TickedOnlyLeavesOutUntickedLinesAndSaysPartial)
{
    Load(Graph(Node(0, 100, 100, kNodeComponent, kSplitter) +
               Node(1, 200, 100, kNodeComponent, kTap)));
    // The grid is the window's part list; its rows follow the document, and Show fills them.
    TPartListGrid grid(document_->Graph(), *library_);
    grid.Show();
    ASSERT_EQ(grid.RowCount(), 2);
    struct Case {
        bool untickTap;
        bool tapPrinted;
        std::string total;
    };
    // With nothing left out the label still says partial.
    const Case cases[] = {{true, false, "6,90"}, {false, true, "14,30"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.untickTap);
        for (int r = 0; r < grid.RowCount(); ++r)
            grid.SetTicked(r, !(c.untickTap && grid.Row(r).id == kTap));
        printer_.recorded.clear();
        TReportJob job = Job(false, true, false);
        // The ticks are read only through the job's grid pointer.
        job.grid = &grid;
        job.options.tickedOnly = true;
        ASSERT_TRUE(Print(job));
        const TFakeSheet& page = printer_.Page(0);
        EXPECT_TRUE(Has(page, "PA0200"));
        EXPECT_EQ(Has(page, "DE1120"), c.tapPrinted);
        // 6,90 is the splitter alone; 14,30 is 6,90 + 7,40 with both lines ticked.
        EXPECT_EQ(RowOf(page, "TOTALE PARZIALE"),
                  (std::vector<std::string>{"", "", "TOTALE PARZIALE", "", "", "", c.total}));
    }
    // Without the window's grid there are no ticks: every line, the plain total.
    printer_.recorded.clear();
    // No grid is given, so tickedOnly has nothing to read and the list prints whole.
    TReportJob job = Job(false, true, false);
    job.options.tickedOnly = true;
    ASSERT_TRUE(Print(job));
    EXPECT_TRUE(Has(printer_.Page(0), "DE1120"));
    EXPECT_TRUE(Has(printer_.Page(0), "TOTALE"));
}

TEST_F(PrintJobTest, LongDescriptionGoesUnderTheShortOne)
{
    Load(Graph(Node(0, 100, 100, kNodeComponent, kTap)));
    TReportJob job = Job(false, true, false);
    job.options.longDescription = true;
    ASSERT_TRUE(Print(job));
    // The long description follows the short one in the same cell, after a line feed.
    EXPECT_EQ(RowOf(printer_.Page(0), "DE1120").at(2),
              "Derivatore 1 uscita 12 dB\nDerivatore induttivo, derivazione 12 dB");
}

// ---- Test points -------------------------------------------------------------------------

TEST_F(PrintJobTest, TestPointsAreSortedIgnoringCaseAndLabelsMetAgainDropped)
{
    struct Case {
        std::vector<std::string> labels;
        std::vector<std::string> collected;
    };
    // Sorting ignores case and compares character by character, so "TP10" comes before "tp2"; of
    // labels equal but for case only the first met is kept; no test points give an empty list.
    const Case cases[] = {
        {{"b", "A", "c"}, {"A", "b", "c"}},
        {{"TP", "tp", "Tp"}, {"TP"}},
        {{"tp2", "TP10", "tp1"}, {"tp1", "TP10", "tp2"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::string nodes;
        for (size_t i = 0; i < c.labels.size(); ++i)
            nodes += Node(static_cast<int>(i), 0, 0, kNodeTestPoint, 0, c.labels[i]);
        Load(Graph(nodes));
        std::vector<std::string> got;
        for (const node* v : CollectTestPoints(document_->Graph()))
            got.push_back(v->Element().text);
        EXPECT_EQ(got, c.collected);
    }
}

// Two test points on two pins of a splitter: a channel missing at one shows "-" there; rows
// less than 1 MHz apart keep the order found, others go by frequency.
TEST_F(PrintJobTest, TestPointRowsGoByFrequencyWithTheLevelsOfEachColumn)
{
    // The splitter is node number 1; test point B hangs on its pin 2 and A on its pin 3.
    Load(Graph(Node(0, 100, 100, kNodeComponent, kSplitter) + Node(1, 0, 0, kNodeTestPoint, 0, "B") +
                   Node(2, 0, 0, kNodeTestPoint, 0, "A"),
               "<edge link='0;1' pad='2;0' length='0' id='0'/>\n"
               "<edge link='0;2' pad='3;0' length='0' id='0'/>\n"));
    // Pin 2 (B) and pin 3 (A) share 479,25 and 610; 479,8 is only on B, and pin 3 holds 610 twice.
    SetSignals(1, 2, {{610, 70}, {479.8, 71}, {479.25, 72.5}});
    SetSignals(1, 3, {{479.25, 60}, {610, 61}, {610, 99}});
    const TTestTable table = BuildTestTable(document_->Graph());
    // Level columns are named after the test points in sorted order, so A comes before B though B
    // is linked first.
    EXPECT_EQ(table.title.levels, (std::vector<std::string>{"A", "B"}));
    std::vector<std::string> rows;
    // The row and the heading below are built over the same columns, 0 and 2, and the heading then
    // names both A and B.
    for (const TTest& r : table.rows) rows.push_back(TestTableRow(r, 0, 2, *library_));
    // A: 479.25 then 610, the second 610 at the same pin not sliding into B's column.
    EXPECT_EQ(rows, (std::vector<std::string>{"22\vCOFDM\v479,25\v60,00\v72,50",
                                              "?\vCOFDM\v479,80\v-\v71,00",
                                              "?\vCOFDM\v610,00\v61,00\v70,00"}));
    EXPECT_EQ(TestTableHeading(table, 0, 2),
              "Canale\vModulazione\vFrequenza\n(MHz)\vA\n(dBuV)\vB\n(dBuV)\n");
}

TEST_F(PrintJobTest, SevenTestPointsGiveTwoTablesAndTheAnalysisIsOffered)
{
    // Seven test points all hang on the splitter's pin 2, so they show the same signals.
    std::string nodes = Node(0, 100, 100, kNodeComponent, kSplitter);
    std::string edges;
    for (int i = 1; i <= 7; ++i) {
        nodes += Node(i, 0, 0, kNodeTestPoint, 0, "TP" + std::to_string(i));
        edges += "<edge link='0;" + std::to_string(i) + "' pad='2;0' length='0' id='0'/>\n";
    }
    Load(Graph(nodes, edges));
    TReportJob job = Job(false, false, true);
    int offers = 0;
    // Called when the test points are printed; it fills the shared pin, and the tables must show
    // what it left.
    job.offerAnalysis = [&] {
        ++offers;
        SetSignals(1, 2, {{479.25, 65}});
    };
    ASSERT_TRUE(Print(job));
    // Offered once for the whole section, not once per table.
    EXPECT_EQ(offers, 1);
    ASSERT_EQ(printer_.Pages().size(), 1u);
    const TFakeSheet& page = printer_.Page(0);
    EXPECT_EQ(Title(page), kTitleTestPoints);
    const std::vector<std::string> texts = Texts(page);
    const std::vector<test::TSheetText> headings = page.TextsOf("Canale");
    ASSERT_EQ(headings.size(), 2u);
    // 3 fixed columns plus 6 level columns: the first table takes TP1..TP6, and the second holds
    // TP7 alone.
    EXPECT_EQ(RowOf(page, "Canale").size(), 9u);
    EXPECT_EQ(page.TextsOf("TP6\n(dBuV)\n").size(), 1u);
    EXPECT_EQ(page.TextsOf("TP7\n(dBuV)\n").size(), 1u);
    // The levels the analysis left: once in each table, all seven columns.
    EXPECT_EQ(page.TextsOf("65,00").size(), 7u);
    // A spacer row (one line feed) between the tables.
    EXPECT_EQ(page.TextsOf("\n").size(), 1u);
    // The spacer lies between the first table's heading and the second's.
    EXPECT_LT(page.TextsOf("\n")[0].box.top, headings[1].box.top);
    EXPECT_GT(page.TextsOf("\n")[0].box.top, headings[0].box.top);
}

TEST_F(PrintJobTest, TestPointTableRunsOnWithoutRepeatingItsHeading)
{
    printer_.metrics = {2000, 1000, 200.0, 100.0, 254, 254};
    Load(Graph(Node(0, 100, 100, kNodeComponent, kSplitter) + Node(1, 0, 0, kNodeTestPoint, 0, "TP"),
               "<edge link='0;1' pad='2;0' length='0' id='0'/>\n"));
    std::vector<std::pair<double, double>> signals;
    // Frequencies 100, 108 .. 412 MHz with levels 50 .. 89, so a parsed value below 100 is always
    // a level.
    for (int i = 0; i < 40; ++i) signals.push_back({100.0 + 8 * i, 50.0 + i});
    SetSignals(1, 2, signals);
    ASSERT_TRUE(Print(Job(false, false, true)));
    ASSERT_GE(printer_.Pages().size(), 2u);
    int levels = 0;
    for (size_t i = 0; i < printer_.Pages().size(); ++i) {
        const TFakeSheet& page = printer_.Page(i);
        // The heading is drawn on the first page only; the rows just continue on the next ones.
        EXPECT_EQ(page.TextsOf("Canale").size(), i == 0 ? 1u : 0u);
        EXPECT_EQ(Title(page), kTitleTestPoints);
        for (const test::TSheetText& t : page.texts) {
            // Levels 50 .. 89, below every frequency printed.
            const std::optional<double> level = TryParseReal(t.text);
            if (level && *level < 100) {
                // Each level stays inside the clip of this short page.
                EXPECT_LE(t.box.bottom, 1000 - 110);
                ++levels;
            }
        }
    }
    // All forty levels are printed, none lost at the page break.
    EXPECT_EQ(levels, 40);
}

TEST_F(PrintJobTest, NoTestPointsPrintNothingAndAskNothing)
{
    Load(Graph(Node(0, 100, 100, kNodeComponent, kSplitter)));
    TReportJob job = Job(false, false, true);
    bool offered = false;
    job.offerAnalysis = [&] { offered = true; };
    ASSERT_TRUE(Print(job));
    // The print still succeeds, but gives no page.
    EXPECT_TRUE(printer_.Pages().empty());
    // With no test points the analysis is never offered.
    EXPECT_FALSE(offered);
}

// ---- The job -----------------------------------------------------------------------------

// Nothing to print is said, section by section, only when every section asked for is empty.
TEST_F(PrintJobTest, NothingToPrintIsSaidWhenEverySectionAskedForIsEmpty)
{
    // The message lists the empty sections asked for, one per line in the order schema, part list,
    // test points, and is empty as soon as any section asked for has something.
    const std::string splitter = Node(0, 100, 100, kNodeComponent, kSplitter);
    const std::string withTestPoint = splitter + Node(1, 0, 0, kNodeTestPoint, 0, "TP");
    const std::string link = "<edge link='0;1' pad='2;0' length='0' id='0'/>\n";
    const struct {
        const char* what;
        std::string nodes, edges;
        bool schema, partList, testPoints;
        std::string message;
    } cases[] = {
        {"test points asked, none", splitter, "", false, false, true, kNothingInTestPoints},
        {"test points asked, one", withTestPoint, link, false, false, true, ""},
        {"an empty drawing", "", "", true, true, true,
         std::string(kNothingInSchema) + "\n" + kNothingInPartList + "\n" + kNothingInTestPoints},
        {"the list has the splitter", splitter, "", false, true, true, ""},
        {"the schema has the splitter", splitter, "", true, false, true, ""},
    };
    for (const auto& c : cases) {
        Load(Graph(c.nodes, c.edges));
        EXPECT_EQ(NothingToPrintMessage(Job(c.schema, c.partList, c.testPoints)), c.message)
            << c.what;
    }
}

TEST_F(PrintJobTest, DirectPrintingGoesToTheJobAndARefusedOrUnfinishedJobFails)
{
    Load(Graph(Node(0, 100, 100, kNodeComponent, kSplitter)));
    TReportJob job = Job(true, true, false);
    // Direct printing: the pages go to the device job rather than to a recording.
    job.options.preview = false;
    ASSERT_TRUE(Print(job));
    // The job title given to the device is the job's title.
    EXPECT_EQ(printer_.jobTitle, "Cavora - prova.kvx");
    EXPECT_EQ(printer_.jobPages.size(), 2u);
    EXPECT_TRUE(printer_.jobEnded);
    EXPECT_TRUE(printer_.recorded.empty());
    EXPECT_EQ(printer_.shows, 0);

    TFakeReportPrinter refusing;
    refusing.refuseJob = true;
    // A job the device refuses makes PrintReport return false before any page is printed.
    EXPECT_FALSE(PrintReport(refusing, job));
    EXPECT_TRUE(refusing.jobPages.empty());

    // A file the device could not finish is a failed job, not a printed one.
    TFakeReportPrinter unfinished;
    unfinished.failEnd = true;
    // The job is still ended, but a failing end makes the whole print fail.
    EXPECT_FALSE(PrintReport(unfinished, job));
    EXPECT_TRUE(unfinished.jobEnded);
}

TEST_F(PrintJobTest, PreviewShowsTheRecordedPages)
{
    Load(Graph(Node(0, 100, 100, kNodeComponent, kSplitter)));
    ASSERT_TRUE(Print(Job(true, true, false)));
    // The preview records one page per section, closes the recording, shows it once and never
    // starts a device job.
    EXPECT_EQ(printer_.recorded.size(), 2u);
    EXPECT_TRUE(printer_.recordingClosed);
    EXPECT_EQ(printer_.shows, 1);
    EXPECT_FALSE(printer_.jobStarted);
}

// ---- The print dialog's rule -------------------------------------------------------------

TEST(PrintOptionsTest, DependentChoicesFollowTheirSection)
{
    struct Case {
        const char* name;
        bool schema, partList, shown;
        TPrintEnabling expected;
    };
    // Of the five flags, the first two follow the schema, the third and fourth follow the part
    // list, and the fifth needs both the part list and the second argument.
    const Case cases[] = {
        {"everything", true, true, true, {true, true, true, true, true}},
        {"list not shown", true, true, false, {true, true, true, true, false}},
        {"no schema", false, true, true, {false, false, true, true, true}},
        {"no list", true, false, true, {true, true, false, false, false}},
        {"nothing", false, false, false, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        TPrintOptions o;
        o.schema = c.schema;
        o.partList = c.partList;
        EXPECT_EQ(PrintEnabling(o, c.shown), c.expected) << c.name;
    }
}

TEST(PrintOptionsTest, DefaultsAndTheNeedOfASection)
{
    const TPrintOptions d;
    // By default the schema and the part list are printed, with labels and prices, to the preview;
    // long descriptions, ticked-only and test points are off.
    EXPECT_TRUE(d.schema && d.nodeLabels && d.edgeLabels && d.partList && d.prices && d.preview);
    EXPECT_FALSE(d.longDescription || d.tickedOnly || d.testPoints);
    EXPECT_TRUE(AnySection(d));
    TPrintOptions none;
    none.schema = none.partList = none.testPoints = false;
    // AnySection is false only when schema, part list and test points are all off.
    EXPECT_FALSE(AnySection(none));
    none.testPoints = true;
    EXPECT_TRUE(AnySection(none));
    // "Spuntati" counts only while it can be changed.
    TPrintOptions ticked;
    ticked.tickedOnly = true;
    // EffectiveOptions keeps tickedOnly only when its second argument is true.
    EXPECT_TRUE(EffectiveOptions(ticked, true).tickedOnly);
    EXPECT_FALSE(EffectiveOptions(ticked, false).tickedOnly);
}

}  // namespace
