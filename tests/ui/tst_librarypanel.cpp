// The library panel of the main window, driven offscreen on the fixture library.
#include "UiTestSetup.h"
#include "library/ArticleView.h"
#include "library/LibraryBuilder.h"
#include "library/Sqlite.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Prompts.h"
#include "ui/library/ArticleDrag.h"
#include "ui/library/ArticleTreeModel.h"
#include "ui/library/LibraryPanel.h"

#include <QAction>
#include <QDialog>
#include <QFont>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <deque>
#include <memory>
#include <optional>

using namespace cavora;

namespace {

// Path of the fixture directory, taken from the CAVORA_FIXTURES macro; initTestCase copies its
// library folder into dir_ before any test runs.
const QString kFixtures = QStringLiteral(CAVORA_FIXTURES);
// Opaque white and opaque black with full alpha, because QImage::pixel returns the alpha byte too
// and Blank compares whole values.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// What a sheet showed: its caption, height, labels and fields by name.
struct TSheetSeen {
    // Window title of the dialog passed to runDialog.
    QString caption;
    int height = 0;
    // Minimum height the dialog's layout asks for; the tests require it to be no more than height,
    // so every row fits on the sheet.
    int neededHeight = 0;
    // Texts of the QLabel widgets in the label column of every QFormLayout, in row order.
    QStringList labels;
    // Text of each read-only QLineEdit and QPlainTextEdit, keyed by object name, for example
    // "CodeAlt" to "PA 2".
    QMap<QString, QString> fields;
};

// Whether the image is the blank preview: white inside a black frame.
bool Blank(const QImage& image)
{
    // Walks every pixel, so an image with no pixels at all counts as blank.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The frame is the outermost one-pixel ring; every pixel inside it must be white.
            const bool edge = x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
            if (image.pixel(x, y) != (edge ? kBlack : kWhite)) return false;
        }
    return true;
}

}  // namespace

