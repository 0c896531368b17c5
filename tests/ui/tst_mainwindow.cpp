/*
 * Drives the main window through Qt Test with every user prompt replaced by a recorder, so no
 * dialog ever waits for a click. initTestCase builds a library from the fixtures into a temporary
 * folder, points the settings there, and installs prompt functions that log each text into rec_
 * and take answers from its queues. init clears the stored settings and the recorder before each
 * test. A test queues its answers, triggers actions or closes windows, and then checks what was
 * asked, what was written to disk and what was stored in the settings. Windows made through Main
 * are closed and deleted by cleanup.
 */
#include "app/ActionRules.h"
#include "app/SaveFlow.h"
#include "app/Shortcuts.h"
#include "editor/Modes.h"
#include "app/Settings.h"
#include "library/LibraryBuilder.h"
#include "library/Sqlite.h"
#include "model/Document.h"
#include "ui/analysis/AnalysisPage.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Prompts.h"
#include "ui/app/Translations.h"
#include "ui/editor/ChildWindow.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest>

#include <deque>
#include <memory>

using namespace cavora;

namespace {

// Set at build time; its library subfolder is what initTestCase compiles into the library file
// used by every window.
const QString kFixtures = QStringLiteral(CAVORA_FIXTURES);

// An amplifier with one source feeding an outlet through 10 m of cable, as the program
// writes it.
const char* const kAnalysable =
    "<project>\r\n<customer>Condominio</customer>\r\n<description>Impianto</description>\r\n"
    "<graph version='1.0'>\r\n<nodes>\r\n"
    "<node i='0' x='96' y='48' r='0' regulation='0;0;0;0;0;0;0;0' id='10'>\r\n"
    "      <source pad='0' alias='Rai 1' f='482' m='3' l='80' sn='40'/></node>\r\n"
    "<node i='1' x='200' y='48' r='0' regulation='0;0;0;0;0;0;0;0' id='13'></node>\r\n"
    "</nodes>\r\n<edges>\r\n"
    "<edge link='0;1' pad='2;1' points='0' length='10' id='100'/>\r\n"
    "</edges>\r\n</graph>\r\n</project>\r\n";

}  // namespace

// Every message and question goes to this recorder; answers come from queues.
struct TRecorder {
    // Text of each message prompt, in the order shown.
    QStringList messages;
    // Text of each yes/no question, in the order asked.
    QStringList questions;
    // Answers taken from the front, one per question; an empty queue answers Cancel.
    std::deque<QMessageBox::StandardButton> answers;
    // Paths handed out one per document-path request; an empty queue yields an empty path, which
    // the window treats as no choice made.
    std::deque<QString> paths;
    // Text shown by each start window.
    QStringList startWindows;
    // Text shown by each About box.
    QStringList abouts;
    // Questions with buttons of their own: the text and the captions, and the answers given
    // as button indices.
    QStringList choices;
    // Runs parallel to choices: entry i holds the captions offered with choices[i].
    QList<QStringList> choiceButtons;
    // An empty queue answers with the last button's index. With the three captions "Salva con
    // nome...", "Sovrascrivi", "Annulla" that is 2, the last one.
    std::deque<int> choiceAnswers;
    // Plain text of the help viewer, taken when the help dialog would be run.
    QString helpHtml;
};

