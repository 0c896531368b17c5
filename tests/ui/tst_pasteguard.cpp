// A paste into the program's multi-line text boxes with nothing on the clipboard does nothing,
// where Qt itself would crash under X when no client owns the clipboard; a real paste still
// goes through. CTest runs this test twice: offscreen, and on a display of its own with
// nobody owning the clipboard (gui_paste_without_clipboard_owner).
#include "ui/app/ProjectDialog.h"
#include "ui/controls/PasteGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>

using namespace cavora;

class TstPasteGuard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InstallPasteGuard(*qApp); }

    void emptyClipboardPastesNothing()
    {
        TFProject d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QPlainTextEdit* customer = d.CustomerEdit();
        QTextEdit rich;
        rich.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rich));
        customer->setPlainText(QStringLiteral("Rossi"));
        rich.setPlainText(QStringLiteral("Rossi"));
        // Nobody holds the clipboard: on a display of the test's own, nobody ever did.
        QGuiApplication::clipboard()->clear();
        QGuiApplication::clipboard()->clear(QClipboard::Selection);

        for (QWidget* box : {static_cast<QWidget*>(customer), static_cast<QWidget*>(&rich)}) {
            QWidget* viewport = qobject_cast<QAbstractScrollArea*>(box)->viewport();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
            QTest::mouseClick(viewport, Qt::MiddleButton);
            // Typing is not a paste: it goes through.
            QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(box, QStringLiteral(" srl"));
        }
        QCOMPARE(customer->toPlainText(), QStringLiteral("Rossi srl"));
        QCOMPARE(rich.toPlainText(), QStringLiteral("Rossi srl"));

        // Something on the clipboard: pasted as ever.
        QGuiApplication::clipboard()->setText(QStringLiteral(" e figli"));
        QTest::keyClick(customer, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(customer->toPlainText(), QStringLiteral("Rossi srl e figli"));
    }
};

QTEST_MAIN(TstPasteGuard)
#include "tst_pasteguard.moc"
