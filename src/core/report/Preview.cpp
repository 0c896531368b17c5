/*
 * Lays out report pages on sheets handed out by IReportPrinter: recorded pages when Preview is
 * set, otherwise pages of a print job. Positions in the current unit are scaled by scaleX_/scaleY_
 * and offset by the margins into device pixels. A millimetre scale needs a sheet, so SetUnit
 * belongs after NewPage, and margins after SetUnit. SetColumns stores column boundaries in pixels.
 * TextLine splits a line into cells, shrinks any non-wrapping cell that is too wide, and calls
 * OnNewPage when the row would cross the bottom margin. The free functions compute the preview
 * window's page rectangle and the pages to print.
 */
#include "report/Preview.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <exception>
#include <iterator>

namespace cavora {

namespace {

// Every conversion to device pixels truncates toward zero, as the layout's widths assume.
int Trunc(double v) { return static_cast<int>(v); }

// Restores the pen width a drawing call changed for itself.
class TPenWidthScope {
public:
    // A width of 0 leaves the pen as it is, and the destructor restores the saved width in every
    // case.
    TPenWidthScope(Canvas& canvas, int width) : canvas_(canvas), saved_(canvas.pen.width)
    {
        if (width != 0) canvas_.pen.width = width;
    }
    ~TPenWidthScope() { canvas_.pen.width = saved_; }
    TPenWidthScope(const TPenWidthScope&) = delete;
    TPenWidthScope& operator=(const TPenWidthScope&) = delete;

private:
    Canvas& canvas_;
    int saved_;
};

// The canvas's font height for the lifetime of the scope; 0 keeps the one it has.
class TFontHeightScope {
public:
    TFontHeightScope(Canvas& canvas, int height) : canvas_(canvas), saved_(canvas.font.height)
    {
        if (height != 0) canvas_.font.height = height;
    }
    ~TFontHeightScope() { canvas_.font.height = saved_; }
    TFontHeightScope(const TFontHeightScope&) = delete;
    TFontHeightScope& operator=(const TFontHeightScope&) = delete;

private:
    Canvas& canvas_;
    int saved_;
};

// One separator gives two cells, text without one gives a single cell, and a trailing separator
// gives a trailing empty cell.
std::vector<std::string> SplitCells(const std::string& text)
{
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(kCellSeparator, start);
        if (end == std::string::npos) {
            cells.push_back(text.substr(start));
            return cells;
        }
        cells.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

TxPreview::TxPreview(IReportPrinter& printer) : printer_(printer) {}

void TxPreview::SetPageFont(const std::string& face, double points)
{
    pageFace_ = face;
    pagePoints_ = points;
}

int TxPreview::FontHeightPx(double points) const
{
    // Points become pixels at the horizontal DPI: 10 pt at 300 dpi is 41.67, rounded to 42, with a
    // minimum of 1.
    return std::max(1, static_cast<int>(std::lround(points * printer_.Metrics().dpiX / 72.0)));
}

TFont TxPreview::PageFont() const
{
    TFont font;
    font.face = pageFace_;
    font.height = FontHeightPx(pagePoints_);
    return font;
}

// ---- Document and pages -------------------------------------------------------------------

bool TxPreview::BeginDoc(const std::string& title)
{
    // The page counter, sheet and clip state start afresh for every document.
    pageNumber_ = 0;
    sheet_ = nullptr;
    clipped_ = false;
    // A preview records its pages and starts no print job.
    if (Preview) return true;
    return printer_.BeginJob(title);
}

void TxPreview::NewPage()
{
    // The sheet may be null, and every drawing call then does nothing. The page font is set again
    // on each new page.
    sheet_ = Preview ? printer_.RecordPage() : printer_.NewJobPage();
    clipped_ = false;
    if (sheet_) sheet_->Surface().font = PageFont();
    ++pageNumber_;
}

bool TxPreview::EndDoc()
{
    bool ended = true;
    if (Preview) {
        // Any clip left on the last recorded page is removed before the recording closes.
        ClipRect();
        printer_.CloseRecording();
    } else {
        ended = printer_.EndJob();
    }
    sheet_ = nullptr;
    return ended;
}

bool TxPreview::Execute()
{
    // With no recorded pages, nothing is shown and the result is false.
    if (printer_.RecordedPages() == 0) return false;
    try {
        return printer_.ShowRecordedPages();
    } catch (const std::exception&) {
        return false;
    }
}

// ---- Units, margins, clipping ---------------------------------------------------------------

void TxPreview::SetUnit(TUnit unit)
{
    const TPageMetrics m = printer_.Metrics();
    // Millimetres are used only with a sheet and a positive paper size, otherwise the scale falls
    // back to pixels. For example, 2480 px over 210 mm gives about 11.81 px per millimetre.
    if (unit == TUnit::unMM && sheet_ && m.widthMm > 0 && m.heightMm > 0) {
        scaleX_ = static_cast<float>(m.widthPx / m.widthMm);
        scaleY_ = static_cast<float>(m.heightPx / m.heightMm);
        unit_ = TUnit::unMM;
    } else {
        scaleX_ = 1.0f;
        scaleY_ = 1.0f;
        unit_ = TUnit::unPixel;
    }
}

void TxPreview::SetMargins(double left, double top, double right, double bottom)
{
    // Margins are stored in pixels using the scale in force now. A 20 mm margin at 11.81 px per
    // millimetre becomes 236.
    left_ = Trunc(left * scaleX_);
    top_ = Trunc(top * scaleY_);
    right_ = Trunc(right * scaleX_);
    bottom_ = Trunc(bottom * scaleY_);
}

double TxPreview::GetPageWidth() const
{
    // The printable width is given back in the current unit.
    return (printer_.Metrics().widthPx - left_ - right_) / static_cast<double>(scaleX_);
}

double TxPreview::GetPageHeight() const
{
    return (printer_.Metrics().heightPx - top_ - bottom_) / static_cast<double>(scaleY_);
}

void TxPreview::ClipRect(double left, double top, double right, double bottom)
{
    if (!sheet_) return;
    const TPageMetrics m = printer_.Metrics();
    // Left and top are measured from the sheet's edge, not from the margins, and right and bottom
    // from the far edges.
    const TRect r{Trunc(left * scaleX_), Trunc(top * scaleY_), Trunc(m.widthPx - right * scaleX_),
                  Trunc(m.heightPx - bottom * scaleY_)};
    sheet_->Surface().SetClip(&r);
    clipped_ = true;
}

void TxPreview::ClipRect()
{
    // The call does nothing when no clip is set.
    if (!sheet_ || !clipped_) return;
    sheet_->Surface().SetClip(nullptr);
    clipped_ = false;
}

// ---- Drawing --------------------------------------------------------------------------------

int TxPreview::PxX(double x) const { return Trunc(left_ + x * scaleX_); }
// The origin of page coordinates is the top-left margin corner.
int TxPreview::PxY(double y) const { return Trunc(top_ + y * scaleY_); }

void TxPreview::DrawRect(double x1, double y1, double x2, double y2, int width)
{
    if (!sheet_) return;
    Canvas& c = sheet_->Surface();
    TPenWidthScope pen(c, width);
    // The rectangle is outlined with four lines and is not filled.
    const int l = PxX(x1), t = PxY(y1), r = PxX(x2), b = PxY(y2);
    c.MoveTo(l, t);
    c.LineTo(r, t);
    c.LineTo(r, b);
    c.LineTo(l, b);
    c.LineTo(l, t);
}

void TxPreview::DrawLine(double x1, double y1, double x2, double y2, int width)
{
    if (!sheet_) return;
    Canvas& c = sheet_->Surface();
    TPenWidthScope pen(c, width);
    c.MoveTo(PxX(x1), PxY(y1));
    c.LineTo(PxX(x2), PxY(y2));
}

void TxPreview::DrawLine(double y1, double y2, int set)
{
    const TxPreviewColumn* columns = Columns(set);
    if (!columns || !sheet_) return;
    Canvas& c = sheet_->Surface();
    // Only inner boundaries are drawn: with n 4, lines go at x[1] and x[2].
    for (int k = 1; k + 1 < columns->n; ++k) {
        c.MoveTo(columns->x[k], PxY(y1));
        c.LineTo(columns->x[k], PxY(y2));
    }
}

// ---- Text -----------------------------------------------------------------------------------

void TxPreview::TextOutA(double x, double y, const std::string& text, int align)
{
    if (!sheet_) return;
    sheet_->TextOutAligned(PxX(x), PxY(y), text, align);
}

int TxPreview::DrawTextA(double x, double y, double width, const std::string& text, int format)
{
    if (!sheet_) return 0;
    const int top = PxY(y);
    // The box starts with zero height for measuring, and its bottom is then set to the measured
    // height.
    TRect box{PxX(x), top, PxX(x + width), top};
    const int height = sheet_->MeasureText(box, text, format).Height();
    box.bottom = top + height;
    sheet_->DrawText(box, text, format);
    // The height drawn is returned in the current unit, truncated.
    return Trunc(height / static_cast<double>(scaleY_));
}

// y_ is stored in device pixels.
void TxPreview::SetY(double y) { y_ = PxY(y); }

int TxPreview::GetY() const { return Trunc((y_ - top_) / static_cast<double>(scaleY_)); }

int TxPreview::SetColumns(int /*index*/, const std::vector<double>& widths,
                          const std::vector<int>& formats)
{
    // Boundaries beyond kMaxColumnBoundaries are ignored.
    const int n = std::min(static_cast<int>(widths.size()), kMaxColumnBoundaries);
    double fixed = 0;
    int fills = 0;
    for (int k = 0; k < n; ++k) {
        // A negative width marks a column that shares the space left over.
        if (widths[k] < 0) {
            ++fills;
        } else {
            fixed += widths[k];
        }
    }
    auto format = [&](int k) { return k < static_cast<int>(formats.size()) ? formats[k] : 0; };

    TxPreviewColumn set;
    set.n = n;
    set.x.assign(n, 0);
    set.f.assign(n, 0);
    if (n > 0) {
        // The first width is the offset of the first boundary from the left margin. The first
        // format is used as the cell padding p, in units.
        set.x[0] = PxX(widths[0]);
        set.p = Trunc(format(0) * scaleX_);
    }
    // For a page width of 180, fixed widths of 100 and two fill columns, each fill column gets 40,
    // truncated.
    const double fillWidth = fills > 0 ? Trunc((GetPageWidth() - fixed) / fills) : 0;
    for (int k = 1; k < n; ++k) {
        const double w = widths[k] < 0 ? fillWidth : widths[k];
        set.x[k] = Trunc(set.x[k - 1] + w * scaleX_);
        set.f[k] = format(k);
    }
    columns_.push_back(std::move(set));
    // The index argument is not used, and the new set's index is its position in columns_.
    return static_cast<int>(columns_.size()) - 1;
}

const TxPreviewColumn* TxPreview::Columns(int set) const
{
    if (set < 0 || set >= static_cast<int>(columns_.size())) return nullptr;
    return &columns_[set];
}

int TxPreview::TextLine(const std::string& text, int set)
{
    if (!Columns(set) || !sheet_) return 0;
    // A copy: the page-break handler appends column sets, which may move the stored ones.
    const TxPreviewColumn columns = columns_[set];
    const std::vector<std::string> cells = SplitCells(text);
    // n boundaries bound n-1 cells, and any cells beyond that are dropped.
    const int count = std::min(static_cast<int>(cells.size()), columns.n - 1);

    int height = 0;
    std::vector<int> fonts(static_cast<size_t>(std::max(count, 0)), 0);
    // The first pass measures each cell with its fitted font, and the row takes the tallest
    // height.
    for (int i = 0; i < count; ++i) {
        const TRect box{columns.x[i] + columns.p, y_, columns.x[i + 1] - columns.p, y_};
        fonts[i] = FittingFontHeight(box, cells[i], columns.f[i + 1]);
        TFontHeightScope font(sheet_->Surface(), fonts[i]);
        height = std::max(height, sheet_->MeasureText(box, cells[i], columns.f[i + 1]).Height());
    }

    // The handler is expected to start a page and set y_. Without a handler, the row is drawn even
    // past the margin.
    if (y_ + height > printer_.Metrics().heightPx - bottom_ && OnNewPage) {
        OnNewPage(*this);
        if (!sheet_) return 0;
    }

    for (int i = 0; i < count; ++i) {
        // The second pass draws each cell in a box that has the full row height.
        const TRect box{columns.x[i] + columns.p, y_, columns.x[i + 1] - columns.p, y_ + height};
        TFontHeightScope font(sheet_->Surface(), fonts[i]);
        sheet_->DrawText(box, cells[i], columns.f[i + 1]);
    }
    y_ += height;
    // The row height is returned in the current unit.
    return Trunc(height / static_cast<double>(scaleY_));
}

int TxPreview::FittingFontHeight(const TRect& box, const std::string& text, int format)
{
    // A cell that wraps fits by taking more lines.
    if ((format & kTextWordBreak) != 0 || text.empty() || box.Width() <= 0) return 0;
    Canvas& c = sheet_->Surface();
    const int full = c.font.height;
    const int width = sheet_->MeasureText(box, text, format).Width();
    // A return of 0 keeps the current font, either because the text already fits or because the
    // font height is 0.
    if (width <= box.Width() || full == 0) return 0;
    // Heights may carry a sign (the character height rather than the cell's); the size is
    // in the magnitude.
    const int sign = full < 0 ? -1 : 1;
    // The first guess scales the height by the overflow: height 40, box 100 and text 160 give 25.
    int size = std::max(1, std::abs(full) * box.Width() / width);
    // Widths do not shrink exactly with the height: a step or two more may be needed.
    while (size > 1) {
        TFontHeightScope font(c, sign * size);
        if (sheet_->MeasureText(box, text, format).Width() <= box.Width()) break;
        --size;
    }
    return sign * size;
}

int TxPreview::TextLine(double y, const std::string& text, int set)
{
    SetY(y);
    return TextLine(text, set);
}

// ---- The preview window's arithmetic --------------------------------------------------------

TRect PreviewPageRect(int pw, int ph, int cw, int ch, int zoomPosition)
{
    constexpr int kBorder = 10;
    // A page without size gives an empty rectangle at the border.
    if (pw <= 0 || ph <= 0) return {kBorder, kBorder, kBorder, kBorder};
    const int lastZoom = static_cast<int>(std::size(kPreviewZooms)) - 1;
    const int position = std::clamp(zoomPosition, 0, lastZoom);
    // With a zoom factor of 1, pw 1000, ph 2000, cw 520 and ch 1020 give fit 0.5, a 500×1000 page,
    // and left and top of 10.
    const double fit = std::min(static_cast<double>(cw - 2 * kBorder) / pw,
                                static_cast<double>(ch - 2 * kBorder) / ph);
    // A client area smaller than the borders would make the scale negative, so it is clamped to 0.
    const double d = std::max(0.0, fit * kPreviewZooms[position]);
    const int w = Trunc(pw * d);
    const int h = Trunc(ph * d);
    // A page wider or taller than the client area less its borders is pinned to the border instead
    // of centred.
    const int left = cw >= w + 2 * kBorder ? (cw - w) / 2 : kBorder;
    const int top = ch >= h + 2 * kBorder ? (ch - h) / 2 : kBorder;
    return {left, top, left + w, top + h};
}

std::vector<int> PreviewPagesToPrint(int first, int last, int count)
{
    std::vector<int> pages;
    if (last < first) return pages;
    // The range is clamped to 1..count: first 0, last 9 and count 5 give pages 1 to 5.
    for (int page = std::max(first, 1); page <= std::min(last, count); ++page) {
        pages.push_back(page);
    }
    return pages;
}

}  // namespace cavora
