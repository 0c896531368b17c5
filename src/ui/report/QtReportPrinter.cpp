/*
 * Carries a report onto a QPrinter in one of two ways. In a direct job, BeginJob opens a painter
 * on the printer, each NewJobPage hands out a fresh sheet on it, and EndJob closes it. In a
 * preview, RecordPage records each page into its own QPicture and CloseRecording seals it.
 * ShowRecordedPages then runs the preview form, which replays pages through DrawRecordedPage or
 * prints a range with PrintRecordedPages. Each sheet wraps its painter in a canvas that copies the
 * report's pen, brush and font into the inner drawing canvas before every call, and draws text
 * with Qt flags derived from the report's format bits.
 */
#include "ui/report/QtReportPrinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTransform>

#include <algorithm>

#include "report/Preview.h"
#include "ui/app/Prompts.h"
#include "ui/report/PreviewForm.h"

namespace cavora {

namespace {

// Converts report text to a QString and drops carriage returns, leaving only line feeds as line
// breaks.
QString ToQ(const std::string& text)
{
    QString s = QString::fromStdString(text);
    s.remove(QLatin1Char('\r'));
    return s;
}

}  // namespace

// Right wins over centre when both bits are set, and with neither the text is left-aligned.
// Example: kTextCenter | kTextWordBreak gives AlignTop | AlignHCenter | TextWordWrap.
int QtTextFlags(int format)
{
    int flags = Qt::AlignTop;
    if ((format & kTextRight) != 0) {
        flags |= Qt::AlignRight;
    } else if ((format & kTextCenter) != 0) {
        flags |= Qt::AlignHCenter;
    } else {
        flags |= Qt::AlignLeft;
    }
    if ((format & kTextWordBreak) != 0) flags |= Qt::TextWordWrap;
    return flags;
}

// ---- QtReportCanvas -----------------------------------------------------------------------

QtCanvas& QtReportCanvas::Sync()
{
    // Runs before every drawing call, so a pen, brush or font the report changed between calls is
    // always the one used.
    inner_.pen = pen;
    // A width of 1 is passed as 0, the device's thinnest line; every other width passes unchanged.
    if (inner_.pen.width == 1) inner_.pen.width = 0;
    inner_.brush = brush;
    inner_.font = font;
    return inner_;
}

void QtReportCanvas::MoveTo(int x, int y) { Sync().MoveTo(x, y); }
void QtReportCanvas::LineTo(int x, int y) { Sync().LineTo(x, y); }
void QtReportCanvas::Polyline(const std::vector<TPoint>& points) { Sync().Polyline(points); }
void QtReportCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Sync().Rectangle(x1, y1, x2, y2);
}
void QtReportCanvas::FillRect(const TRect& r) { Sync().FillRect(r); }
void QtReportCanvas::Ellipse(int x1, int y1, int x2, int y2) { Sync().Ellipse(x1, y1, x2, y2); }
void QtReportCanvas::TextOut(int x, int y, const std::string& text) { Sync().TextOut(x, y, text); }
TSize QtReportCanvas::TextExtent(const std::string& text) { return Sync().TextExtent(text); }
TRect QtReportCanvas::MeasureTextBox(const TRect& r, const std::string& text)
{
    return Sync().MeasureTextBox(r, text);
}
void QtReportCanvas::DrawTextBox(const TRect& r, const std::string& text)
{
    Sync().DrawTextBox(r, text);
}
// Clipping depends on no pen, brush or font, so it goes to the inner canvas without a sync.
void QtReportCanvas::SetClip(const TRect* r) { inner_.SetClip(r); }

// ---- QtReportSheet ------------------------------------------------------------------------

QtReportSheet::QtReportSheet(QPainter& painter) : painter_(painter), canvas_(painter) {}

QFont QtReportSheet::Font() const
{
    // The canvas font height is used as a pixel size with its sign dropped and a floor of 1, so
    // -12 and 12 both give 12 px and 0 gives 1.
    QFont f(QString::fromStdString(canvas_.font.face));
    f.setPixelSize(std::max(1, std::abs(canvas_.font.height)));
    return f;
}

