#include "ui/editor/Cursors.h"

#include <QPainter>
#include <QPixmap>

namespace cavora {

namespace {

constexpr int kCursorSize = 32;
constexpr int kHotSpot = kCursorSize / 2;
constexpr int kArm = 9;      // from the centre to the end of each arm
constexpr int kGap = 3;      // empty middle, so the point under the cross stays visible
constexpr int kRing = 5;     // radius of the ring round the middle

QCursor MakeHitCursor()
{
    QPixmap image(kCursorSize, kCursorSize);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const auto arms = [&p] {
        const int c = kHotSpot;
        p.drawLine(c - kArm, c, c - kGap, c);
        p.drawLine(c + kGap, c, c + kArm, c);
        p.drawLine(c, c - kArm, c, c - kGap);
        p.drawLine(c, c + kGap, c, c + kArm);
        p.drawEllipse(QPoint(c, c), kRing, kRing);
    };
    p.setPen(QPen(Qt::white, 3));
    arms();
    p.setPen(QPen(Qt::black, 1));
    arms();
    p.end();
    return QCursor(image, kHotSpot, kHotSpot);
}

}  // namespace

const QCursor& HitCursor()
{
    static const QCursor cursor = MakeHitCursor();
    return cursor;
}

QCursor CursorFor(TCursorShape shape)
{
    switch (shape) {
    case TCursorShape::Hit: return HitCursor();
    case TCursorShape::Pan: return QCursor(Qt::OpenHandCursor);
    case TCursorShape::Refused: return QCursor(Qt::ForbiddenCursor);
    case TCursorShape::Arrow: break;
    }
    return QCursor(Qt::ArrowCursor);
}

}  // namespace cavora
