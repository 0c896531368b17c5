// The "Segnali...." dialog driven offscreen on the fixture library, with the user's groups in
// the test-mode data folder.
#include "app/Settings.h"
#include "library/LibraryBuilder.h"
#include "signals/UserGroups.h"
#include "ui/app/Prompts.h"
#include "ui/signals/PlanModels.h"
#include "ui/signals/SignalGroupsModel.h"
#include "ui/signals/SignalsDialog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <functional>
#include <memory>

using namespace cavora;

namespace {

// Folder of fixture sources, given to the build as CAVORA_FIXTURES; the library is built from its
// "library" subfolder.
const QString kFixtures = QStringLiteral(CAVORA_FIXTURES);
// Fixture plan: channel E2 is ID 1 and comes first, E5 is ID 2; modulation 1 "TV analogica"
// (L 70, SN 45) comes first, 3 is "COFDM" (L 60, SN 30); the supplied group "Monte Alto" (ID 1)
// holds two emitters.
constexpr int kChannelE2 = 1;
constexpr int kChannelE5 = 2;
constexpr int kSuppliedGroup = 1;

// Finds a command by object name among the children of the command button's menu; tests trigger it
// directly, with no menu shown.
QAction* Command(TFSignals& d, const char* name)
{
    return d.CommandButton()->menu()->findChild<QAction*>(QLatin1String(name));
}

}  // namespace

