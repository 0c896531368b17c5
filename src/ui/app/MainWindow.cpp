/*
 * Implements the main window: an MDI area of document windows, with actions, menus, a toolbar, a
 * three-panel status bar and a docked side panel holding library and analysis tabs. Every command
 * is a QAction made by MakeAction, registered in actions_ by object name and tagged through its
 * data. UpdateActions enables, ticks and relabels the tagged actions from a TActionState; a 150 ms
 * timer runs it, and so do many commands. The constructor opens the library and the settings;
 * documents open only after the first show. Closing asks each document window in turn, then stores
 * the recent-files list before the library closes.
 */
#include <algorithm>

#include "analysis/AnalysisRun.h"
#include "analysis/Response.h"
#include "app/AnalysisOptions.h"
#include "app/InstalledFiles.h"
#include "app/SaveFlow.h"
#include "app/Shortcuts.h"
#include "editor/Modes.h"
#include "ui/analysis/AnalysisPage.h"
#include "ui/editor/ChildWindow.h"
#include "ui/app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/app/OptionsDialog.h"
#include "ui/app/ProjectDialog.h"
#include "ui/app/Prompts.h"
#include "ui/library/LibraryPanel.h"
#include "ui/report/PrintDocument.h"
#include "ui/signals/SignalsDialog.h"
#include "ui/symbols/SymbolDialog.h"
#include "ui/app/QtSettingsStore.h"
#include "ui/app/RtfReader.h"
#include "ui/QtText.h"

namespace cavora {
namespace {

// The constructor sets this, and the destructor clears it only while it still points at that
// window; Instance() returns it.
TFMain* gMain = nullptr;

// "Short |  long": the tooltip before the bar, the status-bar text after it.
void ApplyHint(QAction* action, const QString& hint)
{
    // Only the first bar splits the hint. For example, "Salva |  Salva il documento corrente"
    // gives the tooltip "Salva" and the status tip "  Salva il documento corrente"; only the
    // tooltip is trimmed.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    // Without a bar, the tooltip and the status tip get the same text.
    if (bar < 0) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
        return;
    }
    action->setToolTip(hint.left(bar).trimmed());
    action->setStatusTip(hint.mid(bar + 1));
}

// Menu captions show '&' literally.
QString MenuText(const QString& s)
{
    QString t = s;
    // Each '&' is doubled so that Qt does not take it for a mnemonic marker; a path such as
    // "A&B.kvx" then shows as written.
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

TFMain* TFMain::Instance() { return gMain; }

TFMain::TFMain(TFMainOptions options) : options_(std::move(options))
{
    // The global is set before anything below runs, so Instance() already returns this window
    // while it is being built.
    gMain = this;
    setWindowTitle(QStringLiteral("Cavora 1.60 by Brevant"));
    setMinimumSize(550, 450);
    resize(1034, 620);
    // The window is centred on the primary screen's available area, using the 1034x620 size set
    // just above.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // A store passed in through the options is used without being owned. Otherwise ownStore_ keeps
    // the window's own store alive and store_ points into it.
    if (options_.store) {
        store_ = options_.store;
    } else {
        ownStore_ = std::make_unique<TQtSettingsStore>();
        store_ = ownStore_.get();
    }
    symbols_ = std::make_unique<TLibrarySymbolSource>(library_);
    // The pin cache asks the library for a pin count by id whenever it needs one.
    editorShared_.pinCache.SetLookup([this](int id) { return library_.PinCount(id); });

    mdi_ = new QMdiArea(this);
    mdi_->setViewMode(QMdiArea::SubWindowView);
    mdi_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdi_);
    // Activating a document refreshes the actions and may switch away from the analysis page; see
    // ChildActivated.
    connect(mdi_, &QMdiArea::subWindowActivated, this, &TFMain::ChildActivated);

    // The order matters: menus, toolbar and side panel look actions up by name, so actions come
    // first, and StartUp fills the library panel, so it comes last.
    BuildActions();
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    BuildSidePanel();
    StartUp();

    // The timer polls every 150 ms, so enabled and ticked states follow changes in the documents
    // without each change having to report itself.
    idle_ = new QTimer(this);
    idle_->setInterval(150);
    connect(idle_, &QTimer::timeout, this, &TFMain::UpdateActions);
    idle_->start();
    // One update now, so the actions are right before the timer's first tick.
    UpdateActions();
}

TFMain::~TFMain()
{
    // Document windows go first: they read the settings and the library while they close.
    delete mdi_;
    // With mdi_ null, ActiveChild and Children return nothing during the rest of the teardown.
    mdi_ = nullptr;
    if (gMain == this) gMain = nullptr;
}

QAction* TFMain::MakeAction(const char* name, const QString& caption, int tag, bool updated,
                            const QString& hint)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    a->setData(tag);
    // An empty hint leaves the tooltip and the status tip at Qt's defaults.
    if (!hint.isEmpty()) ApplyHint(a, hint);
    actions_.insert(a->objectName(), a);
    // Only actions in updated_ are driven by UpdateActions, which reads the tag back from data().
    if (updated) updated_.push_back(a);
    return a;
}

