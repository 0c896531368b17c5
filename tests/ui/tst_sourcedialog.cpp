// "Sorgente" driven offscreen on the fixture library: the grid's choices and lock, its
// frequency order against the creation order it stores, "Gruppi...", and the dialog opened by
// a double click on a free pin of a document window.
#include "UiTestSetup.h"
#include "app/Settings.h"
#include "editor/Placement.h"
#include "library/LibraryBuilder.h"
#include "signals/SourceRows.h"
#include "symbols/Draw.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Prompts.h"
#include "ui/editor/ChildWindow.h"
#include "ui/signals/SignalsDialog.h"
#include "ui/signals/SourceDialog.h"
#include "ui/signals/SourceModel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace cavora;

namespace {

const QString kFixtures = QStringLiteral(CAVORA_FIXTURES);

// Fixture library: channels E5 (ID 2, 175.25) and 21 (ID 4, 471.25); modulations TV analogica
// (1: L 70, SN 45), COFDM (3: L 60, SN 30); group "Monte Alto" (ID 1) with two emitters.
constexpr int kChannelE5 = 2;
constexpr int kTvAnalog = 1;
constexpr int kCofdm = 3;
constexpr int kMonteAlto = 1;
constexpr int kAmp30 = 10;  // two plain pads

TXS Signal(const char* alias, double f, int m, double l, int user = 1)
{
    TXS s;
    s.user = static_cast<uint8_t>(user);
    s.alias = alias;
    s.f = f;
    s.m = m;
    s.l = l;
    return s;
}

// The grid's text of a cell, by the row shown and the column.
QString Cell(const TFSource& d, int shownRow, int column)
{
    return d.Proxy()->index(shownRow, column).data().toString();
}

QStringList Column(const TFSource& d, int column)
{
    QStringList out;
    for (int r = 0; r < d.Proxy()->rowCount(); ++r) out << Cell(d, r, column);
    return out;
}

// Edits a cell as the user does: its editor opened, a value put in, the editor closed.
void ChooseInCell(TFSource& d, int shownRow, int column, int entry)
{
    const QModelIndex at = d.Proxy()->index(shownRow, column);
    d.Grid()->setCurrentIndex(at);
    d.Grid()->edit(at);
    auto* combo = d.Grid()->indexWidget(at) ? qobject_cast<QComboBox*>(d.Grid()->indexWidget(at))
                                            : d.Grid()->findChild<QComboBox*>();
    QVERIFY(combo);
    combo->setCurrentIndex(entry);
    Q_EMIT combo->activated(entry);
}

// A double click as the window hands it to its editor: the first press, its release, then
// the second press that opens the element.
void DoubleClick(TFChild& child, TPoint at)
{
    child.Editor().MouseDown(TMouseButton::Left, 0, at.x, at.y);
    child.Editor().MouseUp(TMouseButton::Left, 0, at.x, at.y);
    child.Editor().DoubleClick();
}

std::vector<double> Frequencies(const std::vector<TXS>& rows)
{
    std::vector<double> f;
    for (const TXS& s : rows) f.push_back(s.f);
    return f;
}

}  // namespace

class TstSourceDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        std::string error;
        library_ = test::PrepareTestLibrary(dir_, kFixtures + "/library", error);
        QVERIFY2(!library_.isEmpty(), error.c_str());
        test::QuietPrompts(&messages_);
        TPrompts& p = Prompts();
        p.runDialog = [this](QDialog& d) {
            dialogs_ << d.windowTitle();
            const bool accept = drive_ && drive_(d);
            if (d.result() == QDialog::Accepted) return;
            if (accept) d.accept();
            else d.reject();
        };
    }

    void init()
    {
        messages_.clear();
        dialogs_.clear();
        drive_ = nullptr;
        QDir(QFileInfo(UserGroupsPath()).absolutePath()).removeRecursively();
        TFMainOptions o;
        o.libraryPath = library_;
        o.store = &store_;
        main_ = std::make_unique<TFMain>(o);
        main_->Settings().modulation = kCofdm;
        main_->resize(1000, 700);
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    }

    void cleanup() { main_.reset(); }
    void cleanupTestCase() { QDir(QFileInfo(UserGroupsPath()).absolutePath()).removeRecursively(); }

    // The user's rows come in shown by frequency; "+" brings the setting's modulation, a
    // channel its frequency, a modulation its level and S/N; a frequency is typed only into a
    // row without a channel; "Ok" hands back the rows in the order they were made.
    void gridChoicesAndCreationOrder()
    {
        TFSource d(main_->Library(), main_->Settings(), main_.get());
        QCOMPARE(d.windowTitle(), QStringLiteral("Sorgente"));
        d.Load({Signal("Alto", 610, kCofdm, 62), Signal("Calcolato", 300, kCofdm, 50, 0),
                Signal("Rai", 471.25, kCofdm, 61.5)});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(Column(d, kSourceAlias), (QStringList{"Rai", "Alto"}));
        QCOMPARE(Column(d, kSourceChannel), (QStringList{"21", ""}));
        QCOMPARE(Column(d, kSourceFrequency), (QStringList{"471,25", "610,00"}));
        QCOMPARE(Cell(d, 0, kSourceLevel), QStringLiteral("61,50"));
        // 610 MHz has no channel: channel 0, shown empty, and the frequency locked all the same.
        QVERIFY(!(d.Proxy()->index(1, kSourceFrequency).flags() & Qt::ItemIsEditable));

        d.AddButton()->click();
        // The new row has no frequency yet: it shows first, current, with COFDM's values.
        QCOMPARE(d.Grid()->currentIndex().row(), 0);
        QCOMPARE(Cell(d, 0, kSourceModulation), QStringLiteral("COFDM"));
        QCOMPARE(Cell(d, 0, kSourceLevel), QStringLiteral("60,00"));
        QCOMPARE(Cell(d, 0, kSourceSN), QStringLiteral("30,00"));
        QVERIFY(d.Proxy()->index(0, kSourceFrequency).flags() & Qt::ItemIsEditable);

        // A frequency typed in: the row moves to its place in the order.
        QVERIFY(d.Proxy()->setData(d.Proxy()->index(0, kSourceFrequency), 100.0));
        QCOMPARE(Column(d, kSourceFrequency), (QStringList{"100,00", "471,25", "610,00"}));

        // Channel E5 chosen in its drop-down: the frequency follows and locks; the row moves.
        const int e5 = [&] {
            const auto channels = main_->Library().Channels();
            for (size_t i = 0; i < channels.size(); ++i)
                if (channels[i].ID == kChannelE5) return static_cast<int>(i) + 1;
            return -1;
        }();
        ChooseInCell(d, 0, kSourceChannel, e5);
        QCOMPARE(Column(d, kSourceFrequency), (QStringList{"175,25", "471,25", "610,00"}));
        QCOMPARE(Cell(d, 0, kSourceChannel), QStringLiteral("E5"));
        QVERIFY(!(d.Proxy()->index(0, kSourceFrequency).flags() & Qt::ItemIsEditable));
        QVERIFY(!d.Proxy()->setData(d.Proxy()->index(0, kSourceFrequency), 180.0));

        // A modulation chosen: level and S/N follow.
        ChooseInCell(d, 0, kSourceModulation, kTvAnalog);
        QCOMPARE(Cell(d, 0, kSourceModulation), QStringLiteral("TV analogica"));
        QCOMPARE(Cell(d, 0, kSourceLevel), QStringLiteral("70,00"));
        QCOMPARE(Cell(d, 0, kSourceSN), QStringLiteral("45,00"));
        // The empty entry empties the channel and unlocks the frequency, which stays.
        ChooseInCell(d, 0, kSourceChannel, 0);
        QCOMPARE(Cell(d, 0, kSourceChannel), QString());
        QCOMPARE(Cell(d, 0, kSourceFrequency), QStringLiteral("175,25"));
        QVERIFY(d.Proxy()->index(0, kSourceFrequency).flags() & Qt::ItemIsEditable);

        d.grab().save(dir_.filePath(QStringLiteral("source.png")));
        d.OkButton()->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const std::vector<TXS> rows = d.Rows();
        QVERIFY((Frequencies(rows) == std::vector<double>{610, 471.25, 175.25}));
        QCOMPARE(QString::fromStdString(rows[2].alias.str()), QString());
        QCOMPARE(rows[2].m, kTvAnalog);
        QCOMPARE(rows[2].l, 70.0);
        for (const TXS& s : rows) QCOMPARE(int(s.user), 1);
    }

    // "-" is enabled only with a selection and takes every selected row; a number typed with
    // the comma goes in, an empty one empties the cell.
    void removeAndTypeNumbers()
    {
        TFSource d(main_->Library(), main_->Settings(), main_.get());
        d.Load({Signal("A", 610, kCofdm, 62), Signal("B", 471.25, kCofdm, 61),
                Signal("C", 100, kCofdm, 60)});
        d.show();
        QVERIFY(!d.RemoveButton()->isEnabled());
        const QModelIndex level = d.Proxy()->index(1, kSourceLevel);
        d.Grid()->edit(level);
        auto* edit = d.Grid()->findChild<QLineEdit*>();
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("61"));
        edit->setText(QStringLiteral("63,75"));
        QTest::keyClick(edit, Qt::Key_Return);  // the editor commits and closes
        QTRY_COMPARE(Cell(d, 1, kSourceLevel), QStringLiteral("63,75"));

        d.Grid()->selectionModel()->select(
            d.Proxy()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        d.Grid()->selectionModel()->select(
            d.Proxy()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(d.RemoveButton()->isEnabled());
        d.RemoveButton()->click();
        QCOMPARE(Column(d, kSourceAlias), QStringList{"B"});
        QVERIFY(!d.RemoveButton()->isEnabled());
        QCOMPARE(d.Rows()[0].l, 63.75);
    }

    // "Gruppi..." opens the signals dialog to choose; a group gives its emitters, "Annulla"
    // there nothing.
    void groupsAddTheEmittersOfAGroup()
    {
        TFSource d(main_->Library(), main_->Settings(), main_.get());
        drive_ = [](QDialog& dialog) {
            auto* signalsDialog = qobject_cast<TFSignals*>(&dialog);
            [&] { QVERIFY(signalsDialog && signalsDialog->FocusGroup(kMonteAlto)); }();
            if (signalsDialog) signalsDialog->ImportButton()->click();
            return true;
        };
        d.GroupsButton()->click();
        QCOMPARE(dialogs_.size(), 1);
        QCOMPARE(Column(d, kSourceAlias), (QStringList{"TV Valle", "MUX Regione"}));
        QCOMPARE(Column(d, kSourceFrequency), (QStringList{"175,25", "471,25"}));

        drive_ = nullptr;
        d.GroupsButton()->click();
        QCOMPARE(d.Model()->rowCount(), 2);
    }

    // A double click on a free pin opens "Sorgente"; "Ok" with one row makes the pin a source,
    // "Annulla" leaves it as it was.
    void doubleClickOnAFreePin()
    {
        TFChild* child = main_->NewDocument();
        QVERIFY(child);
        TArticlePinCache cache([this](int id) { return main_->Library().PinCount(id); });
        node* amp = AddComponent(child->Document().Graph(), cache, 200, 200, kAmp30, 0);
        QVERIFY(amp);
        const TPoint offset =
            PadOffset(ArticleSymbol(child->Draw().Symbols(), kAmp30, 0), 1);
        const TPoint at = child->Draw().WorldToScreen(200 + offset.x, 200 + offset.y);
        TPin& pin = amp->Element().pins[0];

        drive_ = [](QDialog&) { return false; };  // "Annulla"
        DoubleClick(*child, at);
        QCOMPARE(dialogs_, QStringList{"Sorgente"});
        QCOMPARE(pin.state, kPinFree);

        drive_ = [](QDialog& dialog) {
            auto* source = qobject_cast<TFSource*>(&dialog);
            if (!source) return false;
            source->AddButton()->click();
            return true;
        };
        DoubleClick(*child, at);
        QCOMPARE(dialogs_.size(), 2);
        QCOMPARE(pin.state, kPinSource);
        QCOMPARE(pin.signals.size(), size_t(1));
        QCOMPARE(pin.signals[0].m, kCofdm);
        QCOMPARE(pin.signals[0].l, 60.0);
    }

private:
    QTemporaryDir dir_;
    QString library_;
    TMemorySettingsStore store_;
    std::unique_ptr<TFMain> main_;
    QStringList messages_;
    QStringList dialogs_;
    std::function<bool(QDialog&)> drive_;
};

QTEST_MAIN(TstSourceDialog)
#include "tst_sourcedialog.moc"