TRect QtReportSheet::MeasureText(const TRect& box, const std::string& text, int format)
{
    // Empty text measures as a zero-size box at the box's top-left corner, with no painter work.
    if (text.empty()) return {box.left, box.top, box.left, box.top};
    // The canvas keeps its own record of the painter's state: whatever is changed here is
    // put back.
    painter_.save();
    painter_.setFont(Font());
    // Tall enough for any cell; only the needed height is read back.
    constexpr int kUnbounded = 1 << 24;
    // The width is limited to the box and never negative, so word wrap breaks at the same width
    // DrawText uses. Only the height of the bounding rectangle depends on the tall limit.
    const QRect bounds = painter_.boundingRect(
        QRect(box.left, box.top, std::max(0, box.Width()), kUnbounded), QtTextFlags(format),
        ToQ(text));
    painter_.restore();
    // Keeps the box's top-left and takes the measured size. Example: a box at (10,20) with text
    // measuring 80×30 returns {10,20,90,50}.
    return {box.left, box.top, box.left + bounds.width(), box.top + bounds.height()};
}

void QtReportSheet::DrawText(const TRect& box, const std::string& text, int format)
{
    // Empty text draws nothing and leaves the painter untouched.
    if (text.empty()) return;
    painter_.save();
    painter_.setFont(Font());
    // Text takes the font's colour, not the pen's; the save and restore around it keep the painter
    // state the canvas relies on.
    painter_.setPen(ToQColor(canvas_.font.color));
    painter_.drawText(QRect(box.left, box.top, box.Width(), box.Height()), QtTextFlags(format),
                      ToQ(text));
    painter_.restore();
}

void QtReportSheet::TextOutAligned(int x, int y, const std::string& text, int align)
{
    painter_.save();
    painter_.setFont(Font());
    painter_.setPen(ToQColor(canvas_.font.color));
    const QFontMetrics metrics = painter_.fontMetrics();
    const QString s = ToQ(text);
    // Right alignment ends the text at x by subtracting its advance width; any other align value
    // draws from x.
    const int left = align == kAlignRight ? x - metrics.horizontalAdvance(s) : x;
    // y is the top of the text, while drawText takes a baseline, so the ascent is added.
    painter_.drawText(QPoint(left, y + metrics.ascent()), s);
    painter_.restore();
}

void QtReportSheet::SetWorldTransform(const TWorldTransform* t)
{
    // Null puts the identity transform back. Otherwise the six affine terms are passed in
    // QTransform's order m11, m12, m21, m22, dx, dy.
    if (!t) {
        painter_.resetTransform();
        return;
    }
    painter_.setWorldTransform(QTransform(t->m11, t->m12, t->m21, t->m22, t->dx, t->dy));
}

// ---- QtReportPrinter ----------------------------------------------------------------------

QtReportPrinter::QtReportPrinter(QPrinter& printer, QWidget* owner)
    : printer_(printer), owner_(owner)
{
}

QtReportPrinter::~QtReportPrinter()
{
    // Ends an open recording and an open job, so the painters finish before the pictures and
    // sheets they serve are destroyed.
    CloseRecording();
    EndJob();
}

std::unique_ptr<QPrinter> QtReportPrinter::MakePdfPrinter(const QString& path, bool landscape)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return printer;
}

TPageMetrics QtReportPrinter::Metrics() const
{
    TPageMetrics m;
    // The pixel size and the resolution come from the printer; the millimetres are recomputed from
    // them below.
    m.widthPx = printer_.width();
    m.heightPx = printer_.height();
    m.widthMm = printer_.widthMM();
    m.heightMm = printer_.heightMM();
    m.dpiX = printer_.logicalDpiX();
    m.dpiY = printer_.logicalDpiY();
    // The whole millimetres the device reports lose up to one; the exact size follows from
    // the pixels and the resolution.
    if (m.dpiX > 0) m.widthMm = m.widthPx * 25.4 / m.dpiX;
    // Example: 4960 px at 600 dpi gives 4960 × 25.4 / 600 ≈ 209.97 mm. A zero resolution keeps the
    // whole millimetres the device reports.
    if (m.dpiY > 0) m.heightMm = m.heightPx * 25.4 / m.dpiY;
    return m;
}

QSize QtReportPrinter::PageSizePx() const { return {printer_.width(), printer_.height()}; }

// ---- Direct printing ------------------------------------------------------------------------