QAction* TFMain::Action(const QString& name) const { return actions_.value(name, nullptr); }

void TFMain::BuildActions()
{
    QStyle* st = style();
    // A theme icon is used when the desktop has one, otherwise a standard style pixmap.
    auto icon = [st](const char* theme, QStyle::StandardPixmap fallback) {
        return QIcon::fromTheme(QLatin1String(theme), st->standardIcon(fallback));
    };
    QAction* a = nullptr;
    a = MakeAction("aNew", QStringLiteral("Nuovo"), kTagNever, false,
                   QStringLiteral("Nuovo |  Crea un nuovo documento vuoto"));
    a->setIcon(icon("document-new", QStyle::SP_FileIcon));
    connect(a, &QAction::triggered, this, [this] { NewDocument(); });

    a = MakeAction("aOpen", QStringLiteral("Apri..."), kTagNoDocument, false,
                   QStringLiteral("Apri... |  Apre un documento esistente"));
    a->setIcon(icon("document-open", QStyle::SP_DialogOpenButton));
    connect(a, &QAction::triggered, this, [this] {
        // An empty path means the prompt was cancelled, and nothing is opened.
        const QString path = Prompts().documentPath(this, false, Q(settings_.path));
        if (!path.isEmpty()) OpenDocument(path);
    });

    a = MakeAction("aClose", QStringLiteral("Chiudi"), kTagDocument, true,
                   QStringLiteral("Chiudi |   Chiude il documento corrente"));
    connect(a, &QAction::triggered, this, [this] {
        // close() goes through the document's own close handling, which may refuse.
        if (QMdiSubWindow* w = mdi_->activeSubWindow()) w->close();
    });

    a = MakeAction("aSave", QStringLiteral("Salva"), kTagDocument, true,
                   QStringLiteral("Salva |  Salva il documento corrente"));
    a->setIcon(icon("document-save", QStyle::SP_DialogSaveButton));
    connect(a, &QAction::triggered, this, [this] {
        if (TFChild* d = ActiveChild()) SaveFlow(d);
    });

    a = MakeAction("aSaveAs", QStringLiteral("Salva con nome..."), kTagDocument, true,
                   QStringLiteral("Salva con nome... |  Salva il documento corrente con altro nome"));
    connect(a, &QAction::triggered, this, [this] {
        if (TFChild* d = ActiveChild()) SaveAsFlow(d);
    });

    a = MakeAction("aPrint", QStringLiteral("Stampa"), kTagPrint, true,
                   QStringLiteral("Stampa |   Stampa"));
    a->setIcon(icon("document-print", QStyle::SP_FileDialogDetailedView));
    connect(a, &QAction::triggered, this, [this] {
        if (TFChild* d = ActiveChild()) PrintDocument(*this, *d);
    });

    a = MakeAction("aExit", QStringLiteral("Esci"), kTagAlways, true,
                   QStringLiteral("Esci |   Termina il programma"));
    connect(a, &QAction::triggered, this, &QWidget::close);

    // Copy, paste and replace are offered by the document's own context menu.
    for (auto [name, caption, hint] :
         {std::tuple{"aCopy", "Copia", "Copia |   Copia"},
          std::tuple{"aPaste", "Incolla", "Incolla |   Incolla"},
          std::tuple{"aReplace", "Sostituisci...", "Sostituisci |   Sostituisci articoli"}}) {
        a = MakeAction(name, QString::fromUtf8(caption), kTagDocument, false,
                       QString::fromUtf8(hint));
        // These actions are not in updated_, so UpdateActions never enables them again.
        a->setEnabled(false);
    }

    a = MakeAction("aUndo", QStringLiteral("Annulla"), kTagUndo, true,
                   QStringLiteral("Annulla |   Annulla operazione"));
    a->setIcon(icon("edit-undo", QStyle::SP_ArrowBack));
    connect(a, &QAction::triggered, this, [this] {
        if (TFChild* d = ActiveChild()) d->Undo();
        // Undo refreshes the actions at once rather than waiting for the timer.
        UpdateActions();
    });

    a = MakeAction("aRedo", QStringLiteral("Ripeti"), kTagRedo, true,
                   QStringLiteral("Ripeti |   Ripeti operazione"));
    a->setIcon(icon("edit-redo", QStyle::SP_ArrowForward));
    connect(a, &QAction::triggered, this, [this] {
        if (TFChild* d = ActiveChild()) d->Redo();
        UpdateActions();
    });

    a = MakeAction("aProject", QStringLiteral("Dati progetto..."), kTagDocument, true,
                   QStringLiteral("Progetto |  Dati del progetto"));
    connect(a, &QAction::triggered, this, [this] {
        if (TFChild* d = ActiveChild()) RunProjectDialog(this, d->Document());
    });
    a = MakeAction("aOptions", QStringLiteral("Opzioni..."), kTagNever, false,
                   QStringLiteral("Opzioni |   Opzioni"));
    connect(a, &QAction::triggered, this, [this] {
        // Nothing happens without an open library or when the dialog is cancelled; the settings
        // are stored only after it is accepted.
        if (!library_.IsOpen() || !RunOptionsDialog(this, library_, settings_)) return;
        if (!SaveSettings(settings_, *store_))
            Message(QStringLiteral("Impossibile salvare le impostazioni"));
        // The active drawing repaints to show the new settings.
        if (TFChild* d = ActiveChild()) d->update();
    });

    a = MakeAction("aPartList", QStringLiteral("Elenco componenti"), kTagPartList, true,
                   QStringLiteral("Elenco componenti |   Elenco componenti"));
    a->setIcon(icon("view-list-details", QStyle::SP_FileDialogListView));
    connect(a, &QAction::triggered, this, [this] {
        if (TFChild* d = ActiveChild()) d->TogglePartList();
        UpdateActions();
    });
    a = MakeAction("aCopyPartList", QStringLiteral("Copia tabella..."), kTagCopyTable, true,
                   QString());
    a->setIcon(icon("edit-copy", QStyle::SP_FileDialogContentsView));
    connect(a, &QAction::triggered, this, [this] {
        if (TFChild* d = ActiveChild()) d->CopyPartList();
    });

    a = MakeAction("aHelp", QStringLiteral("Guida in linea"), kTagNever, false,
                   QStringLiteral("Guida |  Guida in linea"));
    connect(a, &QAction::triggered, this, &TFMain::ShowHelp);

    a = MakeAction("aAbout", QStringLiteral("Informazioni su..."), kTagNever, false,
                   QStringLiteral("Informazioni |  Informazioni sul programma"));
    a->setIcon(icon("help-about", QStyle::SP_MessageBoxInformation));
    connect(a, &QAction::triggered, this, [this] { Prompts().about(this, AboutText()); });

    auto mode = [this](QAction* action, int code) {
        connect(action, &QAction::triggered, this, [this, code] {
            if (TFChild* d = ActiveChild()) d->SetMode(code);
        });
    };
    a = MakeAction("aModeNone", QStringLiteral("aModeNone"), kTagDocument, true,
                   QStringLiteral("Selezione |   Modalità selezione"));
    a->setCheckable(true);
    mode(a, kCommandSelect);
    // Selection is a state to be in, not a switch: triggering it again keeps the tick.
    connect(a, &QAction::triggered, a, [a] { a->setChecked(true); });
    a = MakeAction("aText", QStringLiteral("Testo"), kTagSchema, true,
                   QStringLiteral("Testo |   Inserisce un testo..."));
    a->setVisible(false);
    mode(a, kCommandText);
    a = MakeAction("aPage", QStringLiteral("Area di stampa"), kTagSchema, true,
                   QStringLiteral("Pagine |   Inserisce una pagina..."));
    a->setVisible(false);
    mode(a, kCommandPage);
    a = MakeAction("aModeAlign", QStringLiteral("Allinea alla griglia"), kTagSchema, true,
                   QStringLiteral("Allinea tutto |   Allinea alla griglia"));
    a->setIcon(icon("format-justify-fill", QStyle::SP_DialogApplyButton));
    mode(a, kCommandAlignAll);
    a = MakeAction("aModeZoom", QStringLiteral("Mostra tutto"), kTagSchema, true,
                   QStringLiteral("Mostra tutto |   Mostra tutta la rete"));
    a->setIcon(icon("zoom-fit-best", QStyle::SP_TitleBarMaxButton));
    mode(a, kCommandShowAll);
    a = MakeAction("aOrtho", QStringLiteral("aOrtho"), kTagOrtho, true,
                   QStringLiteral("Disegno ortogonale"));
    a->setCheckable(true);
    a->setIcon(icon("draw-line", QStyle::SP_ToolBarHorizontalExtensionButton));
    connect(a, &QAction::triggered, this, [this](bool on) {
        // The ortho flag lives in the active document's drawing state, so each document keeps its
        // own; UpdateActions reads it back for the tick.
        if (TFChild* d = ActiveChild()) d->Draw().ortho = on;
    });
    a = MakeAction("aWizardDesign", QStringLiteral("Autocomposizione rete a fibra ottica..."),
                   kTagSchema, true,
                   QStringLiteral("Autocomposizione disegno |   Autocomposizione disegno"));
    mode(a, kCommandDesign);
    a = MakeAction("aAnalysis", QStringLiteral("Analisi..."), kTagSchema, true,
                   QStringLiteral("Analisi |   Analisi"));
    a->setIcon(icon("system-run", QStyle::SP_MediaPlay));
    connect(a, &QAction::triggered, this, &TFMain::RunAnalysis);

    a = MakeAction("aShowGrid", QStringLiteral("Griglia"), kTagGrid, true, QString());
    a->setCheckable(true);
    a->setChecked(true);
    connect(a, &QAction::triggered, this, [this] {
        if (TFChild* d = ActiveChild()) d->update();
    });
    a = MakeAction("aShowToolBar", QStringLiteral("Barra degli strumenti"), kTagNever, false,
                   QString());
    a->setCheckable(true);
    a->setChecked(true);
    // Connected to toggled rather than triggered, so a setChecked from code also shows or hides
    // the bar.
    connect(a, &QAction::toggled, this, [this](bool on) { toolBar_->setVisible(on); });
    a = MakeAction("aShowStatusBar", QStringLiteral("Barra di stato"), kTagNever, false, QString());
    a->setCheckable(true);
    a->setChecked(true);
    connect(a, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });

    a = MakeAction("aEdit", QStringLiteral("Proprietà..."), kTagAlways, true, QString());
    connect(a, &QAction::triggered, this, [this] { libraryPanel_->ShowArticleSheet(); });
    a = MakeAction("aSignals", QStringLiteral("Segnali..."), kTagNever, false, QString());
    connect(a, &QAction::triggered, this,
            [this] { RunSignalsDialog(this, library_, settings_, false); });
    // Library maintenance: hidden in the menus, reached with "cavora --symbols".
    a = MakeAction("aSymbols", QStringLiteral("Simboli..."), kTagNever, false, QString());
    a->setVisible(false);
    connect(a, &QAction::triggered, this, &TFMain::ShowSymbols);
    a = MakeAction("aSearch", QStringLiteral("Cerca..."), kTagAlways, true, QString());
    connect(a, &QAction::triggered, this, [this] { libraryPanel_->Search(); });
    a = MakeAction("aCollapse", QStringLiteral("Riduci vista"), kTagAlways, true, QString());
    connect(a, &QAction::triggered, this, [this] { libraryPanel_->CollapseAll(); });
    a = MakeAction("aExpand", QStringLiteral("Espandi vista"), kTagAlways, true, QString());
    connect(a, &QAction::triggered, this, [this] { libraryPanel_->ExpandAll(); });
    // Library maintenance is not offered by this program: hidden, and disabled so that no
    // shortcut or script reaches an action with nothing behind it.
    for (auto [name, caption] : {std::pair{"aNewArticle", "Nuovo articolo..."},
                                 std::pair{"aNewGroup", "Nuovo gruppo..."},
                                 std::pair{"aDuplicate", "Duplica..."},
                                 std::pair{"aDelete", "Elimina"},
                                 std::pair{"aLibraryVersion", "Versione Libreria..."},
                                 std::pair{"aLibrarySync", "Sincronizza Libreria..."}}) {
        a = MakeAction(name, QString::fromUtf8(caption), kTagNever, false, QString());
        a->setVisible(false);
        a->setEnabled(false);
    }

    // Keys from the one table, where the document window's commands keep theirs.
    QMap<QString, QList<QKeySequence>> keys;
    // Entries with the same action name collect into one list, so an action can get several keys.
    for (const TShortcut& s : MainWindowShortcuts())
        keys[QString::fromUtf8(s.action.data(), qsizetype(s.action.size()))]
            << QKeySequence::fromString(QString::fromUtf8(s.keys.data(), qsizetype(s.keys.size())),
                                        QKeySequence::PortableText);
    // Entries that name no action in actions_ are skipped.
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        if (QAction* action = actions_.value(it.key())) action->setShortcuts(it.value());
}

