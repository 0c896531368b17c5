#pragma once
// TxPreview: the report engine. A caller opens a document, starts pages and places text rows,
// rectangles and lines in millimetres (or device pixels) inside the page margins. Pages are
// either recorded for the preview window or drawn straight onto the printer. Rows are laid out
// in column sets: boundaries like tab stops, fill columns that share what the fixed columns
// leave, cells separated by vertical tabs, the row as high as its tallest wrapped cell, and a
// page break that hands control back to the caller through OnNewPage.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "report/ReportDevice.h"

namespace cavora {

enum class TUnit { unMM, unPixel };

// The separator of cells in a TextLine row.
constexpr char kCellSeparator = '\v';
// A column set holds at most this many boundaries.
constexpr int kMaxColumnBoundaries = 50;

struct TxPreviewColumn {
    int n = 0;           // boundaries
    std::vector<int> x;  // boundary positions, device pixels
    int p = 0;           // cell inset, device pixels (horizontal only)
    std::vector<int> f;  // f[k]: format flags of the column between x[k-1] and x[k]; f[0] unused
};

class TxPreview {
public:
    explicit TxPreview(IReportPrinter& printer);
    TxPreview(const TxPreview&) = delete;
    TxPreview& operator=(const TxPreview&) = delete;

    // True: pages are recorded and shown by Execute; false: drawing goes to the printer.
    bool Preview = false;
    // Free text of the caller (the print job keeps the section title here).
    std::string T;
    // Called by TextLine when the next row does not fit on the page; it is expected to start
    // a new page, draw the page furniture and set the line position.
    std::function<void(TxPreview& sender)> OnNewPage;
    // Free integer of the caller (the print job keeps the section being printed here).
    int Tag = 0;

    // The font every page starts with, in points at the printer's resolution.
    void SetPageFont(const std::string& face, double points);
    // The page font in device pixels, as NewPage gives it to each sheet.
    TFont PageFont() const;
    // A font size in points as a height in device pixels of the printer.
    int FontHeightPx(double points) const;

    // ---- Document and pages -------------------------------------------------------------
    // PageNumber 0; in direct mode starts the printer's job (false when it cannot start).
    bool BeginDoc(const std::string& title = {});
    void NewPage();
    // False when a printed job did not end well; a recorded preview always ends.
    bool EndDoc();
    int PageNumber() const { return pageNumber_; }
    // The page being drawn; nullptr before the first NewPage.
    IReportSheet* GetSheet() const { return sheet_; }
    // Shows the recorded pages; false when simply closed, when nothing was recorded, or
    // when showing failed.
    bool Execute();

    // ---- Units, margins, clipping ------------------------------------------------------
    TUnit Unit() const { return unit_; }
    void SetUnit(TUnit unit);
    float ScaleX() const { return scaleX_; }
    float ScaleY() const { return scaleY_; }
    void SetMargins(double left, double top, double right, double bottom);
    double GetPageWidth() const;
    double GetPageHeight() const;
    // Distances from the edges of the printable page, not from the margins.
    void ClipRect(double left, double top, double right, double bottom);
    void ClipRect();  // removes the clip

    // ---- Drawing (units, relative to the margins) -------------------------------------
    // A width other than 0 is the pen width for this call only.
    void DrawRect(double x1, double y1, double x2, double y2, int width = 0);
    void DrawLine(double x1, double y1, double x2, double y2, int width = 0);
    // Vertical rules from y1 to y2 at the inner boundaries of a column set.
    void DrawLine(double y1, double y2, int set);

    // ---- Text ---------------------------------------------------------------------------
    // align: kAlignDefault or kAlignRight.
    void TextOutA(double x, double y, const std::string& text, int align = kAlignDefault);
    // Draws text in a box x .. x + width from y down; returns its height in units.
    int DrawTextA(double x, double y, double width, const std::string& text, int format);
    void SetY(double y);
    int GetY() const;
    // Appends a column set and returns its number; index is not used (callers pass the
    // number the set will receive). widths[0] is the first boundary from the left margin,
    // widths[1..] the column widths, a negative width a fill column; formats[0] is the cell
    // inset in units, formats[1..] the columns' format flags.
    int SetColumns(int index, const std::vector<double>& widths, const std::vector<int>& formats);
    const TxPreviewColumn* Columns(int set) const;
    int ColumnSetCount() const { return static_cast<int>(columns_.size()); }
    // One table row at the line position; returns its height in units (0 and nothing drawn
    // for a set that does not exist).
    int TextLine(const std::string& text, int set);
    int TextLine(double y, const std::string& text, int set);

    // The font height a cell that may not break is drawn with so that it shows whole in its
    // box: a number split over two lines, or cut at its column's edge, reads as another
    // number. 0 when the sheet's font fits.
    int FittingFontHeight(const TRect& box, const std::string& text, int format);
    // Unit to device pixels, as every conversion of the engine does it.
    int PxX(double x) const;  // with the left margin
    int PxY(double y) const;  // with the top margin

private:
    IReportPrinter& printer_;
    IReportSheet* sheet_ = nullptr;
    std::string pageFace_ = "Arial";
    double pagePoints_ = 10;
    int pageNumber_ = 0;
    TUnit unit_ = TUnit::unPixel;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    int y_ = 0;
    bool clipped_ = false;
    std::vector<TxPreviewColumn> columns_;
};

// ---- The preview window's arithmetic -----------------------------------------------------

// Zoom factors of the "Zoom +/-" positions 0 .. 7; position 3 is the default.
inline constexpr double kPreviewZooms[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0};
constexpr int kPreviewDefaultZoom = 3;

// Where the page panel lies in a client area of cw x ch for a page of pw x ph device pixels
// at a zoom position: fitted with a 10-pixel border, then zoomed, centred when it fits.
TRect PreviewPageRect(int pw, int ph, int cw, int ch, int zoomPosition);

// Pages first .. last (1-based) to print from the preview; empty when last < first.
std::vector<int> PreviewPagesToPrint(int first, int last, int count);

}  // namespace cavora