// Each test builds its own main window through Panel(), and cleanup destroys it. Prompts are
// replaced once in initTestCase: input boxes take their answers from typed_, and article sheets
// are recorded into sheets_ without being shown.
class TstLibraryPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        std::string error;
        library_ = test::PrepareTestLibrary(dir_, kFixtures + "/library", error);
        QVERIFY2(!library_.isEmpty(), error.c_str());
        // The load is flagged hidden in a way the library's filter lets through (Jet's true).
        try {
            TSqlDatabase db(library_.toStdString(), TSqlOpen::ReadWrite);
            db.Exec("UPDATE taArticles SET Hide=-1 WHERE ID=14");
        } catch (const ESqlError& e) {
            QFAIL(e.what());
        }

        // messages_ is cleared in init, and the tests compare the message texts they expect
        // against it, such as "non trovato...".
        test::QuietPrompts(&messages_);
        TPrompts& p = Prompts();
        // Each call logs caption, "/multi" when multi-line, then ":" and the preset. For example,
        // caption "Cerca..." with preset "der" logs "Cerca...:der". Answers are popped from typed_
        // in order; an empty queue or a nullopt entry answers as a cancel.
        p.inputText = [this](QWidget*, const QString& caption, bool multiLine,
                             const QString& preset) -> std::optional<QString> {
            inputs_ << caption + (multiLine ? "/multi" : "") + ":" + preset;
            if (typed_.empty()) return std::nullopt;
            const std::optional<QString> answer = typed_.front();
            typed_.pop_front();
            return answer;
        };
        // Records the sheet and returns without showing or closing it. A failing QVERIFY inside
        // only leaves this lambda, so that sheet is not added to sheets_.
        p.runDialog = [this](QDialog& d) {
            TSheetSeen seen;
            seen.caption = d.windowTitle();
            seen.height = d.height();
            seen.neededHeight = d.layout()->minimumSize().height();
            for (QFormLayout* form : d.findChildren<QFormLayout*>())
                for (int r = 0; r < form->rowCount(); ++r)
                    if (auto* label = qobject_cast<QLabel*>(
                            form->itemAt(r, QFormLayout::LabelRole)->widget()))
                        seen.labels << label->text();
            // Every line edit on the sheet must be read-only; its text is kept under its object
            // name.
            for (QLineEdit* e : d.findChildren<QLineEdit*>()) {
                QVERIFY(e->isReadOnly());
                seen.fields[e->objectName()] = e->text();
            }
            for (QPlainTextEdit* e : d.findChildren<QPlainTextEdit*>()) {
                QVERIFY(e->isReadOnly());
                seen.fields[e->objectName()] = e->toPlainText();
            }
            sheets_ << seen;
        };
    }

    // Clears what the prompts recorded. No window is built here; each test makes its own through
    // Panel().
    void init()
    {
        messages_.clear();
        inputs_.clear();
        typed_.clear();
        sheets_.clear();
    }

    // Dropping the window here means the next test's Panel() starts from a fresh tree.
    void cleanup() { main_.reset(); }

    void treeOfGroupsAndArticlesByCode()
    {
        TLibraryPanel& panel = Panel();
        QTreeView* tree = panel.Tree();
        TArticleTreeModel* m = panel.Model();
        QCOMPARE(tree->objectName(), QStringLiteral("cxDBTreeList3"));
        QVERIFY(tree->isHeaderHidden());
        QCOMPARE(tree->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Libreria"));
        // Only the code shows; the price is hidden by the main window at start-up.
        for (int c = 0; c < m->columnCount(); ++c)
            QCOMPARE(tree->isColumnHidden(c), c != TArticleTreeModel::kColumnCode);

        // Top-level rows under an invalid parent, in the order the model gives them.
        QCOMPARE(Codes(panel, QModelIndex()),
                 (QStringList{"Amplificatori", "Cavi", "Distribuzione", "Ottica"}));
        const QModelIndex distribution = Index(panel, 2);
        QCOMPARE(Codes(panel, distribution), (QStringList{"CAR 75", "DER 1x12", "PA 2", "Prese"}));
        QCOMPARE(Codes(panel, Index(panel, 3)), (QStringList{"CX 5", "FO SK-FC", "FO SK-SK"}));
        // The row whose Hide is 1 is not there at all.
        QCOMPARE(Codes(panel, Index(panel, 1)), QStringList{"AMP 30"});

        // ids 2 and 5 must be bold and not blue; 14, the row flagged -1, must be blue and not
        // bold; 12 must be neither.
        struct {
            int id;
            bool bold;
            bool blue;
        } rows[] = {{2, true, false}, {5, true, false}, {14, false, true}, {12, false, false}};
        for (const auto& r : rows) {
            const QModelIndex i = Index(panel, r.id);
            QCOMPARE(m->data(i, Qt::FontRole).value<QFont>().bold(), r.bold);
            const QVariant colour = m->data(i, Qt::ForegroundRole);
            // A missing foreground value counts as not blue.
            QCOMPARE(colour.isValid() && colour.value<QColor>() == QColor(0, 0, 255), r.blue);
        }
        QCOMPARE(m->data(Index(panel, 12), Qt::ToolTipRole).toString(),
                 QStringLiteral("Derivatore 1 uscita 12 dB"));
    }

    // Start-up collapses the tree: passing over the first article of group 1 opens that
    // group, and the focus ends on the first row of the tree.
    void startUpCollapsesOntoTheFirstArticleOfGroupOne()
    {
        TLibraryPanel& panel = Panel();
        QVERIFY(panel.CurrentArticle());
        QCOMPARE(panel.CurrentArticle()->ID, 1);
        QVERIFY(panel.Tree()->isExpanded(Index(panel, 1)));
        for (int group : {2, 3, 4, 5}) QVERIFY(!panel.Tree()->isExpanded(Index(panel, group)));
        QCOMPARE(panel.toolTip(), QStringLiteral("Amplificatori"));
        QVERIFY(Blank(panel.PreviewImage()));
        QCOMPARE(panel.PreviewImage().height(), kArticlePreviewHeight);
        // FocusArticle returns whether the id was found. Article 10 gives a non-blank preview and
        // its own description as the tooltip.
        QVERIFY(panel.FocusArticle(10));
        QCOMPARE(panel.toolTip(), QStringLiteral("Amplificatore da palo 30 dB"));
        QVERIFY(!Blank(panel.PreviewImage()));

        main_->Action("aExpand")->trigger();
        for (int group : {1, 2, 3, 4, 5}) QVERIFY(panel.Tree()->isExpanded(Index(panel, group)));
        QVERIFY(panel.FocusArticle(21));
        // Collapsing from article 21 puts the current article back on ID 1, as at start-up.
        main_->Action("aCollapse")->trigger();
        QCOMPARE(panel.CurrentArticle()->ID, 1);
        for (int group : {2, 3, 4, 5}) QVERIFY(!panel.Tree()->isExpanded(Index(panel, group)));

        // Enabled without a document, and each with an effect of its own.
        main_->UpdateActions();
        for (const char* name : {"aEdit", "aSearch", "aCollapse", "aExpand"})
            QVERIFY2(main_->Action(QLatin1String(name))->isEnabled(), name);
    }

    void searchFocusesTheFirstMatchInTreeOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QList<int>>("expanded");
        // The third column lists the groups that must be expanded once the match has focus; an
        // empty list, as for a group match, checks none.
        QTest::newRow("inside a collapsed group") << "12" << "DER 1x12" << QList<int>{2};
        QTest::newRow("two levels down") << "TV" << "PR TV" << QList<int>{2, 5};
        // "FO SK-SK" has the lower ID; the tree has "FO SK-FC" first.
        QTest::newRow("tree order, not ID order") << "FO" << "FO SK-FC" << QList<int>{3};
        QTest::newRow("a group") << "Ott" << "Ottica" << QList<int>{};
    }

    void searchFocusesTheFirstMatchInTreeOrder()
    {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QFETCH(QList<int>, expanded);
        TLibraryPanel& panel = Panel();
        // A single answer: the search box opens with an empty preset, so the only logged input is
        // "Cerca...:".
        typed_ = {text};
        main_->Action("aSearch")->trigger();
        QCOMPARE(inputs_, QStringList{"Cerca...:"});
        QVERIFY(messages_.isEmpty());
        QVERIFY(panel.CurrentArticle());
        QCOMPARE(QString::fromStdString(panel.CurrentArticle()->CodeAlt), code);
        for (int group : expanded) QVERIFY(panel.Tree()->isExpanded(Index(panel, group)));
        // The current row must also be selected, not only current.
        QVERIFY(panel.Tree()->selectionModel()->isRowSelected(panel.Tree()->currentIndex().row(),
                                                              panel.Tree()->currentIndex().parent()));
    }

    void searchNotFoundAsksAgainWithTheSameText()
    {
        TLibraryPanel& panel = Panel();
        // Another letter case is not a match; then the same dialog finds the article.
        typed_ = {QStringLiteral("der"), QStringLiteral("DER")};
        main_->Action("aSearch")->trigger();
        QCOMPARE(messages_, QStringList{"non trovato..."});
        QCOMPARE(inputs_, (QStringList{"Cerca...:", "Cerca...:der"}));
        QCOMPARE(panel.CurrentArticle()->ID, 12);

        // Cancelled after a miss: the focus stays where it was.
        messages_.clear();
        inputs_.clear();
        // The miss is followed by a cancel, so the only message is "non trovato..." and the focus
        // stays on 12 from the previous search.
        typed_ = {QStringLiteral("zzz"), std::nullopt};
        main_->Action("aSearch")->trigger();
        QCOMPARE(messages_, QStringList{"non trovato..."});
        QCOMPARE(inputs_, (QStringList{"Cerca...:", "Cerca...:zzz"}));
        QCOMPARE(panel.CurrentArticle()->ID, 12);
    }

    void aGroupLeavesThePreviewBlankAndTellsItsDescription()
    {
        TLibraryPanel& panel = Panel();
        QVERIFY(panel.FocusArticle(11));
        QVERIFY(!Blank(panel.PreviewImage()));
        QCOMPARE(panel.toolTip(), QStringLiteral("Partitore 2 uscite"));
        QVERIFY(panel.FocusArticle(2));
        QVERIFY(Blank(panel.PreviewImage()));
        QCOMPARE(panel.toolTip(), QStringLiteral("Partitori, derivatori e prese"));
    }

    void doubleClickOpensTheSheetOfAnArticleOnly()
    {
        TLibraryPanel& panel = Panel();
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
        main_->Action("aExpand")->trigger();
        // Groups, with articles under them or with a group only: no sheet.
        for (int group : {5, 2, 1}) {
            DoubleClick(panel, group);
            QCOMPARE(panel.CurrentArticle()->ID, group);
        }
        main_->Action("aEdit")->trigger();
        QVERIFY(sheets_.isEmpty());

        // An article without an output level: the short sheet.
        main_->Action("aExpand")->trigger();
        DoubleClick(panel, 11);
        QCOMPARE(sheets_.size(), 1);
        const TSheetSeen tap = sheets_[0];
        QCOMPARE(tap.caption, QStringLiteral("Proprietà articolo..."));
        QCOMPARE(tap.height, kArticleSheetShortHeight);
        // The sheet's fixed height must hold the layout's minimum height; the message shows the
        // needed height when it does not.
        QVERIFY2(tap.neededHeight <= tap.height, qPrintable(QString::number(tap.neededHeight)));
        QCOMPARE(tap.labels, (QStringList{"Articolo", "Codice", "Descrizione sintetica",
                                          "Descrizione estesa", "Prezzo di listino",
                                          "Numero di terminali"}));
        QCOMPARE(tap.fields.value("CodeAlt"), QStringLiteral("PA 2"));
        // Prices and levels are shown with a comma and four decimals, so 6.9 reads "6,9000".
        QCOMPARE(tap.fields.value("Price"), QStringLiteral("6,9000"));
        QCOMPARE(tap.fields.value("N"), QStringLiteral("3"));

        // With an output level: the block of three, on the taller sheet.
        QVERIFY(panel.FocusArticle(10));
        main_->Action("aEdit")->trigger();
        QCOMPARE(sheets_.size(), 2);
        const TSheetSeen amp = sheets_[1];
        QCOMPARE(amp.height, kArticleSheetHeight);
        QVERIFY2(amp.neededHeight <= amp.height, qPrintable(QString::number(amp.neededHeight)));
        // The first six labels are those of the short sheet; mid(6) keeps only the three extra
        // rows.
        QCOMPARE(amp.labels.mid(6), (QStringList{"Livello di uscita (dBuV)",
                                                 "Figura di rumore (dB)", "Assorbimento (mA)"}));
        QCOMPARE(amp.fields.value("LevelOut"), QStringLiteral("112,0000"));
        QCOMPARE(amp.fields.value("NoiseFigure"), QStringLiteral("7,0000"));
        QCOMPARE(amp.fields.value("DCIn"), QStringLiteral("120,0000"));
        QCOMPARE(amp.fields.value("Price"), QStringLiteral("85,5000"));
        QVERIFY(amp.fields.value("DescLong").contains(QLatin1Char('\n')));
    }

    void anEmptyLibraryOpensNoSheetAndFindsNothing()
    {
        TSettings settings;
        // A standalone panel with its own settings and no main window, given an empty article
        // list.
        TLibraryPanel panel(settings, nullptr);
        panel.SetArticles({});
        panel.CollapseAll();
        panel.ShowArticleSheet();
        QVERIFY(sheets_.isEmpty());
        QVERIFY(!panel.CurrentArticle());
        QVERIFY(Blank(panel.PreviewImage()));
        // "12" finds nothing, and the nullopt that follows cancels the repeated box, so exactly
        // one message is shown.
        typed_ = {QStringLiteral("12"), std::nullopt};
        panel.Search();
        QCOMPARE(messages_, QStringList{"non trovato..."});
    }

    void rowsAreDraggedAsArticlesAndNothingIsDropped()
    {
        TLibraryPanel& panel = Panel();
        QTreeView* tree = panel.Tree();
        QCOMPARE(tree->dragDropMode(), QAbstractItemView::DragOnly);
        QVERIFY(tree->dragEnabled());
        QVERIFY(!tree->viewport()->acceptDrops());
        struct {
            int id;
            std::optional<int> n;
            int idType;
        } rows[] = {{11, 3, 2}, {100, 2, 6}, {2, std::nullopt, 0}};
        for (const auto& r : rows) {
            QVERIFY(panel.FocusArticle(r.id));
            // What the view drags: the selected row.
            const std::unique_ptr<QMimeData> data(
                panel.Model()->mimeData(tree->selectionModel()->selectedIndexes()));
            QVERIFY(data);
            const std::optional<TDraggedArticle> dragged = DraggedArticle(data.get());
            QVERIFY(dragged);
            QCOMPARE(dragged->id, r.id);
            QCOMPARE(dragged->n, r.n);
            QCOMPARE(dragged->idType, r.idType);
            // The model refuses a drop even onto group 2, matching the viewport's acceptDrops
            // being false.
            QVERIFY(!panel.Model()->canDropMimeData(data.get(), Qt::CopyAction, 0, 0,
                                                    Index(panel, 2)));
        }
    }

    void contextMenuInOrderWithTheMaintenanceActionsHidden()
    {
        TLibraryPanel& panel = Panel();
        QStringList all, shown;
        // all lists every action, hidden ones included, with "-" for separators; shown keeps only
        // visible, non-separator actions.
        for (QAction* a : panel.ContextMenu()->actions()) {
            all << (a->isSeparator() ? QStringLiteral("-") : a->text());
            if (a->isVisible() && !a->isSeparator()) shown << a->text();
        }
        QCOMPARE(all, (QStringList{"Nuovo gruppo...", "Nuovo articolo...", "Duplica...", "-",
                                   "Proprietà...", "Elimina", "-", "Cerca...", "Espandi vista",
                                   "Riduci vista"}));
        QCOMPARE(shown, (QStringList{"Proprietà...", "Cerca...", "Espandi vista", "Riduci vista"}));
        // Index 4 counts the separator at index 3; the panel's "Proprietà..." is the main window's
        // aEdit action itself.
        QCOMPARE(panel.ContextMenu()->actions()[4], main_->Action("aEdit"));
    }

