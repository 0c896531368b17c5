/*
 * Tests a Qt-backed canvas by drawing onto in-memory RGB32 images and checking their pixels. Each
 * test opens a QPainter on an image and wraps it in a QtCanvas. It then sets the canvas's pen,
 * brush, font and clip fields and draws. Painting ends, by leaving a scope or by p.end(), before
 * any pixel is read. The later tests paint the same picture whole and clipped, or in tiles, and
 * require identical pixels inside each clipped area. The last test drives the schematic painter
 * over a built graph.
 */
#include "ui/symbols/QtCanvas.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <memory>
#include <vector>

#include "../core/RecordingCanvas.h"
#include "app/Settings.h"
#include "editor/Painter.h"
#include "model/Graph.h"

using namespace cavora;
using namespace cavora::test;

// The canvas drawn onto an image, checked pixel by pixel.
class TstQtCanvas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void coloursAreBlueGreenRed()
    {
        // Colour integers are 0xBBGGRR, with red in the low byte: 0x123456 gives red 0x56, green
        // 0x34, blue 0x12.
        QCOMPARE(ToQColor(0x0000FF), QColor(255, 0, 0));
        QCOMPARE(ToQColor(0x008000), QColor(0, 128, 0));
        QCOMPARE(ToQColor(0xFF0000), QColor(0, 0, 255));
        QCOMPARE(ToQColor(0x123456), QColor(0x56, 0x34, 0x12));
    }

    void rectangleCoversHalfOpenBoundsWithPenAndBrush()
    {
        QImage image = White();
        {
            // The inner scope destroys the painter, which ends painting before the pixels are
            // checked.
            QPainter p(&image);
            QtCanvas c(p);
            c.pen.color = kColorRed;
            c.brush.color = kColorBlue;
            // Right and bottom are exclusive, so the rectangle covers x 10..19 and y 10..14.
            // Pixels (20,14) and (19,15) stay white, and the outline runs along the last included
            // row and column.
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
            // The mode changes after the red line is drawn, so only the vertical line inverts what
            // lies under it.
            c.pen.mode = TPenMode::NotXor;
            c.pen.color = kColorBlack;
            c.MoveTo(5, 0);
            c.LineTo(5, 30);
        }
        // NotXor with black inverts: white becomes black, red becomes cyan.
        QCOMPARE(image.pixelColor(5, 20), QColor(0, 0, 0));
        // At the crossing, red (255,0,0) inverts to (0,255,255).
        QCOMPARE(image.pixelColor(5, 5), QColor(0, 255, 255));
        {
            // A fresh painter and canvas repeat the same inverting line. Inverting twice must give
            // back white and red exactly.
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
            // With a clear pen the rectangle gets its fill but no outline, so even the corner
            // (5,5) is green.
            c.pen.style = TPenStyle::Clear;
            c.brush.color = kColorGreen;
            const TRect clip{0, 0, 12, 40};
            // The clip's right edge 12 is exclusive: column 11 is filled and column 12 stays
            // white.
            c.SetClip(&clip);
            c.Rectangle(5, 5, 20, 20);
            // The clip is removed before the second rectangle, which lies wholly outside the old
            // clip and must still appear.
            c.SetClip(nullptr);
            c.brush.style = TBrushStyle::Clear;
            c.pen.style = TPenStyle::Solid;
            c.Rectangle(30, 5, 38, 13);
        }
        QCOMPARE(image.pixelColor(5, 5), QColor(0, 128, 0));  // no outline drawn
        QCOMPARE(image.pixelColor(11, 10), QColor(0, 128, 0));
        QCOMPARE(image.pixelColor(12, 10), QColor(Qt::white));  // clipped away
        QCOMPARE(image.pixelColor(34, 9), QColor(Qt::white));   // clear brush: no fill
        // The pen keeps its default colour, which this check expects to be black.
        QCOMPARE(image.pixelColor(30, 9), QColor(0, 0, 0));
    }

    void textIsMeasuredAndBrokenOnlyAtLineBreaks()
    {
        QImage image = White();
        QPainter p(&image);
        QtCanvas c(p);
        c.font.height = 14;
        // The extent follows font.height, so at 14 the reported height is at least 14.
        const TSize one = c.TextExtent("Centrale TV");
        QVERIFY(one.cx > 0);
        QVERIFY(one.cy >= 14);
        // The given rectangle is only 2 pixels wide. The box keeps its left and top but breaks
        // lines only at "\n": its width is the first line's extent and its height is two lines.
        const TRect box = c.MeasureTextBox({10, 20, 12, 22}, "Centrale TV\nscala B");
        QCOMPARE(box.left, 10);
        QCOMPARE(box.top, 20);
        QCOMPARE(box.Width(), one.cx);  // narrower rectangle, yet no extra breaks
        QCOMPARE(box.Height(), 2 * one.cy);
        c.font.height = 28;
        // Doubling the font height must widen the same text, so the extent is not cached from the
        // first font.
        QVERIFY(c.TextExtent("Centrale TV").cx > one.cx);

        // A solid brush fills the text background.
        c.font.height = 14;
        c.brush.color = kColorBlue;
        // The brush colour fills the text cell, so its top-left pixel is blue even where the glyph
        // leaves no ink.
        c.TextOut(2, 60, "M");
        // The painter is not scoped here, so painting is ended explicitly before reading pixels.
        p.end();
        QCOMPARE(image.pixelColor(2, 60), QColor(0, 0, 255));
    }

    // Each drawing call must use the canvas's current pen, brush and font, not painter state left
    // behind by the call before it.
    void statesFollowTheCanvasWhateverWasDrawnBetween()
    {
        QImage image = White();
        {
            QPainter p(&image);
            QtCanvas c(p);
            c.pen.color = kColorRed;
            c.MoveTo(0, 5);
            c.LineTo(60, 5);
            c.font.color = kColorBlue;
            c.brush.style = TBrushStyle::Clear;
            c.TextOut(0, 20, "M");
            c.MoveTo(0, 50);
            c.LineTo(60, 50);  // the line's pen again, not the text's colour
            c.brush = TBrush{kColorGreen, TBrushStyle::Solid};
            // With a solid green brush this fills x 10..29 and y 60..69; the blue one at x 40..59
            // checks that changing only the colour takes effect.
            c.Rectangle(10, 60, 30, 70);
            c.brush.color = kColorBlue;
            c.Rectangle(40, 60, 60, 70);
            c.pen.mode = TPenMode::NotXor;
            c.pen.color = kColorBlack;
            c.MoveTo(0, 75);
            c.LineTo(60, 75);
            c.pen.mode = TPenMode::Copy;
            c.MoveTo(0, 77);
            c.LineTo(60, 77);
        }
        QCOMPARE(image.pixelColor(30, 50), QColor(255, 0, 0));
        QCOMPARE(image.pixelColor(20, 65), QColor(0, 128, 0));
        QCOMPARE(image.pixelColor(50, 65), QColor(0, 0, 255));
        QCOMPARE(image.pixelColor(30, 75), QColor(0, 0, 0));  // white inverted
        QCOMPARE(image.pixelColor(30, 77), QColor(0, 0, 0));  // drawn over, not inverted
        // The row between the two lines stays white, so a default-width pen marks one row only.
        QCOMPARE(image.pixelColor(30, 76), QColor(Qt::white));
    }

    // A window repainted in parts is clipped to each part, and a clipped polyline may be drawn
    // in pieces: inside the clip, lines must look the same as drawn whole.
    void clippedLinesLookTheSameInsideTheClip()
    {
        // The lines run past the 260x200 image and across every clip edge. The last one is a
        // closed loop whose two horizontal runs lie on adjacent rows.
        const std::vector<std::vector<TPoint>> lines = {
            {{-30, 10}, {300, 190}},
            {{5, 5}, {5, 150}, {250, 150}, {250, 20}, {120, 20}, {120, 180}},
            {{0, 100}, {40, 60}, {80, 140}, {120, 60}, {160, 140}, {200, 60}, {240, 140}},
            {{100, -50}, {100, 250}},
            {{-20, 90}, {280, 90}, {280, 91}, {-20, 91}},
        };
        // The clips are an interior box, a left strip, a lower-right corner, and a 5-pixel strip
        // around the vertical segments at x 120.
        const TRect clips[] = {{60, 40, 140, 110}, {0, 0, 30, 200}, {200, 120, 260, 200},
                               {118, 0, 123, 200}};
        const TPenStyle styles[] = {TPenStyle::Solid, TPenStyle::Dash};
        // Widths range from 0 to 9, so caps, joins and dash patterns meet the clip edges at
        // several sizes.
        for (const int width : {0, 1, 3, 9}) {
            for (const TPenStyle style : styles) {
                for (const TRect& clip : clips) {
                    QImage whole(260, 200, QImage::Format_RGB32);
                    whole.fill(Qt::white);
                    // Part starts as the same white image; painting either one gives it its own
                    // pixels through Qt's implicit sharing.
                    QImage part = whole;
                    const auto paint = [&](QImage& image, const TRect* area) {
                        QPainter p(&image);
                        QtCanvas c(p);
                        if (area) c.SetClip(area);
                        c.pen = TPen{kColorRed, style, width};
                        for (const auto& line : lines) c.Polyline(line);
                        c.pen.color = kColorBlue;
                        for (const auto& line : lines) {
                            // A second blue pass, shifted by (7,3), draws the same paths through
                            // MoveTo/LineTo. Its first LineTo goes to the start point and so is a
                            // zero-length segment.
                            c.MoveTo(line[0].x + 7, line[0].y + 3);
                            for (const TPoint& q : line) c.LineTo(q.x + 7, q.y + 3);
                        }
                    };
                    paint(whole, nullptr);
                    paint(part, &clip);
                    // Only pixels inside the half-open clip are compared; outside it the clipped
                    // image is expected to differ.
                    for (int y = clip.top; y < clip.bottom; ++y) {
                        for (int x = clip.left; x < clip.right; ++x) {
                            if (whole.pixel(x, y) != part.pixel(x, y))
                                QFAIL(qPrintable(QStringLiteral("width %1 clip %2,%3 at %4,%5")
                                                     .arg(width)
                                                     .arg(clip.left)
                                                     .arg(clip.top)
                                                     .arg(x)
                                                     .arg(y)));
                        }
                    }
                }
            }
        }
    }

    // A report page is clipped in device pixels and then turned a quarter for a landscape
    // print area, or scaled: what the clip lets through is the same as without the clip,
    // whatever transform the lines are drawn under.
    void clippedLinesUnderAWorldTransformLookTheSameInsideTheClip()
    {
        // With the turn, (212,100) maps to x' = 100 and y' = 260 - 212 = 48, inside the clip.
        const std::vector<std::vector<TPoint>> lines = {
            {{212, 100}, {219, 100}},  // beyond the clip as set, inside it once turned
            {{-30, 10}, {300, 190}},
            {{5, 5}, {5, 150}, {250, 150}, {250, 20}, {120, 20}, {120, 180}},
            {{-20, 90}, {280, 90}, {280, 91}, {-20, 91}},
            {{140, -40}, {140, 230}, {230, 230}},
        };
        const TRect clip{30, 40, 200, 180};
        const QTransform transforms[] = {
            QTransform(0, -1, 1, 0, 0, 260),  // x' = y, y' = 260 - x
            QTransform(0.5, 0, 0, 0.5, 40, 30),
        };
        for (const QTransform& transform : transforms) {
            for (const int width : {0, 1, 3}) {
                QImage whole(260, 260, QImage::Format_RGB32);
                whole.fill(Qt::white);
                QImage part = whole;
                const auto paint = [&](QImage& image, const TRect* area) {
                    QPainter p(&image);
                    QtCanvas c(p);
                    if (area) c.SetClip(area);
                    // The transform is set after SetClip, so the clip stays in device pixels while
                    // the lines are transformed.
                    p.setWorldTransform(transform);
                    c.pen = TPen{kColorRed, TPenStyle::Solid, width};
                    for (const auto& line : lines) c.Polyline(line);
                };
                paint(whole, nullptr);
                paint(part, &clip);
                int inked = 0;
                for (int y = clip.top; y < clip.bottom; ++y) {
                    for (int x = clip.left; x < clip.right; ++x) {
                        if (whole.pixel(x, y) != part.pixel(x, y))
                            QFAIL(qPrintable(QStringLiteral("width %1 at %2,%3 under %4")
                                                 .arg(width)
                                                 .arg(x)
                                                 .arg(y)
                                                 .arg(transform.m11())));
                        if (part.pixelColor(x, y) != QColor(Qt::white)) ++inked;
                    }
                }
                // At least one inked pixel inside the clip keeps the comparison from passing on an
                // empty area.
                QVERIFY(inked > 0);
            }
        }
    }

    // What the window does for a part of itself: fill it, paint the drawing for it. Tiled
    // over the whole window, the parts give the picture of one paint of all of it.
    void paintingInPartsGivesThePictureOfPaintingAll()
    {
        TSettings settings;
        settings.edgeLabel = true;
        TMemorySymbols symbols;
        // Symbols are described in markup strings; article 3 embeds shared symbol 1 through its
        // symbol element.
        symbols.AddShared(1, "<pen color='9' width='3'/><moveto/><lineto x='4' y='-4'/>"
                             "<brush color='100' style='2'/>");
        symbols.AddArticle(1, "<pad x='-2'/><pad x='2' type='1'/><pen color='3' width='2'/>"
                              "<moveto x='-2'/><lineto x='2' y='1'/><brush color='5' style='6'/>"
                              "<ellipse rx='1'/><text y='2' value='Uscita'/>", "AMP-20");
        symbols.AddArticle(2, "<lineto x='3' y='3'/><rectangle x='1' rx='1' ry='2'/><pad/>", "");
        symbols.AddArticle(3, "<pad/><symbol x='2' id='1'/><pad x='-3' type='2'/>"
                              "<pad y='3' type='sk'/><rectangle rx='2'/>", "DIV-3 W");
        symbols.AddArticle(4, "<pen width='9'/><moveto/><lineto x='6'/><text x='3' value='Wj'/>",
                           "LARGO");
        graph g;
        std::vector<node*> parts;
        const int flags[] = {0, 1, 2, 3, 0x21, 0x12};
        for (int i = 0; i < 20; ++i) {
            // Twenty components sit on a 5 by 4 grid from (30,40), 110 apart across and 95 down.
            auto el = std::make_unique<TGDNode>(kNodeComponent, 30 + (i % 5) * 110,
                                                40 + (i / 5) * 95, i == 13 ? 9 : 1 + i % 4, "");
            el->SetR(flags[i % 6]);
            el->ResetPins(3);
            parts.push_back(g.AddNode(std::move(el)));
            // Components 1, 5, 9, 13 and 17 are selected, so selected and unselected drawing both
            // appear.
            if (i % 4 == 1) g.selection.Add(parts.back());
        }
        g.AddNode(std::make_unique<TGDNode>(kNodeText, 260, 170, 0, "Scala A\r\nterzo piano"));
        auto page = std::make_unique<TGDNode>(kNodePage, 5, 5, 1, "");
        page->q = 1;
        g.AddNode(std::move(page));
        node* tp = g.AddNode(std::make_unique<TGDNode>(kNodeTestPoint, 420, 330, 0, "TP_1"));
        // Edges join each even component to (i*7+5)%20: 0 to 5, 2 to 19, 4 to 13. Each edge's
        // middle bend sits at the target's x.
        for (int i = 0; i + 1 < 20; i += 2) {
            const node* to = parts[static_cast<size_t>((i * 7 + 5) % 20)];
            const TPoint bend[3] = {{}, {to->Element().x, 15 + i * 11}, {}};
            edge* e = g.AddEdge(parts[static_cast<size_t>(i)],
                                parts[static_cast<size_t>((i * 7 + 5) % 20)],
                                std::make_unique<TGDEdge>(1 + i % 2, 1, 3, bend, i * 3.25 + 0.5,
                                                          i % 3 ? 200 : 201));
            // Pen widths cycle through 1..4 as i steps by 2.
            e->Element().penWidth = 1 + i % 4;
        }
        const TPoint link[2] = {};
        g.AddEdge(parts[3], tp, std::make_unique<TGDEdge>(1, 0, 2, link, 0, 0));
        // A wide cable bent sharply: its miter joins reach far beyond the corners.
        const TPoint sharp[5] = {{}, {200, 300}, {215, 120}, {230, 300}, {}};
        edge* wide = g.AddEdge(parts[10], parts[12],
                               std::make_unique<TGDEdge>(1, 1, 5, sharp, 42, 201));
        wide->Element().penWidth = 6;

        TDraw draw(nullptr, settings, &symbols);
        TSchematicPainter painter(draw);
        // Zoom 1.3 and a scroll offset scale and shift the drawing, so tile edges do not fall on
        // whole model units.
        draw.zoom = 1.3;
        draw.scroll = {20, -10};
        const QSize size(640, 480);
        const auto paint = [&](QImage& image, const TRect& dirty) {
            QPainter p(&image);
            // An empty dirty rectangle, as TRect{} gives, paints the whole image.
            const QRect area = dirty.right > dirty.left
                                   ? QRect(dirty.left, dirty.top, dirty.Width(), dirty.Height())
                                   : image.rect();
            // The clip and the white fill confine each paint to its tile, as a partial window
            // repaint would be confined.
            p.setClipRect(area);
            p.fillRect(area, Qt::white);
            QtCanvas canvas(p);
            // The canvas lives only inside this call, so it is detached from draw before it is
            // destroyed.
            draw.SetCanvas(&canvas);
            TPaintOptions options;
            options.width = size.width();
            options.height = size.height();
            options.dirty = dirty;
            FormPaint(draw, g, options);
            draw.SetCanvas(nullptr);
        };
        QImage whole(size, QImage::Format_RGB32);
        paint(whole, TRect{});
        QImage parts2(size, QImage::Format_RGB32);
        // Magenta marks any pixel that no tile paints.
        parts2.fill(Qt::magenta);
        // Tiles of 53 by 37 do not divide 640 by 480 evenly: the last column is 4 pixels wide and
        // the last row 36 tall.
        for (int y = 0; y < size.height(); y += 37) {
            for (int x = 0; x < size.width(); x += 53) {
                const TRect dirty{x, y, std::min(x + 53, size.width()),
                                  std::min(y + 37, size.height())};
                paint(parts2, dirty);
                for (int py = dirty.top; py < dirty.bottom; ++py) {
                    for (int px = dirty.left; px < dirty.right; ++px) {
                        if (whole.pixel(px, py) != parts2.pixel(px, py))
                            QFAIL(qPrintable(QStringLiteral("part %1,%2 differs at %3,%4")
                                                 .arg(x)
                                                 .arg(y)
                                                 .arg(px)
                                                 .arg(py)));
                    }
                }
            }
        }
        // After all tiles, the full image must still equal the single paint, which also catches a
        // later tile changing an earlier one.
        QCOMPARE(parts2, whole);
    }

private:
    static QImage White()
    {
        // 64 by 80 white pixels, large enough for every simple test above.
        QImage image(64, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
};

// QTEST_MAIN supplies main, which runs each private slot as a test.
QTEST_MAIN(TstQtCanvas)
#include "tst_qtcanvas.moc"
