#include "ui/symbols/QtCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace cavora {
namespace {

Qt::PenStyle ToQt(TPenStyle style)
{
    switch (style) {
    case TPenStyle::Dash: return Qt::DashLine;
    case TPenStyle::Dot: return Qt::DotLine;
    case TPenStyle::DashDot: return Qt::DashDotLine;
    case TPenStyle::DashDotDot: return Qt::DashDotDotLine;
    case TPenStyle::Clear: return Qt::NoPen;
    case TPenStyle::Solid:
    case TPenStyle::InsideFrame: break;
    }
    return Qt::SolidLine;
}

Qt::BrushStyle ToQt(TBrushStyle style)
{
    switch (style) {
    case TBrushStyle::Clear: return Qt::NoBrush;
    case TBrushStyle::Horizontal: return Qt::HorPattern;
    case TBrushStyle::Vertical: return Qt::VerPattern;
    case TBrushStyle::FDiagonal: return Qt::FDiagPattern;
    case TBrushStyle::BDiagonal: return Qt::BDiagPattern;
    case TBrushStyle::Cross: return Qt::CrossPattern;
    case TBrushStyle::DiagCross: return Qt::DiagCrossPattern;
    case TBrushStyle::Solid: break;
    }
    return Qt::SolidPattern;
}

// Text boxes break only at the line breaks of the text.
QStringList Lines(const std::string& text)
{
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s.split(QLatin1Char('\n'));
}

}  // namespace

QColor ToQColor(TColor color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

QtCanvas::QtCanvas(QPainter& painter) : painter_(painter) {}

void QtCanvas::UseMode()
{
    // Raster operations exist only on raster devices; elsewhere NotXor draws as a copy.
    painter_.setCompositionMode(pen.mode == TPenMode::NotXor
                                    ? QPainter::RasterOp_NotSourceXorDestination
                                    : QPainter::CompositionMode_SourceOver);
}

void QtCanvas::UsePen()
{
    QPen p(ToQColor(pen.color));
    p.setStyle(ToQt(pen.style));
    p.setWidth(std::max(0, pen.width));  // 0: the thinnest line the device draws
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(p);
    UseMode();
}

void QtCanvas::UseBrush()
{
    painter_.setBrush(QBrush(ToQColor(brush.color), ToQt(brush.style)));
}

void QtCanvas::UseFont()
{
    if (appliedFont_ && appliedFont_->face == font.face && appliedFont_->height == font.height)
        return;
    QFont f(QString::fromStdString(font.face));
    f.setPixelSize(std::max(1, std::abs(font.height)));
    painter_.setFont(f);
    appliedFont_ = font;
    metrics_.emplace(painter_.font());
    layouts_.clear();
}

const QtCanvas::TLaidOutText& QtCanvas::Layout(const std::string& text)
{
    UseFont();
    auto it = layouts_.find(text);
    if (it == layouts_.end()) {
        TLaidOutText laid;
        const QString s = QString::fromStdString(text);
        laid.text.setText(s);
        laid.text.setTextFormat(Qt::PlainText);
        laid.text.setPerformanceHint(QStaticText::AggressiveCaching);
        laid.text.prepare(QTransform(), painter_.font());
        laid.width = metrics_->horizontalAdvance(s);
        it = layouts_.emplace(text, std::move(laid)).first;
    }
    return it->second;
}

void QtCanvas::MoveTo(int x, int y) { position_ = QPoint(x, y); }

void QtCanvas::LineTo(int x, int y)
{
    UsePen();
    painter_.drawLine(position_, QPoint(x, y));
    position_ = QPoint(x, y);
}

void QtCanvas::Polyline(const std::vector<TPoint>& points)
{
    if (points.empty()) return;
    UsePen();
    QPolygon poly;
    poly.reserve(static_cast<int>(points.size()));
    for (const TPoint& p : points) poly << QPoint(p.x, p.y);
    painter_.drawPolyline(poly);
}

void QtCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    UsePen();
    UseBrush();
    if (pen.style == TPenStyle::Clear) {
        painter_.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), painter_.brush());
        return;
    }
    // The outline runs inside [x1, x2) x [y1, y2).
    painter_.drawRect(QRect(x1, y1, std::max(0, x2 - x1 - 1), std::max(0, y2 - y1 - 1)));
}

void QtCanvas::FillRect(const TRect& r)
{
    UseBrush();
    UseMode();
    painter_.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), painter_.brush());
}

void QtCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    UsePen();
    UseBrush();
    painter_.drawEllipse(QRect(x1, y1, std::max(0, x2 - x1 - 1), std::max(0, y2 - y1 - 1)));
}

void QtCanvas::TextOut(int x, int y, const std::string& text)
{
    const TLaidOutText& laid = Layout(text);
    UseMode();
    if (brush.style == TBrushStyle::Solid)
        painter_.fillRect(QRect(x, y, laid.width, metrics_->height()), ToQColor(brush.color));
    painter_.setPen(ToQColor(font.color));
    painter_.drawStaticText(QPoint(x, y), laid.text);
}

TSize QtCanvas::TextExtent(const std::string& text)
{
    return {Layout(text).width, metrics_->height()};
}

TRect QtCanvas::MeasureTextBox(const TRect& r, const std::string& text)
{
    UseFont();
    const QFontMetrics& m = *metrics_;
    const QStringList lines = Lines(text);
    int width = 0;
    for (const QString& line : lines) width = std::max(width, m.horizontalAdvance(line));
    return {r.left, r.top, r.left + width, r.top + m.height() * static_cast<int>(lines.size())};
}

void QtCanvas::DrawTextBox(const TRect& r, const std::string& text)
{
    UseFont();
    UseMode();
    const QFontMetrics& m = *metrics_;
    painter_.setPen(ToQColor(font.color));
    int y = r.top;
    for (const QString& line : Lines(text)) {
        painter_.drawText(QPoint(r.left, y + m.ascent()), line);
        y += m.height();
    }
}

void QtCanvas::SetClip(const TRect* r)
{
    if (!r) {
        painter_.setClipping(false);
        return;
    }
    painter_.setClipRect(QRect(r->left, r->top, r->Width(), r->Height()));
}

}  // namespace cavora
