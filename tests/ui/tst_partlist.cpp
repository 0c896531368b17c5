// The part list in a real document window: shown and hidden with "Elenco componenti", a
// quantity typed into "Q manuale", the Delete key, library articles dropped on it, the tick,
// the footer, and "Copia tabella..." on the clipboard.
#include "UiTestSetup.h"
#include "UiTestWindow.h"
#include "app/Settings.h"
#include "editor/Modes.h"
#include "report/PartList.h"
#include "report/PartListGrid.h"
#include "text/NumberFormat.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Prompts.h"
#include "ui/editor/ChildWindow.h"
#include "ui/library/ArticleDrag.h"
#include "ui/report/PartListModel.h"
#include "ui/report/PartListView.h"

#include <QAction>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace cavora;

namespace {

// CAVORA_FIXTURES supplies the fixture root at build time, and the test reads the library from its
// "library" folder and the document from its "documents" folder.
const QString kFixtures = QStringLiteral(CAVORA_FIXTURES);

// fixture-net.kvx: an amplifier, a splitter and an outlet joined by 20 m and 10 m of coax,
// and a test point.
constexpr int kOutlet = 13;
// Of each dragged article, the test reads only `id`. RowOf and EntryCount match on it, and this
// one's row shows "CAR 75", an article not in the drawing.
const TDraggedArticle kLoad{14, 1, 5};
const TDraggedArticle kCoax{100, 2, 6};
// With its second value empty, this article's drop must be refused, either at drag enter or at the
// drop.
const TDraggedArticle kGroup{2, std::nullopt, 0};

// Counts the part-list entry nodes for one article in the graph. When quantity is given, it
// receives the q of the last match and is left untouched if nothing matches, so the caller's
// starting value stays.
int EntryCount(const graph& g, int article, double* quantity = nullptr)
{
    int count = 0;
    // Nodes are numbered from 1 to NodeCount inclusive.
    for (int n = 1; n <= g.NodeCount(); ++n) {
        const TGDNode& el = g.NodeAt(n)->Element();
        if (el.type != kNodePartList || el.id != article) continue;
        ++count;
        if (quantity) *quantity = el.q;
    }
    return count;
}

}  // namespace

