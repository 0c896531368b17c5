// The document window driven as a user drives it: articles dragged from the library onto the
// drawing, a cable drawn between two pins, undo and redo, the context menu, the keys, and the
// saved file holding what was drawn.
#include "UiTestSetup.h"
#include "app/Settings.h"
#include "design/FibreTables.h"
#include "editor/EditorActions.h"
#include "editor/Painter.h"
#include "library/LibraryBuilder.h"
#include "library/Sqlite.h"
#include "model/Document.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Prompts.h"
#include "ui/design/WizardDialog.h"
#include "ui/editor/ChildWindow.h"
#include "ui/library/ArticleDrag.h"
#include "ui/library/ArticleTreeModel.h"
#include "ui/library/LibraryPanel.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QItemSelectionModel>
#include <QTreeView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QProgressBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace cavora;

namespace {

const QString kFixtures = QStringLiteral(CAVORA_FIXTURES);

// Fixture articles: a mast amplifier, a user outlet, a load and the coaxial cable.
const TDraggedArticle kAmplifier{10, 2, 1};
const TDraggedArticle kOutlet{13, 2, 4};
const TDraggedArticle kLoad{14, 1, 5};
constexpr int kCoax = 100;
// The fixture's optical transmitter (+7 dBm) and converter.
constexpr int kTransmitter = 20;
constexpr int kConverter = 21;

}  // namespace

class TstEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        std::string error;
        library_ = test::PrepareTestLibrary(dir_, kFixtures + "/library", error);
        QVERIFY2(!library_.isEmpty(), error.c_str());
        // A copy with the splitters and taps of the fibre design.
        fibreLibrary_ = dir_.path() + QStringLiteral("/fibre.idb");
        QVERIFY(QFile::copy(library_, fibreLibrary_));
        QFile extra(kFixtures + QStringLiteral("/fibre-articles.sql"));
        QVERIFY(extra.open(QIODevice::ReadOnly));
        try {
            TSqlDatabase db(fibreLibrary_.toStdString(), TSqlOpen::ReadWrite);
            db.Exec(extra.readAll().toStdString());
        } catch (const ESqlError& e) {
            QFAIL(e.what());
        }
        test::QuietPrompts(&messages_);
        TPrompts& p = Prompts();
        p.runDialog = [this](QDialog& dialog) {
            dialogs_ << dialog.windowTitle();
            // "Testo..." takes the answer typed into its memo.
            if (auto* memo = dialog.findChild<QPlainTextEdit*>(QStringLiteral("mText"))) {
                inputs_ << dialog.windowTitle() + QLatin1Char('|') + memo->toPlainText();
                if (!answer_) return dialog.reject();
                memo->setPlainText(*answer_);
                return dialog.accept();
            }
            if (auto* wizard = qobject_cast<TFWizard*>(&dialog)) {
                wizard->SourceList()->setCurrentIndex(designSource_);
                if (designCounts_) {
                    wizard->RisersEdit()->setValue(designCounts_->risers);
                    wizard->FloorsEdit()->setValue(designCounts_->floors);
                    wizard->UnitsEdit()->setValue(designCounts_->units);
                    wizard->UnitsKind()->setCurrentIndex(kKindRadiale);
                }
            }
            if (acceptDialogs_) dialog.accept();
            else dialog.reject();
        };
    }

    void init()
    {
        messages_.clear();
        inputs_.clear();
        dialogs_.clear();
        acceptDialogs_ = false;
        answer_.reset();
        designSource_ = 0;
        designCounts_.reset();
        Open(library_);
    }

    void cleanup() { main_.reset(); }

    // Drag two articles in, join them with a cable, undo, redo, save: the file holds the
    // drawing.
    void drawSaveAndReadBack()
    {
        Drop(kAmplifier, QPoint(150, 200));
        Drop(kOutlet, QPoint(450, 260));
        graph& g = child_->Document().Graph();
        QCOMPARE(g.NodeCount(), 2);
        QCOMPARE(g.NodeAt(1)->Element().id, kAmplifier.id);
        QCOMPARE(g.NodeAt(2)->Element().id, kOutlet.id);
        QCOMPARE(int(g.NodeAt(1)->Element().pins.size()), 2);
        // The drop leaves the new component as the only selected node.
        QCOMPARE(g.selection.Count(), 1);
        QCOMPARE(g.selection[0], g.NodeAt(2));

        // From the amplifier's output, one bend, to the outlet's input.
        const QPoint from = PinOnScreen(1, 2);
        const QPoint to = PinOnScreen(2, 1);
        QTest::mousePress(child_, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseRelease(child_, Qt::LeftButton, Qt::NoModifier, from);
        QCOMPARE(child_->Draw().mode, int(mConnect));
        const QPoint bend(to.x(), from.y());
        QTest::mouseMove(child_, bend);
        QTest::mousePress(child_, Qt::LeftButton, Qt::NoModifier, bend);
        QTest::mouseRelease(child_, Qt::LeftButton, Qt::NoModifier, bend);
        QTest::mouseMove(child_, to);
        QTest::mousePress(child_, Qt::LeftButton, Qt::NoModifier, to);
        QTest::mouseRelease(child_, Qt::LeftButton, Qt::NoModifier, to);
        QCOMPARE(child_->Draw().mode, int(mSelect));
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
        QCOMPARE(g.EdgeCount(), 1);
        const TGDEdge& cable = g.EdgeAt(1)->Element();
        QCOMPARE(cable.id, kCoax);
        QCOMPARE(cable.fromPin, 2);
        QCOMPARE(cable.toPin, 1);
        QCOMPARE(cable.pointCount, 3);
        QCOMPARE(g.NodeAt(1)->Element().pins[1].state, kPinConnected);
        QCOMPARE(g.NodeAt(2)->Element().pins[0].state, kPinConnected);

        QAction* undo = main_->Action(QStringLiteral("aUndo"));
        QAction* redo = main_->Action(QStringLiteral("aRedo"));
        main_->UpdateActions();
        QVERIFY(undo->isEnabled());
        undo->trigger();
        QCOMPARE(child_->Document().Graph().EdgeCount(), 0);
        QCOMPARE(child_->Document().Graph().NodeCount(), 2);
        main_->UpdateActions();
        QVERIFY(redo->isEnabled());
        redo->trigger();
        QCOMPARE(child_->Document().Graph().EdgeCount(), 1);

        const QString path = dir_.path() + QStringLiteral("/disegno.kvx");
        QVERIFY(main_->SaveDocument(child_, path));
        TDocument back;
        QCOMPARE(back.Open(path.toStdString()).status, TOpenStatus::Read);
        const graph& r = back.Graph();
        QCOMPARE(r.NodeCount(), 2);
        QCOMPARE(r.EdgeCount(), 1);
        QCOMPARE(r.NodeAt(1)->Element().id, kAmplifier.id);
        QCOMPARE(r.NodeAt(2)->Element().id, kOutlet.id);
        QCOMPARE(r.EdgeAt(1)->Element().id, kCoax);
        QCOMPARE(r.EdgeAt(1)->from, r.NodeAt(1));
        QCOMPARE(r.EdgeAt(1)->to, r.NodeAt(2));
    }

    // A load is refused while it is dragged over the drawing, without a box that would break
    // the drag, and dropping it anyway changes nothing.
    void loadIsRefused()
    {
        std::unique_ptr<QMimeData> data(ArticleMimeData(kLoad));
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(child_, &enter);
        QVERIFY(!enter.isAccepted());
        QVERIFY(messages_.isEmpty());
        QVERIFY(main_->StatusPanel(0)->text().startsWith(
            QStringLiteral("Articolo non inseribile nello schema")));
        QCOMPARE(child_->Document().Graph().NodeCount(), 0);
    }

    // Qt sends nothing more after a refused entry: that drag is over at once, and the messages
    // after it are boxes again, as after a drag taken and left.
    void messagesAfterADragAreBoxes()
    {
        const struct {
            const char* what; TDraggedArticle article; bool taken;
        } cases[] = {
            {"group", {1, std::nullopt, 0}, false},
            {"cable", {kCoax, 2, 6}, false},
            {"load", kLoad, false},
            {"component, left", kAmplifier, true},
        };
        for (const auto& c : cases) {
            messages_.clear();
            std::unique_ptr<QMimeData> data(ArticleMimeData(c.article));
            QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, data.get(), Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(child_, &enter);
            QVERIFY2(enter.isAccepted() == c.taken, c.what);
            if (c.taken) {
                QDragLeaveEvent leave;
                QApplication::sendEvent(child_, &leave);
            }
            QVERIFY2(messages_.isEmpty(), c.what);

            QGuiApplication::clipboard()->setText(QStringLiteral("qualcosa"));
            child_->Action(QStringLiteral("aPaste"))->trigger();
            QVERIFY2(messages_.size() == 1, c.what);
            QVERIFY2(messages_[0].startsWith(QStringLiteral("Il testo degli appunti ")), c.what);
        }
    }

    // The context menu closed without a command forgets its element: the commands that act
    // on one are disabled again.
    void aContextMenuLeftWithoutACommandForgetsItsElement()
    {
        Drop(kAmplifier, QPoint(150, 200));
        QTest::mouseClick(child_, Qt::RightButton, Qt::NoModifier, QPoint(150, 200));
        QVERIFY(child_->ContextMenu()->isVisible());
        QCOMPARE(child_->Draw().ContextHit.Element, 1);
        QVERIFY(child_->Action(QStringLiteral("aFind"))->isEnabled());
        child_->ContextMenu()->close();
        QCoreApplication::sendPostedEvents(child_);
        QCOMPARE(child_->Draw().ContextHit.Element, 0);
        QVERIFY(!child_->Action(QStringLiteral("aFind"))->isEnabled());
    }

    void contextMenuInOrder()
    {
        QStringList shown;
        for (QAction* a : child_->ContextMenu()->actions())
            shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
        const QStringList expected = {
            "Taglia", "Copia", "Incolla", "Elimina", "Unisci / Dividi segmento",
            "Inverti segmento", "-", "Ruota sinistra", "Ruota destra",
            "Specchia orizzontalmente", "Specchia verticalmente", "Allinea oggetto", "-",
            "Seleziona tutto", "Inverte selezione", "-", "Testo...", "Pagina", "Test point", "-",
            "Trova", "Sostituisci...", "Proprietà..."};
        QCOMPARE(shown, expected);
        // Nothing selected, no context element: what needs one is disabled.
        child_->UpdateActions();
        QVERIFY(child_->Action("aSelectAll")->isEnabled());
        QVERIFY(child_->Action("aPaste")->isEnabled());
        QVERIFY(!child_->Action("aCut")->isEnabled());
        QVERIFY(!child_->Action("aRotateSx")->isEnabled());
        QVERIFY(child_->Action("aProperty")->isEnabled());
        QVERIFY(!child_->Action("aFind")->isEnabled());
        QVERIFY(!child_->Action("aReplace")->isEnabled());
    }

    // Ctrl+S rotates the selection while the drawing has the focus; Del deletes it.
    void keysReachTheDrawing()
    {
        Drop(kAmplifier, QPoint(200, 200));
        node* amp = child_->Document().Graph().NodeAt(1);
        child_->setFocus();
        QTest::mouseClick(child_, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
        QVERIFY(child_->Document().Graph().selection.Contains(amp));
        QTest::keyClick(child_, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(amp->Element().r(), 1);
        QTest::keyClick(child_, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(amp->Element().r(), 0);
        QTest::keyClick(child_, Qt::Key_Delete);
        QCOMPARE(child_->Document().Graph().NodeCount(), 0);
    }

    // The context menu's "Testo..." asks for the text and places it at the press point; the
    // main window's select mode follows.
    void insertTextFromTheContextMenu()
    {
        main_->Action(QStringLiteral("aModeNone"))->setChecked(false);
        QTest::mouseClick(child_, Qt::RightButton, Qt::NoModifier, QPoint(300, 300));
        child_->ContextMenu()->close();
        answer_ = QStringLiteral("Vano scala");
        QAction* text = child_->Action(QStringLiteral("aText"));
        QVERIFY(text->isEnabled());
        text->trigger();
        QVERIFY(dialogs_.contains(QStringLiteral("Testo...")));
        QCOMPARE(inputs_, QStringList{QStringLiteral("Testo...|")});
        graph& g = child_->Document().Graph();
        QCOMPARE(g.NodeCount(), 1);
        QCOMPARE(g.NodeAt(1)->Element().type, kNodeText);
        QCOMPARE(QString::fromStdString(g.NodeAt(1)->Element().text), *answer_);
        const TPoint at = child_->Draw().ScreenToWorld(300, 300);
        QCOMPARE(g.NodeAt(1)->Element().x, at.x);
        QCOMPARE(g.NodeAt(1)->Element().y, at.y);
        QVERIFY(main_->Action(QStringLiteral("aModeNone"))->isChecked());
    }

    // "Trova" shows the context component's article in the library panel, inside its
    // collapsed groups.
    void findTheArticleInTheLibrary()
    {
        Drop(kOutlet, QPoint(200, 200));
        QTest::mouseClick(child_, Qt::RightButton, Qt::NoModifier, QPoint(200, 200));
        main_->ShowSidePanelPage(kPageAnalysis);
        QAction* find = child_->Action(QStringLiteral("aFind"));
        child_->UpdateActions();
        QVERIFY(find->isEnabled());
        // Chosen in the menu: the command runs, then the menu's closing is heard.
        find->trigger();
        child_->ContextMenu()->close();
        QCoreApplication::sendPostedEvents(child_);
        QCOMPARE(main_->SidePanelPage(), int(kPageLibrary));
        QVERIFY(main_->LibraryPanel()->CurrentArticle());
        QCOMPARE(main_->LibraryPanel()->CurrentArticle()->ID, kOutlet.id);
    }

    // "Autocomposizione rete a fibra ottica..." over the fixture library, which lacks the
    // splitters and taps the network is drawn with: the message names those the default
    // network needs, nothing is drawn, and the window still waits for the press that returns
    // to select mode.
    void designRefusedWithoutTheSplittersAndTaps()
    {
        QTest::mouseClick(child_, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        acceptDialogs_ = true;
        main_->UpdateActions();
        main_->Action(QStringLiteral("aWizardDesign"))->trigger();
        QCOMPARE(dialogs_, QStringList{"Autocomposizione rete a fibra ottica..."});
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].startsWith(QStringLiteral("Autocomposizione non possibile: ")),
                 qPrintable(messages_[0]));
        for (const char* id : {"792", "794", "799", "800", "801"})
            QVERIFY2(messages_[0].contains(QStringLiteral("\n- %1 ").arg(QLatin1String(id))),
                     qPrintable(messages_[0]));
        QCOMPARE(child_->Document().Graph().NodeCount(), 0);
        QCOMPARE(child_->Draw().mode, int(mAfterDesign));
    }

    // One riser, one floor, two units fed at +7 dBm: both converters get +3,4 dBm, outside
    // their window. The question is titled by what happened and asks the rest; No draws nothing.
    void designWithoutASolutionAsksUnderItsOwnTitle()
    {
        Open(fibreLibrary_);
        QStringList asked;
        Prompts().titledQuestion = [&asked](QWidget*, const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons) {
            asked << title << text;
            if (buttons != (QMessageBox::Yes | QMessageBox::No)) asked << "bottoni sbagliati";
            return QMessageBox::No;
        };
        QTest::mouseClick(child_, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        acceptDialogs_ = true;
        designCounts_ = TDesignCounts{1, 1, 2};
        main_->UpdateActions();
        main_->Action(QStringLiteral("aWizardDesign"))->trigger();
        test::QuietPrompts(&messages_);
        QCOMPARE(asked, (QStringList{"Soluzione non trovata", "Disegno comunque la rete?"}));
        QCOMPARE(child_->Document().Graph().NodeCount(), 0);
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    }

    // With them: the designed network is drawn at the last press and the window waits for a
    // press that only returns to select mode. The analysis then finds the light at every
    // converter strictly inside the converter's window: the design chose its taps by the
    // library's own values, and this library's 20/80 tap is not the supplied one.
    void designFromTheMainWindow()
    {
        Open(fibreLibrary_);
        QTest::mouseClick(child_, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        main_->UpdateActions();
        QAction* design = main_->Action(QStringLiteral("aWizardDesign"));
        QVERIFY(design->isEnabled());
        design->trigger();
        QCOMPARE(dialogs_, QStringList{"Autocomposizione rete a fibra ottica..."});
        QCOMPARE(child_->Document().Graph().NodeCount(), 0);
        QCOMPARE(child_->Draw().mode, int(mAfterDesign));

        acceptDialogs_ = true;
        designSource_ = 1;  // the transmitter
        design->trigger();
        graph& g = child_->Document().Graph();
        QVERIFY(g.NodeCount() > 0);
        QVERIFY(g.EdgeCount() > 0);
        QCOMPARE(child_->Draw().mode, int(mAfterDesign));
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
        QVERIFY(!main_->ProgressBar()->isVisible());
        // The next press only returns to select mode: nothing is selected or moved.
        const int selected = g.selection.Count();
        QTest::mouseClick(child_, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
        QCOMPARE(child_->Draw().mode, int(mSelect));
        QCOMPARE(g.selection.Count(), selected);

        for (int n = 1; n <= g.NodeCount(); ++n) {
            TGDNode& el = g.NodeAt(n)->Element();
            if (el.id == kTransmitter) el.pins[0].state = kPinSource;
        }
        main_->UpdateActions();
        QAction* analysis = main_->Action(QStringLiteral("aAnalysis"));
        QVERIFY(analysis->isEnabled());
        analysis->trigger();
        int converters = 0;
        for (int n = 1; n <= g.NodeCount(); ++n) {
            const TGDNode& el = g.NodeAt(n)->Element();
            if (el.id != kConverter) continue;
            ++converters;
            const std::vector<TXS>& signals = el.pins[kConverterInputPin - 1].signals;
            const auto light = std::find_if(signals.begin(), signals.end(),
                                            [](const TXS& x) { return x.f == -1; });
            QVERIFY(light != signals.end());
            QVERIFY2(light->l > kWindowLow && light->l < kWindowHigh,
                     qPrintable(QString::number(light->l)));
        }
        QCOMPARE(converters, 2 * 3 * 4);  // the dialog's starting counts
    }

private:
    // The article is taken from the library panel as its tree drags it: the focused row's data.
    void Drop(const TDraggedArticle& article, QPoint at)
    {
        TLibraryPanel* panel = main_->LibraryPanel();
        QVERIFY(panel->FocusArticle(article.id));
        std::unique_ptr<QMimeData> data(
            panel->Model()->mimeData(panel->Tree()->selectionModel()->selectedIndexes()));
        QVERIFY(data);
        const std::optional<TDraggedArticle> dragged = DraggedArticle(data.get());
        QVERIFY(dragged);
        QCOMPARE(dragged->n, article.n);
        QCOMPARE(dragged->idType, article.idType);
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(child_, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(child_, &drop);
    }

    QPoint PinOnScreen(int nodeNumber, int pin)
    {
        const TGDNode& n = child_->Document().Graph().NodeAt(nodeNumber)->Element();
        const TPoint w = PinPosition(child_->Draw(), n, pin);
        const TPoint s = child_->Draw().WorldToScreen(w.x, w.y);
        return QPoint(s.x, s.y);
    }

    // A main window over this library, with one new document.
    void Open(const QString& library)
    {
        main_.reset();
        TFMainOptions o;
        o.libraryPath = library;
        o.store = &store_;
        main_ = std::make_unique<TFMain>(o);
        main_->resize(1200, 800);
        main_->show();
        child_ = main_->NewDocument();
        QVERIFY(child_);
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    }

    QTemporaryDir dir_;
    QString library_;
    QString fibreLibrary_;
    TMemorySettingsStore store_;
    std::unique_ptr<TFMain> main_;
    TFChild* child_ = nullptr;
    QStringList messages_;
    QStringList inputs_;
    std::optional<QString> answer_;
    QStringList dialogs_;
    bool acceptDialogs_ = false;
    int designSource_ = 0;  // the design dialog's source item
    std::optional<TDesignCounts> designCounts_;  // the design dialog's counts, units "Radiale"
};

QTEST_MAIN(TstEditor)
#include "tst_editor.moc"
