#include "ui/symbols/QtCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QStringList>
#include <QTransform>

#include <QPaintDevice>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

namespace cavora {
namespace {

constexpr size_t kMaxLayoutsPerFont = 4096;
// From this width on, Qt's lines depend on the clip.
constexpr int kWideLine = 2;

// How far a line of this width reaches beyond its segment: Qt's miter joins reach out to twice
// the pen width from the corner.
int MiterReach(int width)
{
    return 2 * std::max(width, 1) + 2;
}

// Moves the end of a horizontal or vertical segment (end, next) that lies outside the area
// onto its border, along the segment.
void BringIn(QPoint& end, const QPoint& next, const QRect& area)
{
    if (end.y() == next.y()) {
        if (end.x() < area.left() && next.x() >= area.left()) end.setX(area.left());
        if (end.x() > area.right() && next.x() <= area.right()) end.setX(area.right());
    } else if (end.x() == next.x()) {
        if (end.y() < area.top() && next.y() >= area.top()) end.setY(area.top());
        if (end.y() > area.bottom() && next.y() <= area.bottom()) end.setY(area.bottom());
    }
}

// The clip, kept in device pixels, seen from the coordinates lines are drawn in. Under a turn
// or a scale it is the bounding box of the clip brought back: never smaller, so nothing the
// clip lets through is culled.
QRect ClipInDrawing(const QPainter& painter, const QRect& deviceClip)
{
    const QTransform& transform = painter.worldTransform();
    if (transform.isIdentity()) return deviceClip;
    return transform.inverted().mapRect(QRectF(deviceClip)).toAlignedRect();
}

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
    if (appliedMode_ == pen.mode) return;
    // Raster operations exist only on raster devices; elsewhere NotXor draws as a copy.
    painter_.setCompositionMode(pen.mode == TPenMode::NotXor
                                    ? QPainter::RasterOp_NotSourceXorDestination
                                    : QPainter::CompositionMode_SourceOver);
    appliedMode_ = pen.mode;
}

void QtCanvas::UsePen()
{
    UseMode();
    if (appliedPen_ == pen) return;
    QPen p(ToQColor(pen.color));
    p.setStyle(ToQt(pen.style));
    p.setWidth(std::max(0, pen.width));  // 0: the thinnest line the device draws
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(p);
    appliedPen_ = pen;
    appliedTextPen_.reset();
}

void QtCanvas::UseTextPen()
{
    UseMode();
    if (appliedTextPen_ == font.color) return;
    painter_.setPen(ToQColor(font.color));
    appliedTextPen_ = font.color;
    appliedPen_.reset();
}

void QtCanvas::UseBrush()
{
    if (appliedBrush_ == brush) return;
    painter_.setBrush(QBrush(ToQColor(brush.color), ToQt(brush.style)));
    appliedBrush_ = brush;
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
    lineHeight_ = metrics_->height();
    layouts_ = &LayoutsFor(font, painter_);
}

QtCanvas::TLayouts& QtCanvas::LayoutsFor(const TFont& font, const QPainter& painter)
{
    // Layouts depend on the face, the height and the resolution of the device. The lists
    // stay put, since canvases keep pointers to them.
    using TKey = std::tuple<std::string, int, int, int>;
    thread_local std::map<TKey, TLayouts> shared;
    const QPaintDevice* device = painter.device();
    return shared[TKey{font.face, font.height, device ? device->logicalDpiX() : 0,
                       device ? device->logicalDpiY() : 0}];
}

const QtCanvas::TLaidOutText& QtCanvas::Layout(const std::string& text)
{
    UseFont();
    auto it = layouts_->find(text);
    if (it == layouts_->end()) {
        // Texts that keep changing (a cable being lengthened) must not gather without end.
        if (layouts_->size() >= kMaxLayoutsPerFont) layouts_->clear();
        TLaidOutText laid;
        const QString s = QString::fromStdString(text);
        laid.text.setText(s);
        laid.text.setTextFormat(Qt::PlainText);
        laid.text.setPerformanceHint(QStaticText::AggressiveCaching);
        laid.text.prepare(QTransform(), painter_.font());
        laid.width = metrics_->horizontalAdvance(s);
        it = layouts_->emplace(text, std::move(laid)).first;
    }
    return it->second;
}

void QtCanvas::MoveTo(int x, int y) { position_ = QPoint(x, y); }

void QtCanvas::LineTo(int x, int y)
{
    UsePen();
    // Qt draws a wide line by a shortcut that rounds differently once a clip cuts it, which
    // would leave seams where the window is repainted in parts; as a polyline it does not.
    const QPoint ends[2] = {position_, QPoint(x, y)};
    if (pen.width >= kWideLine)
        painter_.drawPolyline(ends, 2);
    else
        painter_.drawLine(ends[0], ends[1]);
    position_ = ends[1];
}

void QtCanvas::Polyline(const std::vector<TPoint>& points)
{
    if (points.empty()) return;
    UsePen();
    // Qt spends time on every pixel of a line even where the clip hides it. Under a clip, a
    // solid line is drawn in runs of the segments that can reach it: a segment farther away
    // than its pen and a miter join reach draws nothing there, and the ends of a run lie that
    // far away too. The end of a run on a horizontal or vertical segment is brought in to
    // that distance, which draws the same pixels along it. A dashed line keeps its pattern
    // only when drawn whole.
    const bool solid = pen.style == TPenStyle::Solid || pen.style == TPenStyle::InsideFrame;
    const int reach = MiterReach(pen.width);
    const bool clipped = clip_.has_value();
    const QRect area =
        clipped ? ClipInDrawing(painter_, *clip_).adjusted(-reach, -reach, reach, reach) : QRect();
    const auto draw = [&](size_t first, size_t last) {
        polygon_.resize(static_cast<int>(last - first + 1));
        for (size_t i = first; i <= last; ++i)
            polygon_[static_cast<int>(i - first)] = QPoint(points[i].x, points[i].y);
        if (clipped && solid && last > first) {
            const int n = polygon_.size();
            BringIn(polygon_[0], polygon_[1], area);
            BringIn(polygon_[n - 1], polygon_[n - 2], area);
        }
        painter_.drawPolyline(polygon_);
    };
    if (!clipped || !solid || points.size() < 2) {
        draw(0, points.size() - 1);
        return;
    }
    const auto reaches = [&](size_t i) {
        const TPoint& a = points[i];
        const TPoint& b = points[i + 1];
        return std::max(a.x, b.x) >= area.left() && std::min(a.x, b.x) <= area.right() &&
               std::max(a.y, b.y) >= area.top() && std::min(a.y, b.y) <= area.bottom();
    };
    size_t first = 0;
    while (first + 1 < points.size()) {
        if (!reaches(first)) {
            ++first;
            continue;
        }
        size_t last = first + 1;
        while (last + 1 < points.size() && reaches(last)) ++last;
        draw(first, last);
        first = last;
    }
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
    UseTextPen();
    if (brush.style == TBrushStyle::Solid)
        painter_.fillRect(QRect(x, y, laid.width, lineHeight_), ToQColor(brush.color));
    painter_.drawStaticText(QPoint(x, y), laid.text);
}

TSize QtCanvas::TextExtent(const std::string& text)
{
    const int width = Layout(text).width;
    return {width, lineHeight_};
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
    UseTextPen();
    const QFontMetrics& m = *metrics_;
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
        clip_.reset();
        return;
    }
    const QRect clip(r->left, r->top, r->Width(), r->Height());
    // Qt keeps the clip where it was set on the device, through any later transform; so does
    // the canvas: a report page is clipped first and then turned for a landscape print area.
    painter_.setClipRect(clip);
    clip_ = painter_.worldTransform().mapRect(clip);
}

}  // namespace cavora