// QtTest runs initTestCase once and then each slot in turn between init and cleanup. Every test
// therefore starts from a freshly opened fixture-net.kvx with an empty messages_ list.
class TstPartList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        std::string error;
        // An empty result means the library could not be prepared, and error holds the reason. The
        // copy lives in dir_ for the whole run.
        library_ = test::PrepareTestLibrary(dir_, kFixtures + "/library", error);
        QVERIFY2(!library_.isEmpty(), error.c_str());
        // Prompts land in messages_ instead of on screen, which lets the refused-number check read
        // the message text back.
        test::QuietPrompts(&messages_);
    }

    void init()
    {
        messages_.clear();
        // child_ is filled in with the document window opened here.
        main_ = test::ShowMainWindow(library_, store_, kFixtures + "/documents/fixture-net.kvx",
                                     child_);
        QVERIFY(main_);
    }

    void cleanup() { main_.reset(); }

    void toggleShowsTheListInsteadOfTheDrawing()
    {
        QAction* toggle = main_->Action(QStringLiteral("aPartList"));
        QAction* copy = main_->Action(QStringLiteral("aCopyPartList"));
        QVERIFY(toggle->isEnabled());
        // Copying the table is offered only while the list is shown.
        QVERIFY(!copy->isEnabled());
        // Starting on the analysis page proves that showing the list moves the side panel to the
        // library page.
        main_->ShowSidePanelPage(kPageAnalysis);

        toggle->trigger();
        QVERIFY(child_->PartListShown());
        QVERIFY(child_->PartListView()->isVisible());
        // The list takes the child window's whole area, covering the drawing.
        QCOMPARE(child_->PartListView()->size(), child_->size());
        QCOMPARE(main_->SidePanelPage(), int(kPageLibrary));
        QCOMPARE(toggle->text(), QStringLiteral("Schema"));
        QVERIFY(copy->isEnabled());
        QVERIFY(!main_->Action(QStringLiteral("aAnalysis"))->isEnabled());
        // The drawing's commands rest, keys included.
        QVERIFY(!child_->Action(QStringLiteral("aDelete"))->isEnabled());
        QVERIFY(!child_->Action(QStringLiteral("aSelectAll"))->isEnabled());

        TPartListTable* table = child_->PartListView()->Table();
        QStringList articles;
        for (int r = 0; r < table->model()->rowCount(); ++r)
            articles << table->model()->index(r, kColArticle).data().toString();
        // The rows keep the grid's own order, because sorting is off in the view (checked below).
        QCOMPARE(articles, QStringList({"AMP 30", "CX 5", "PA 2", "PR TV"}));
        // Row 1 is the coax: 20 m + 10 m from the drawing give 30. It shows a comma decimal with
        // two places, right-aligned.
        QCOMPARE(table->model()->index(1, kColSchema).data().toString(), QStringLiteral("30,00"));
        QCOMPARE(table->model()->index(1, kColSchema).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
        // Hidden and shown columns, captions, the tick's image; the columns fill the width.
        QVERIFY(table->isColumnHidden(kColId));
        QVERIFY(table->isColumnHidden(kColPriceBase));
        QVERIFY(!table->isColumnHidden(kColTick));
        QCOMPARE(table->model()->headerData(kColManual, Qt::Horizontal).toString(),
                 QStringLiteral("Q manuale"));
        QVERIFY(table->model()->headerData(kColTick, Qt::Horizontal).toString().isEmpty());
        QVERIFY(!table->model()->headerData(kColTick, Qt::Horizontal, Qt::DecorationRole).isNull());
        // The header's length matching the viewport width shows that the columns fill the width
        // exactly.
        QCOMPARE(table->horizontalHeader()->length(), table->viewport()->width());
        QVERIFY(table->columnWidth(kColDescription) > table->columnWidth(kColCode));
        QVERIFY(!table->horizontalHeader()->sectionsMovable());
        QVERIFY(!table->isSortingEnabled());

        toggle->trigger();
        QVERIFY(!child_->PartListShown());
        QVERIFY(!child_->PartListView()->isVisible());
        QCOMPARE(toggle->text(), QStringLiteral("Elenco componenti"));
        QVERIFY(!copy->isEnabled());
        QVERIFY(child_->Action(QStringLiteral("aSelectAll"))->isEnabled());
        // Hiding the list also empties the grid behind it.
        QCOMPARE(child_->PartListGrid().RowCount(), 0);
    }

    // Typing 5 makes one part-list entry node, which brings the 5 back after the drawing was
    // shown again; Delete takes it away. The drawing is not touched by the key.
    void typedQuantityLivesInTheDocument()
    {
        ShowList();
        TPartListTable* table = child_->PartListView()->Table();
        const int row = RowOf(kOutlet);
        QVERIFY(row >= 0);
        table->setCurrentIndex(table->model()->index(row, kColManual));
        // The key press opens the cell editor, and Return then commits what was typed.
        QTest::keyClicks(table, QStringLiteral("5"));
        auto* editor = table->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        graph& g = child_->Document().Graph();
        double q = 0;
        // The editor hands its text over once the key has been dealt with.
        QCoreApplication::processEvents();
        // Exactly one entry node, not one per keystroke or per commit.
        QCOMPARE(EntryCount(g, kOutlet, &q), 1);
        QCOMPARE(q, 5.0);
        QCOMPARE(Cell(row, kColManual), QStringLiteral("5,00"));
        // The outlet's amount of 3,20 on its own becomes 3,20 × (1 + 5) = 19,20 with the typed 5.
        // After Delete it drops back to 3,20.
        QCOMPARE(Cell(row, kColAmount), QStringLiteral("19,20"));

        // Something that is not a number is refused with the reason.
        table->setCurrentIndex(table->model()->index(row, kColManual));
        // setData on the model refuses text that is not a number, returns false and sends one
        // message.
        QVERIFY(!table->model()->setData(table->model()->index(row, kColManual), "cinque"));
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0], QStringLiteral("'cinque' non è un numero valido"));
        QCOMPARE(q, 5.0);

        HideList();
        // Hiding and showing rebuilds the rows from the document, so the 5 here must come from the
        // entry node.
        ShowList();
        const int again = RowOf(kOutlet);
        QCOMPARE(Cell(again, kColManual), QStringLiteral("5,00"));

        // The node count is taken before Delete, to show that exactly one node goes.
        const int nodes = g.NodeCount();
        table->setCurrentIndex(table->model()->index(again, kColArticle));
        // The focus is on the table, so the Delete key reaches the list. The drawing's aDelete is
        // disabled while the list shows.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Delete);
        QCOMPARE(EntryCount(g, kOutlet), 0);
        QCOMPARE(g.NodeCount(), nodes - 1);
        // The drawing's connections are left as they were.
        QCOMPARE(g.EdgeCount(), 3);
        QCOMPARE(Cell(again, kColManual), QString());
        QCOMPARE(Cell(again, kColAmount), QStringLiteral("3,20"));
    }

    // Library articles dropped on the list count by hand, one each time; a group is refused.
    void droppedArticlesAreCountedByHand()
    {
        ShowList();
        TPartListView* view = child_->PartListView();
        QWidget* target = view->Table()->viewport();
        QVERIFY(Drop(target, kLoad));
        // A second drop of the same article raises the count of its existing entry instead of
        // adding an entry.
        QVERIFY(Drop(target, kLoad));
        QVERIFY(Drop(target, kCoax));  // a cable is welcome here
        QVERIFY(!Drop(target, kGroup));
        const int row = RowOf(kLoad.id);
        QVERIFY(row >= 0);
        QCOMPARE(Cell(row, kColArticle), QStringLiteral("CAR 75"));
        // The article is not in the drawing, so its schema cell stays empty.
        QCOMPARE(Cell(row, kColSchema), QString());
        QCOMPARE(Cell(row, kColManual), QStringLiteral("2,00"));
        // The current row follows the last article dropped.
        QCOMPARE(view->Table()->currentIndex().row(), RowOf(kCoax.id));
        QCOMPARE(Cell(RowOf(kCoax.id), kColManual), QStringLiteral("1,00"));
        // Four drawn rows plus two dropped articles give 5 rows. kCoax therefore adds no row of
        // its own and joins a row already listed.
        QCOMPARE(child_->PartListGrid().RowCount(), 5);
        double q = 0;
        QCOMPARE(EntryCount(child_->Document().Graph(), kLoad.id, &q), 1);
        // The two drops of kLoad add up in the one entry node.
        QCOMPARE(q, 2.0);
        // Nothing was placed on the drawing behind the list.
        int components = 0;
        const graph& g = child_->Document().Graph();
        for (int n = 1; n <= g.NodeCount(); ++n)
            if (g.NodeAt(n)->Element().type == kNodeComponent) ++components;
        // The amplifier, splitter and outlet of the fixture remain the only components.
        QCOMPARE(components, 3);
    }

    // A click on the tick turns it at once; the footer sums every amount, ticked or not.
    void tickAndFooter()
    {
        ShowList();
        TPartListView* view = child_->PartListView();
        TPartListTable* table = view->Table();
        const int row = RowOf(kOutlet);
        const QModelIndex tick = table->model()->index(row, kColTick);
        // The outlet starts ticked.
        QCOMPARE(tick.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(tick).center() + QPoint(5, 0));
        QCOMPARE(tick.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        MyList list;
        // The part list is rebuilt straight from the grid and library. This shows that the untick
        // reached the data behind the view, not just the view.
        BuildPartList(child_->PartListGrid(), main_->Library(), list);
        bool ticked = true;
        for (const TPartLine& line : list.Lines())
            if (line.article == kOutlet) ticked = line.ticked;
        QVERIFY(!ticked);
        // Only the manual quantity and the tick take edits.
        for (int c = 0; c < kPartListColumnCount; ++c) {
            const Qt::ItemFlags f = table->model()->index(row, c).flags();
            // Every other column is read-only and uncheckable.
            QCOMPARE(bool(f & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)),
                     c == kColManual || c == kColTick);
        }

        // A comma decimal is accepted as input.
        QVERIFY(table->model()->setData(table->model()->index(row, kColManual), "2,5"));
        double sum = 0;
        for (int r = 0; r < table->model()->rowCount(); ++r)
            sum += ParseReal(Cell(r, kColAmount).remove('.').toStdString());
        auto* shown = view->Footer()->findChild<QLabel*>(QStringLiteral("footerSum"));
        auto* note = view->Footer()->findChild<QLabel*>(QStringLiteral("footerNote"));
        QVERIFY(shown && note);
        // 85,5 + 0,45 x 30 + 6,9 + 3,2 x 3,5
        QCOMPARE(shown->text(), QStringLiteral("117,10"));
        // The footer must equal the grouped, two-place form of the sum of the amount cells.
        QCOMPARE(shown->text(), QString::fromStdString(FormatGrouped(sum, 2)));
        QCOMPARE(note->text(), QStringLiteral("prezzi di listino IVA esclusa"));
        // Each under its own column.
        QHeaderView* header = table->horizontalHeader();
        // This is the amount column's left edge, offset by where the viewport sits, for comparison
        // with the footer label's geometry.
        const int amountLeft = table->viewport()->geometry().x() +
                               header->sectionViewportPosition(kColAmount);
        QVERIFY(shown->geometry().left() >= amountLeft);
        QVERIFY(shown->geometry().right() < amountLeft + header->sectionSize(kColAmount));
        const int descriptionLeft = table->viewport()->geometry().x() +
                                    header->sectionViewportPosition(kColDescription);
        QVERIFY(note->geometry().left() >= descriptionLeft);
        QVERIFY(note->geometry().right() <
                descriptionLeft + header->sectionSize(kColDescription));
    }

    void copyTablePutsTheRowsOnTheClipboard()
    {
        ShowList();
        // A known text is placed first, so leftover clipboard content cannot pass the check.
        QGuiApplication::clipboard()->setText(QStringLiteral("prima"));
        main_->Action(QStringLiteral("aCopyPartList"))->trigger();
        const QStringList lines =
            QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
        // One caption line and four part lines.
        QCOMPARE(lines.size(), 5);
        // The captions leave out the tick column and the hidden id and base price columns.
        QCOMPARE(lines[0], QStringLiteral("Articolo\tCodice\tDescrizione\tQ schema\tQ manuale\tPrezzo\tImporto"));
        // The manual cell is empty between two tabs. The amount is 0,4500 × 30 = 13,50.
        QCOMPARE(lines[2], QStringLiteral("CX 5\tCX0005\tCavo coassiale 5 mm\t30,00\t\t0,4500\t13,50"));
        // The tick column stays on screen.
        QVERIFY(!child_->PartListView()->Table()->isColumnHidden(kColTick));
    }

    // Undo while the list shows: the rows follow the document they now describe.
    // A typed quantity is an undo step of its own: undoing a later change of the drawing keeps
    // it, undoing the typing takes it back.
    void typedQuantitySurvivesTheUndoOfALaterChange()
    {
        ShowList();
        const int row = RowOf(kOutlet);
        // Setting the data through the model makes the typed 5 an undo step of its own.
        QVERIFY(child_->PartListView()->Table()->model()->setData(
            child_->PartListView()->Table()->model()->index(row, kColManual), "5"));
        // The list is hidden so that the drawing's Select All and Delete are enabled again.
        HideList();
        graph& g = child_->Document().Graph();
        const int nodes = g.NodeCount();
        child_->Action(QStringLiteral("aSelectAll"))->trigger();
        child_->Action(QStringLiteral("aDelete"))->trigger();
        // Deleting everything also removes the part-list entry node.
        QCOMPARE(g.NodeCount(), 0);
        // The actions' enabled state is refreshed before aUndo is triggered.
        main_->UpdateActions();
        // This undo restores every node, the entry with its 5 included.
        main_->Action(QStringLiteral("aUndo"))->trigger();
        QCOMPARE(g.NodeCount(), nodes);
        double q = 0;
        QCOMPARE(EntryCount(g, kOutlet, &q), 1);
        QCOMPARE(q, 5.0);

        ShowList();
        // The second undo takes back the typing itself, so the row's manual cell empties while the
        // list is shown.
        main_->Action(QStringLiteral("aUndo"))->trigger();
        QCOMPARE(EntryCount(g, kOutlet), 0);
        QCOMPARE(Cell(RowOf(kOutlet), kColManual), QString());
        main_->Action(QStringLiteral("aRedo"))->trigger();
        QCOMPARE(Cell(RowOf(kOutlet), kColManual), QStringLiteral("5,00"));
    }

    void undoWhileShownRebuildsTheRows()
    {
        // The drawing is still shown here, because init opens the document without the list.
        child_->Action(QStringLiteral("aSelectAll"))->trigger();
        child_->Action(QStringLiteral("aDelete"))->trigger();
        QCOMPARE(child_->Document().Graph().NodeCount(), 0);
        main_->UpdateActions();
        ShowList();
        QCOMPARE(child_->PartListGrid().RowCount(), 0);
        main_->Action(QStringLiteral("aUndo"))->trigger();
        // Both the grid and the model on screen come back to four rows after the undo.
        QCOMPARE(child_->PartListGrid().RowCount(), 4);
        QCOMPARE(child_->PartListView()->Table()->model()->rowCount(), 4);
    }

