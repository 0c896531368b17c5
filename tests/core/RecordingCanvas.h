#pragma once
// A canvas for tests: records every primitive with the pen, brush and font in force at the
// call. Text is measured by a fixed metric: 6 pixels per character at height 12, scaled by
// the font height; a block is as high as its lines times the font height.
#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "symbols/Canvas.h"
#include "symbols/SymbolSource.h"
#include "symbols/Symbols.h"

namespace cavora::test {

enum class TOp { MoveTo, LineTo, Polyline, Rectangle, FillRect, Ellipse, TextOut, TextBox, Clip };

struct TRecord {
    TOp op;
    std::vector<TPoint> points;  // MoveTo/LineTo: one point; Polyline: all of them
    TRect rect;                  // Rectangle, FillRect, Ellipse, TextBox, Clip
    std::string text;
    TPen pen;
    TBrush brush;
    TFont font;
};

class TRecordingCanvas : public Canvas {
public:
    void MoveTo(int x, int y) override { Add(TOp::MoveTo).points = {{x, y}}; }
    void LineTo(int x, int y) override { Add(TOp::LineTo).points = {{x, y}}; }
    void Polyline(const std::vector<TPoint>& points) override
    {
        Add(TOp::Polyline).points = points;
    }
    void Rectangle(int x1, int y1, int x2, int y2) override
    {
        Add(TOp::Rectangle).rect = {x1, y1, x2, y2};
    }
    void FillRect(const TRect& r) override { Add(TOp::FillRect).rect = r; }
    void Ellipse(int x1, int y1, int x2, int y2) override
    {
        Add(TOp::Ellipse).rect = {x1, y1, x2, y2};
    }
    void TextOut(int x, int y, const std::string& text) override
    {
        TRecord& r = Add(TOp::TextOut);
        r.points = {{x, y}};
        r.text = text;
    }
    TSize TextExtent(const std::string& text) override
    {
        return {LineWidth(text), font.height};
    }
    TRect MeasureTextBox(const TRect& r, const std::string& text) override
    {
        int width = 0;
        int lines = 0;
        size_t start = 0;
        while (true) {
            const size_t end = text.find('\n', start);
            std::string line = text.substr(start, end == std::string::npos ? end : end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            width = std::max(width, LineWidth(line));
            ++lines;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return {r.left, r.top, r.left + width, r.top + lines * font.height};
    }
    void DrawTextBox(const TRect& r, const std::string& text) override
    {
        TRecord& rec = Add(TOp::TextBox);
        rec.rect = r;
        rec.text = text;
    }
    void SetClip(const TRect* r) override { Add(TOp::Clip).rect = r ? *r : TRect{}; }

    // The records of one kind, in call order.
    std::vector<TRecord> Of(TOp op) const
    {
        std::vector<TRecord> out;
        std::copy_if(records.begin(), records.end(), std::back_inserter(out),
                     [op](const TRecord& r) { return r.op == op; });
        return out;
    }

    std::vector<TRecord> records;

private:
    int LineWidth(const std::string& text) const
    {
        // Characters, not bytes: continuation bytes of UTF-8 do not count.
        const auto chars = std::count_if(text.begin(), text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        return static_cast<int>(chars) * 6 * font.height / 12;
    }
    TRecord& Add(TOp op)
    {
        records.push_back(TRecord{op, {}, {}, {}, pen, brush, font});
        return records.back();
    }
};

// Symbols held in memory, written in the symbol language and compiled when added.
class TMemorySymbols : public ISymbolSource {
public:
    void AddArticle(int id, const std::string& symbolText, const std::string& name = "A")
    {
        articles[id] = CompileSymbol(symbolText);
        names[id] = name;
    }
    void AddShared(int ids, const std::string& symbolText)
    {
        shared[ids] = CompileSymbol(symbolText);
    }

    std::optional<std::string> ArticleSchema(int id) override { return Find(articles, id); }
    std::optional<std::string> SharedSchema(int ids) override { return Find(shared, ids); }
    std::optional<std::string> ArticleName(int id) override { return Find(names, id); }

    std::map<int, std::string> articles;
    std::map<int, std::string> shared;
    std::map<int, std::string> names;

private:
    static std::optional<std::string> Find(const std::map<int, std::string>& m, int key)
    {
        auto it = m.find(key);
        if (it == m.end()) return std::nullopt;
        return it->second;
    }
};

}  // namespace cavora::test
