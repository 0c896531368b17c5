// "Ok" pressed on a dialog the user only looked at: every dialog of a document, opened on the
// first sample network through its window as the user opens it, leaves the document's text
// byte for byte as it was, adds no undo step and leaves nothing to save.
#include "UiTestSetup.h"
#include "UiTestWindow.h"
#include "app/Settings.h"
#include "model/Document.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Prompts.h"
#include "ui/editor/ChildWindow.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace cavora;

namespace {

const QString kSource = QStringLiteral(CAVORA_SOURCE_DIR);

// The supplied library's cables of the sample: CX 5LL takes 0 to 500 m, CX 7TR up to 1000 m.
constexpr int kCx5LL = 200;
// A length only CX 7TR takes: "Sostituisci" from CX 7TR to CX 5LL keeps it.
constexpr double kLengthBeyondCx5LL = 600;
// The sample's first page is 2,5 times the page frame.
constexpr int kFirstPage = 1;

// What the dialog is opened on.
enum TTarget {
    kTextOfThreeLines,
    kTextWithCrLf,
    kPageOfFractionalSize,
    kPageWithoutSize,
    kPageNumberedZero,
    kTestPoint,
    kCableWithinBounds,
    kCableBeyondBounds,
    kComponent,
    kSourcesOfAPin,
    kProjectData,
    kOptions,
};

// What a field of the dialog shows.
QString Shown(const QWidget* field)
{
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(field)) return spin->text();
    if (auto* line = qobject_cast<const QLineEdit*>(field)) return line->text();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(field)) return memo->toPlainText();
    return QString();
}

QPushButton* OkButton(QDialog& d)
{
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Ok") && b->isVisible()) return b;
    return nullptr;
}

}  // namespace