void TFMain::BuildMenus()
{
    // Actions are looked up by object name, so each name used below must have been made in
    // BuildActions.
    auto add = [this](QMenu* m, const char* name) { m->addAction(actions_.value(QLatin1String(name))); };
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("menuFile"));
    // The separators around the recent files stay when the list is empty.
    file->setSeparatorsCollapsible(false);
    add(file, "aNew");
    add(file, "aOpen");
    add(file, "aClose");
    file->addSeparator();
    add(file, "aSave");
    add(file, "aSaveAs");
    file->addSeparator();
    add(file, "aPrint");
    file->addSeparator();
    // A fixed number of recent-file slots is built once and hidden until RefreshRecentFiles gives
    // them text. Each slot captures its index, so it opens whatever item currently sits there.
    for (int i = 0; i < kRecentFilesCapacity; ++i) {
        auto* entry = new QAction(this);
        entry->setObjectName(QStringLiteral("MRU%1").arg(i));
        entry->setData(i);
        entry->setVisible(false);
        connect(entry, &QAction::triggered, this, [this, i] {
            OpenDocument(Q(mru_.Item(i)));
        });
        file->addAction(entry);
        recent_.push_back(entry);
    }
    file->addSeparator();
    add(file, "aExit");

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Modifica"));
    add(edit, "aCopy");
    add(edit, "aPaste");
    add(edit, "aReplace");
    edit->addSeparator();
    add(edit, "aModeAlign");
    add(edit, "aModeZoom");
    edit->addSeparator();
    add(edit, "aSignals");
    add(edit, "aSymbols");
    add(edit, "aLibraryVersion");
    add(edit, "aLibrarySync");
    edit->addSeparator();
    add(edit, "aOptions");

    QMenu* tools = menuBar()->addMenu(QStringLiteral("Strumenti"));
    add(tools, "aProject");
    tools->addSeparator();
    add(tools, "aWizardDesign");
    add(tools, "aAnalysis");
    add(tools, "aPartList");

    QMenu* view = menuBar()->addMenu(QStringLiteral("Visualizza"));
    add(view, "aShowGrid");
    add(view, "aShowStatusBar");
    add(view, "aShowToolBar");

    QMenu* help = menuBar()->addMenu(QStringLiteral("?"));
    add(help, "aHelp");
    add(help, "aAbout");

    // Actions that live in no menu still need their shortcuts.
    addAction(actions_.value(QStringLiteral("aSearch")));
}

