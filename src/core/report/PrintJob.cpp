#include "report/PrintJob.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Settings.h"
#include "app/Version.h"
#include "editor/Painter.h"
#include "library/Library.h"
#include "report/PartList.h"
#include "report/PartListGrid.h"
#include "report/Preview.h"
#include "report/TestPointTable.h"
#include "symbols/Draw.h"
#include "text/NumberFormat.h"

namespace cavora {
namespace {

constexpr double kMargin = 5;
constexpr double kHeaderTop = 1;
constexpr double kHeaderBoxBottom = 19;
constexpr double kBodyTop = 20;
constexpr double kBodyBottomGap = 5;   // from the printable height
constexpr double kFooterTopGap = 4;
constexpr double kFooterTextGap = 3;
constexpr double kFooterTextRight = 1;
constexpr double kFirstRow = 21;
constexpr int kBoxPen = 1;
// The body box less 1 mm, as distances from the edges of the printable page.
constexpr double kClipLeft = 6, kClipTop = 26, kClipRight = 6, kClipBottom = 11;

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

// The part list's lines as the report prints them: from the window's grid when it shows one,
// the ticked lines only when so asked.
std::vector<TPartLine> ReportPartLines(const TReportJob& job, const TPrintOptions& o)
{
    MyList list;
    if (job.grid)
        BuildPartList(*job.grid, *job.library, list);
    else
        BuildPartList(*job.network, *job.library, list);
    std::vector<TPartLine> lines;
    for (const TPartLine& line : list.Lines())
        if (!o.tickedOnly || line.ticked) lines.push_back(line);
    return lines;
}

void AddColumnSets(TxPreview& e)
{
    // The sets depend only on the page, which is the same for the whole job.
    if (e.ColumnSetCount() > kSetTestPointHeading) return;
    // Every text column breaks between words: a long area title, article code, channel name
    // or test point label takes more lines instead of being cut at its column's edge. A text
    // that fits is laid out as without the flag. A number never breaks: one split after its
    // thousands separator reads as two numbers; one too wide is drawn smaller instead.
    constexpr int kText = kTextLeft | kTextWordBreak;
    constexpr int kTextRightAligned = kTextRight | kTextWordBreak;
    constexpr int kNumber = kTextRight;
    const std::vector<double> testPointWidths = {0, 25, -1, 22, 20, 20, 20, 20, 20, 20};
    e.SetColumns(kSetHeader, {0, 25, -1, 40}, {1, kText, kText, kTextRightAligned});
    e.SetColumns(kSetPartList, {0, 25, 25, -1, 22, 22, 22, 24},
                 {1, kText, kText, kText, kNumber, kNumber, kNumber, kNumber});
    e.SetColumns(kSetTestPoints, testPointWidths,
                 {1, kText, kText, kNumber, kNumber, kNumber, kNumber, kNumber, kNumber,
                  kNumber});
    e.SetColumns(kSetTestPointHeading, testPointWidths,
                 {1, kText, kText, kTextRightAligned, kTextRightAligned, kTextRightAligned,
                  kTextRightAligned, kTextRightAligned, kTextRightAligned,
                  kTextRightAligned});
}

class TReport {
public:
    TReport(IReportPrinter& printer, const TReportJob& job)
        : printer_(printer),
          job_(job),
          options_(EffectiveOptions(job.options, job.grid != nullptr)),
          engine_(printer)
    {
    }

    bool Run()
    {
        const TPrintOptions& o = options_;
        engine_.Preview = o.preview;
        engine_.SetPageFont(job_.fontFace, job_.fontPoints);
        engine_.OnNewPage = [this](TxPreview& sender) { NewReportPage(sender, job_.header); };
        if (!engine_.BeginDoc(job_.title)) return false;
        if (o.schema) Schema();
        if (o.partList) PartList();
        if (o.testPoints) TestPoints();
        const bool ended = engine_.EndDoc();
        engine_.Execute();
        return ended;
    }

private:
    void NewPage() { NewReportPage(engine_, job_.header); }