class TstOkWithoutChange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        std::string error;
        library_ = test::PrepareTestLibrary(dir_, kSource + "/data/library", error);
        QVERIFY2(!library_.isEmpty(), error.c_str());
        test::QuietPrompts(nullptr);
        Prompts().runDialog = [this](QDialog& d) {
            titles_ << d.windowTitle();
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            if (!field_.isEmpty()) {
                const QWidget* field = d.findChild<QWidget*>(field_);
                QVERIFY2(field, qPrintable(field_));
                QCOMPARE(Shown(field), shown_);
                if (!flag_.isEmpty())
                    QVERIFY2(field->toolTip().contains(flag_), qPrintable(field->toolTip()));
            }
            QPushButton* ok = OkButton(d);
            QVERIFY(ok);
            ok->click();
        };
    }

    void init()
    {
        titles_.clear();
        field_.clear();
        shown_.clear();
        flag_.clear();
        main_ = test::ShowMainWindow(library_, store_, kSource + "/examples/01-condominio.kvx",
                                     child_);
        QVERIFY(main_);
    }

    void cleanup()
    {
        main_.reset();
        child_ = nullptr;
    }

    void okWithoutChangeLeavesTheDocument_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("field");  // a field whose text is checked, or none
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("flag");  // what its tooltip says, or nothing
        QTest::newRow("text of three lines") << int(kTextOfThreeLines) << "Testo..." << "mText"
            << "Centrale di testa sul tetto:\nVHF e UHF da Monte Penice,\n"
               "UHF locale dal ripetitore di valle" << "";
        QTest::newRow("text with CR LF") << int(kTextWithCrLf) << "Testo..." << "mText"
                                         << "Vano\nscala" << "";
        QTest::newRow("page of size 2,5") << int(kPageOfFractionalSize) << "Pagina..."
                                          << "seZoom" << "2,5" << "";
        QTest::newRow("page without size") << int(kPageWithoutSize) << "Pagina..."
                                           << "seZoom" << "1" << "";
        QTest::newRow("page numbered 0") << int(kPageNumberedZero) << "Pagina..." << "sePage"
                                         << "1" << "";
        QTest::newRow("test point") << int(kTestPoint) << "Test Point..." << "eName"
                                    << "TP A31 sogg." << "";
        QTest::newRow("cable within its bounds") << int(kCableWithinBounds)
            << "   Proprietà collegamento..." << "Length" << "3,00" << "";
        QTest::newRow("cable beyond its bounds") << int(kCableBeyondBounds)
            << "   Proprietà collegamento..." << "Length" << "600,00" << "500,00";
        QTest::newRow("component") << int(kComponent) << "   Proprietà componenti..." << ""
                                   << "" << "";
        QTest::newRow("source editor") << int(kSourcesOfAPin) << "Sorgente" << "" << "" << "";
        QTest::newRow("project data") << int(kProjectData) << "Progetto" << "" << "" << "";
        QTest::newRow("options") << int(kOptions) << "Opzioni..." << "" << "" << "";
    }

    void okWithoutChangeLeavesTheDocument()
    {
        QFETCH(int, target);
        QFETCH(QString, caption);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        QFETCH(QString, flag);
        field_ = field;
        shown_ = shown;
        flag_ = flag;
        TDocument& doc = child_->Document();
        graph& g = doc.Graph();

        // The element, as the sample or an older document holds it.
        THitInfo hit;
        QAction* action = nullptr;
        switch (target) {
        case kTextOfThreeLines:
            hit.Element = FindNode(kNodeText, [](const TGDNode& n) {
                return n.text.find('\n') != std::string::npos;
            });
            break;
        case kTextWithCrLf:
            hit.Element = FindNode(kNodeText, [](const TGDNode&) { return true; });
            if (hit.Element > 0) g.NodeAt(hit.Element)->Element().text = "Vano\r\nscala";
            break;
        case kPageOfFractionalSize:
            hit.Element = FindNode(kNodePage, [](const TGDNode& n) { return n.id == kFirstPage; });
            break;
        case kPageWithoutSize:
            // A page written without "q"; the dialog shows the smallest size it offers.
            hit.Element = FindNode(kNodePage, [](const TGDNode&) { return true; });
            if (hit.Element > 0) g.NodeAt(hit.Element)->Element().q = 0;
            break;
        case kPageNumberedZero:
            // Numbers start at 1 in the dialog; an older document may hold 0.
            hit.Element = FindNode(kNodePage, [](const TGDNode&) { return true; });
            if (hit.Element > 0) g.NodeAt(hit.Element)->Element().id = 0;
            break;
        case kTestPoint:
            hit.Element = FindNode(kNodeTestPoint, [](const TGDNode&) { return true; });
            break;
        case kCableWithinBounds:
        case kCableBeyondBounds:
            for (int i = 1; i <= g.EdgeCount() && hit.Element == 0; ++i)
                if (g.EdgeAt(i)->Element().id == kCx5LL) hit.Element = -i;
            if (hit.Element < 0 && target == kCableBeyondBounds)
                g.EdgeAt(-hit.Element)->Element().length = kLengthBeyondCx5LL;
            break;
        case kComponent:
            hit.Element = FindNode(kNodeComponent, [](const TGDNode& n) {
                for (const uint8_t r : n.regulation)
                    if (r != 0) return true;
                return false;
            });
            break;
        case kSourcesOfAPin:
            hit.Element = FindNode(kNodeComponent, [](const TGDNode& n) {
                return !n.pins.empty() && !n.pins[0].signals.empty();
            });
            hit.Grip = 1;
            break;
        case kProjectData: action = main_->Action(QStringLiteral("aProject")); break;
        case kOptions: action = main_->Action(QStringLiteral("aOptions")); break;
        default: QFAIL("no such target");
        }
        QVERIFY2(action || hit.Element != 0, "the sample lacks the element");

        // Saved as it stands: the file is what closing compares with.
        const QString saved = dir_.path() + QStringLiteral("/ok-without-change.kvx");
        doc.SaveFile(saved.toStdString());
        child_->PushHistory();
        const std::string before = doc.Text();
        const int entries = doc.History().Count();
        const int position = doc.History().Position();
        QVERIFY(!doc.IsModified());

        if (action) {
            main_->UpdateActions();
            QVERIFY(action->isEnabled());
            action->trigger();
        } else {
            child_->Editor().EditElement(hit);
        }

        QCOMPARE(titles_, QStringList{caption});
        QCOMPARE(doc.Text(), before);
        QCOMPARE(doc.History().Count(), entries);
        QCOMPARE(doc.History().Position(), position);
        QVERIFY(!doc.IsModified());
    }

private:
    // The number of the first node of the type that fits; 0 when none does.
    template <typename Fits>
    int FindNode(int type, Fits fits)
    {
        graph& g = child_->Document().Graph();
        for (int i = 1; i <= g.NodeCount(); ++i) {
            const TGDNode& n = g.NodeAt(i)->Element();
            if (n.type == type && fits(n)) return i;
        }
        return 0;
    }

    QTemporaryDir dir_;
    QString library_;
    TMemorySettingsStore store_;
    std::unique_ptr<TFMain> main_;
    TFChild* child_ = nullptr;
    QStringList titles_;
    QString field_;
    QString shown_;
    QString flag_;
};

QTEST_MAIN(TstOkWithoutChange)
#include "tst_okwithoutchange.moc"