void TFMain::BuildToolBar()
{
    toolBar_ = addToolBar(QStringLiteral("Strumenti"));
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setMovable(false);
    toolBar_->toggleViewAction()->setVisible(false);
    // A "-" entry adds a separator instead of an action.
    for (const char* name : {"aOpen", "aSave", "aPrint", "-", "aUndo", "aRedo", "-", "aModeAlign",
                             "aModeZoom", "aOrtho", "-", "aAnalysis", "aPartList",
                             "aCopyPartList", "-", "aAbout"}) {
        if (name[0] == '-') toolBar_->addSeparator();
        else toolBar_->addAction(actions_.value(QLatin1String(name)));
    }
    auto* wizard = new QToolButton(toolBar_);
    wizard->setObjectName(QStringLiteral("wizardButton"));
    // The default action gives the button its caption, its enabled state and its trigger.
    wizard->setDefaultAction(actions_.value(QStringLiteral("aWizardDesign")));
    wizard->setToolButtonStyle(Qt::ToolButtonTextOnly);
    wizard->setFixedWidth(220);
    toolBar_->addWidget(wizard);
}

void TFMain::BuildStatusBar()
{
    // Panel 0 receives the status tips (see event), and panel 1 hosts the progress bar.
    const int widths[3] = {500, 200, 50};
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("statusPanel%1").arg(i));
        panels_[i]->setFixedWidth(widths[i]);
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(panels_[i]);
    }
    // A layout inside panel 1 makes the progress bar fill the panel, less a one-pixel margin.
    auto* layout = new QHBoxLayout(panels_[1]);
    layout->setContentsMargins(1, 1, 1, 1);
    progress_ = new QProgressBar(panels_[1]);
    progress_->setTextVisible(false);
    progress_->setVisible(false);
    layout->addWidget(progress_);
}