private:
    void ShowList()
    {
        // The action toggles, so it is triggered only when the list is not already in the wanted
        // state.
        if (!child_->PartListShown()) main_->Action(QStringLiteral("aPartList"))->trigger();
        QVERIFY(child_->PartListShown());
    }
    void HideList()
    {
        if (child_->PartListShown()) main_->Action(QStringLiteral("aPartList"))->trigger();
        QVERIFY(!child_->PartListShown());
    }
    // Finds an article's row by a linear search of the grid's rows, and returns -1 when the
    // article is absent.
    int RowOf(int article) const
    {
        const TPartListGrid& grid = child_->PartListGrid();
        for (int r = 0; r < grid.RowCount(); ++r)
            if (grid.Row(r).id == article) return r;
        return -1;
    }
    // Returns the cell's display text, which is an empty string for an empty cell.
    QString Cell(int row, int column) const
    {
        return child_->PartListView()->Table()->model()->index(row, column).data().toString();
    }
    // Drags the article over the widget and drops it there; whether the drag was welcome.
    static bool Drop(QWidget* target, const TDraggedArticle& article)
    {
        // The events below only borrow the mime data, so it is owned here until both have been
        // sent.
        std::unique_ptr<QMimeData> data(ArticleMimeData(article));
        const QPoint at(20, 20);
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // A refused drag enter means no drop is sent and the drag counts as refused.
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }

    // Holds the prepared library copy for the whole run.
    QTemporaryDir dir_;
    QString library_;
    TMemorySettingsStore store_;
    std::unique_ptr<TFMain> main_;
    // Set by each init to the window of the opened document.
    TFChild* child_ = nullptr;
    QStringList messages_;
};

// Creates the application object and runs the test slots in order.
QTEST_MAIN(TstPartList)
#include "tst_partlist.moc"