    // The inside of the body box in device pixels, as the clip leaves it.
    TRect Body() const
    {
        const TPageMetrics m = printer_.Metrics();
        return TRect{Trunc(kClipLeft * engine_.ScaleX()), Trunc(kClipTop * engine_.ScaleY()),
                     Trunc(m.widthPx - kClipRight * engine_.ScaleX()),
                     Trunc(m.heightPx - kClipBottom * engine_.ScaleY())};
    }

    void Schema()
    {
        engine_.Tag = kSectionSchema;
        // The print's own copy: the window's labels stay as they are whatever happens here.
        TSettings settings = *job_.settings;
        settings.nodeLabel = options_.nodeLabels;
        settings.edgeLabel = options_.edgeLabels;

        std::vector<const node*> areas;
        for (int i = 1; i <= job_.network->NodeCount(); ++i)
            if (job_.network->NodeAt(i)->Element().type == kNodePage)
                areas.push_back(job_.network->NodeAt(i));
        std::stable_sort(areas.begin(), areas.end(), [](const node* a, const node* b) {
            return a->Element().id < b->Element().id;
        });

        if (areas.empty()) {
            engine_.T = kTitleWholeSchema;
            NewPage();
            DrawNetwork(settings, nullptr, Body());
            return;
        }
        for (const node* area : areas) {
            engine_.T = area->Element().text;
            NewPage();
            IReportSheet* sheet = engine_.GetSheet();
            const bool landscape = area->Element().r() == 0;
            TRect target = Body();
            if (landscape && sheet) {
                // Turned a quarter so that the landscape area lies across the portrait page:
                // x' = y, y' = H - x with H the page's own height in device pixels. The area
                // to fit is the body box seen through that turn.
                const int h = printer_.Metrics().heightPx;
                TWorldTransform turn;
                turn.m11 = 0;
                turn.m12 = -1;
                turn.m21 = 1;
                turn.m22 = 0;
                turn.dx = 0;
                turn.dy = h;
                sheet->SetWorldTransform(&turn);
                target = TRect{h - target.bottom, target.left, h - target.top, target.right};
            }
            DrawNetwork(settings, area, target);
            if (landscape && sheet) sheet->SetWorldTransform(nullptr);
        }
    }

    void DrawNetwork(const TSettings& settings, const node* area, const TRect& target)
    {
        IReportSheet* sheet = engine_.GetSheet();
        if (!sheet) return;
        TDraw draw(&sheet->Surface(), settings, job_.symbols);
        draw.vertexHandles = false;
        draw.pageFrames = false;
        ZoomAll(draw, *job_.network, area, target);
        TPaintOptions paint;
        paint.gridToggle = false;
        paint.showSelection = false;
        DrawAll(draw, *job_.network, paint);
    }

    void PartList()
    {
        const TPrintOptions& o = options_;
        engine_.Tag = kSectionPartList;
        engine_.T = kTitlePartList;
        NewPage();
        TLibrary& library = *job_.library;
        double total = 0;
        for (const TPartLine& line : ReportPartLines(job_, o)) {
            const std::string quantities =
                ReportQuantity(line.schema) + "\v" + ReportQuantity(line.manual);
            const std::optional<TArticle> a = library.FindArticle(line.article);
            std::string row;
            if (!a) {
                row = std::string(kMissingArticleText) + "\v\v\v" + quantities;
            } else {
                std::string description = a->DescShort;
                if (o.longDescription) description += "\n" + a->DescLong;
                row = a->Code + "\v" + a->CodeAlt + "\v" + description + "\v" + quantities;
                if (o.prices) {
                    const double amount = LineAmount(a->Price, line.schema + line.manual);
                    row += "\v" + ReportPrice(a->Price) + "\v" + ReportQuantity(amount);
                    total += amount;
                }
            }
            engine_.TextLine(row, kSetPartList);
        }
        if (!o.prices) return;
        engine_.TextLine(" ", kSetHeader);
        const std::string label =
            std::string(kTotalLabel) + (o.tickedOnly ? kPartialSuffix : "");
        // Whole cents again, so that the total is the sum of the amounts printed.
        engine_.TextLine("\v\v" + label + "\v\v\v\v" + ReportQuantity(LineAmount(total, 1)),
                         kSetPartList);
        engine_.TextLine(std::string("\v\v") + kPriceNote, kSetPartList);
    }

