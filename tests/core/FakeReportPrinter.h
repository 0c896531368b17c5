#pragma once
// A report printer for tests: every page, recorded or printed, is kept as a sheet that records
// what was drawn on it. Text is measured by a fixed metric: a character is half as wide as the
// font is high, a line as high as the font; word-broken text wraps greedily between words.
// The default page is 200 x 280 mm at 10 pixels per millimetre.
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "RecordingCanvas.h"
#include "report/ReportDevice.h"

namespace cavora::test {

// A text box drawn with DrawText.
struct TSheetText {
    TRect box;
    std::string text;
    int format = 0;
    TFont font;
};

// A text written at a point with TextOutAligned.
struct TSheetTextOut {
    int x = 0;
    int y = 0;
    std::string text;
    int align = 0;
    TFont font;
};

// A straight line drawn with MoveTo/LineTo, with the pen of its LineTo.
struct TSheetLine {
    TPoint from;
    TPoint to;
    TPen pen;
};

class TFakeSheet : public IReportSheet {
public:
    Canvas& Surface() override { return canvas; }

    TRect MeasureText(const TRect& box, const std::string& text, int format) override
    {
        ++measures;
        const std::vector<std::string> lines = Layout(box.Width(), text, format);
        int width = 0;
        for (const std::string& line : lines) width = std::max(width, TextWidth(line));
        return {box.left, box.top, box.left + width,
                box.top + static_cast<int>(lines.size()) * canvas.font.height};
    }
    void DrawText(const TRect& box, const std::string& text, int format) override
    {
        texts.push_back({box, text, format, canvas.font});
    }
    void TextOutAligned(int x, int y, const std::string& text, int align) override
    {
        textOuts.push_back({x, y, text, align, canvas.font});
    }
    void SetWorldTransform(const TWorldTransform* transform) override
    {
        transforms.push_back(transform ? std::optional<TWorldTransform>(*transform)
                                       : std::nullopt);
    }

    // The lines of a text as the fake lays it out in a box of the given width.
    std::vector<std::string> Layout(int width, const std::string& text, int format) const
    {
        std::vector<std::string> out;
        if (text.empty()) return out;
        size_t start = 0;
        while (true) {
            const size_t end = text.find('\n', start);
            const std::string line =
                text.substr(start, end == std::string::npos ? end : end - start);
            if ((format & kTextWordBreak) != 0) {
                Wrap(line, width, out);
            } else {
                out.push_back(line);
            }
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return out;
    }
    int TextWidth(const std::string& text) const
    {
        return static_cast<int>(text.size()) * CharWidth();
    }
    int CharWidth() const { return canvas.font.height / 2; }

    // The straight lines drawn, from the canvas's MoveTo/LineTo records.
    std::vector<TSheetLine> DrawnLines() const
    {
        std::vector<TSheetLine> out;
        TPoint at;
        for (const TRecord& r : canvas.records) {
            if (r.op == TOp::MoveTo) at = r.points[0];
            if (r.op == TOp::LineTo) {
                out.push_back({at, r.points[0], r.pen});
                at = r.points[0];
            }
        }
        return out;
    }
    // The texts drawn whose text is exactly this one.
    std::vector<TSheetText> TextsOf(const std::string& text) const
    {
        std::vector<TSheetText> out;
        std::copy_if(texts.begin(), texts.end(), std::back_inserter(out),
                     [&](const TSheetText& t) { return t.text == text; });
        return out;
    }

    TRecordingCanvas canvas;
    std::vector<TSheetText> texts;
    std::vector<TSheetTextOut> textOuts;
    std::vector<std::optional<TWorldTransform>> transforms;  // nullopt: back to device pixels
    int measures = 0;

private:
    void Wrap(const std::string& line, int width, std::vector<std::string>& out) const
    {
        std::string current;
        size_t start = 0;
        while (start <= line.size()) {
            size_t end = line.find(' ', start);
            if (end == std::string::npos) end = line.size();
            const std::string word = line.substr(start, end - start);
            const std::string joined = current.empty() ? word : current + " " + word;
            if (!current.empty() && TextWidth(joined) > width) {
                out.push_back(current);
                current = word;
            } else {
                current = joined;
            }
            start = end + 1;
        }
        out.push_back(current);
    }
};

class TFakeReportPrinter : public IReportPrinter {
public:
    TFakeReportPrinter() { metrics = {2000, 2800, 200.0, 280.0, 254, 254}; }

    TPageMetrics Metrics() const override { return metrics; }

    bool BeginJob(const std::string& title) override
    {
        if (refuseJob) return false;
        jobTitle = title;
        jobStarted = true;
        return true;
    }
    IReportSheet* NewJobPage() override
    {
        jobPages.push_back(std::make_unique<TFakeSheet>());
        return jobPages.back().get();
    }
    bool EndJob() override
    {
        jobEnded = true;
        return !failEnd;
    }

    IReportSheet* RecordPage() override
    {
        recorded.push_back(std::make_unique<TFakeSheet>());
        return recorded.back().get();
    }
    void CloseRecording() override { recordingClosed = true; }
    int RecordedPages() const override { return static_cast<int>(recorded.size()); }
    bool ShowRecordedPages() override
    {
        ++shows;
        if (throwOnShow) throw std::runtime_error("the window cannot be shown");
        return !recorded.empty() && showResult;
    }

    // The pages of the report, whichever way it went.
    const std::vector<std::unique_ptr<TFakeSheet>>& Pages() const
    {
        return recorded.empty() ? jobPages : recorded;
    }
    TFakeSheet& Page(size_t i) const { return *Pages().at(i); }

    TPageMetrics metrics;
    std::vector<std::unique_ptr<TFakeSheet>> jobPages;
    std::vector<std::unique_ptr<TFakeSheet>> recorded;
    std::string jobTitle;
    bool refuseJob = false;
    bool jobStarted = false;
    bool jobEnded = false;
    bool failEnd = false;  // the device reports that the job did not end well
    bool recordingClosed = false;
    bool showResult = true;
    bool throwOnShow = false;
    int shows = 0;
};

}  // namespace cavora::test