private:
    // Each call replaces main_ with a new window on the prepared library; the returned panel
    // belongs to that window.
    TLibraryPanel& Panel()
    {
        TFMainOptions o;
        o.libraryPath = library_;
        main_ = std::make_unique<TFMain>(o);
        return *main_->LibraryPanel();
    }
    static QModelIndex Index(TLibraryPanel& panel, int id)
    {
        // Yields an invalid index when the id is not in the tree, for example a row whose Hide is
        // 1.
        const std::optional<int> row = panel.Model()->Tree().FindId(id);
        return row ? panel.Model()->IndexOf(*row) : QModelIndex();
    }
    static QStringList Codes(TLibraryPanel& panel, const QModelIndex& parent)
    {
        QStringList codes;
        // Reads the display text of column 0 of each child row, which is the code column.
        for (int r = 0; r < panel.Model()->rowCount(parent); ++r)
            codes << panel.Model()->index(r, 0, parent).data().toString();
        return codes;
    }
    static void DoubleClick(TLibraryPanel& panel, int id)
    {
        const QModelIndex index = Index(panel, id);
        // Scrolled into view first so visualRect gives a real position inside the viewport.
        panel.Tree()->scrollTo(index);
        const QPoint at = panel.Tree()->visualRect(index).center();
        // A click, then the second press as a double click, in the order the system sends them;
        // events go to the viewport, where the view takes its mouse input.
        QTest::mouseClick(panel.Tree()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(panel.Tree()->viewport(), Qt::LeftButton, {}, at);
    }

    // Holds the copied library for the whole run; the database edited in initTestCase lives here.
    QTemporaryDir dir_;
    QString library_;
    std::unique_ptr<TFMain> main_;
    QStringList messages_;
    QStringList inputs_;
    // Answers for the input box, one per call, where nullopt stands for a cancel.
    std::deque<std::optional<QString>> typed_;
    QList<TSheetSeen> sheets_;
};

QTEST_MAIN(TstLibraryPanel)
#include "tst_librarypanel.moc"