    void TestPoints()
    {
        engine_.Tag = kSectionTestPoints;
        // Without test points the section prints nothing, and an analysis would serve nothing.
        if (CollectTestPoints(*job_.network).empty()) return;
        if (job_.offerAnalysis) job_.offerAnalysis();
        const TTestTable table = BuildTestTable(*job_.network);
        const int count = static_cast<int>(table.title.levels.size());
        engine_.T = kTitleTestPoints;
        NewPage();
        for (int first = 0; first < count; first += kTestPointsPerTable) {
            const int n = std::min(kTestPointsPerTable, count - first);
            if (first > 0) engine_.TextLine("\n", kSetTestPoints);
            engine_.TextLine(TestTableHeading(table, first, n), kSetTestPointHeading);
            for (const TTest& row : table.rows)
                engine_.TextLine(TestTableRow(row, first, n, *job_.library), kSetTestPoints);
        }
    }

    IReportPrinter& printer_;
    const TReportJob& job_;
    // Without the window's grid there are no ticks to go by.
    const TPrintOptions options_;
    TxPreview engine_;
};

}  // namespace

std::string NothingToPrintMessage(const TReportJob& job)
{
    const TPrintOptions o = EffectiveOptions(job.options, job.grid != nullptr);
    std::string message;
    const auto empty = [&message](const char* why) {
        if (!message.empty()) message += "\n";
        message += why;
    };
    if (o.schema) {
        if (job.network->NodeCount() > 0) return {};
        empty(kNothingInSchema);
    }
    if (o.partList) {
        if (!ReportPartLines(job, o).empty()) return {};
        empty(kNothingInPartList);
    }
    if (o.testPoints) {
        if (!CollectTestPoints(*job.network).empty()) return {};
        empty(kNothingInTestPoints);
    }
    return message;
}

std::string ReportQuantity(double value) { return FormatGrouped(value, kQuantityDecimals); }
std::string ReportPrice(double value) { return FormatGrouped(value, kPriceDecimals); }

void NewReportPage(TxPreview& e, const TReportHeader& header)
{
    e.NewPage();
    e.SetUnit(TUnit::unMM);
    e.SetMargins(kMargin, kMargin, kMargin, kMargin);
    AddColumnSets(e);

    e.SetY(kHeaderTop);
    e.TextLine("committente:\v" + header.customer + "\v" + header.date + " - pagina " +
                   std::to_string(e.PageNumber()),
               kSetHeader);
    e.TextLine("progetto:\v" + header.description + "\v" + e.T, kSetHeader);

    const double w = e.GetPageWidth();
    const double h = e.GetPageHeight();
    e.DrawRect(0, 0, Trunc(w), kHeaderBoxBottom, kBoxPen);
    e.DrawRect(0, kBodyTop, Trunc(w), Trunc(h - kBodyBottomGap), kBoxPen);
    e.DrawRect(0, Trunc(h - kFooterTopGap), Trunc(w), Trunc(h), kBoxPen);

    e.SetY(kFirstRow);
    if (e.Tag == kSectionPartList) e.TextLine(kPartListHeading, kSetPartList);

    if (IReportSheet* sheet = e.GetSheet()) {
        Canvas& c = sheet->Surface();
        const TFont kept = c.font;
        c.font.face = kReportFooterFont;
        c.font.height = e.FontHeightPx(kReportFooterPoints);
        e.TextOutA(Trunc(w - kFooterTextRight), Trunc(h - kFooterTextGap), kProgramVersionLine,
                   kAlignRight);
        c.font = kept;
    }
    e.ClipRect(kClipLeft, kClipTop, kClipRight, kClipBottom);
    // Rows break to the next page where the clip ends: with the 5 mm margin they would run on
    // over the footer, clipped away and lost.
    e.SetMargins(kMargin, kMargin, kMargin, kClipBottom);
}

bool PrintReport(IReportPrinter& printer, const TReportJob& job)
{
    TReport report(printer, job);
    return report.Run();
}

}  // namespace cavora
