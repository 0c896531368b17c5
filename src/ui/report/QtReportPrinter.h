#pragma once
// The report's page device over a QPrinter: a real printer chosen by the user, or a PDF file
// (QPrinter::PdfFormat), which needs no display: the command line runs it under a
// QGuiApplication on the offscreen platform.
//
// Pages are laid out in the printer's device pixels of its printable area. A preview records
// each page as a QPicture in those same pixels; measuring on a recorded page uses the
// recording's own font metrics, so a cell breaks into the lines it was measured with, and the
// lines keep their recorded places when the picture is replayed on the printer.
#include <QPainter>
#include <QPicture>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "report/ReportDevice.h"
#include "ui/symbols/QtCanvas.h"

class QPrinter;
class QWidget;

namespace cavora {

// The canvas of a report page. A one-pixel pen draws the device's thinnest line: the same on
// paper, and still visible when a recorded page is shown reduced in the preview.
class QtReportCanvas : public Canvas {
public:
    explicit QtReportCanvas(QPainter& painter) : inner_(painter) {}

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polyline(const std::vector<TPoint>& points) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void FillRect(const TRect& r) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void TextOut(int x, int y, const std::string& text) override;
    TSize TextExtent(const std::string& text) override;
    TRect MeasureTextBox(const TRect& r, const std::string& text) override;
    void DrawTextBox(const TRect& r, const std::string& text) override;
    void SetClip(const TRect* r) override;

private:
    QtCanvas& Sync();

    QtCanvas inner_;
};

// One page on a painter: a printer's page or a page being recorded.
class QtReportSheet : public IReportSheet {
public:
    // The painter must be active; the sheet does not end it.
    explicit QtReportSheet(QPainter& painter);

    Canvas& Surface() override { return canvas_; }
    TRect MeasureText(const TRect& box, const std::string& text, int format) override;
    void DrawText(const TRect& box, const std::string& text, int format) override;
    void TextOutAligned(int x, int y, const std::string& text, int align) override;
    void SetWorldTransform(const TWorldTransform* transform) override;

private:
    QFont Font() const;

    QPainter& painter_;
    QtReportCanvas canvas_;
};

// The Qt text flags of a report text format: always top-aligned, line breaks honoured.
int QtTextFlags(int format);

class QtReportPrinter : public IReportPrinter {
public:
    // Over a printer the caller has set up (printer or PDF output, orientation, page size).
    // The printer outlives this object. `owner` is the window the preview is centred on.
    explicit QtReportPrinter(QPrinter& printer, QWidget* owner = nullptr);
    ~QtReportPrinter() override;
    QtReportPrinter(const QtReportPrinter&) = delete;
    QtReportPrinter& operator=(const QtReportPrinter&) = delete;

    // A printer writing an A4 PDF file at high resolution; for the command line and the
    // "no printer installed" case.
    static std::unique_ptr<QPrinter> MakePdfPrinter(const QString& path,
                                                    bool landscape = false);

    TPageMetrics Metrics() const override;

    bool BeginJob(const std::string& title) override;
    IReportSheet* NewJobPage() override;
    bool EndJob() override;

    IReportSheet* RecordPage() override;
    void CloseRecording() override;
    int RecordedPages() const override { return static_cast<int>(pages_.size()); }
    // Runs the preview window modally (through Prompts().runDialog); true when a range of
    // pages was printed from it.
    bool ShowRecordedPages() override;

    // ---- What the preview window borrows -----------------------------------------------
    // Page i (0-based) as recorded, in device pixels of PageSizePx().
    const QPicture& RecordedPage(int i) const { return *pages_.at(static_cast<size_t>(i)); }
    QSize PageSizePx() const;
    // Page i stretched over target on any painter: the printer, the preview's panel, an image.
    void DrawRecordedPage(QPainter& painter, int i, const QRectF& target) const;
    // Prints pages first .. last (1-based), each stretched over a whole printer page;
    // false when nothing was printed (last < first) or the job could not start.
    bool PrintRecordedPages(int first, int last);
    QPrinter& Printer() { return printer_; }

private:
    QPrinter& printer_;
    QWidget* owner_;
    // Direct printing.
    std::optional<QPainter> jobPainter_;
    std::unique_ptr<QtReportSheet> jobSheet_;
    int jobPages_ = 0;
    // Preview.
    std::vector<std::unique_ptr<QPicture>> pages_;
    std::optional<QPainter> recorder_;
    std::unique_ptr<QtReportSheet> recordSheet_;
};

}  // namespace cavora