void TFMain::BuildSidePanel()
{
    auto* dock = new QDockWidget(this);
    dock->setObjectName(QStringLiteral("sidePanel"));
    // With no features and an empty title-bar widget, the panel cannot be moved, floated or
    // closed, and it shows no title.
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget(dock));
    sidePanel_ = new QTabWidget(dock);
    // Designed 200 pixels wide for a font whose average character is 6 pixels wide: a wider
    // font gets a proportionally wider panel, so that its captions and columns are not cut.
    constexpr int kSidePanelWidth = 200;
    constexpr int kDesignedCharWidth = 6;
    // With an average character width of 7, the panel is 200*7/6 = 233 pixels wide (integer
    // division); narrower fonts keep 200 because of the max.
    sidePanel_->setFixedWidth(std::max(
        kSidePanelWidth, kSidePanelWidth * fontMetrics().averageCharWidth() / kDesignedCharWidth));
    libraryPanel_ = new TLibraryPanel(settings_, symbols_.get(), sidePanel_);
    libraryPanel_->SetActions({Action("aNewGroup"), Action("aNewArticle"), Action("aDuplicate"),
                               nullptr, Action("aEdit"), Action("aDelete"), nullptr,
                               Action("aSearch"), Action("aExpand"), Action("aCollapse")},
                              Action("aEdit"));
    libraryPage_ = libraryPanel_;
    analysisPage_ = new TAnalysisPage(sidePanel_);
    // Tab indexes follow insertion, library 0 and analysis 1; SidePanelChanged tests page 1 for
    // the analysis tab.
    sidePanel_->addTab(libraryPage_, QStringLiteral("Libreria..."));
    sidePanel_->addTab(analysisPage_, QStringLiteral("Analisi..."));
    dock->setWidget(sidePanel_);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    // The signal is connected after the tabs are added, so adding them does not run the
    // page-change check.
    connect(sidePanel_, &QTabWidget::currentChanged, this, &TFMain::SidePanelChanged);
}

