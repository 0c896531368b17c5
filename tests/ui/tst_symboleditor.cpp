// The "Simboli..." dialog driven offscreen on a copy of the fixture library, and its way in
// from the main window.
#include "UiTestSetup.h"
#include "app/ActionRules.h"
#include "app/Settings.h"
#include "library/Library.h"
#include "library/LibraryBuilder.h"
#include "library/Sqlite.h"
#include "symbols/SymbolSource.h"
#include "symbols/Symbols.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Prompts.h"
#include "ui/symbols/SymbolDialog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace cavora;

namespace {

const QString kFixtures = QStringLiteral(CAVORA_FIXTURES);
constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kWhite = 0xFFFFFFFF;

}  // namespace

class TstSymbolEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all tests. It points QStandardPaths and both QSettings formats at the
    // temporary directory, so no test reads or writes the user's real settings. It builds the
    // fixture library into built.idb, which init() copies for each test. It also hands messages_
    // to test::QuietPrompts, and the tests expect the dialog's reports to land there.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path() + "/cfg");
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path() + "/cfg");
        built_ = dir_.path() + QStringLiteral("/built.idb");
        std::string error;
        // QVERIFY2 passes on the builder's own error text, so a failed build says why in the test
        // log.
        QVERIFY2(BuildLibrary((kFixtures + "/library").toStdString(), built_.toStdString(), error),
                 error.c_str());
        test::QuietPrompts(&messages_);
    }

    // Every test edits a fresh copy, with a grid-5 symbol and an empty one beside the triangle.
    void init()
    {
        // Tests compare the whole list of messages, so anything left from the previous test would
        // break the comparison.
        messages_.clear();
        // The library is closed before its file is removed and copied again.
        lib_.Close();
        copy_ = dir_.path() + QStringLiteral("/Data/library.idb");
        QDir().mkpath(dir_.path() + QStringLiteral("/Data"));
        // QFile::copy refuses to overwrite an existing file, so the previous test's copy has to go
        // first.
        QFile::remove(copy_);
        QVERIFY(QFile::copy(built_, copy_));
        // The owner must be able to write the copy, because the tests save symbols into it.
        QFile(copy_).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY2(lib_.Open(copy_.toStdString()), lib_.Error().c_str());
        // Symbol 2 has a grid-5 pad and symbol 3 has an empty schema, so the list holds three rows
        // beside the fixture's symbol 1.
        QVERIFY(lib_.SaveSharedSymbol({2, "Griglia 5", CompileSymbol("<grid value='5'/><pad x='2'/>")}));
        QVERIFY(lib_.SaveSharedSymbol({3, "Vuoto", ""}));
        // This snapshot of symbol 1 lets tests check that the library was left unchanged. value_or
        // yields an empty schema when the symbol is missing, which then fails the check below.
        triangle_ = lib_.FindSharedSymbol(1).value_or(TSharedSymbol{});
        QVERIFY(!triangle_.Schema.empty());
    }

    void showsTheListTheFieldsAndThePreview()
    {
        TFSymbol d(lib_, settings_, &source_);
        QCOMPARE(d.windowTitle(), QStringLiteral("Simboli..."));
        QTableView* list = d.List();
        QCOMPARE(list->model()->rowCount(), 3);
        QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
        QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Descrizione"));
        // Column widths are fixed in pixels: 46 for ID and 120 for the description.
        QCOMPARE(list->columnWidth(0), 46);
        QCOMPARE(list->columnWidth(1), 120);
        QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(!list->isSortingEnabled());
        QVERIFY(!list->horizontalHeader()->sectionsMovable());
        // The dialog opens on the first row, and that row fills the ID, description and memo
        // fields.
        QCOMPARE(list->currentIndex().row(), 0);
        QCOMPARE(list->model()->index(1, 1).data().toString(), QStringLiteral("Griglia 5"));

        QCOMPARE(d.IdsEdit()->text(), QStringLiteral("1"));
        QCOMPARE(d.DescriptionEdit()->text(), QStringLiteral("Triangolo amplificatore"));
        QCOMPARE(d.Memo()->toPlainText(), QString::fromStdString(DecompileSymbol(triangle_.Schema)));
        QCOMPARE(d.RenderButton()->text(), QStringLiteral("Anteprima"));
        QCOMPARE(d.CloseButton()->text(), QStringLiteral("Chiudi"));
        QVERIFY(d.CloseButton()->isDefault());

        // In a 217 by 121 image the centre falls at (108, 60), from 217/2 and 121/2 rounded down.
        // The coordinates below are measured from that point.
        const QImage image = d.PreviewImage();
        QCOMPARE(image.size(), QSize(217, 121));
        // The triangle's left side runs down x = 108 - 16; the corners stay white.
        QCOMPARE(image.pixel(1, 1), kWhite);
        QVERIFY(image.pixel(92, 60) != kWhite);
        // A point 32 pixels right of the centre must stay white.
        QVERIFY(image.pixel(140, 60) == kWhite);
    }

    void aGrid5RowAndAnEmptyRowAsTheListMoves()
    {
        TFSymbol d(lib_, settings_, &source_);
        d.List()->setCurrentIndex(d.List()->model()->index(1, 0));
        // Current() is the zero-based row being edited, so picking row 1 gives 1.
        QCOMPARE(d.Editor().Current(), 1);
        QVERIFY(d.Memo()->toPlainText().startsWith(QStringLiteral("<grid value='5' />\n")));
        QCOMPARE(d.IdsEdit()->text(), QStringLiteral("2"));
        // Pad x = 2 in grid 5: a grey square 10 pixels right of the centre, no label.
        const QImage pad = d.PreviewImage();
        // Pad x = 2 at grid 5 puts the pad centre at 108 + 2 × 5 = 118. Then 123 and 113 are grey,
        // and 126 is white, so the square's edge lies between 5 and 8 pixels from its centre.
        QCOMPARE(pad.pixel(108 + 10 + 5, 60), kGrey);
        QCOMPARE(pad.pixel(108 + 10 - 5, 60), kGrey);
        QCOMPARE(pad.pixel(108 + 10 + 8, 60), kWhite);
        QCOMPARE(pad.pixel(108 - 20, 60), kWhite);  // where a label would stand

        d.List()->setCurrentIndex(d.List()->model()->index(2, 0));
        QCOMPARE(d.Memo()->toPlainText(), QString());
        const QImage empty = d.PreviewImage();
        // The loop skips the one-pixel border. Every pixel inside it must be white for the empty
        // symbol.
        for (int y = 1; y < empty.height() - 1; ++y)
            for (int x = 1; x < empty.width() - 1; ++x)
                if (empty.pixel(x, y) != kWhite) QFAIL(qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        // Accepting saves the pending symbols. The empty schema stays empty, and no message is
        // raised.
        d.accept();
        QCOMPARE(QString::fromStdString(lib_.FindSharedSymbol(3)->Schema), QString());
        QVERIFY(messages_.isEmpty());
    }

    void anEditNotPreviewedIsDroppedAndAPreviewedOneStored()
    {
        TFSymbol d(lib_, settings_, &source_);
        // The text is typed but never previewed. Moving to another row then throws it away, and
        // symbol 1 stays as it was.
        d.Memo()->setPlainText(QStringLiteral("<pad/>"));
        d.List()->setCurrentIndex(d.List()->model()->index(1, 0));
        QVERIFY(d.Memo()->toPlainText().startsWith(QStringLiteral("<grid value='5' />")));
        QVERIFY(lib_.FindSharedSymbol(1) == triangle_);

        d.List()->setCurrentIndex(d.List()->model()->index(0, 0));
        d.Memo()->setPlainText(QStringLiteral("<pad x='-3'/>"));
        d.RenderButton()->click();
        // The pad for x = -3 is centred 24 pixels left of the image centre, at 84. The pixel at 89
        // lies inside it.
        QCOMPARE(d.PreviewImage().pixel(108 - 24 + 5, 60), kGrey);
        QVERIFY(lib_.FindSharedSymbol(1) == triangle_);  // pending until the dialog closes
        d.CloseButton()->click();
        // "Chiudi" accepts the dialog, and only then does the previewed schema reach the library.
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(lib_.FindSharedSymbol(1)->Schema, CompileSymbol("<pad x='-3'/>"));
    }

    void aNumberTakenIsReportedAndTheListStays()
    {
        TFSymbol d(lib_, settings_, &source_);
        // The edit starts as "1". Backspace and then "2" leave it holding "2".
        QTest::keyClick(d.IdsEdit(), Qt::Key_Backspace);
        QTest::keyClicks(d.IdsEdit(), QStringLiteral("2"));
        // The list's ID column follows the edit while the user types, before anything is saved.
        QCOMPARE(d.List()->model()->index(0, 0).data().toInt(), 2);
        // Leaving the row checks the number. Number 2 is taken, so a message is shown, the row
        // stays 0 and the typed text is kept.
        d.List()->setCurrentIndex(d.List()->model()->index(2, 0));
        QCOMPARE(messages_, QStringList{QStringLiteral("Esiste già un simbolo con il numero 2")});
        QCOMPARE(d.Editor().Current(), 0);
        QCOMPARE(d.List()->currentIndex().row(), 0);
        QCOMPARE(d.IdsEdit()->text(), QStringLiteral("2"));
        // A free number goes through, and the old one is gone.
        d.IdsEdit()->clear();
        QTest::keyClicks(d.IdsEdit(), QStringLiteral("9"));
        // Number 9 is free, so the row change goes through. The triangle is stored under 9, and
        // number 1 no longer exists.
        d.List()->setCurrentIndex(d.List()->model()->index(2, 0));
        QCOMPARE(d.Editor().Current(), 2);
        QVERIFY(!lib_.FindSharedSymbol(1).has_value());
        QCOMPARE(lib_.FindSharedSymbol(9)->Schema, triangle_.Schema);
    }

    void aNumberThatIsNoNumberIsRefusedInTheUsersWords_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The message quotes the text exactly as typed, and a decimal comma counts as not an
        // integer.
        QTest::newRow("letters") << "abc" << "'abc' non è un numero intero valido";
        QTest::newRow("decimal") << "1,5" << "'1,5' non è un numero intero valido";
        QTest::newRow("empty") << "" << "'' non è un numero intero valido";
    }

    void aNumberThatIsNoNumberIsRefusedInTheUsersWords()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TFSymbol d(lib_, settings_, &source_);
        d.IdsEdit()->selectAll();
        // The whole text is selected and then deleted, so the "empty" row really leaves the edit
        // blank.
        QTest::keyClick(d.IdsEdit(), Qt::Key_Delete);
        QTest::keyClicks(d.IdsEdit(), typed);
        // Trying to leave row 0 triggers the check. The move is refused, and the bad text stays in
        // the edit.
        d.List()->setCurrentIndex(d.List()->model()->index(1, 0));
        QCOMPARE(messages_, QStringList{message});
        QCOMPARE(d.List()->currentIndex().row(), 0);
        QCOMPARE(d.IdsEdit()->text(), typed);
    }

    // Another program holding the library: the message says so in Italian, SQLite's English
    // ("database is locked") stays out of it.
    void aLockedLibraryIsReportedInTheUsersWords()
    {
        TFSymbol d(lib_, settings_, &source_);
        d.Memo()->setPlainText(QStringLiteral("<pad/>"));
        // The preview makes the change pending, so closing the dialog will try to write it.
        d.RenderButton()->click();
        {
            // A second connection opens an exclusive transaction and writes inside it. Chiudi is
            // clicked while this block is still open, and the lock ends when the block closes.
            TSqlDatabase other(copy_.toStdString(), TSqlOpen::ReadWrite);
            TSqlTransaction lock(other, TSqlTransaction::Exclusive);
            other.Exec("UPDATE taSymbols SET Description = Description");
            d.CloseButton()->click();
        }
        // The message names the library file by its full path, copy_.
        QCOMPARE(messages_, QStringList{QStringLiteral("Impossibile salvare il simbolo nella "
                                                       "libreria '%1': la libreria è in uso da "
                                                       "un altro programma")
                                            .arg(copy_)});
        // The failed save leaves symbol 1 as it was.
        QVERIFY(lib_.FindSharedSymbol(1) == triangle_);
    }

    // Hidden in the menus, but built: the action opens the dialog on the window's library.
    void theMainWindowOpensTheEditor()
    {
        // The test's own connection is closed, so the main window opens the copy by itself.
        lib_.Close();
        TFMainOptions o;
        o.libraryPath = copy_;
        TFMain w(o);
        QAction* a = w.Action(QStringLiteral("aSymbols"));
        QVERIFY(a);
        QVERIFY(!a->isVisible());
        QString caption;
        // The lambda replaces the modal run. It checks the dialog's type, edits the memo, previews
        // the change and closes the dialog, so the save happens through the window's library.
        Prompts().runDialog = [&caption](QDialog& dialog) {
            caption = dialog.windowTitle();
            auto* symbols = qobject_cast<TFSymbol*>(&dialog);
            QVERIFY(symbols);
            symbols->Memo()->setPlainText(QStringLiteral("<ellipse rx='2'/>"));
            symbols->RenderButton()->click();
            symbols->CloseButton()->click();
        };
        a->trigger();
        // The default dialog runner is put back, so later code does not call this lambda.
        Prompts().runDialog = {};
        QCOMPARE(caption, QStringLiteral("Simboli..."));
        QCOMPARE(w.Library().FindSharedSymbol(1)->Schema, CompileSymbol("<ellipse rx='2'/>"));
        w.close();
    }

private:
    QTemporaryDir dir_;
    QString built_;
    QString copy_;
    QStringList messages_;
    TLibrary lib_;
    // source_ is built on lib_. It is declared after lib_, so lib_ is already constructed when
    // source_ is.
    TLibrarySymbolSource source_{lib_};
    TSettings settings_;
    TSharedSymbol triangle_;
};

QTEST_MAIN(TstSymbolEditor)
#include "tst_symboleditor.moc"
