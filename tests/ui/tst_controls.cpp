// The data-bound controls on the fixture library: the combo box with Distinct and its
// identifier, the list box, the check list box, the tree lookup filled in any row order, and
// the run-time dialog around a panel.
#include "library/Library.h"
#include "library/LibraryBuilder.h"
#include "ui/controls/EntryListModel.h"
#include "ui/app/Prompts.h"
#include "ui/controls/LookupTreeModel.h"
#include "ui/controls/TxCheckListBox.h"
#include "ui/controls/TxForm.h"
#include "ui/controls/TxSQLComboBox.h"
#include "ui/controls/TxSQLListBox.h"
#include "ui/controls/TxSQLTreeLookup.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace cavora;

namespace {

const QString kFixtures = QStringLiteral(CAVORA_FIXTURES);
const QString kModulations =
    QStringLiteral("SELECT [id], [name] FROM [tfModulations] ORDER BY [name]");
// The three rows of the Distinct case: (7, A, B), (8, empty, C), (7, D, Null).
const QString kThreeRows = QStringLiteral(
    "SELECT 7, 'A', 'B' UNION ALL SELECT 8, '', 'C' UNION ALL SELECT 7, 'D', NULL");

QStringList Texts(const QAbstractItemModel& model)
{
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r) texts << model.index(r, 0).data().toString();
    return texts;
}

QList<int> Ids(const QAbstractItemModel& model)
{
    QList<int> ids;
    for (int r = 0; r < model.rowCount(); ++r) ids << model.index(r, 0).data(kEntryIdRole).toInt();
    return ids;
}

// The tree as the view shows it: "text" per node, children in brackets, the placeholder's
// empty text as "-".
QString Shape(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex())
{
    QStringList parts;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        QString part = i.data().toString();
        if (part.isEmpty()) part = QStringLiteral("-");
        if (model.rowCount(i) > 0) part += '(' + Shape(model, i) + ')';
        parts << part;
    }
    return parts.join(',');
}

// Article groups and articles as (ID, IDParent, CodeAlt), in the order asked.
QString ArticleTreeSql(const char* order)
{
    return QStringLiteral("SELECT [ID], [IDParent], [CodeAlt] FROM [taArticles] WHERE [ID] < 20 "
                          "ORDER BY ") +
           QString::fromLatin1(order);
}

}  // namespace

class TstControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir_.isValid());
        const QString file = dir_.path() + QStringLiteral("/library.idb");
        std::string error;
        QVERIFY2(BuildLibrary((kFixtures + "/library").toStdString(), file.toStdString(), error),
                 error.c_str());
        QVERIFY2(library_.Open(file.toStdString()), library_.Error().c_str());
    }

    // ---- Combo box ------------------------------------------------------------------------

    void comboDistinct_data()
    {
        QTest::addColumn<bool>("distinct");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("distinct") << true << QStringList{"A B", "C"} << QList<int>{7, 8};
        QTest::newRow("every row") << false << QStringList{"A B", "C", "D"}
                                   << QList<int>{7, 8, 7};
    }

    void comboDistinct()
    {
        QFETCH(bool, distinct);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, ids);
        TxSQLComboBox combo(nullptr);
        combo.SetLibrary(&library_);
        combo.SetDistinct(distinct);
        combo.SetSQL(kThreeRows);
        QCOMPARE(Texts(*combo.model()), texts);
        QCOMPARE(Ids(*combo.model()), ids);
        // Filled, nothing chosen yet.
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(combo.ID(), 0);
        combo.SetID(8);
        QCOMPARE(combo.currentText(), QStringLiteral("C"));
        QCOMPARE(combo.ID(), 8);
    }

    void comboIdNotFoundLeavesNoSelection()
    {
        TxSQLComboBox combo(nullptr);
        combo.SetLibrary(&library_);
        combo.SetSQL(kModulations);
        QCOMPARE(Texts(*combo.model()),
                 (QStringList{"COFDM", "FM stereo", "QPSK", "TV analogica"}));
        combo.SetID(4);
        QCOMPARE(combo.currentText(), QStringLiteral("QPSK"));
        QCOMPARE(combo.ID(), 4);
        combo.SetID(99);
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(combo.currentText(), QString());
        QCOMPARE(combo.ID(), 0);
    }

    // A new text appends its rows (Distinct still holding) and clears the choice; an empty
    // text keeps the stored one; a failing query throws and changes nothing; without a
    // library nothing is kept or run.
    void comboFillingRules()
    {
        TxSQLComboBox combo(nullptr);
        combo.SetSQL(kModulations);
        QCOMPARE(combo.count(), 0);
        QCOMPARE(combo.SQL(), QString());

        combo.SetLibrary(&library_);
        combo.SetDistinct(true);
        combo.SetSQL(kModulations);
        combo.SetID(1);
        const QString cables =
            QStringLiteral("SELECT [id], [CodeAlt] FROM [taArticles] WHERE [IDType]=6 OR [ID]=1 "
                           "ORDER BY [CodeAlt]");
        combo.SetSQL(cables);
        QCOMPARE(combo.currentIndex(), -1);
        // Article 1 shares its identifier with a modulation: Distinct leaves it out.
        QCOMPARE(Ids(*combo.model()), (QList<int>{3, 2, 4, 1, 100}));
        combo.SetSQL(QString());
        QCOMPARE(combo.SQL(), cables);
        QCOMPARE(combo.count(), 5);

        bool refused = false;
        try {
            combo.SetSQL(QStringLiteral("DELETE FROM [tfModulations]"));
        } catch (const EQueryRefused&) {
            refused = true;
        }
        QVERIFY(refused);
        QVERIFY_THROWS_EXCEPTION(ESqlError, combo.SetSQL(QStringLiteral("SELECT x FROM nessuna")));
        QCOMPARE(combo.SQL(), cables);
        QCOMPARE(combo.count(), 5);
        QCOMPARE(library_.Modulations().size(), size_t(4));
    }

    // Bound to a field: the record's value chooses the entry, SetID is ignored, the user's
    // choice edits the record and writing the record stores the chosen identifier.
    void comboFollowsAField()
    {
        int field = 3;
        bool editable = true;
        int modified = 0;
        TxSQLComboBox combo(nullptr);
        combo.SetLibrary(&library_);
        TFieldBinding binding;
        binding.get = [&] { return field; };
        binding.set = [&](int v) { field = v; };
        binding.editable = [&] { return editable; };
        binding.modified = [&] { ++modified; };
        combo.SetDataField(binding);
        combo.SetSQL(kModulations);
        QCOMPARE(combo.currentText(), QStringLiteral("COFDM"));
        combo.SetID(1);
        QCOMPARE(combo.ID(), 3);

        field = 1;
        combo.RecordChanged();
        QCOMPARE(combo.currentText(), QStringLiteral("TV analogica"));
        field = 77;
        combo.RecordChanged();
        QCOMPARE(combo.currentIndex(), -1);

        field = 3;
        combo.RecordChanged();
        QTest::keyClick(&combo, Qt::Key_Down);
        QCOMPARE(combo.currentText(), QStringLiteral("FM stereo"));
        QCOMPARE(modified, 1);
        QCOMPARE(field, 3);
        combo.UpdateRecord();
        QCOMPARE(field, 2);

        // A record that cannot change keeps its value on screen.
        editable = false;
        QTest::keyClick(&combo, Qt::Key_Down);
        QCOMPARE(modified, 1);
        QCOMPARE(combo.ID(), 2);

        // Let go, the control answers SetID again.
        combo.SetDataField(TFieldBinding());
        combo.SetID(4);
        QCOMPARE(combo.ID(), 4);
    }

    // ---- List box and check list box ------------------------------------------------------

    void listBoxRequeryAndId()
    {
        TxSQLListBox list;
        list.SetSQL(kModulations);
        QCOMPARE(list.model()->rowCount(), 0);
        list.SetLibrary(&library_);
        list.Requery();
        QCOMPARE(Texts(*list.model()), (QStringList{"COFDM", "FM stereo", "QPSK", "TV analogica"}));
        list.SetID(2);
        QCOMPARE(list.ID(), 2);
        QCOMPARE(list.currentIndex().data().toString(), QStringLiteral("FM stereo"));
        list.SetID(42);
        QCOMPARE(list.ID(), 0);
        // Another text replaces the list; no Distinct here.
        list.SetSQL(kThreeRows);
        QCOMPARE(Ids(*list.model()), (QList<int>{7, 8, 7}));

        int field = 8;
        int modified = 0;
        TFieldBinding binding;
        binding.get = [&] { return field; };
        binding.set = [&](int v) { field = v; };
        binding.modified = [&] { ++modified; };
        list.SetDataField(binding);
        QCOMPARE(list.ID(), 8);
        list.SetID(7);
        QCOMPARE(list.ID(), 8);
        // A click is the user's choice: the record is edited, and written on request.
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QRect first = list.visualRect(list.model()->index(0, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
        QCOMPARE(list.ID(), 7);
        QCOMPARE(modified, 1);
        list.UpdateRecord();
        QCOMPARE(field, 7);
    }

    void checkListDistinct()
    {
        TxCheckListBox checks;
        checks.SetLibrary(&library_);
        checks.SetDistinct(true);
        checks.SetSQL(kThreeRows);
        QCOMPARE(Texts(*checks.model()), (QStringList{"A B", "C"}));
        QCOMPARE(checks.Checked(0), false);
        checks.SetChecked(1, true);
        QCOMPARE(checks.model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(checks.CheckedIDs(), std::vector<int>{8});
        // A new text starts over, unchecked; the same text changes nothing.
        checks.SetSQL(kModulations);
        QCOMPARE(checks.Count(), 4);
        QVERIFY(checks.CheckedIDs().empty());
        checks.SetChecked(0, true);
        checks.SetSQL(kModulations);
        QCOMPARE(checks.CheckedIDs(), std::vector<int>{3});
        checks.SetSQL(QString());
        QCOMPARE(checks.Count(), 0);
    }

    // ---- Tree lookup -------------------------------------------------------------------------

    // Child-first rows build the tree of parent-first rows, sorted alike; the placeholders
    // are filled in by the parents' own rows.
    void treeChildFirst()
    {
        TxSQLTreeLookup parentFirst;
        parentFirst.SetLibrary(&library_);
        parentFirst.SetIDRoot(255);
        parentFirst.SetSort(true);
        parentFirst.SetSQL(ArticleTreeSql("[ID]"));
        const QString expected = QStringLiteral(
            "Amplificatori(AMP 20 OLD,AMP 30),Cavi,Distribuzione(CAR 75,DER 1x12,PA 2,"
            "Prese(PR TV)),Ottica");
        QCOMPARE(Shape(*parentFirst.Model()), expected);

        TxSQLTreeLookup childFirst;
        childFirst.SetLibrary(&library_);
        childFirst.SetIDRoot(255);
        childFirst.SetSQL(ArticleTreeSql("[ID] DESC"));
        QVERIFY(Shape(*childFirst.Model()) != expected);
        // Sorting runs the query again and merges the rows into the same tree.
        childFirst.SetSort(true);
        QCOMPARE(Shape(*childFirst.Model()), expected);
        QCOMPARE(childFirst.Model()->Tree().Count(), 11);

        // Another IDRoot makes 255 an ordinary parent: one placeholder holds the groups.
        childFirst.SetIDRoot(0);
        QCOMPARE(childFirst.Model()->rowCount(), 1);
        QCOMPARE(childFirst.FindObject(255)->text, std::string());
    }

    void treeIdAndDropDown()
    {
        TxSQLTreeLookup lookup;
        lookup.resize(260, lookup.sizeHint().height());
        lookup.SetLibrary(&library_);
        lookup.SetIDRoot(255);
        lookup.SetSQL(ArticleTreeSql("[ID]"));
        QCOMPARE(lookup.ID(), 0);
        QVERIFY_THROWS_EXCEPTION(ESqlError, lookup.SetSQL(QStringLiteral("SELECT x FROM nessuna")));
        QCOMPARE(lookup.SQL(), ArticleTreeSql("[ID]"));
        QCOMPARE(lookup.Model()->Tree().Count(), 11);
        // Filled collapsed.
        QVERIFY(!lookup.Tree()->isExpanded(lookup.Model()->index(0, 0)));
        QVERIFY(lookup.FindObject(13));
        QVERIFY(!lookup.FindObject(99));

        lookup.SetID(13);
        QCOMPARE(lookup.ID(), 13);
        QCOMPARE(lookup.Text(), QStringLiteral("PR TV"));
        lookup.SetID(99);
        QCOMPARE(lookup.ID(), 0);
        QCOMPARE(lookup.Text(), QString());

        // The drop-down is as wide as the editor; a node chosen there puts its text in the
        // editor, and a double click closes it.
        lookup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lookup));
        lookup.ShowPopup();
        QVERIFY(lookup.DroppedDown());
        QCOMPARE(lookup.Tree()->window()->width(), lookup.width());
        QTreeView* tree = lookup.Tree();
        const QModelIndex cables = lookup.Model()->IndexOf(lookup.FindObject(3));
        const QPoint at = tree->visualRect(cables).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(lookup.Text(), QStringLiteral("Cavi"));
        QCOMPARE(lookup.ID(), 3);
        tree->expand(lookup.Model()->IndexOf(lookup.FindObject(2)));
        tree->window()->grab().save(dir_.filePath(QStringLiteral("treelookup-open.png")));
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(!lookup.DroppedDown());

        // Bound to a field, SetID is ignored.
        TFieldBinding binding;
        binding.get = [] { return 13; };
        lookup.SetDataField(binding);
        lookup.SetID(10);
        QCOMPARE(lookup.ID(), 3);
        lookup.grab().save(dir_.filePath(QStringLiteral("treelookup.png")));
    }

    // ---- Run-time dialog ---------------------------------------------------------------------

    // The same panel serves two dialogs in a row: each shows it as its whole client area and
    // gives it back hidden to the owner; "Ok" accepts, "Annulla" rejects.
    void formTwice()
    {
        QWidget owner;
        owner.resize(400, 300);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        auto* panel = new QWidget(&owner);
        panel->hide();
        auto* layout = new QVBoxLayout(panel);
        auto* field = new QLineEdit(panel);
        layout->addWidget(field);
        auto* buttons = new QDialogButtonBox(panel);
        QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
        ok->setDefault(true);
        QPushButton* cancel =
            buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
        layout->addWidget(buttons);
        panel->resize(panel->sizeHint());
        const QSize size = panel->size();

        QStringList seen;
        TPrompts& p = Prompts();
        QPushButton* press = ok;
        p.runDialog = [&](QDialog& d) {
            seen << d.windowTitle();
            QCOMPARE(panel->parentWidget(), &d);
            QCOMPARE(d.size(), size);
            QCOMPARE(panel->pos(), QPoint(0, 0));
            QVERIFY(!panel->isHidden());
            field->setText(d.windowTitle());
            press->click();
        };
        for (const QString& caption : {QStringLiteral("Test Point..."), QStringLiteral("Cerca...")}) {
            {
                TxForm form(&owner, caption, panel);
                QVERIFY(form.windowFlags().testFlag(Qt::Tool));
                QVERIFY(form.Run());
            }
            QCOMPARE(panel->parentWidget(), &owner);
            QVERIFY(panel->isHidden());
            QCOMPARE(field->text(), caption);
        }
        press = cancel;
        {
            TxForm form(&owner, QStringLiteral("Annullato"), panel);
            QVERIFY(!form.Run());
        }
        QCOMPARE(seen, (QStringList{"Test Point...", "Cerca...", "Annullato"}));
        QCOMPARE(panel->parentWidget(), &owner);
        ResetPrompts();
    }

private:
    QTemporaryDir dir_;
    TLibrary library_;
};

QTEST_MAIN(TstControls)
#include "tst_controls.moc"
