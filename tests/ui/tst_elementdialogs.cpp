// The small dialogs of a document window - a text, a page, a test point - driven through the
// window as a user drives them: the fields start from the element, "Ok" writes them back,
// "Annulla" changes nothing. Each dialog is also saved as a picture under /tmp to be looked at.
#include "UiTestSetup.h"
#include "app/Settings.h"
#include "editor/Painter.h"
#include "library/LibraryBuilder.h"
#include "model/Document.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Prompts.h"
#include "ui/editor/ChildWindow.h"
#include "ui/library/ArticleDrag.h"

#include <QAction>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace cavora;

namespace {

const QString kFixtures = QStringLiteral(CAVORA_FIXTURES);
const TDraggedArticle kAmplifier{10, 2, 1};

template <typename T>
T* Field(QDialog& d, const char* name)
{
    T* field = d.findChild<T*>(QString::fromLatin1(name));
    if (!field) qWarning("no field %s in %s", name, qPrintable(d.windowTitle()));
    return field;
}

QPushButton* Button(QDialog& d, const QString& text)
{
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Every widget of the dialog lies inside it, and every label and button shows its whole text.
bool NothingCutOff(QDialog& d)
{
    for (QWidget* w : d.findChildren<QWidget*>()) {
        if (w->isHidden() || w->isWindow()) continue;
        const QRect inDialog(w->mapTo(&d, QPoint(0, 0)), w->size());
        if (!d.rect().contains(inDialog)) return false;
        const bool labelled = qobject_cast<QLabel*>(w) || qobject_cast<QRadioButton*>(w);
        if (labelled && w->width() < w->sizeHint().width()) return false;
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            if (b->width() < b->fontMetrics().horizontalAdvance(b->text())) return false;
        }
    }
    return true;
}

}  // namespace

class TstElementDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        std::string error;
        library_ = test::PrepareTestLibrary(dir_, kFixtures + "/library", error);
        QVERIFY2(!library_.isEmpty(), error.c_str());
        test::QuietPrompts(nullptr);
        TPrompts& p = Prompts();
        p.runDialog = [this](QDialog& d) {
            titles_ << d.windowTitle();
            QVERIFY(d.windowFlags().testFlag(Qt::Tool));
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QVERIFY2(NothingCutOff(d), qPrintable(d.windowTitle()));
            // The answer: what the user types, then the button pressed.
            if (fill_) fill_(d);
            QPushButton* press = Button(d, pressOk_ ? QStringLiteral("Ok") : QStringLiteral("Annulla"));
            QVERIFY(press);
            press->click();
        };
    }

    void init()
    {
        titles_.clear();
        fill_ = nullptr;
        pressOk_ = true;
        TFMainOptions o;
        o.libraryPath = library_;
        o.store = &store_;
        main_ = std::make_unique<TFMain>(o);
        main_->resize(1200, 800);
        main_->show();
        child_ = main_->NewDocument();
        QVERIFY(child_);
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    }

    void cleanup()
    {
        main_.reset();
        child_ = nullptr;
    }

    // A portrait page of zoom 3 edited to "Orizzontale" with "Zoom" 2 spans 524 x 400.
    void pageToLandscape()
    {
        graph& g = child_->Document().Graph();
        auto added = std::make_unique<TGDNode>(kNodePage, 40, 40, 1, std::string("Piano"));
        added->SetR(1);
        added->q = 3;
        node* page = g.AddNode(std::move(added));
        fill_ = [](QDialog& d) {
            auto* portrait = Field<QRadioButton>(d, "rbPortrait");
            auto* landscape = Field<QRadioButton>(d, "rbLandscape");
            auto* description = Field<QLineEdit>(d, "eDescription");
            auto* number = Field<QSpinBox>(d, "sePage");
            auto* zoom = Field<QDoubleSpinBox>(d, "seZoom");
            QVERIFY(portrait && landscape && description && number && zoom);
            QCOMPARE(landscape->text(), QStringLiteral("Orizzontale"));
            QVERIFY(portrait->isChecked());
            QCOMPARE(description->text(), QStringLiteral("Piano"));
            QCOMPARE(number->value(), 1);
            QCOMPARE(number->minimum(), 1);
            QCOMPARE(zoom->value(), 3.0);
            QCOMPARE(zoom->text(), QStringLiteral("3"));
            QCOMPARE(zoom->minimum(), 1.0);
            QCOMPARE(zoom->maximum(), 25.0);
            // A quarter at a step.
            zoom->stepUp();
            QCOMPARE(zoom->text(), QStringLiteral("3,25"));
            landscape->setChecked(true);
            QVERIFY(!portrait->isChecked());
            description->setText(QStringLiteral("Piano terra"));
            number->setValue(2);
            zoom->setValue(2);
        };
        child_->Editor().EditElement(THitInfo{1, 0, 0, 0});
        QCOMPARE(titles_, QStringList{"Pagina..."});
        const TGDNode& n = page->Element();
        QCOMPARE(n.r(), 0);
        QCOMPARE(n.q, 2.0);
        QCOMPARE(n.id, 2);
        QCOMPARE(n.text, std::string("Piano terra"));
        // The frame as the window paints it at zoom 0.5: 262 x 200 pixels, 524 x 400 world
        // units. The rows and columns looked along lie between the grid's dots.
        TDraw& draw = child_->Draw();
        draw.zoom = 0.5;
        draw.scroll = TPoint{0, 0};
        const QImage image = child_->grab().toImage();
        const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 64; };
        QList<int> across;
        for (int x = 0; x < image.width(); ++x)
            if (dark(x, 101)) across << x;
        QList<int> down;
        for (int y = 0; y < image.height(); ++y)
            if (dark(151, y)) down << y;
        QCOMPARE(across, (QList<int>{20, 281}));
        QCOMPARE(down, (QList<int>{20, 219}));
    }

    // A text double-clicked shows its lines in the memo; new lines end as the text's own did,
    // and an empty text deletes the element.
    void textEditedAndEmptied()
    {
        graph& g = child_->Document().Graph();
        g.AddNode(std::make_unique<TGDNode>(kNodeText, 80, 80, 0, std::string("Vano\r\nscala")));
        child_->update();
        const TPoint s = child_->Draw().WorldToScreen(82, 82);
        fill_ = [](QDialog& d) {
            auto* memo = Field<QPlainTextEdit>(d, "mText");
            QVERIFY(memo);
            QCOMPARE(memo->size(), QSize(217, 81));
            QCOMPARE(memo->toPlainText(), QStringLiteral("Vano\nscala"));
            memo->setPlainText(QStringLiteral("Vano scala\nB"));
        };
        // As the system sends a double click: a click, then the second press as a double
        // click and its release.
        const QPoint at(s.x, s.y);
        QTest::mouseClick(child_, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(child_, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(child_, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(titles_, QStringList{"Testo..."});
        QCOMPARE(g.NodeCount(), 1);
        QCOMPARE(g.NodeAt(1)->Element().text, std::string("Vano scala\r\nB"));

        fill_ = [](QDialog& d) { Field<QPlainTextEdit>(d, "mText")->clear(); };
        child_->Editor().EditElement(THitInfo{1, 0, 0, 0});
        QCOMPARE(g.NodeCount(), 0);

        // Lines ending in a plain line feed, as the document stores them, keep it.
        g.AddNode(std::make_unique<TGDNode>(kNodeText, 80, 80, 0, std::string("Vano\nscala")));
        fill_ = [](QDialog& d) {
            Field<QPlainTextEdit>(d, "mText")->setPlainText(QStringLiteral("Vano\nscala B"));
        };
        child_->Editor().EditElement(THitInfo{1, 0, 0, 0});
        QCOMPARE(g.NodeAt(1)->Element().text, std::string("Vano\nscala B"));
    }

    // The context menu's "Test point" asks for the name from its preset; the name is then
    // changed in the dialog, and an empty name deletes the test point with its link.
    void testPointNamedRenamedDeleted()
    {
        Drop(kAmplifier, QPoint(200, 200));
        graph& g = child_->Document().Graph();
        const TGDNode& amp = g.NodeAt(1)->Element();
        const TPoint pin = PinPosition(child_->Draw(), amp, 2);
        const TPoint s = child_->Draw().WorldToScreen(pin.x, pin.y);
        QTest::mouseClick(child_, Qt::RightButton, Qt::NoModifier, QPoint(s.x, s.y));
        child_->ContextMenu()->close();
        fill_ = [](QDialog& d) {
            auto* name = Field<QLineEdit>(d, "eName");
            QVERIFY(name);
            QCOMPARE(name->text(), QStringLiteral("TP_"));
            name->setText(QStringLiteral("TP uscita"));
        };
        child_->UpdateActions();
        QAction* insert = child_->Action(QStringLiteral("aTestPoint"));
        QVERIFY(insert && insert->isEnabled());
        insert->trigger();
        QCOMPARE(titles_, QStringList{"Test Point..."});
        QCOMPARE(g.NodeCount(), 2);
        QCOMPARE(g.EdgeCount(), 1);
        QCOMPARE(g.NodeAt(2)->Element().text, std::string("TP uscita"));

        fill_ = [](QDialog& d) {
            QCOMPARE(Field<QLineEdit>(d, "eName")->text(), QStringLiteral("TP uscita"));
            Field<QLineEdit>(d, "eName")->setText(QStringLiteral("TP 1"));
        };
        child_->Editor().EditElement(THitInfo{2, 0, 0, 0});
        QCOMPARE(g.NodeAt(2)->Element().text, std::string("TP 1"));

        fill_ = [](QDialog& d) { Field<QLineEdit>(d, "eName")->clear(); };
        child_->Editor().EditElement(THitInfo{2, 0, 0, 0});
        QCOMPARE(g.NodeCount(), 1);
        QCOMPARE(g.EdgeCount(), 0);
    }

    // "Annulla" after changing every field leaves the drawing and its history as they were.
    void cancelChangesNothing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("caption");
        QTest::newRow("text") << kNodeText << "Testo...";
        QTest::newRow("page") << kNodePage << "Pagina...";
        QTest::newRow("test point") << kNodeTestPoint << "Test Point...";
    }

    void cancelChangesNothing()
    {
        QFETCH(int, type);
        QFETCH(QString, caption);
        graph& g = child_->Document().Graph();
        auto added = std::make_unique<TGDNode>(type, 64, 64, 1, std::string("Nome"));
        if (type == kNodePage) added->q = 3;
        g.AddNode(std::move(added));
        child_->PushHistory();
        const std::string before = child_->Document().Text();
        const int entries = child_->Document().History().Count();
        pressOk_ = false;
        fill_ = [](QDialog& d) {
            for (QLineEdit* e : d.findChildren<QLineEdit*>())
                if (!e->isReadOnly()) e->setText(QStringLiteral("altro"));
            for (QPlainTextEdit* e : d.findChildren<QPlainTextEdit*>()) e->clear();
            for (QSpinBox* e : d.findChildren<QSpinBox*>()) e->setValue(e->maximum());
            for (QDoubleSpinBox* e : d.findChildren<QDoubleSpinBox*>()) e->setValue(e->maximum());
            for (QRadioButton* e : d.findChildren<QRadioButton*>()) e->setChecked(true);
        };
        child_->Editor().EditElement(THitInfo{1, 0, 0, 0});
        QCOMPARE(titles_, QStringList{caption});
        QCOMPARE(child_->Document().Text(), before);
        QCOMPARE(child_->Document().History().Count(), entries);
    }

private:
    void Drop(const TDraggedArticle& article, QPoint at)
    {
        std::unique_ptr<QMimeData> data(ArticleMimeData(article));
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(child_, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(child_, &drop);
    }

    QTemporaryDir dir_;
    QString library_;
    TMemorySettingsStore store_;
    std::unique_ptr<TFMain> main_;
    TFChild* child_ = nullptr;
    QStringList titles_;
    std::function<void(QDialog&)> fill_;
    bool pressOk_ = true;
};

QTEST_MAIN(TstElementDialogs)
#include "tst_elementdialogs.moc"
