#include "ui/report/PreviewForm.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include "report/Preview.h"
#include "ui/app/Prompts.h"
#include "ui/report/QtReportPrinter.h"

using namespace cavora;

namespace {

// Pages in a PDF file: its page objects.
int PdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return static_cast<int>(
        text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
}

// A report of `pages` pages as the print job lays one out: frame, heading, a row.
void LayOut(TxPreview& engine, int pages)
{
    engine.SetPageFont("Arial", 10);
    QVERIFY(engine.BeginDoc("test"));
    for (int i = 1; i <= pages; ++i) {
        engine.NewPage();
        engine.SetUnit(TUnit::unMM);
        engine.SetMargins(5, 5, 5, 5);
        const int set = engine.SetColumns(0, {0, 25, -1, 40}, {1, 0, kTextWordBreak, kTextRight});
        engine.SetY(1);
        engine.TextLine("pagina\v" + std::to_string(i) + "\vdestra", set);
        engine.DrawRect(0, 0, static_cast<int>(engine.GetPageWidth()), 19, 1);
    }
    engine.EndDoc();
}

// The rows and columns of dark pixels in an image: its ink's bounding box.
QRect Ink(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

}  // namespace

class TstPreview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { ResetPrompts(); }
    void cleanup() { ResetPrompts(); }

    void previewShowsPagesZoomsAndPrintsARange()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        auto pdf = QtReportPrinter::MakePdfPrinter(dir.filePath("report.pdf"));
        QtReportPrinter printer(*pdf);
        TxPreview engine(printer);
        engine.Preview = true;
        LayOut(engine, 3);
        QCOMPARE(printer.RecordedPages(), 3);
        QVERIFY(!QFile::exists(dir.filePath("report.pdf")));  // nothing printed by recording