// Each test opens TFSignals over the shared library_ and settings_, either directly or through
// RunSignalsDialog, whose modal run is replaced by drive_; the user's groups are read from and
// saved to UserGroupsPath.
class TstSignalsDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode moves the standard locations to test folders, so the user's groups file that
        // init and cleanupTestCase delete is never the real one.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir_.isValid());
        const QString file = dir_.path() + QStringLiteral("/library.idb");
        std::string error;
        // The fixture sources are compiled into library.idb inside dir_; on failure error holds
        // the reason, which QVERIFY2 prints.
        QVERIFY2(BuildLibrary((kFixtures + "/library").toStdString(), file.toStdString(), error),
                 error.c_str());
        QVERIFY2(library_.Open(file.toStdString()), library_.Error().c_str());
        // This folder is what the open-file prompt is offered; importsAMeterFile checks the folder
        // it receives against dir_.path().
        settings_.path = dir_.path().toStdString();
        TPrompts& p = Prompts();
        // Messages are collected instead of shown, so tests can count them and read their text.
        p.message = [this](QWidget*, const QString& t) { messages_ << t; };
        // Each request is recorded as "filter|folder" and answered with fileAnswer_; an empty
        // answer is how importsAMeterFile cancels the prompt.
        p.openFile = [this](QWidget*, const QString& filter, const QString& folder) {
            fileAsked_ << filter + "|" + folder;
            return fileAnswer_;
        };
        // No modal loop runs: drive_ acts on the dialog synchronously and then returns; with
        // drive_ unset the dialog is left as it was opened.
        p.runDialog = [this](QDialog& d) {
            if (drive_) drive_(static_cast<TFSignals&>(d));
        };
    }

    void init()
    {
        messages_.clear();
        fileAsked_.clear();
        fileAnswer_.clear();
        drive_ = nullptr;
        // Deleting the whole folder also removes any set-aside copy that
        // damagedFileIsSetAsideAndReported leaves, so each test starts with no saved groups.
        QDir(QFileInfo(UserGroupsPath()).absolutePath()).removeRecursively();
    }

    void cleanupTestCase() { QDir(QFileInfo(UserGroupsPath()).absolutePath()).removeRecursively(); }

    void insertsUnderOrBesideTheFocusedRow()
    {
        // With false as the fourth argument there is no import button, as
        // closingSavesTheUserGroups checks; selectingAnswersTheFocusedRow passes true to get one.
        TFSignals d(nullptr, library_, settings_, false, UserGroupsPath());
        // Commands are off on the supplied page, which is the page shown first, and come on only
        // for the user's page.
        QVERIFY(!d.CommandButton()->isEnabled());
        d.SetPage(TFSignals::kPageUser);
        QVERIFY(d.CommandButton()->isEnabled());
        // An empty table: the new group hangs under nothing.
        Command(d, "aInsertGroup")->trigger();
        QCOMPARE(d.UserGroups().Rows().size(), size_t(1));
        const TUserGroup group = d.UserGroups().Rows()[0];
        QCOMPARE(group.Name, std::string("Gruppo..."));
        QCOMPARE(group.IDType, 0);
        QCOMPARE(group.IDParent, kUserGroupNoParent);

        // The focused channel and modulation make the emitter.
        d.Channels()->setCurrentIndex(d.Channels()->model()->index(1, 0));
        d.Modulations()->setCurrentIndex(d.Modulations()->model()->index(2, 0));
        // Focusing the group makes the new emitter hang under it rather than at the top level.
        QVERIFY(d.FocusGroup(group.ID));
        Command(d, "aInsertEmitter")->trigger();
        const TUserGroup emitter = d.UserGroups().Rows().back();
        QCOMPARE(emitter.IDParent, group.ID);
        QCOMPARE(emitter.IDType, 1);
        QCOMPARE(emitter.IDChannel, kChannelE5);
        QCOMPARE(emitter.Name, std::string("E5"));
        QCOMPARE(emitter.IDModulation, 3);
        QCOMPARE(emitter.L, 60.0);
        QCOMPARE(emitter.SN, 30.0);
        // The new row is focused and shown under its group.
        QCOMPARE(d.Tree()->currentIndex().data(TSignalGroupsModel::kIdRole).toInt(), emitter.ID);
        QCOMPARE(d.Tree()->currentIndex().parent().data(TSignalGroupsModel::kIdRole).toInt(),
                 group.ID);

        // With an emitter focused, an emitter goes under it and a group beside it.
        Command(d, "aInsertEmitter")->trigger();
        QCOMPARE(d.UserGroups().Rows().back().IDParent, emitter.ID);
        QVERIFY(d.FocusGroup(emitter.ID));
        // A group inserted with an emitter focused takes the emitter's parent, here the first
        // group.
        Command(d, "aInsertGroup")->trigger();
        QCOMPARE(d.UserGroups().Rows().back().IDType, 0);
        QCOMPARE(d.UserGroups().Rows().back().IDParent, group.ID);

        // Deleting the first group takes everything under it.
        QVERIFY(d.FocusGroup(group.ID));
        // Deletion acts on the selected rows, so the focused row is also selected; its four
        // descendants (emitter, nested emitter, sibling group) go with it.
        d.Tree()->selectionModel()->select(d.Tree()->currentIndex(),
                                           QItemSelectionModel::ClearAndSelect |
                                               QItemSelectionModel::Rows);
        Command(d, "aDeleteRows")->trigger();
        QVERIFY(d.UserGroups().Empty());
        QCOMPARE(d.UserModel()->rowCount(), 0);
    }

    void closingSavesTheUserGroups()
    {
        // Opened with false, the dialog hands nothing back, so RunSignalsDialog answers nothing,
        // yet closing must still write the file.
        drive_ = [](TFSignals& d) {
            d.SetPage(TFSignals::kPageUser);
            Command(d, "aInsertGroup")->trigger();
            QVERIFY(!d.ImportButton());
            QTest::mouseClick(d.CloseButton(), Qt::LeftButton);
        };
        QVERIFY(!RunSignalsDialog(nullptr, library_, settings_, false));
        QVERIFY(QFile::exists(UserGroupsPath()));

        // Reopened, the group is there; a dialog left without a close still saves.
        {
            // Leaving the scope destroys the dialog without a close; the reload below must find
            // both groups, 1 loaded plus 1 added.
            TFSignals d(nullptr, library_, settings_, false, UserGroupsPath());
            QCOMPARE(d.LoadResult().state, TUserGroupsLoad::Loaded);
            QCOMPARE(d.UserGroups().Rows().size(), size_t(1));
            d.SetPage(TFSignals::kPageUser);
            Command(d, "aInsertGroup")->trigger();
        }
        TUserGroups back;
        QCOMPARE(LoadUserGroups(UserGroupsPath().toStdString(), back).state,
                 TUserGroupsLoad::Loaded);
        QCOMPARE(back.Rows().size(), size_t(2));
        QVERIFY(messages_.isEmpty());
    }

    void damagedFileIsSetAsideAndReported()
    {
        // init deleted the folder, so it is made again before the damaged file is written.
        QVERIFY(QDir().mkpath(QFileInfo(UserGroupsPath()).absolutePath()));
        {
            QFile f(UserGroupsPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a table of groups\n");
        }
        drive_ = [](TFSignals& d) { QTest::mouseClick(d.CloseButton(), Qt::LeftButton); };
        // Loading the damaged file must report exactly one message, keep its bytes in a second
        // file of the same folder and write a sound groups file in its place.
        RunSignalsDialog(nullptr, library_, settings_, false);
        QCOMPARE(messages_.size(), 1);
        // The damaged bytes are kept aside and a sound file takes their place.
        const QDir folder(QFileInfo(UserGroupsPath()).absolutePath());
        const QStringList files = folder.entryList(QDir::Files);
        QCOMPARE(files.size(), 2);
        bool keptAside = false;
        for (const QString& name : files) {
            QFile f(folder.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Only a file with another name whose bytes equal the damaged text counts as the kept
            // copy.
            keptAside |= name != QFileInfo(UserGroupsPath()).fileName() &&
                         f.readAll() == "not a table of groups\n";
        }
        QVERIFY(keptAside);
        TUserGroups back;
        QCOMPARE(LoadUserGroups(UserGroupsPath().toStdString(), back).state,
                 TUserGroupsLoad::Loaded);
    }

    void suppliedGroupsCannotBeChanged()
    {
        TFSignals d(nullptr, library_, settings_, false, UserGroupsPath());
        QCOMPARE(d.Page(), TFSignals::kPageSupplied);
        QVERIFY(!d.CommandButton()->isEnabled());
        // Every command stays off on the supplied page, even those the user's page enables.
        for (const char* name : {"aInsertGroup", "aInsertEmitter", "aEditName", "aDeleteRows",
                                 "aImportFile"})
            QVERIFY2(!Command(d, name)->isEnabled(), name);
        TSignalGroupsModel* m = d.SuppliedModel();
        QCOMPARE(m->rowCount(), 1);
        const QModelIndex group = m->index(0, 0);
        QCOMPARE(group.data().toString(), QStringLiteral("Monte Alto"));
        // Groups are shown bold and their emitters plain.
        QVERIFY(group.data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(!m->index(0, 0, group).data(Qt::FontRole).value<QFont>().bold());
        // Brothers by name: "MUX Regione" before "TV Valle".
        QCOMPARE(m->index(0, 0, group).data().toString(), QStringLiteral("MUX Regione"));
        QCOMPARE(m->index(0, TSignalGroupsModel::kColumnChannel, group).data().toString(),
                 QStringLiteral("21"));
        // Levels are shown with two decimals and a comma as the decimal separator.
        QCOMPARE(m->index(0, TSignalGroupsModel::kColumnL, group).data().toString(),
                 QStringLiteral("58,50"));
        QVERIFY(!(m->flags(group) & Qt::ItemIsEditable));
        QVERIFY(!m->setData(group, QStringLiteral("altro")));
        // A channel dragged onto them is refused.
        std::unique_ptr<QMimeData> drag(d.Channels()->model()->mimeData(
            {d.Channels()->model()->index(0, 0)}));
        // A drop is refused both when asked and when tried; the tree still counts its 3 rows
        // (group and two emitters) and the user's table stays empty.
        QVERIFY(!m->canDropMimeData(drag.get(), Qt::CopyAction, -1, -1, group));
        QVERIFY(!m->dropMimeData(drag.get(), Qt::CopyAction, -1, -1, group));
        QCOMPARE(m->Tree().Count(), 3);
        QVERIFY(d.UserGroups().Empty());
    }

    void draggedChannelsBecomeEmitters()
    {
        TFSignals d(nullptr, library_, settings_, false, UserGroupsPath());
        d.SetPage(TFSignals::kPageUser);
        Command(d, "aInsertGroup")->trigger();
        const int group = d.UserGroups().Rows()[0].ID;
        QAbstractItemModel* channels = d.Channels()->model();
        TSignalGroupsModel* m = d.UserModel();

        // Two cells on different rows are two channels: canDropMimeData accepts, but the drop
        // itself refuses with the "selezione multipla..." message and adds no row.
        std::unique_ptr<QMimeData> two(
            channels->mimeData({channels->index(0, 0), channels->index(1, 1)}));
        QVERIFY(m->canDropMimeData(two.get(), Qt::CopyAction, -1, -1, m->IndexOfId(group)));
        m->dropMimeData(two.get(), Qt::CopyAction, -1, -1, m->IndexOfId(group));
        QCOMPARE(messages_, QStringList{QStringLiteral("selezione multipla...")});
        QCOMPARE(d.UserGroups().Rows().size(), size_t(1));

        // One channel, dropped on the group, goes under it whatever channel is focused.
        d.Channels()->setCurrentIndex(channels->index(0, 0));
        std::unique_ptr<QMimeData> one(channels->mimeData({channels->index(1, 0)}));
        QVERIFY(m->dropMimeData(one.get(), Qt::CopyAction, -1, -1, m->IndexOfId(group)));
        QCOMPARE(d.UserGroups().Rows().size(), size_t(2));
        QCOMPARE(d.UserGroups().Rows()[1].IDChannel, kChannelE5);
        QCOMPARE(d.UserGroups().Rows()[1].IDParent, group);
    }

    void editsInPlace()
    {
        TFSignals d(nullptr, library_, settings_, false, UserGroupsPath());
        d.SetPage(TFSignals::kPageUser);
        Command(d, "aInsertGroup")->trigger();
        Command(d, "aInsertEmitter")->trigger();
        TSignalGroupsModel* m = d.UserModel();
        const int groupId = d.UserGroups().Rows()[0].ID;
        const int emitterId = d.UserGroups().Rows()[1].ID;
        const QModelIndex group = m->IndexOfId(groupId);
        // A group's name only; every column of an emitter.
        QVERIFY(m->flags(group) & Qt::ItemIsEditable);
        // A group's other columns are neither editable nor settable.
        QVERIFY(!(m->flags(group.siblingAtColumn(TSignalGroupsModel::kColumnL)) &
                  Qt::ItemIsEditable));
        QVERIFY(!m->setData(group.siblingAtColumn(TSignalGroupsModel::kColumnL), 5.0));
        QVERIFY(m->setData(group, QStringLiteral("Torre")));
        QCOMPARE(d.UserGroups().Find(groupId)->Name, std::string("Torre"));

        const QModelIndex emitter = m->IndexOfId(emitterId);
        QVERIFY(m->setData(emitter.siblingAtColumn(TSignalGroupsModel::kColumnChannel), kChannelE5));
        QVERIFY(m->setData(emitter.siblingAtColumn(TSignalGroupsModel::kColumnModulation), 3));
        // S/N is set after the modulation, so the checked 31.5 is the typed value, while the level
        // takes modulation 3's typical 60.
        QVERIFY(m->setData(emitter.siblingAtColumn(TSignalGroupsModel::kColumnSN), 31.5));
        const TUserGroup* e = d.UserGroups().Find(emitterId);
        QCOMPARE(e->IDChannel, kChannelE5);
        QCOMPARE(e->IDModulation, 3);
        QCOMPARE(e->L, 60.0);  // the new modulation's typical level
        QCOMPARE(e->SN, 31.5);
        // The channel column holds the ID but shows the channel's name.
        QCOMPARE(m->IndexOfId(emitterId, TSignalGroupsModel::kColumnChannel).data().toString(),
                 QStringLiteral("E5"));

        // "Modifica" opens the name of the focused row for editing.
        d.show();
        QVERIFY(d.FocusGroup(emitterId));
        Command(d, "aEditName")->trigger();
        const QModelIndex name = m->IndexOfId(emitterId);
        // The name cell's editor is expected to be a QLineEdit opened on the emitter's first
        // column.
        QVERIFY(qobject_cast<QLineEdit*>(d.Tree()->indexWidget(name)));
    }

    void selectingAnswersTheFocusedRow()
    {
        // Opened with true, the dialog has an import button; choosing the supplied group hands
        // back that row and the library's own groups table.
        drive_ = [](TFSignals& d) {
            QVERIFY(d.ImportButton());
            QVERIFY(d.FocusGroup(kSuppliedGroup));
            QTest::mouseClick(d.ImportButton(), Qt::LeftButton);
        };
        const std::optional<TSignalsChoice> choice =
            RunSignalsDialog(nullptr, library_, settings_, true);
        QVERIFY(choice);
        QCOMPARE(choice->row.ID, kSuppliedGroup);
        QCOMPARE(choice->row.Name, std::string("Monte Alto"));
        QVERIFY(!choice->userGroups);
        QCOMPARE(choice->table, library_.SignalGroups());

        // From the user's page, an emitter.
        drive_ = [](TFSignals& d) {
            d.SetPage(TFSignals::kPageUser);
            QVERIFY(!d.ImportButton()->isEnabled());  // nothing to hand back yet
            Command(d, "aInsertGroup")->trigger();
            Command(d, "aInsertEmitter")->trigger();
            QVERIFY(d.ImportButton()->isEnabled());
            QTest::mouseClick(d.ImportButton(), Qt::LeftButton);
        };
        const std::optional<TSignalsChoice> user =
            RunSignalsDialog(nullptr, library_, settings_, true);
        QVERIFY(user);
        QVERIFY(user->userGroups);
        QCOMPARE(user->row.IDType, 1);
        QCOMPARE(user->row.IDChannel, kChannelE2);
        QCOMPARE(user->table.size(), size_t(2));

        // Closed with "Chiudi", nothing.
        drive_ = [](TFSignals& d) { QTest::mouseClick(d.CloseButton(), Qt::LeftButton); };
        QVERIFY(!RunSignalsDialog(nullptr, library_, settings_, true));
    }

    void importsAMeterFile()
    {
        const QString file = dir_.path() + QStringLiteral("/meter.txt");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A header line and two tab-separated records; the checks below show the first mapped
            // to modulation 1 with its level from LEV (56.3), and the second to modulation 3 with
            // its level from DCP (48.5).
            f.write("POS\tTIPO\tFREQ\tCH\tTP\tLEV\tDCP\tCN\tBER\tMER\tVA1\tVA2\tpVBER\tNM\tCSI\r\n"
                    "1\tAN TV\t175.25\tE5\t-\t56.3dBuV\t-\t40\t-\t-\t-\t-\t-\t-\t-\r\n"
                    "2\tOFDM\t471.25\t21\t-\t-\t48.5\t28\t-\t-\t-\t-\t-\t-\t-\r\n");
        }
        TFSignals d(nullptr, library_, settings_, false, UserGroupsPath());
        d.SetPage(TFSignals::kPageUser);
        fileAnswer_ = file;
        Command(d, "aImportFile")->trigger();
        // One request, with the text-file filter and settings_.path as its folder.
        QCOMPARE(fileAsked_, QStringList{"Cavora files (*.txt)|" + dir_.path()});
        const std::vector<TUserGroup>& rows = d.UserGroups().Rows();
        QCOMPARE(rows.size(), size_t(3));
        // Import adds one top-level group, then one emitter per record named "POS / CH".
        QCOMPARE(rows[0].Name, std::string("Gruppo importato..."));
        QCOMPARE(rows[0].IDParent, kUserGroupNoParent);
        QCOMPARE(rows[1].Name, std::string("1 / E5"));
        QCOMPARE(rows[1].IDParent, rows[0].ID);
        QCOMPARE(rows[1].IDChannel, kChannelE5);
        QCOMPARE(rows[1].IDModulation, 1);
        QCOMPARE(rows[1].L, 56.3);
        QCOMPARE(rows[2].IDModulation, 3);
        QCOMPARE(rows[2].L, 48.5);
        // Shown open, the group focused.
        const QModelIndex group = d.UserModel()->IndexOfId(rows[0].ID);
        QVERIFY(d.Tree()->isExpanded(group));
        QCOMPARE(d.Tree()->currentIndex(), group);
        QCOMPARE(d.UserModel()->rowCount(group), 2);

        // Cancelled, or a file that is not there: nothing added; the latter is reported.
        fileAnswer_.clear();
        Command(d, "aImportFile")->trigger();
        fileAnswer_ = dir_.path() + QStringLiteral("/missing.txt");
        Command(d, "aImportFile")->trigger();
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(d.UserGroups().Rows().size(), size_t(3));
    }

    // A line no meter writes (here a NUL byte in it) is left out and told; the others come in.
    void importTellsTheLinesItLeftOut()
    {
        const QString file = dir_.path() + QStringLiteral("/nul.txt");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const char bytes[] =
                "POS\tTIPO\tFREQ\tCH\tTP\tLEV\tDCP\tCN\tBER\tMER\tVA1\tVA2\tpVBER\tNM\tCSI\r\n"
                "1\tAN TV\t175.25\tE5\t-\t56.3dBuV\t-\t40\t-\t-\t-\t-\t-\t-\t-\r\n"
                "2\tOF\0DM\t471.25\t21\t-\t-\t48.5\t28\t-\t-\t-\t-\t-\t-\t-\r\n"
                "3\tOFDM\t471.25\t21\t-\t-\t48.5\t28\t-\t-\t-\t-\t-\t-\t-\r\n";
            f.write(bytes, sizeof bytes - 1);
        }
        TFSignals d(nullptr, library_, settings_, false, UserGroupsPath());
        d.SetPage(TFSignals::kPageUser);
        messages_.clear();
        fileAnswer_ = file;
        Command(d, "aImportFile")->trigger();
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].endsWith(QStringLiteral("\nRiga 3 ignorata: contiene un carattere NUL")),
                 qPrintable(messages_[0]));
        const std::vector<TUserGroup>& rows = d.UserGroups().Rows();
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(rows[1].Name, std::string("1 / E5"));
        // Records 1 and 3 still come in, so the group holds two emitters.
        QCOMPARE(rows[2].Name, std::string("3 / 21"));
    }

private:
    QTemporaryDir dir_;
    // Opened once in initTestCase on the file built in dir_ and shared by every test.
    TLibrary library_;
    TSettings settings_;
    QStringList messages_;
    QStringList fileAsked_;
    QString fileAnswer_;
    // Set per test to act on the dialog inside runDialog; init clears it.
    std::function<void(TFSignals&)> drive_;
};

QTEST_MAIN(TstSignalsDialog)
#include "tst_signalsdialog.moc"