bool QtReportPrinter::BeginJob(const std::string& title)
{
    // Ending any open job first means a repeated BeginJob never leaves an earlier painter active
    // on the printer.
    EndJob();
    printer_.setDocName(QString::fromStdString(title));
    jobPainter_.emplace();
    // A painter that cannot start on the printer is dropped, so NewJobPage then returns null.
    if (!jobPainter_->begin(&printer_)) {
        jobPainter_.reset();
        return false;
    }
    jobPages_ = 0;
    return true;
}

IReportSheet* QtReportPrinter::NewJobPage()
{
    if (!jobPainter_) return nullptr;
    // The job opened with a page: the first report page is that one.
    if (jobPages_ > 0) {
        printer_.newPage();
        jobPainter_->resetTransform();
        jobPainter_->setClipping(false);
    }
    ++jobPages_;
    // Replaces the previous sheet, so a sheet pointer returned earlier must not be used after the
    // next call.
    jobSheet_ = std::make_unique<QtReportSheet>(*jobPainter_);
    return jobSheet_.get();
}

bool QtReportPrinter::EndJob()
{
    jobSheet_.reset();
    bool ended = true;
    if (jobPainter_) {
        // Success needs the painter to end and the printer not to be in its error state.
        ended = jobPainter_->end() && printer_.printerState() != QPrinter::Error;
        jobPainter_.reset();
    }
    return ended;
}

// ---- Preview ------------------------------------------------------------------------------

IReportSheet* QtReportPrinter::RecordPage()
{
    // The previous page is sealed first, so only one recording painter is ever active.
    CloseRecording();
    pages_.push_back(std::make_unique<QPicture>());
    recorder_.emplace();
    recorder_->begin(pages_.back().get());
    recordSheet_ = std::make_unique<QtReportSheet>(*recorder_);
    return recordSheet_.get();
}

void QtReportPrinter::CloseRecording()
{
    recordSheet_.reset();
    if (recorder_) {
        recorder_->end();
        recorder_.reset();
        // The bounding rectangle is set to the whole page in device pixels, so a replay covers the
        // full page and not just the area drawn on.
        pages_.back()->setBoundingRect(QRect(QPoint(0, 0), PageSizePx()));
    }
}

bool QtReportPrinter::ShowRecordedPages()
{
    CloseRecording();
    // With no recorded pages the form never opens and the result is false.
    if (pages_.empty()) return false;
    TxPreviewForm form(*this, owner_);
    form.Prepare();
    Prompts().runDialog(form);
    return form.Printed();
}

void QtReportPrinter::DrawRecordedPage(QPainter& painter, int i, const QRectF& target) const
{
    const QSize size = PageSizePx();
    const QPaintDevice* device = painter.device();
    // An empty page size or a painter without a device draws nothing, which also avoids dividing
    // by a zero width or height.
    if (size.isEmpty() || !device) return;
    const QPicture& page = RecordedPage(i);
    painter.save();
    painter.translate(target.topLeft());
    // Stretches page pixels over the target. Example: a 4960-px-wide page shown in a 620-px-wide
    // panel is scaled by 0.125.
    painter.scale(target.width() / size.width(), target.height() / size.height());
    // A picture replays scaled by the target's resolution over its own; the page was recorded
    // in device pixels already.
    painter.scale(static_cast<double>(page.logicalDpiX()) / device->logicalDpiX(),
                  static_cast<double>(page.logicalDpiY()) / device->logicalDpiY());
    painter.drawPicture(0, 0, page);
    painter.restore();
}

bool QtReportPrinter::PrintRecordedPages(int first, int last)
{
    // The choice of 1-based page numbers is left to PreviewPagesToPrint, given the range and the
    // number of pages recorded.
    const std::vector<int> pages = PreviewPagesToPrint(first, last, RecordedPages());
    if (pages.empty()) return false;
    QPainter painter;
    if (!painter.begin(&printer_)) return false;
    const QSize size = PageSizePx();
    for (size_t i = 0; i < pages.size(); ++i) {
        // The printer starts on a page, so only the pages after the first need newPage.
        if (i > 0) printer_.newPage();
        // Page numbers are 1-based, so pages[i] - 1 indexes the recorded pictures.
        DrawRecordedPage(painter, pages[i] - 1, QRectF(0, 0, size.width(), size.height()));
    }
    return painter.end() && printer_.printerState() != QPrinter::Error;
}

}  // namespace cavora
