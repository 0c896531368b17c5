#pragma once
// The core's drawing surface over a QPainter: a window, an image, a printer or a picture.
#include "symbols/Canvas.h"

#include <QColor>
#include <QFontMetrics>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QStaticText>

#include <optional>
#include <string>
#include <unordered_map>

class QPainter;

namespace cavora {

// 0x00BBGGRR to a Qt colour.
QColor ToQColor(TColor color);

class QtCanvas : public Canvas {
public:
    explicit QtCanvas(QPainter& painter);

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
    // The painter's pen, brush and mode change only when the canvas state asks for others:
    // setting them anew for every primitive costs more than many primitives do. The canvas
    // assumes it alone sets them on the painter while it lives.
    void UsePen();
    void UseTextPen();
    void UseBrush();
    void UseFont();
    void UseMode();

    // A label is laid out once per font and drawn from that layout: a drawing repeats the
    // same article names and cable lengths many times, and every paint draws them again.
    struct TLaidOutText {
        QStaticText text;
        int width = 0;
    };
    const TLaidOutText& Layout(const std::string& text);
    using TLayouts = std::unordered_map<std::string, TLaidOutText>;
    static TLayouts& LayoutsFor(const TFont& font, const QPainter& painter);

    QPainter& painter_;
    QPoint position_;
    std::optional<TFont> appliedFont_;
    std::optional<QFontMetrics> metrics_;
    int lineHeight_ = 0;
    // The layouts of the applied font on this painter's device, shared by every canvas.
    TLayouts* layouts_ = nullptr;
    // What the painter holds: the pen of a figure, or the plain pen text is drawn with.
    std::optional<TPen> appliedPen_;
    std::optional<TColor> appliedTextPen_;
    std::optional<TBrush> appliedBrush_;
    std::optional<TPenMode> appliedMode_;
    QPolygon polygon_;
    std::optional<QRect> clip_;
};

}  // namespace cavora