void TFMain::StartUp()
{
    QString path = options_.libraryPath;
    // Without a library path in the options, the library is searched for from the program's
    // folder.
    if (path.isEmpty())
        path = Q(FindLibraryFile(QCoreApplication::applicationDirPath().toStdString()));
    if (path.isEmpty()) {
        Message(QStringLiteral("Impossibile trovare la libreria \"Data/library.idb\""));
        return;
    }
    const bool opened = library_.Open(path.toStdString());
    // The factory settings, also from a library whose version is refused.
    LoadSettingsFromLibrary(settings_, library_.Options());
    // A refused library still counts as readable for the start window, even though it is closed
    // just below.
    const bool readable = opened || library_.OpenFailure() == TLibraryFailure::Refused;
    if (readable) Prompts().startWindow(this, AboutText());
    if (!opened) {
        // A library that failed to open is closed and reported; FirstShown then finds it closed
        // and closes the window.
        library_.Close();
        Message(Q(library_.Error()));
        return;
    }
    ShowSidePanelPage(kPageLibrary);
    // The user's settings load after the factory ones, so they override them.
    LoadSettingsFromUser(settings_, *store_);
    // A missing stored value gives an empty recent-files list.
    mru_.SetText(store_->ReadValue(kMruFileValue).value_or(""));
    RefreshRecentFiles();
    libraryPanel_->ShowPriceColumn(false);
    libraryPanel_->SetArticles(library_.VisibleArticles());
    libraryPanel_->CollapseAll();
}

QString TFMain::AboutText() const
{
    return QString::fromLatin1(kProgramVersionLine) + QStringLiteral("   *   Libreria ") +
           Q(library_.Version()) + QStringLiteral(" - ") + Q(library_.Date());
}

void TFMain::Message(const QString& text) { Prompts().message(this, text); }

void TFMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // FirstShown is scheduled only once, on the first show.
    if (!firstShown_) {
        firstShown_ = true;
        // After the window is on screen, so that opening a document sees its size.
        QTimer::singleShot(0, this, &TFMain::FirstShown);
    }
}

void TFMain::FirstShown()
{
    if (!library_.IsOpen()) {
        close();
        return;
    }
    // Exactly one command-line argument opens that document; otherwise the most recent file opens
    // when auto-open is set.
    if (options_.arguments.size() == 1) OpenDocument(options_.arguments.front());
    else if (settings_.autoOpen) OpenDocument(Q(mru_.Item(0)));
}

bool TFMain::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // Status tips go to panel 0. The event is consumed, so QMainWindow does not also show the
        // tip in the status bar.
        if (panels_[0]) panels_[0]->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

QLabel* TFMain::StatusPanel(int index) const
{
    return index >= 0 && index < 3 ? panels_[index] : nullptr;
}

TFChild* TFMain::ActiveChild() const
{
    QMdiSubWindow* w = mdi_ ? mdi_->activeSubWindow() : nullptr;
    // When no sub-window is active, for example while the focus is in the side panel, the current
    // sub-window is used if any exist.
    if (!w && mdi_ && !mdi_->subWindowList().isEmpty()) w = mdi_->currentSubWindow();
    // A sub-window whose widget is not a TFChild gives nullptr.
    return w ? qobject_cast<TFChild*>(w->widget()) : nullptr;
}

QList<TFChild*> TFMain::Children() const
{
    QList<TFChild*> list;
    if (!mdi_) return list;
    for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::CreationOrder))
        if (auto* c = qobject_cast<TFChild*>(w->widget())) list.push_back(c);
    return list;
}

TFChild* TFMain::NewDocument()
{
    auto* child = new TFChild(*this);
    QMdiSubWindow* w = mdi_->addSubWindow(child);
    // The sub-window is deleted on close, which frees the document with it.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowIcon(QIcon(QPixmap(1, 1)));
    // The sub-window's title follows the document's own title.
    connect(child, &QWidget::windowTitleChanged, w, [w](const QString& title) {
        w->setWindowTitle(title);
    });
    w->showMaximized();
    mdi_->setActiveSubWindow(w);
    child->setFocus(Qt::OtherFocusReason);
    // A new document starts without pin signals and with the library page shown.
    ClearPinSignals();
    ShowSidePanelPage(kPageLibrary);
    UpdateActions();
    return child;
}

TFChild* TFMain::OpenDocument(const QString& path)
{
    // A missing file gets a message and no window is created.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        Message(QString::fromLatin1(kFileMissingMessage));
        return nullptr;
    }
    TFChild* child = NewDocument();
    // Only a successful open is added to the recent files; the new window is returned either way.
    if (child->OpenFile(path)) {
        mru_.Add(path.toStdString());
        RefreshRecentFiles();
    }
    UpdateActions();
    return child;
}