        int shown = 0;
        Prompts().runDialog = [&](QDialog& dialog) {
            ++shown;
            auto& form = dynamic_cast<TxPreviewForm&>(dialog);
            QCOMPARE(form.windowTitle(), QStringLiteral("Anteprima..."));
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QCOMPARE(form.PageLabel()->text(), QStringLiteral("1/3"));
            QCOMPARE(form.PageSlider()->maximum(), 2);
            QCOMPARE(form.FirstPageBox()->value(), 1);
            QCOMPARE(form.LastPageBox()->value(), 3);
            form.PageSlider()->setValue(1);
            QCOMPARE(form.PageLabel()->text(), QStringLiteral("2/3"));

            // The page keeps the printer page's proportions; its shadow lies 4, 4 behind it.
            const QRect page = form.PagePanel()->geometry();
            const QSize pagePx = printer.PageSizePx();
            QVERIFY(page.width() > 0);
            QVERIFY(qAbs(page.height() - page.width() * pagePx.height() / pagePx.width()) <= 1);
            QCOMPARE(form.ShadowPanel()->geometry(), page.translated(4, 4));
            form.ZoomBox()->setValue(7);
            QVERIFY(qAbs(form.PagePanel()->width() - 2 * page.width()) <= 1);
            form.DefaultZoomAction()->trigger();
            QCOMPARE(form.PagePanel()->geometry(), page);

            // Last before first: nothing.
            pdf->setOutputFileName(dir.filePath("none.pdf"));
            form.FirstPageBox()->setValue(3);
            form.LastPageBox()->setValue(2);
            form.PrintAction()->trigger();
            QVERIFY(!QFile::exists(dir.filePath("none.pdf")));

            // A file that cannot be written: the user is told, nothing counts as printed.
            QStringList messages;
            Prompts().message = [&](QWidget*, const QString& text) { messages << text; };
            pdf->setOutputFileName(dir.filePath("missing/x.pdf"));
            form.FirstPageBox()->setValue(1);
            form.LastPageBox()->setValue(2);
            form.PrintAction()->trigger();
            QCOMPARE(messages, QStringList{QStringLiteral("Impossibile avviare la stampa.")});
            QVERIFY(!form.Printed());

            pdf->setOutputFileName(dir.filePath("range.pdf"));
            form.PrintAction()->trigger();
            QVERIFY(form.isVisible());  // the window stays open
            QVERIFY(form.Printed());
            form.close();
        };
        QVERIFY(engine.Execute());
        QCOMPARE(shown, 1);
        QCOMPARE(PdfPages(dir.filePath("range.pdf")), 2);
    }

    void nothingRecordedShowsNothing()
    {
        QTemporaryDir dir;
        auto pdf = QtReportPrinter::MakePdfPrinter(dir.filePath("direct.pdf"));
        QtReportPrinter printer(*pdf);
        bool shown = false;
        Prompts().runDialog = [&](QDialog&) { shown = true; };
        TxPreview engine(printer);  // direct printing: nothing is recorded
        LayOut(engine, 2);
        QVERIFY(!engine.Execute());
        QVERIFY(!shown);
        // The first report page is the page the job opened with: no blank page in front.
        QCOMPARE(PdfPages(dir.filePath("direct.pdf")), 2);
    }

    void closingThePreviewIsFalse()
    {
        QTemporaryDir dir;
        auto pdf = QtReportPrinter::MakePdfPrinter(dir.filePath("x.pdf"));
        QtReportPrinter printer(*pdf);
        TxPreview engine(printer);
        engine.Preview = true;
        LayOut(engine, 1);
        Prompts().runDialog = [](QDialog& dialog) { dialog.reject(); };
        QVERIFY(!engine.Execute());
    }

    // A page shown reduced, as in the preview: its one-pixel frame still draws dark pixels.
    void thinLinesStayVisibleReduced()
    {
        QTemporaryDir dir;
        auto pdf = QtReportPrinter::MakePdfPrinter(dir.filePath("x.pdf"));
        QtReportPrinter printer(*pdf);
        TxPreview engine(printer);
        engine.Preview = true;
        QVERIFY(engine.BeginDoc());
        engine.NewPage();
        engine.SetUnit(TUnit::unMM);
        engine.SetMargins(5, 5, 5, 5);
        engine.DrawRect(0, 0, 100, 100, 1);
        engine.EndDoc();
        QImage image(420, 594, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            printer.DrawRecordedPage(painter, 0, image.rect());
        }
        // The frame from 5 to 105 mm across the printable width.
        const double pxPerMm = image.width() / printer.Metrics().widthMm;
        const QRect ink = Ink(image);
        QVERIFY(!ink.isEmpty());
        QVERIFY(qAbs(ink.left() - 5 * pxPerMm) <= 1.5);
        QVERIFY(qAbs(ink.right() - 105 * pxPerMm) <= 1.5);
    }

    // A landscape area lies across the portrait page through the world transform; lifting
    // the transform draws upright again.
    void worldTransformTurnsTheDrawing()
    {
        QTemporaryDir dir;
        auto pdf = QtReportPrinter::MakePdfPrinter(dir.filePath("x.pdf"));
        QtReportPrinter printer(*pdf);
        const QSize page = printer.PageSizePx();
        IReportSheet* sheet = printer.RecordPage();
        const TWorldTransform turn{0, -1, 1, 0, 0, static_cast<double>(page.height())};
        sheet->SetWorldTransform(&turn);
        // Along the top of the landscape area: up the left side of the page.
        sheet->Surface().MoveTo(0, 1000);
        sheet->Surface().LineTo(page.height() / 2, 1000);
        sheet->SetWorldTransform(nullptr);
        sheet->Surface().MoveTo(page.width() / 2, 1000);
        sheet->Surface().LineTo(page.width(), 1000);
        printer.CloseRecording();

        QImage image(page.width() / 20, page.height() / 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            printer.DrawRecordedPage(painter, 0, image.rect());
        }
        const QRect turned = Ink(image.copy(0, 0, image.width() / 4, image.height()));
        QVERIFY(!turned.isEmpty());
        QVERIFY(qAbs(turned.left() - 50) <= 1 && turned.width() <= 2);
        QVERIFY(qAbs(turned.bottom() - image.height()) <= 2);
        QVERIFY(qAbs(turned.top() - image.height() / 2) <= 2);
        const int quarter = image.width() / 4;
        const QRect upright = Ink(image.copy(quarter, 0, image.width() - quarter, image.height()));
        QVERIFY(!upright.isEmpty());
        QVERIFY(qAbs(upright.top() - 50) <= 1 && upright.height() <= 2);
        QVERIFY(qAbs(upright.left() - (image.width() / 2 - image.width() / 4)) <= 2);
    }

    // A recorded page replayed at the printer's size: each cell's ink lies inside the box it
    // was measured for, and a wrapped cell fills the height it was measured with.
    void measuredCellsHoldTheirInk_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("wrapped") << kTextWordBreak
                                 << QStringLiteral("parole che vanno a capo nella colonna stretta")
                                 << 0;
        QTest::newRow("line breaks") << 0 << QStringLiteral("uno\ndue\ntre") << 3;
        QTest::newRow("trailing line feed") << kTextRight << QStringLiteral("Importo\n") << 2;
        QTest::newRow("centred") << kTextCenter << QStringLiteral("centro") << 1;
    }
    void measuredCellsHoldTheirInk()
    {
        QFETCH(int, format);
        QFETCH(QString, text);
        QFETCH(int, lines);
        QTemporaryDir dir;
        auto pdf = QtReportPrinter::MakePdfPrinter(dir.filePath("x.pdf"));
        QtReportPrinter printer(*pdf);
        IReportSheet* sheet = printer.RecordPage();
        sheet->Surface().font = TFont{"Arial", 160, kColorBlack};
        const TRect box{200, 200, 1700, 200};
        // The heights of n plain lines, measured while the page is open.
        std::vector<int> high;
        for (QStringList rows; rows.size() < 12; rows << QStringLiteral("Xg")) {
            high.push_back(sheet->MeasureText(box, rows.join('\n').toStdString(), 0).Height());
        }
        const auto linesHigh = [&](int n) { return high.at(static_cast<size_t>(n)); };
        const TRect measured = sheet->MeasureText(box, text.toStdString(), format);
        const TRect cell{box.left, box.top, box.right, box.top + measured.Height()};
        sheet->DrawText(cell, text.toStdString(), format);
        printer.CloseRecording();

        int measuredLines = lines;
        if (lines > 0) {
            QCOMPARE(measured.Height(), linesHigh(lines));
        } else {
            while (linesHigh(measuredLines) < measured.Height()) ++measuredLines;
            QCOMPARE(measured.Height(), linesHigh(measuredLines));
            QVERIFY(measuredLines >= 3);  // it did wrap
        }
        // A trailing line feed adds an empty line.
        const int inkedLines = measuredLines - (text.endsWith('\n') ? 1 : 0);

        QImage image(1900, cell.bottom + 200, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(pdf->logicalDpiX() / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            printer.DrawRecordedPage(painter, 0, QRectF(QPointF(0, 0), printer.PageSizePx()));
        }
        const QRect ink = Ink(image);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(ink.left() >= cell.left && ink.right() < cell.right,
                 qPrintable(QStringLiteral("ink %1..%2").arg(ink.left()).arg(ink.right())));
        QVERIFY(ink.top() >= cell.top);
        // The ink reaches into the last line that holds text, and no further than the cell.
        const int lastLineTop = cell.top + linesHigh(inkedLines) - linesHigh(1);
        QVERIFY2(ink.bottom() < cell.top + linesHigh(inkedLines) && ink.bottom() > lastLineTop,
                 qPrintable(QStringLiteral("ink bottom %1, last line from %2")
                                .arg(ink.bottom()).arg(lastLineTop)));
        // Alignment within the box.
        const int middle = (cell.left + cell.right) / 2;
        if (format & kTextRight) QVERIFY(ink.right() > cell.right - 60);
        if (format & kTextCenter) QVERIFY(qAbs((ink.left() + ink.right()) / 2 - middle) < 30);
        if (format == 0) QVERIFY(ink.left() < cell.left + 40);
    }
};

QTEST_MAIN(TstPreview)
#include "tst_preview.moc"