// Qt Test runs each private slot in declaration order. init runs before each test and cleanup
// after it, while initTestCase runs once before all of them.
class TstMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Makes QStandardPaths resolve to test locations, so nothing lands in the user's real
        // folders.
        QStandardPaths::setTestModeEnabled(true);
        // As the program does at start.
        translated_ = InstallTranslations(*QCoreApplication::instance());
        // Everything the tests write goes under this temporary folder, which is removed when the
        // test object is destroyed.
        QVERIFY(dir_.isValid());
        // Both native and INI user-scope settings are redirected, so whichever format the window
        // uses ends up under cfg in the temporary folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path() + "/cfg");
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path() + "/cfg");
        // Every window built through Main opens this library.
        library_ = dir_.path() + QStringLiteral("/Data/library.idb");
        // The Data folder must exist before BuildLibrary writes the library file into it.
        QDir().mkpath(dir_.path() + QStringLiteral("/Data"));
        // Doc and Write place every document file in this folder.
        QDir().mkpath(dir_.path() + QStringLiteral("/docs"));
        std::string error;
        // A failed build stops the whole suite and shows the builder's error text.
        QVERIFY2(BuildLibrary((kFixtures + "/library").toStdString(), library_.toStdString(), error),
                 error.c_str());

        // The lambdas capture this and write into rec_. init resets rec_ for each test, so the
        // recorded history starts empty every time.
        TPrompts& p = Prompts();
        p.message = [this](QWidget*, const QString& t) { rec_.messages << t; };
        p.question = [this](QWidget*, const QString& t, QMessageBox::StandardButtons) {
            rec_.questions << t;
            // Cancel is the answer when nothing is queued, so an unplanned question neither saves
            // nor discards anything.
            if (rec_.answers.empty()) return QMessageBox::Cancel;
            const QMessageBox::StandardButton a = rec_.answers.front();
            rec_.answers.pop_front();
            return a;
        };
        p.choice = [this](QWidget*, const QString& t, const QStringList& buttons) {
            rec_.choices << t;
            rec_.choiceButtons << buttons;
            // Falls back to the last button when the test queued no choice.
            if (rec_.choiceAnswers.empty()) return int(buttons.size()) - 1;
            const int a = rec_.choiceAnswers.front();
            rec_.choiceAnswers.pop_front();
            return a;
        };
        p.documentPath = [this](QWidget*, bool, const QString&) {
            // An empty path is the same result a real dialog gives when nothing is chosen.
            if (rec_.paths.empty()) return QString();
            const QString path = rec_.paths.front();
            rec_.paths.pop_front();
            return path;
        };
        p.startWindow = [this](QWidget*, const QString& t) { rec_.startWindows << t; };
        p.about = [this](QWidget*, const QString& t) { rec_.abouts << t; };
        // The dialog is never executed, so no modal loop blocks the test. Only the help viewer's
        // text is read.
        p.runDialog = [this](QDialog& d) {
            if (auto* viewer = d.findChild<QTextEdit*>(QStringLiteral("helpViewer")))
                rec_.helpHtml = viewer->toPlainText();
        };
    }

    // Runs before each test. It removes every stored setting, so each window starts from the
    // library's factory settings and an empty recent list.
    void init()
    {
        // Uses the same scope, organisation and application names that the tests later read back.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Brevant", "Cavora").clear();
        rec_ = TRecorder{};
    }

    // Runs after each test, whether it passed or failed.
    void cleanup()
    {
        // A test that failed half-way must not leave questions for the next one.
        for (TFMain* w : std::as_const(windows_)) {
            if (!w) continue;
            // Each window gets a fresh queue of sixteen No answers. Any save question raised while
            // closing therefore discards the change instead of blocking or writing.
            rec_.answers.assign(16, QMessageBox::No);
            w->close();
        }
        // Deletes the windows only after each has been closed, then empties the list so the next
        // test starts with none.
        qDeleteAll(windows_);
        windows_.clear();
    }

    // Checks what the window shows right after construction: the title, the start window text, the
    // factory settings, the status panel widths, the side panel tabs, the menus and one action's
    // texts.
    void startUpWithTheLibrary()
    {
        TFMain& w = Main();
        QCOMPARE(w.windowTitle(), QStringLiteral("Cavora 1.60 by Brevant"));
        QVERIFY(w.LibraryOpen());
        // Construction shows exactly one start window, and its text is also what AboutText
        // returns.
        QCOMPARE(rec_.startWindows.size(), 1);
        QCOMPARE(rec_.startWindows[0],
                 QStringLiteral("versione 1.60 - build 1307 - 24/09/2013   *   Libreria 1.50 - 15/03/2024"));
        QCOMPARE(w.AboutText(), rec_.startWindows[0]);
        // Factory settings from the library.
        QCOMPARE(w.Settings().cable, 100);
        QCOMPARE(w.StatusPanel(0)->width(), 500);
        QCOMPARE(w.StatusPanel(1)->width(), 200);
        QCOMPARE(w.StatusPanel(2)->width(), 50);
        QCOMPARE(w.SidePanel()->tabText(0), QStringLiteral("Libreria..."));
        QCOMPARE(w.SidePanel()->tabText(1), QStringLiteral("Analisi..."));
        QCOMPARE(w.SidePanel()->currentIndex(), 0);
        QVERIFY(rec_.messages.isEmpty());

        QStringList menus;
        for (QAction* a : w.menuBar()->actions()) menus << a->text();
        QCOMPARE(menus, (QStringList{"File", "Modifica", "Strumenti", "Visualizza", "?"}));
        QStringList file;
        // Lists the File menu by object name, with "-" for each separator. This pins the order of
        // the entries and the four recent-file slots.
        for (QAction* a : w.menuBar()->actions()[0]->menu()->actions())
            file << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        QCOMPARE(file, (QStringList{"aNew", "aOpen", "aClose", "-", "aSave", "aSaveAs", "-",
                                    "aPrint", "-", "MRU0", "MRU1", "MRU2", "MRU3", "-", "aExit"}));

        QAction* undo = w.Action("aUndo");
        QCOMPARE(undo->text(), QStringLiteral("Annulla"));
        QCOMPARE(undo->data().toInt(), 8);
        QCOMPARE(undo->toolTip(), QStringLiteral("Annulla"));
        QCOMPARE(undo->statusTip(), QStringLiteral("   Annulla operazione"));
        // These two actions exist but stay hidden.
        QVERIFY(!w.Action("aSymbols")->isVisible());
        QVERIFY(!w.Action("aText")->isVisible());

        // Cleared so that only the About action's own text is compared.
        rec_.abouts.clear();
        w.Action("aAbout")->trigger();
        QCOMPARE(rec_.abouts, QStringList{rec_.startWindows[0]});
    }

    // Two rows. An older library version must give the incompatibility message. An empty version
    // makes no file at all, so the path points to missing.idb and the message only has to name it.
    void refusedOrMissingLibraryEndsTheProgram_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("message");
        QTest::newRow("old version") << "1.40" << "versione libreria incompatibile";
        QTest::newRow("missing file") << "" << "";
    }

    // Checks that a library the window rejects leaves the window closing itself, without touching
    // the stored recent list.
    void refusedOrMissingLibraryEndsTheProgram()
    {
        QFETCH(QString, version);
        QFETCH(QString, message);
        QString path = dir_.path() + QStringLiteral("/missing.idb");
        // Only the "old version" row builds a library: it copies the good one and rewrites the
        // Version column of tOptions through SQL.
        if (!version.isEmpty()) {
            path = dir_.path() + QStringLiteral("/old.idb");
            // QFile::copy does not overwrite, so any copy left from an earlier run is removed
            // first.
            QFile::remove(path);
            QVERIFY(QFile::copy(library_, path));
            try {
                // Any SQL error becomes a test failure carrying the error text.
                TSqlDatabase db(path.toStdString(), TSqlOpen::ReadWrite);
                TSqlStatement(db, "UPDATE tOptions SET Version=:version")
                    .Bind(":version", version.toStdString())
                    .Run();
            } catch (const ESqlError& e) {
                QFAIL(e.what());
            }
        }
        // Seeds the recent list so the test can see that shutdown leaves it alone.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Brevant", "Cavora")
            .setValue("MRUFile", "/x/keep.kvx\r\n");
        TFMainOptions o;
        o.libraryPath = path;
        // Kept out of windows_, so cleanup never closes or deletes it. The unique_ptr does.
        auto w = std::make_unique<TFMain>(o);
        QVERIFY(!w->LibraryOpen());
        QCOMPARE(rec_.messages.size(), 1);
        if (!message.isEmpty()) QCOMPARE(rec_.messages[0], message);
        else QVERIFY2(rec_.messages[0].contains(QStringLiteral("missing.idb")), qPrintable(rec_.messages[0]));
        // An outdated library still shows the start window; a missing one shows none.
        QCOMPARE(rec_.startWindows.size(), version.isEmpty() ? 0 : 1);
        w->show();
        // The window hides itself after being shown. QTRY_VERIFY keeps processing events until
        // that happens or the timeout passes.
        QTRY_VERIFY(!w->isVisible());
        // A refused library writes nothing at shutdown.
        QCOMPARE(QSettings(QSettings::NativeFormat, QSettings::UserScope, "Brevant", "Cavora")
                     .value("MRUFile").toString(),
                 QStringLiteral("/x/keep.kvx\r\n"));
    }

    // Checks which actions are enabled with and without an open document, and that grid and ortho
    // follow the state they mirror.
    void actionsFollowTheActiveDocument()
    {
        TFMain& w = Main();
        const QStringList always = {"aNew", "aOpen", "aExit", "aHelp", "aAbout",
                                    "aShowToolBar", "aShowStatusBar"};
        const QStringList needDocument = {"aSave", "aSaveAs", "aClose", "aUndo", "aRedo",
                                          "aAnalysis", "aShowGrid", "aModeNone", "aModeZoom",
                                          "aOrtho"};
        // Enabled states are only recomputed here, so each change below is followed by
        // UpdateActions before it is checked.
        w.UpdateActions();
        for (const QString& name : always) QVERIFY2(w.Action(name)->isEnabled(), qPrintable(name));
        for (const QString& name : needDocument)
            QVERIFY2(!w.Action(name)->isEnabled(), qPrintable(name));
        for (const char* name : {"aCopy", "aPaste", "aReplace", "aPrint", "aPartList",
                                 "aCopyPartList"})
            QVERIFY2(!w.Action(name)->isEnabled(), name);

        // A new document becomes the active child.
        TFChild* d = w.NewDocument();
        w.UpdateActions();
        QCOMPARE(w.ActiveChild(), d);
        // Stampa needs no printer: the PDF file is always offered.
        for (const char* name : {"aSave", "aSaveAs", "aClose", "aAnalysis", "aShowGrid",
                                 "aModeNone", "aModeZoom", "aOrtho", "aPrint", "aPartList"})
            QVERIFY2(w.Action(name)->isEnabled(), name);
        // A fresh document has no history, so Undo and Redo stay disabled. Copy has nothing to
        // work on.
        for (const char* name : {"aUndo", "aRedo", "aCopy", "aCopyPartList"})
            QVERIFY2(!w.Action(name)->isEnabled(), name);
        QCOMPARE(w.Action("aPartList")->text(), QStringLiteral("Elenco componenti"));

        // With the grid setting off, aShowGrid is disabled even though a document is open.
        w.Settings().grid = false;
        w.UpdateActions();
        QVERIFY(!w.Action("aShowGrid")->isEnabled());

        // The ortho flag in the document's drawing state decides whether aOrtho is checked.
        d->Draw().ortho = true;
        w.UpdateActions();
        QVERIFY(w.Action("aOrtho")->isChecked());
    }

    // Whatever a user can trigger must do something: the window answers its signal. Checked with a document open, where most actions are enabled.
    void everyEnabledActionHasAnEffect()
    {
        TFMain& w = Main();
        w.show();
        QVERIFY(w.OpenDocument(Write("azioni.kvx", kAnalysable)));
        w.UpdateActions();
        QStringList checked;
        // Only actions owned directly by the window are walked.
        for (QAction* a : w.findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
            if (!a->isEnabled() || a->isSeparator()) continue;
            const QString name = a->objectName();
            checked << name;
            // Disconnecting tells whether the window was listening; this window is not used
            // afterwards.
            const bool triggered = QObject::disconnect(a, &QAction::triggered, &w, nullptr);
            const bool toggled = QObject::disconnect(a, &QAction::toggled, &w, nullptr);
            QVERIFY2(triggered || toggled, qPrintable(name + QStringLiteral(" does nothing")));
        }
        // The walk met what a user reaches with a document open.
        for (const char* name :
             {"aSave", "aClose", "aAnalysis", "aModeZoom", "aShowToolBar", "MRU0", "aPrint",
              "aPartList"})
            QVERIFY2(checked.contains(QLatin1String(name)), name);
    }

    // The Options value holds settings text in INI form. Edge_PenWidth=3 there must reach both the
    // settings and every cable read from a file.
    void cablesTakeThePenWidthOfTheLoadedSettings()
    {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Brevant", "Cavora")
            .setValue("Options", QStringLiteral("[General]\r\nEdge_PenWidth=3\r\n"));
        TFMain& w = Main();
        QCOMPARE(w.Settings().edgePenWidth, 3);
        TFChild* d = w.OpenDocument(Write("penna.kvx", kAnalysable));
        QVERIFY(d);
        // The fixture holds a single edge.
        QCOMPARE(d->Document().Graph().EdgeCount(), 1);
        QCOMPARE(d->Document().Graph().EdgeAt(1)->Element().penWidth, 3);
    }

    // Checks that Undo and Redo act on the history and switch their enabled states after each
    // step.
    void undoAndRedoThroughTheActions()
    {
        TFMain& w = Main();
        TFChild* d = w.NewDocument();
        d->Document().Graph().AddNode(std::make_unique<TGDNode>(kNodeText, 16, 16, 0, "A"));
        // PushHistory records the state after the added node, which gives Undo something to return
        // to.
        d->PushHistory();
        w.UpdateActions();
        QVERIFY(w.Action("aUndo")->isEnabled());
        // Undo removes the node, leaving zero nodes; Redo brings back exactly one. Each step flips
        // which of the two actions is enabled.
        w.Action("aUndo")->trigger();
        QCOMPARE(d->Document().Graph().NodeCount(), 0);
        QVERIFY(!w.Action("aUndo")->isEnabled());
        QVERIFY(w.Action("aRedo")->isEnabled());
        w.Action("aRedo")->trigger();
        QCOMPARE(d->Document().Graph().NodeCount(), 1);
        QVERIFY(!w.Action("aRedo")->isEnabled());
    }

    // Walks the file flows in order: opening a missing file, opening through the action, closing
    // unchanged and changed documents, saving a new one, and reading files that are faulty.
    void openSaveAndCloseFlows()
    {
        TFMain& w = Main();
        const QString missing = Doc("missing.kvx");
        // A missing file gives one message, adds nothing to the recent list and opens no window.
        QVERIFY(w.OpenDocument(missing) == nullptr);
        QCOMPARE(rec_.messages, QStringList{"il file non esiste..."});
        QCOMPARE(w.RecentFiles().Count(), 0);
        QVERIFY(w.Children().isEmpty());

        const QString path = Write("rete.kvx", kAnalysable);
        rec_.messages.clear();
        // aOpen asks the documentPath prompt for its file, so the queued path is what gets opened.
        rec_.paths = {path};
        w.Action("aOpen")->trigger();
        TFChild* d = w.ActiveChild();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), path);
        QCOMPARE(d->Document().Graph().NodeCount(), 2);
        QCOMPARE(w.RecentFiles().Item(0), path.toStdString());
        QVERIFY(rec_.messages.isEmpty());
        // An opened document's subwindow is maximised.
        QVERIFY(d->parentWidget()->isMaximized());

        // Unchanged since the file: closing asks nothing.
        QVERIFY(d->parentWidget()->close());
        QVERIFY(rec_.questions.isEmpty());

        // Changed: Cancel keeps it, No closes without saving.
        d = w.OpenDocument(path);
        d->Document().customer = "Altro";
        // Cancel leaves the changed document open; the file is checked below to be untouched.
        rec_.answers = {QMessageBox::Cancel};
        w.Action("aClose")->trigger();
        QCOMPARE(rec_.questions, QStringList{"Salvare le modifiche?"});
        QCOMPARE(w.Children().size(), 1);
        rec_.answers = {QMessageBox::No};
        QVERIFY(d->parentWidget()->close());
        // QTRY_COMPARE keeps processing events until the child list is empty or the timeout
        // passes.
        QTRY_COMPARE(w.Children().size(), 0);
        QVERIFY(!ReadFile(path).contains("Altro"));

        // A new document: saving asks for a path; a cancelled choice saves nothing.
        d = w.NewDocument();
        // With no path queued the save finds none and writes nothing; the document keeps an empty
        // path.
        rec_.paths = {};
        w.Action("aSave")->trigger();
        QVERIFY(d->Path().isEmpty());
        // Still one recent entry: rete.kvx from the open above.
        QCOMPARE(w.RecentFiles().Count(), 1);
        const QString saved = Doc("nuovo.kvx");
        rec_.paths = {saved};
        w.Action("aSave")->trigger();
        QCOMPARE(d->windowTitle(), saved);
        QVERIFY(QFile::exists(saved));
        QCOMPARE(w.RecentFiles().Item(0), saved.toStdString());

        // A file holding a problem reports it after reading.
        rec_.messages.clear();
        // This file reads to the end but holds a problem, which is reported in one message after
        // reading.
        const QString problem = Write("problema.kvx", "<graph><source pad='0' f='1'/>"
                                                      "<node x='0' y='0' id='13'/></graph>");
        QVERIFY(w.OpenDocument(problem));
        QCOMPARE(rec_.messages, QStringList{"Graph Error: 1"});

        // A malformed number stops the read; the window stays with what was read.
        rec_.messages.clear();
        // The second node's q='1.5' stops the read. The window keeps the single node read before
        // it, takes the file's title, and the file is not put at the top of the recent list.
        const QString bad = Write("rotto.kvx", "<graph><node x='0' y='0' id='13'/>"
                                                "<node type='3' q='1.5'/></graph>");
        TFChild* broken = w.OpenDocument(bad);
        QVERIFY(broken);
        QCOMPARE(rec_.messages, QStringList{"'1.5' is not a valid floating point value"});
        QCOMPARE(broken->windowTitle(), bad);
        QCOMPARE(broken->Document().Graph().NodeCount(), 1);
        QVERIFY(w.RecentFiles().Item(0) != bad.toStdString());
    }

    // Checks that closing a new window asks even when nothing was drawn, and what happens when the
    // save path is or is not given.
    void closingANewWindowAlwaysAsksAndYesSavesIt()
    {
        TFMain& w = Main();
        TFChild* d = w.NewDocument();
        const QString target = Doc("salvato.kvx");
        // Yes saves, and because the document has no path, the next queued path becomes its file.
        rec_.answers = {QMessageBox::Yes};
        rec_.paths = {target};
        QVERIFY(d->parentWidget()->close());
        QCOMPARE(rec_.questions, QStringList{"Salvare le modifiche?"});
        QVERIFY(QFile::exists(target));

        // Yes with the path choice cancelled keeps the drawing instead of losing it.
        d = w.NewDocument();
        // Yes with no path queued makes close return false, so the unsaved drawing stays open.
        rec_.answers = {QMessageBox::Yes};
        rec_.paths = {};
        QVERIFY(!d->parentWidget()->close());
        QCOMPARE(w.Children().size(), 1);
    }

    // With its file removed, closing an unchanged document returns false after one message and
    // asks no question.
    void aFileThatVanishedKeepsItsWindowOpen()
    {
        TFMain& w = Main();
        const QString path = Write("sparito.kvx", kAnalysable);
        TFChild* d = w.OpenDocument(path);
        QVERIFY(QFile::remove(path));
        rec_.messages.clear();
        QVERIFY(!d->parentWidget()->close());
        QCOMPARE(rec_.messages.size(), 1);
        QVERIFY(rec_.questions.isEmpty());
    }

    // Checks that shutdown asks about each changed document from the last opened to the first, and
    // that one Cancel stops the whole shutdown.
    void shutdownAsksEachDocumentLastToFirst()
    {
        TFMain& w = Main();
        w.show();
        const QString first = Write("uno.kvx", kAnalysable);
        const QString second = Write("due.kvx", kAnalysable);
        TFChild* a = w.OpenDocument(first);
        TFChild* b = w.OpenDocument(second);
        a->Document().customer = "Primo";
        b->Document().customer = "Secondo";
        // The last asked first: save it; refuse the other.
        rec_.answers = {QMessageBox::Yes, QMessageBox::Cancel};
        QVERIFY(!w.close());
        QCOMPARE(rec_.questions.size(), 2);
        QVERIFY(ReadFile(second).contains("Secondo"));
        QVERIFY(!ReadFile(first).contains("Primo"));
        QCOMPARE(w.Children(), QList<TFChild*>{a});
        QVERIFY(w.isVisible());

        rec_.answers = {QMessageBox::No};
        QVERIFY(w.close());
        // Either outcome is accepted: all documents closed, or the window hidden.
        QVERIFY(w.Children().isEmpty() || !w.isVisible());
    }

    // Checks that the recent list is written at shutdown and read back by the next window.
    void recentFilesArePersisted()
    {
        QStringList paths;
        {
            TFMain& w = Main();
            // Five files are opened. Only the four newest are stored, newest first, each followed
            // by CRLF: r5, r4, r3, r2.
            for (int i = 1; i <= 5; ++i) {
                paths << Write(QStringLiteral("r%1.kvx").arg(i), kAnalysable);
                QVERIFY(w.OpenDocument(paths.back()));
            }
            // The documents are unchanged, so shutdown asks nothing.
            QVERIFY(w.close());
            QVERIFY(rec_.questions.isEmpty());
        }
        const QString stored =
            QSettings(QSettings::NativeFormat, QSettings::UserScope, "Brevant", "Cavora")
                .value("MRUFile").toString();
        QCOMPARE(stored, paths[4] + "\r\n" + paths[3] + "\r\n" + paths[2] + "\r\n" + paths[1] + "\r\n");

        // A second window loads the stored list at construction.
        TFMain& again = Main();
        QCOMPARE(again.RecentFiles().Item(0), paths[4].toStdString());
        QMenu* file = again.menuBar()->actions()[0]->menu();
        // findChild finds only actions the menu owns. When the entry is owned elsewhere, the
        // menu's action list is scanned for it instead.
        QAction* entry = file->findChild<QAction*>(QStringLiteral("MRU0"));
        if (!entry) {
            for (QAction* a : file->actions())
                if (a->objectName() == QStringLiteral("MRU0")) entry = a;
        }
        QVERIFY(entry);
        QVERIFY(entry->isVisible());
        QCOMPARE(entry->text(), paths[4]);
        // Triggering the first recent entry opens that file as the active document.
        entry->trigger();
        QCOMPARE(again.ActiveChild()->Path(), paths[4]);
    }

    // Checks what start-up opens: the single file argument, nothing for two arguments, and the
    // last file when AutoOpen is set.
    void startUpOpensTheArgumentOrTheLastFile()
    {
        const QString path = Write("avvio.kvx", kAnalysable);
        {
            // One argument is opened once the window is shown. QTRY_COMPARE waits for it through
            // the event loop.
            TFMain& w = Main({path});
            w.show();
            QTRY_COMPARE(w.Children().size(), 1);
            QCOMPARE(w.ActiveChild()->Path(), path);
        }
        {
            // Two arguments open nothing from the command line.
            TFMain& w = Main({path, path});
            w.show();
            // Gives the event loop time, so an open that had been queued would have happened
            // before the count is checked.
            QTest::qWait(50);
            QCOMPARE(w.Children().size(), 0);
        }
        // AutoOpen with an empty list.
        TSettings s;
        s.autoOpen = true;
        TMemorySettingsStore unused;
        // UserSettingsText turns the settings into the text form kept under the Options key, so
        // the next window loads autoOpen as true.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Brevant", "Cavora")
            .setValue("Options", QString::fromStdString(UserSettingsText(s)));
        rec_.messages.clear();
        TFMain& w = Main();
        QVERIFY(w.Settings().autoOpen);
        w.show();
        QTRY_COMPARE(rec_.messages, QStringList{"il file non esiste..."});
    }

    // Checks how the analysis action and the side panel's page change work together, and which
    // figures the analysis page shows for the fixture.
    void analysisFillsTheFiguresPage()
    {
        TFMain& w = Main();
        w.show();
        w.NewDocument();
        // A new, empty drawing has no source, so the analysis reports that and the side panel
        // stays on page 0.
        w.Action("aAnalysis")->trigger();
        QCOMPARE(rec_.messages, QStringList{"Nessuna sorgente nella rete..."});
        QCOMPARE(w.SidePanelPage(), 0);

        // Leaving for the analysis page with stale results asks to run; No refuses.
        rec_.answers = {QMessageBox::No};
        // Changing to page 1 while the results are stale asks whether to run the analysis. No
        // sends the panel back to page 0.
        w.SidePanel()->setCurrentIndex(1);
        QCOMPARE(rec_.questions, QStringList{"Eseguo ora l'analisi?"});
        QCOMPARE(w.SidePanel()->currentIndex(), 0);

        rec_.messages.clear();
        // kAnalysable holds two nodes, one edge of length 10 and one source. Those counts and that
        // length come out on the figures page below.
        TFChild* d = w.OpenDocument(Write("analisi.kvx", kAnalysable));
        QVERIFY(d);
        w.Action("aAnalysis")->trigger();
        QVERIFY(!d->Document().analysis.stale);
        QCOMPARE(w.SidePanelPage(), 1);
        QCOMPARE(w.SidePanel()->currentIndex(), 1);
        TAnalysisPage* page = w.AnalysisPage();
        QCOMPARE(page->Value("Componenti:")->text(), QStringLiteral("2"));
        QCOMPARE(page->Value("Collegamenti:")->text(), QStringLiteral("1"));
        QCOMPARE(page->Value("Sorgenti:")->text(), QStringLiteral("1"));
        QCOMPARE(page->Value("Carichi richiesti:")->text(), QStringLiteral("1"));
        QCOMPARE(page->Value("Lunghezza totale (m):")->text(), QStringLiteral("10"));
        QCOMPARE(page->Value("Assorbimento totale (mA):")->text(), QStringLiteral("120"));
        // The progress bar is hidden again once the analysis ends.
        QVERIFY(!w.ProgressBar()->isVisible());
        // The pins show their marks: the source pin carries rows now.
        QCOMPARE(d->Document().Graph().NodeAt(2)->Element().pins[0].mark >= 0, true);

        // A new, stale document sends the panel back to the library.
        w.NewDocument();
        QCOMPARE(w.SidePanel()->currentIndex(), 0);
    }

    // Checks zooming with the wheel and the +/- keys, and panning with the middle button.
    void wheelAndKeysZoomAroundThePointer()
    {
        TFMain& w = Main();
        w.show();
        TFChild* d = w.NewDocument();
        d->Draw().zoom = 1.0;
        d->Draw().scroll = {0, 0};
        // One wheel notch up (120) at (100, 50) with zoom 1.0 gives zoom 1.1 and scroll (10, 5).
        // That is the pointer position times the 0.1 change, so the point under the pointer stays
        // in place.
        QWheelEvent wheel(QPointF(100, 50), d->mapToGlobal(QPointF(100, 50)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(d, &wheel);
        QCOMPARE(d->Draw().zoom, 1.1);
        QCOMPARE(d->Draw().scroll.x, 10);
        QCOMPARE(d->Draw().scroll.y, 5);
        d->Draw().zoom = 18.5;
        // Plus would raise 18.5 by a factor of 1.1 to 20.35, which the view refuses, leaving the
        // zoom where it was.
        QTest::keyClick(d, Qt::Key_Plus, Qt::NoModifier);
        QCOMPARE(d->Draw().zoom, 18.5);  // 20.35 is refused
        d->Draw().zoom = 1.0;
        // From 1.0, Minus gives 0.9.
        QTest::keyClick(d, Qt::Key_Minus, Qt::NoModifier);
        QCOMPARE(d->Draw().zoom, 0.9);

        // Middle-button panning: the drawing follows the pointer.
        d->Draw().scroll = {0, 0};
        // Pressing at (50, 50) and moving to (70, 40) moves the pointer by (+20, -10). The scroll
        // moves by the opposite amount, ending at (-20, 10).
        QTest::mousePress(d, Qt::MiddleButton, Qt::NoModifier, QPoint(50, 50));
        QMouseEvent move(QEvent::MouseMove, QPointF(70, 40), d->mapToGlobal(QPointF(70, 40)),
                         Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
        QApplication::sendEvent(d, &move);
        QTest::mouseRelease(d, Qt::MiddleButton, Qt::NoModifier, QPoint(70, 40));
        QCOMPARE(d->Draw().scroll.x, -20);
        QCOMPARE(d->Draw().scroll.y, 10);
    }

    // Checks that the help action shows the RTF file as readable text, and that a missing help
    // file gives one message instead.
    void helpShowsTheRichText()
    {
        TFMainOptions o;
        o.libraryPath = library_;
        // Reads the real help file from the source tree.
        o.helpFile = QStringLiteral(CAVORA_SOURCE_DIR "/data/help/Cavora.rtf");
        // Kept out of windows_, so the test closes these windows itself.
        auto w = std::make_unique<TFMain>(o);
        w->Action("aHelp")->trigger();
        QVERIFY2(rec_.helpHtml.contains(QStringLiteral("Analizzare la rete")), qPrintable(rec_.helpHtml));
        QVERIFY(rec_.helpHtml.contains(QStringLiteral("è diverso")));
        // No backslash or brace may remain, so every RTF control word and group has been turned
        // into plain text.
        QVERIFY(!rec_.helpHtml.contains(QLatin1Char('\\')));
        QVERIFY(!rec_.helpHtml.contains(QLatin1Char('{')));

        // A help file that does not exist gives one message naming it, and no dialog is run.
        o.helpFile = dir_.path() + QStringLiteral("/none.rtf");
        auto missing = std::make_unique<TFMain>(o);
        rec_.helpHtml.clear();
        rec_.messages.clear();
        missing->Action("aHelp")->trigger();
        QCOMPARE(rec_.messages.size(), 1);
        QVERIFY(rec_.messages[0].contains(QStringLiteral("none.rtf")));
        QVERIFY(rec_.helpHtml.isEmpty());
        w->close();
        missing->close();
    }

    // Renders the window with an analysed document, saves a picture, and checks the source pin's
    // colour on each side panel page.
    void grabTheWindow()
    {
        TFMain& w = Main();
        w.show();
        TFChild* d = w.OpenDocument(Write("vista.kvx", kAnalysable));
        QVERIFY(d);
        w.Action("aAnalysis")->trigger();
        // grab renders the widget itself, so no screen capture is involved.
        const QImage image = w.grab().toImage();
        QVERIFY(!image.isNull());
        image.save(Shot(QStringLiteral("cavora-mainwindow.png")));
        // With the analysis page showing, the source pin is painted by its mark (out of
        // limits here: red); with the library page every pin is grey.
        const QRect area(d->mapTo(&w, QPoint(0, 0)) * image.devicePixelRatio(),
                         d->size() * image.devicePixelRatio());
        QVERIFY(CountColor(image, area, QColor(255, 0, 0)) > 0);
        // Back on the library page the repainted document holds no pure red pixel.
        w.ShowSidePanelPage(0);
        QCOMPARE(CountColor(w.grab().toImage(), area, QColor(255, 0, 0)), 0);
    }


    // Qt's own buttons and dialogs speak Italian, as the program does; each is also saved as a
    // picture in the temporary folder for a look.
    void qtTextsAreItalian()
    {
        // translated_ holds the result of InstallTranslations in initTestCase; without it none of
        // the Italian texts below can appear.
        QVERIFY2(translated_, "Qt's Italian translations are not installed (scripts/install-deps)");
        TFMain& w = Main();
        w.show();
        // The real prompts, which open actual Qt dialogs instead of the recorders.
        const TPrompts standard = StandardPrompts();

        QMessageBox::StandardButton answer = QMessageBox::NoButton;
        QStringList buttons;
        QVERIFY(WithModal(
            [&] {
                answer = standard.question(&w, QStringLiteral("Salvare le modifiche?"),
                                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            },
            [&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                QVERIFY(box);
                box->grab().save(Shot(QStringLiteral("cavora-question.png")));
                for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                    buttons << box->button(b)->text().remove(QLatin1Char('&'));
                box->button(QMessageBox::Cancel)->click();
            }));
        // The Cancel click makes the question return Cancel.
        QCOMPARE(buttons, (QStringList{QStringLiteral("Sì"), "No", "Annulla"}));
        QCOMPARE(answer, QMessageBox::Cancel);

        // The file dialogs: titled in Italian, their labels too.
        for (const bool save : {true, false}) {
            QString title;
            QString label;
            QVERIFY(WithModal(
                [&] { QVERIFY(standard.documentPath(&w, save, Doc(QString())).isEmpty()); },
                [&](QWidget* modal) {
                    auto* dialog = qobject_cast<QFileDialog*>(modal);
                    QVERIFY(dialog);
                    title = dialog->windowTitle();
                    if (auto* l = dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel")))
                        label = l->text();
                    dialog->grab().save(Shot(save ? QStringLiteral("cavora-saveas.png")
                                                  : QStringLiteral("cavora-open.png")));
                    dialog->reject();
                }));
            const char* english = save ? "Save As" : "Open";
            // The title must match the loaded translation and differ from the English source text,
            // which shows a translation is actually there.
            QCOMPARE(title, QCoreApplication::translate("QFileDialog", english));
            QVERIFY2(title != QLatin1String(english), qPrintable(title));
            QCOMPARE(label, QCoreApplication::translate("QFileDialog", "File &name:"));
            QVERIFY2(!label.contains(QStringLiteral("name")), qPrintable(label));
        }
        // A name that is not there is refused in Italian.
        const QString notFound =
            QCoreApplication::translate("QFileDialog", "%1\nFile not found.\nPlease verify the "
                                                       "correct file name was given.");
        QVERIFY2(!notFound.contains(QStringLiteral("not found")), qPrintable(notFound));

        // The start window closes with its "Ok".
        QStringList startButtons;
        QStringList lines;
        // The start window is a modal dialog whose button box must offer a single "Ok", and one of
        // its labels must carry the about text.
        QVERIFY(WithModal([&] { standard.startWindow(&w, w.AboutText()); },
                          [&](QWidget* modal) {
                              auto* box = modal->findChild<QDialogButtonBox*>();
                              QVERIFY(box);
                              startButtons = ButtonTexts(box->buttons());
                              for (QLabel* l : modal->findChildren<QLabel*>()) lines << l->text();
                              modal->grab().save(Shot(QStringLiteral("cavora-start.png")));
                              box->button(QDialogButtonBox::Ok)->click();
                          }));
        QCOMPARE(startButtons, QStringList{"Ok"});
        QVERIFY(lines.contains(w.AboutText()));
    }

    // The document dialogs add the extension to a name typed without one.
    void documentDialogsAddTheDefaultExtension()
    {
        TFMain& w = Main();
        Write("d.kvx", kAnalysable);
        const TPrompts standard = StandardPrompts();
        // Each case gives what is typed and the path expected back. A bare name gets .kvx added,
        // both when opening the existing d.kvx and when saving. A name already carrying another
        // extension is kept as typed.
        const struct {
            bool save;
            QString typed;
            QString chosen;
        } cases[] = {
            {false, QStringLiteral("d"), Doc("d.kvx")},
            {false, QStringLiteral("d.kvx"), Doc("d.kvx")},
            {true, QStringLiteral("nuova"), Doc("nuova.kvx")},
            {true, QStringLiteral("rete.vecchia"), Doc("rete.vecchia")},
        };
        for (const auto& c : cases) {
            QString chosen;
            QVERIFY(WithModal([&] { chosen = standard.documentPath(&w, c.save, Doc(QString())); },
                              [&](QWidget* modal) {
                                  auto* dialog = qobject_cast<QFileDialog*>(modal);
                                  QVERIFY(dialog);
                                  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                                  QVERIFY(name);
                                  name->setText(c.typed);
                                  auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                                  QVERIFY(box);
                                  QPushButton* ok = box->button(c.save ? QDialogButtonBox::Save
                                                                       : QDialogButtonBox::Open);
                                  QVERIFY(ok && ok->isEnabled());
                                  // Any message box the click raises would block click(), so one
                                  // is rejected after 500 ms and the test goes on to fail on the
                                  // comparison.
                                  CloseStrayBoxesLater();
                                  ok->click();
                                  // A dialog that refused the name is still visible; rejecting it
                                  // lets WithModal return.
                                  if (dialog->isVisible()) dialog->reject();
                              }));
            QCOMPARE(QFileInfo(chosen).absoluteFilePath(), QFileInfo(c.chosen).absoluteFilePath());
        }
    }

    // Checks that the separators around the recent entries stay shown while every recent entry is
    // hidden.
    void separatorsAroundAnEmptyRecentListStay()
    {
        TFMain& w = Main();
        QCOMPARE(w.RecentFiles().Count(), 0);
        QMenu* file = w.menuBar()->actions()[0]->menu();
        const QList<QAction*> items = file->actions();
        qsizetype first = -1;
        qsizetype last = -1;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i]->objectName() == QStringLiteral("MRU0")) first = i;
            if (items[i]->objectName() == QStringLiteral("MRU3")) last = i;
        }
        // The recent slots must have an entry before them and one after them inside the menu.
        QVERIFY(first > 0 && last > first && last + 1 < items.size());
        QAction* before = items[first - 1];
        QAction* after = items[last + 1];
        QVERIFY(before->isSeparator() && after->isSeparator());
        // Both take their room in the shown menu; the hidden entries take none.
        QVERIFY(!file->actionGeometry(before).isEmpty());
        QVERIFY(!file->actionGeometry(after).isEmpty());
        QVERIFY(file->actionGeometry(items[first]).isEmpty());
    }

    // Checks that triggering the selection-mode action twice keeps it checked and switches the
    // mode from rubber band to select each time.
    void selectionModeStaysTicked()
    {
        TFMain& w = Main();
        TFChild* d = w.NewDocument();
        w.UpdateActions();
        QAction* a = w.Action("aModeNone");
        QVERIFY(a->isEnabled());
        // A second trigger on a checkable action that is already checked would normally uncheck
        // it, so the loop checks that it stays checked.
        for (int i = 0; i < 2; ++i) {
            d->Draw().mode = mRubberBand;
            a->trigger();
            QVERIFY2(a->isChecked(), i == 0 ? "first trigger" : "second trigger");
            QCOMPARE(d->Draw().mode, mSelect);
        }
    }

    // A key bound to two actions of one window fires neither: every key of the window, the
    // document window's commands included, belongs to one action.
    void noTwoActionsShareAKey()
    {
        TFMain& w = Main();
        w.show();
        QVERIFY(w.OpenDocument(Write("tasti.kvx", kAnalysable)));
        QMap<QString, QStringList> owners;  // key -> actions
        // Walks every action under the window, the document window's actions included.
        for (QAction* a : w.findChildren<QAction*>())
            for (const QKeySequence& k : a->shortcuts())
                owners[k.toString(QKeySequence::PortableText)] << a->objectName() + "/" + a->text();
        for (auto it = owners.cbegin(); it != owners.cend(); ++it)
            QVERIFY2(it.value().size() == 1,
                     qPrintable(it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "))));
        // Each command's key is carried by the document window's action of that name.
        for (const TShortcut& s : kCommandShortcuts) {
            const QKeySequence k = QKeySequence::fromString(QString::fromUtf8(s.keys.data(), s.keys.size()),
                                                            QKeySequence::PortableText);
            QVERIFY2(!k.isEmpty() && k[0].key() != Qt::Key_unknown, s.keys.data());
            const QStringList owner = owners.value(k.toString(QKeySequence::PortableText));
            QVERIFY2(owner.size() == 1 &&
                         owner[0].startsWith(QString::fromUtf8(s.action.data(), s.action.size()) + "/"),
                     s.keys.data());
        }
        // The rotations keep theirs; the frame's own and unclaimed additions are there.
        QCOMPARE(owners.value(QStringLiteral("Ctrl+S")), QStringList{"aRotateSx/Ruota sinistra"});
        QVERIFY(w.Action("aSave")->shortcuts().isEmpty());
        QCOMPARE(w.Action("aSearch")->shortcut(), QKeySequence(Qt::Key_F3));
        QCOMPARE(w.Action("aNew")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(w.Action("aUndo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    }

    // "Salva" of a document whose reading stopped part way asks before writing over the file.
    void savingADocumentReadInPartAsksFirst()
    {
        TFMain& w = Main();
        // The second node's q='1.5' stops reading, so the third node is never loaded and saving
        // over the file would drop it.
        const QByteArray broken = "<graph><node x='0' y='0' id='13'/><node type='3' q='1.5'/>"
                                  "<node x='8' y='0' id='13'/></graph>";
        const QString path = Write("parziale.kvx", broken);
        const QString other = Doc("altro.kvx");

        // Annulla: nothing written, the file as it was.
        TFChild* d = w.OpenDocument(path);
        QVERIFY(d);
        // 2 is "Annulla": nothing is written and the file stays byte for byte as it was.
        rec_.choiceAnswers = {2};
        w.Action("aSave")->trigger();
        QCOMPARE(rec_.choices.size(), 1);
        QVERIFY2(rec_.choices[0].contains(path), qPrintable(rec_.choices[0]));
        QVERIFY(rec_.choices[0].contains(QStringLiteral("andrà persa")));
        QCOMPARE(rec_.choiceButtons[0],
                 (QStringList{"Salva con nome...", "Sovrascrivi", "Annulla"}));
        QCOMPARE(ReadFile(path), broken);

        // "Salva con nome...": another file; the broken one stays and the window follows.
        rec_.choiceAnswers = {0};
        rec_.paths = {other};
        w.Action("aSave")->trigger();
        QCOMPARE(rec_.choices.size(), 2);
        QCOMPARE(ReadFile(path), broken);
        QVERIFY(QFile::exists(other));
        QCOMPARE(d->Path(), other);
        QCOMPARE(w.RecentFiles().Item(0), other.toStdString());
        // Saved elsewhere, the document no longer asks.
        w.Action("aSave")->trigger();
        QCOMPARE(rec_.choices.size(), 2);

        // "Sovrascrivi" writes over it.
        d = w.OpenDocument(path);
        // 1 is "Sovrascrivi": the file is replaced by the graph as it was read.
        rec_.choiceAnswers = {1};
        w.Action("aSave")->trigger();
        QCOMPARE(rec_.choices.size(), 3);
        QVERIFY(ReadFile(path) != broken);
        QVERIFY(ReadFile(path).contains("<graph"));

        // Closing: Yes to "Salvare le modifiche?" then Annulla keeps the window and the file.
        const QString again = Write("parziale2.kvx", broken);
        d = w.OpenDocument(again);
        // Yes to the save question leads to the choice, and 2 cancels the close, so the window
        // stays and the file is untouched.
        rec_.answers = {QMessageBox::Yes};
        rec_.choiceAnswers = {2};
        QVERIFY(!d->parentWidget()->close());
        QCOMPARE(rec_.questions.last(), QStringLiteral("Salvare le modifiche?"));
        QCOMPARE(rec_.choices.size(), 4);
        QVERIFY(w.Children().contains(d));
        QCOMPARE(ReadFile(again), broken);
    }

private:
    // Builds a window on the test library with the given command-line arguments. It is kept in
    // windows_, so the reference stays valid until cleanup deletes it.
    TFMain& Main(const QStringList& arguments = {})
    {
        TFMainOptions o;
        o.libraryPath = library_;
        o.arguments = arguments;
        windows_.push_back(new TFMain(o));
        return *windows_.back();
    }
    // Builds a path inside the docs folder; an empty name gives the folder itself followed by a
    // slash.
    QString Doc(const QString& name) const { return dir_.path() + QStringLiteral("/docs/") + name; }
    // Writes the bytes, replacing any file of that name, and returns the full path. It returns an
    // empty string when the file cannot be opened.
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(Doc(name));
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(bytes);
        return f.fileName();
    }
    // Counts pixels that exactly match the colour inside the area, with bottom and right included
    // as QRect defines them, clipped to the image size.
    static int CountColor(const QImage& image, const QRect& area, const QColor& color)
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
            for (int x = area.left(); x <= area.right() && x < image.width(); ++x)
                if (image.pixelColor(x, y) == color) ++n;
        return n;
    }
    // Returns an empty array when the file cannot be opened, which cannot be told apart from an
    // empty file.
    static QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Opens a modal box through `open` and hands it to `inspect` once it is up; `inspect`
    // closes it. False when no modal box came up.
    template <class Open, class Inspect>
    static bool WithModal(Open open, Inspect inspect)
    {
        bool seen = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || seen || !modal->isVisible()) return;
            // seen is set and the timer stopped before inspect runs, so later ticks cannot call it
            // a second time.
            seen = true;
            poll.stop();
            inspect(modal);
        });
        poll.start();
        open();
        return seen;
    }
    // Closes whatever box a step leaves up unexpectedly, so that a failing test fails instead
    // of waiting for a click.
    static void CloseStrayBoxesLater()
    {
        QTimer::singleShot(500, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
        });
    }
    // Pictures of what the user sees, in a folder of this test run that goes with it.
    static QString Shot(const QString& name)
    {
        // A function-local static, so every picture of the run goes to one folder, created on the
        // first call.
        static const QTemporaryDir folder;
        return folder.filePath(name);
    }
    // Button captions with their '&' markers removed, in the order the list gives.
    static QStringList ButtonTexts(const QList<QAbstractButton*>& buttons)
    {
        QStringList texts;
        for (QAbstractButton* b : buttons) texts << b->text().remove(QLatin1Char('&'));
        return texts;
    }

    // Set in initTestCase and checked by qtTextsAreItalian.
    bool translated_ = false;
    // Holds the configuration, the library and every document the tests write.
    QTemporaryDir dir_;
    QString library_;
    TRecorder rec_;
    // Windows created by Main; cleanup closes and deletes them after each test.
    QList<TFMain*> windows_;
};

// Creates the application object and runs every private slot of TstMainWindow.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