bool TFMain::SaveDocument(TFChild* child, const QString& path)
{
    // The recent list changes only after a successful save.
    if (!child->SaveFile(path)) return false;
    mru_.Add(path.toStdString());
    RefreshRecentFiles();
    return true;
}

TSaveFlowSteps TFMain::SaveSteps(TFChild* child)
{
    TSaveFlowSteps steps;
    // An empty path from the prompt means cancellation and is reported as nullopt.
    steps.choosePath = [this]() -> std::optional<std::string> {
        const QString path = Prompts().documentPath(this, true, Q(settings_.path));
        if (path.isEmpty()) return std::nullopt;
        return path.toStdString();
    };
    steps.askPartialRead = [child](const std::string& path) {
        QStringList captions;
        for (const TPartialReadChoice& c : kPartialReadChoices)
            captions << QString::fromUtf8(c.caption);
        const int chosen =
            Prompts().choice(child, Q(PartialReadQuestion(path)), captions);
        // Any index outside the choice table maps to Cancel.
        return chosen >= 0 && chosen < static_cast<int>(std::size(kPartialReadChoices))
                   ? kPartialReadChoices[chosen].answer
                   : TPartialReadAnswer::Cancel;
    };
    steps.write = [this, child](const std::string& path) {
        return SaveDocument(child, Q(path));
    };
    return steps;
}

bool TFMain::SaveFlow(TFChild* child)
{
    // With a null child, the result is false and no flow runs.
    return child && RunSaveFlow(child->Document(), SaveSteps(child));
}

bool TFMain::SaveAsFlow(TFChild* child)
{
    return child && RunSaveAsFlow(child->Document(), SaveSteps(child));
}

void TFMain::RefreshRecentFiles()
{
    for (int i = 0; i < static_cast<int>(recent_.size()); ++i) {
        // Only filled slots get text, and the rest are hidden. With three recent files, slots 0 to
        // 2 show their paths and every later slot is hidden.
        if (i < mru_.Count()) recent_[static_cast<size_t>(i)]->setText(MenuText(Q(mru_.Item(i))));
        recent_[static_cast<size_t>(i)]->setVisible(i < mru_.Count());
    }
}

void TFMain::RunAnalysis() { AnalyseActive(true); }

void TFMain::RunAnalysisInPlace() { AnalyseActive(false); }

void TFMain::ClearPinSignals()
{
    analysisPage_->ClearSignals();
    // Every open document forgets its shown pin, not only the active one.
    for (TFChild* child : Children()) child->Editor().ForgetShownPin();
}

