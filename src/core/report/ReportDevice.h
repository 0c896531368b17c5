#pragma once
// The surfaces a report is laid out on. The report engine (Preview.h) does all the arithmetic
// of units, margins, columns and page breaks; a sheet only measures and draws what it is told,
// in device pixels. The program backs these with a printer, a PDF file or recorded pictures;
// the tests with a recorder.
#include <string>

#include "symbols/Canvas.h"

namespace cavora {

// Format flags of a text box (combinable): how a cell's text sits in its column.
constexpr int kTextLeft = 0;        // left-aligned, broken only at its own line breaks
constexpr int kTextCenter = 1;
constexpr int kTextRight = 2;
constexpr int kTextWordBreak = 16;  // also broken between words to fit the width

// Alignment of a single text written at a point.
constexpr int kAlignDefault = 0;  // the sheet's own: the point is the text's top-left corner
constexpr int kAlignRight = 2;    // the text ends at the point

// The page of the printer, in device pixels: what lies between the printer's unprintable
// edges, and how large that is.
struct TPageMetrics {
    int widthPx = 0;
    int heightPx = 0;
    double widthMm = 0;
    double heightMm = 0;
    int dpiX = 0;  // pixels per inch, for font sizes given in points
    int dpiY = 0;
};

// An affine transform of device pixels: x' = m11·x + m21·y + dx, y' = m12·x + m22·y + dy.
struct TWorldTransform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};

// One page being drawn: a printer page, a PDF page or a recorded preview page. A new page
// starts without clipping and without a world transform.
class IReportSheet {
public:
    virtual ~IReportSheet() = default;
    // Pen, brush, font, lines, rectangles and clipping; the network drawing goes here too.
    virtual Canvas& Surface() = 0;
    // The rectangle the text needs when laid out in box with the format flags: same left and
    // top as box; the height is what counts for rows. Every line break starts a line, a
    // trailing one included; an empty text needs no height.
    virtual TRect MeasureText(const TRect& box, const std::string& text, int format) = 0;
    virtual void DrawText(const TRect& box, const std::string& text, int format) = 0;
    // A single text at a point with one of the kAlign values.
    virtual void TextOutAligned(int x, int y, const std::string& text, int align) = 0;
    // nullptr returns to plain device pixels.
    virtual void SetWorldTransform(const TWorldTransform* transform) = 0;
};

// The printer a report goes to (a real printer or a PDF file), which also records the pages
// of a preview and shows them.
class IReportPrinter {
public:
    virtual ~IReportPrinter() = default;
    virtual TPageMetrics Metrics() const = 0;

    // Direct printing. BeginJob is false when the job cannot start (a PDF file that cannot be
    // written, a printer that refuses it). Each NewJobPage gives the next page: the first
    // call the page the job opened with, so no blank page comes first.
    virtual bool BeginJob(const std::string& title) = 0;
    virtual IReportSheet* NewJobPage() = 0;
    // Ends the job; false when the device says it did not end well (a file not written whole).
    virtual bool EndJob() = 0;

    // Preview. RecordPage closes the page being recorded, if any, and opens a new one;
    // CloseRecording closes the last.
    virtual IReportSheet* RecordPage() = 0;
    virtual void CloseRecording() = 0;
    virtual int RecordedPages() const = 0;
    // Shows the recorded pages in the preview window until the user closes it; false when
    // it was simply closed, when there was nothing to show or when showing it failed.
    virtual bool ShowRecordedPages() = 0;
};

}  // namespace cavora
