#include "ui/symbols/QtCanvas.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace cavora;

// The canvas drawn onto an image, checked pixel by pixel.
class TstQtCanvas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void coloursAreBlueGreenRed()
    {
        QCOMPARE(ToQColor(0x0000FF), QColor(255, 0, 0));
        QCOMPARE(ToQColor(0x008000), QColor(0, 128, 0));
        QCOMPARE(ToQColor(0xFF0000), QColor(0, 0, 255));
        QCOMPARE(ToQColor(0x123456), QColor(0x56, 0x34, 0x12));
    }

    void rectangleCoversHalfOpenBoundsWithPenAndBrush()
    {
        QImage image = White();
        {
            QPainter p(&image);
            QtCanvas c(p);
            c.pen.color = kColorRed;
            c.brush.color = kColorBlue;
            c.Rectangle(10, 10, 20, 15);
        }
        QCOMPARE(image.pixelColor(10, 10), QColor(255, 0, 0));  // outline
        QCOMPARE(image.pixelColor(19, 14), QColor(255, 0, 0));
        QCOMPARE(image.pixelColor(20, 14), QColor(Qt::white));  // right edge excluded
        QCOMPARE(image.pixelColor(19, 15), QColor(Qt::white));
        QCOMPARE(image.pixelColor(15, 12), QColor(0, 0, 255));  // fill
    }

    void notXorTwiceRestoresTheImage()
    {
        QImage image = White();
        {
            QPainter p(&image);
            QtCanvas c(p);
            c.pen.color = kColorRed;
            c.MoveTo(0, 5);
            c.LineTo(40, 5);
            c.pen.mode = TPenMode::NotXor;
            c.pen.color = kColorBlack;
            c.MoveTo(5, 0);
            c.LineTo(5, 30);
        }
        // NotXor with black inverts: white becomes black, red becomes cyan.
        QCOMPARE(image.pixelColor(5, 20), QColor(0, 0, 0));
        QCOMPARE(image.pixelColor(5, 5), QColor(0, 255, 255));
        {
            QPainter p(&image);
            QtCanvas c(p);
            c.pen.mode = TPenMode::NotXor;
            c.pen.color = kColorBlack;
            c.MoveTo(5, 0);
            c.LineTo(5, 30);
        }
        QCOMPARE(image.pixelColor(5, 20), QColor(Qt::white));
        QCOMPARE(image.pixelColor(5, 5), QColor(255, 0, 0));
    }

    void clearPenAndClip()
    {
        QImage image = White();
        {
            QPainter p(&image);
            QtCanvas c(p);
            c.pen.style = TPenStyle::Clear;
            c.brush.color = kColorGreen;
            const TRect clip{0, 0, 12, 40};
            c.SetClip(&clip);
            c.Rectangle(5, 5, 20, 20);
            c.SetClip(nullptr);
            c.brush.style = TBrushStyle::Clear;
            c.pen.style = TPenStyle::Solid;
            c.Rectangle(30, 5, 38, 13);
        }
        QCOMPARE(image.pixelColor(5, 5), QColor(0, 128, 0));  // no outline drawn
        QCOMPARE(image.pixelColor(11, 10), QColor(0, 128, 0));
        QCOMPARE(image.pixelColor(12, 10), QColor(Qt::white));  // clipped away
        QCOMPARE(image.pixelColor(34, 9), QColor(Qt::white));   // clear brush: no fill
        QCOMPARE(image.pixelColor(30, 9), QColor(0, 0, 0));
    }

    void textIsMeasuredAndBrokenOnlyAtLineBreaks()
    {
        QImage image = White();
        QPainter p(&image);
        QtCanvas c(p);
        c.font.height = 14;
        const TSize one = c.TextExtent("Centrale TV");
        QVERIFY(one.cx > 0);
        QVERIFY(one.cy >= 14);
        const TRect box = c.MeasureTextBox({10, 20, 12, 22}, "Centrale TV\nscala B");
        QCOMPARE(box.left, 10);
        QCOMPARE(box.top, 20);
        QCOMPARE(box.Width(), one.cx);  // narrower rectangle, yet no extra breaks
        QCOMPARE(box.Height(), 2 * one.cy);
        c.font.height = 28;
        QVERIFY(c.TextExtent("Centrale TV").cx > one.cx);

        // A solid brush fills the text background.
        c.font.height = 14;
        c.brush.color = kColorBlue;
        c.TextOut(2, 60, "M");
        p.end();
        QCOMPARE(image.pixelColor(2, 60), QColor(0, 0, 255));
    }

private:
    static QImage White()
    {
        QImage image(64, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
};

QTEST_MAIN(TstQtCanvas)
#include "tst_qtcanvas.moc"