void TFMain::AnalyseActive(bool showPage)
{
    TFChild* d = ActiveChild();
    if (!d || !library_.IsOpen()) return;
    // The run replaces the computed rows: the list must not go on showing the old ones.
    ClearPinSignals();
    TLibraryAnalysis library(library_);
    const TAnalysisOptions options = AnalysisOptionsFromSettings(settings_);
    TAnalysisProgress progress;
    // These callbacks drive the progress bar in status panel 1 while the run goes on.
    progress.start = [this](int maximum) {
        progress_->setRange(0, maximum);
        progress_->setValue(0);
        progress_->setVisible(true);
    };
    progress.position = [this](int position) { progress_->setValue(position); };
    progress.finish = [this] { progress_->setVisible(false); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TAnalysisResult result;
    // Any exception hides the progress bar and restores the cursor before it is rethrown, so the
    // wait cursor never stays on.
    try {
        result = d->Document().analysis.Run(d->Document().Graph(), library, options, progress);
    } catch (...) {
        progress_->setVisible(false);
        QApplication::restoreOverrideCursor();
        throw;
    }
    progress_->setVisible(false);
    QApplication::restoreOverrideCursor();
    // Figures are shown only when the run took place; its messages are shown either way.
    if (result.ran) {
        analysisPage_->ShowFigures(result.figures);
        if (showPage) {
            ShowSidePanelPage(kPageAnalysis);
            d->HidePartList();
        }
        d->update();
    }
    // One message box per message, shown after the cursor has been restored.
    for (const std::string& m : result.messages) Message(Q(m));
    UpdateActions();
}

void TFMain::ShowSymbols()
{
    if (!library_.IsOpen()) return;
    TFSymbol dialog(library_, settings_, symbols_.get(), this);
    Prompts().runDialog(dialog);
    // The stored symbols show in every open drawing at once.
    for (TFChild* child : Children()) child->update();
}

void TFMain::ShowHelp()
{
    const QString path =
        options_.helpFile.isEmpty()
            ? Q(FindHelpFile(QCoreApplication::applicationDirPath().toStdString()))
            : options_.helpFile;
    // A help path that cannot be opened, including an empty one, ends in a message naming the path
    // and the error.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Message(QStringLiteral("Impossibile aprire il file \"%1\": %2").arg(path, file.errorString()));
        return;
    }
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Help..."));
    dialog.resize(640, 520);
    auto* layout = new QVBoxLayout(&dialog);
    auto* viewer = new QTextEdit(&dialog);
    viewer->setObjectName(QStringLiteral("helpViewer"));
    viewer->setReadOnly(true);
    viewer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The help file is read as RTF and converted to HTML for the viewer.
    viewer->setHtml(RtfToHtml(file.readAll()));
    layout->addWidget(viewer);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("Chiudi"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    Prompts().runDialog(dialog);
}

void TFMain::UpdateActions()
{
    TActionState s;
    TFChild* d = ActiveChild();
    // Without a document, the other fields keep TActionState's defaults.
    s.hasDocument = d != nullptr;
    if (d) {
        s.partListShown = d->PartListShown();
        s.orthogonal = d->Draw().ortho;
        s.canUndo = d->CanUndo();
        s.canRedo = d->CanRedo();
    }
    if (d) d->UpdateActions();
    s.gridSetting = settings_.grid;
    for (QAction* a : updated_) {
        // The tag stored in data() by MakeAction selects the rule that UpdateAction applies.
        const TActionUpdate u = UpdateAction(a->data().toInt(), s);
        a->setEnabled(u.enabled);
        if (u.checked) a->setChecked(*u.checked);
        if (u.caption) a->setText(Q(*u.caption));
        if (u.hint) ApplyHint(a, Q(*u.hint));
        // The icon is replaced only when the image changes. The "image" property remembers the
        // last one, so the 150 ms ticks do not reload the icon each time.
        if (u.image != kImageNone && a->property("image").toInt() != u.image) {
            a->setProperty("image", u.image);
            a->setIcon(style()->standardIcon(u.image == kImageSchema
                                                 ? QStyle::SP_FileDialogInfoView
                                                 : QStyle::SP_FileDialogListView));
        }
    }
}

int TFMain::SidePanelPage() const { return shownPage_; }

void TFMain::ShowSidePanelPage(int page)
{
    // While changingPage_ is set, SidePanelChanged ignores the currentChanged signal that
    // setCurrentIndex emits.
    changingPage_ = true;
    sidePanel_->setCurrentIndex(page);
    changingPage_ = false;
    // shownPage_ changes only after the switch, so during it shownPage_ still holds the previous
    // page.
    shownPage_ = page;
    if (TFChild* d = ActiveChild()) d->update();
}

void TFMain::SidePanelChanged(int page)
{
    if (changingPage_) return;
    // Only a move into the analysis tab from another tab is checked.
    if (page == 1 && shownPage_ != 1) {
        TFChild* d = ActiveChild();
        const TPageChange change = AnalysisPageChange(
            d != nullptr, d && d->PartListShown(), d && d->Document().analysis.stale);
        bool allow = change == TPageChange::Allow;
        // On Yes the analysis runs, and RunAnalysis itself shows the analysis page; the switch is
        // then allowed.
        if (change == TPageChange::AskToRun &&
            Prompts().question(this, QString::fromLatin1(kAskRunAnalysis),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
            RunAnalysis();
            allow = true;
        }
        if (!allow) {
            // A refused switch puts back the tab that was shown before.
            ShowSidePanelPage(shownPage_);
            return;
        }
    }
    ShowSidePanelPage(page);
}

void TFMain::ChildActivated(QMdiSubWindow* window)
{
    auto* d = window ? qobject_cast<TFChild*>(window->widget()) : nullptr;
    // Results that are out of date are not shown for the newly active document.
    if (d && shownPage_ == kPageAnalysis && d->Document().analysis.stale)
        ShowSidePanelPage(kPageLibrary);
    UpdateActions();
}

bool TFMain::GridToggle() const
{
    const QAction* a = actions_.value(QStringLiteral("aShowGrid"));
    return a && a->isChecked();
}

void TFMain::closeEvent(QCloseEvent* event)
{
    // Last to first, each with its own question; one refusal keeps the program running.
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList(QMdiArea::CreationOrder);
    bool refused = false;
    // The loop goes on after a refusal, so the other windows are still asked and may close; the
    // program keeps running if any window refused.
    for (qsizetype i = windows.size() - 1; i >= 0; --i)
        if (!windows[i]->close()) refused = true;
    if (refused) {
        event->ignore();
        UpdateActions();
        return;
    }
    if (library_.IsOpen()) {
        // The recent-files list is stored only while the library is open, and before it closes.
        store_->WriteValue(kMruFileValue, mru_.GetText());
        library_.Close();
    }
    // The timer stops so that UpdateActions no longer runs while the window is torn down.
    idle_->stop();
    event->accept();
}

}  // namespace cavora
