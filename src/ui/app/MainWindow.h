#pragma once
// The main window: the frame that hosts the document windows and owns what they share (the
// library, the settings, the recent files, the side panel and the actions).
#include <memory>
#include <vector>

#include "app/ActionRules.h"
#include "app/RecentFiles.h"
#include "app/SaveFlow.h"
#include "app/Settings.h"
#include "app/Version.h"
#include "editor/Editor.h"
#include "library/Library.h"
#include "symbols/SymbolSource.h"

#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QTabWidget;
class QTimer;
class QToolBar;

namespace cavora {

class TAnalysisPage;
class TLibraryPanel;
class TFChild;

inline constexpr const char* kFileMissingMessage = "il file non esiste...";

struct TFMainOptions {
    // The library file; empty: looked for beside the working folder and the program.
    QString libraryPath;
    // The program's arguments after its name.
    QStringList arguments;
    // The per-user store; nullptr: QSettings.
    ISettingsStore* store = nullptr;
    // The help text; empty: Cavora.rtf beside the program, else in the installed data folder.
    QString helpFile;
};

class TFMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TFMain(TFMainOptions options = {});
    ~TFMain() override;

    // The one main window of the process, or nullptr.
    static TFMain* Instance();

    TLibrary& Library() { return library_; }
    TSettings& Settings() { return settings_; }
    ISymbolSource* SymbolSource() { return symbols_.get(); }
    // What every document window shares: the remembered hit, the copy origin, the pin cache.
    TEditorShared& EditorShared() { return editorShared_; }
    const TMRUFiles& RecentFiles() const { return mru_; }
    bool LibraryOpen() const { return library_.IsOpen(); }

    // By object name ("aNew", "aSave", ...); nullptr for an unknown name.
    QAction* Action(const QString& name) const;
    QTabWidget* SidePanel() const { return sidePanel_; }
    TAnalysisPage* AnalysisPage() const { return analysisPage_; }
    QWidget* LibraryPage() const { return libraryPage_; }
    TLibraryPanel* LibraryPanel() const { return libraryPanel_; }
    QLabel* StatusPanel(int index) const;
    QProgressBar* ProgressBar() const { return progress_; }

    // The active document window and all of them in the order they were created.
    TFChild* ActiveChild() const;
    QList<TFChild*> Children() const;

    TFChild* NewDocument();
    // Opens a document file in a new window; nullptr after "il file non esiste...".
    TFChild* OpenDocument(const QString& path);
    // Writes the document under the path and records the path in the recent files.
    bool SaveDocument(TFChild* child, const QString& path);
    // Save under the document's path, or ask for one; false when nothing was written. Writing
    // over the file whose reading stopped part way is asked about first.
    bool SaveFlow(TFChild* child);
    bool SaveAsFlow(TFChild* child);
    // Runs the analysis of the active document and shows its figures.
    void RunAnalysis();
    // The same, leaving the side panel and the part list as they are (the print job).
    void RunAnalysisInPlace();
    void ShowHelp();
    // "Simboli...": the editor of the library's shared symbols, shown modally.
    void ShowSymbols();
    QString AboutText() const;

    // Sets every action's enabled state by its tag; runs whenever the program is idle.
    void UpdateActions();
    int SidePanelPage() const;
    void ShowSidePanelPage(int page);
    bool GridToggle() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    QAction* MakeAction(const char* name, const QString& caption, int tag, bool updated,
                        const QString& hint);
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void BuildSidePanel();
    void StartUp();
    void FirstShown();
    void RefreshRecentFiles();
    void AnalyseActive(bool showPage);
    // Empties the pin shown on the analysis page, and every window forgets having shown it.
    void ClearPinSignals();
    void SidePanelChanged(int page);
    void ChildActivated(QMdiSubWindow* window);
    void Message(const QString& text);
    // The save flows' dialogs and writes for one document window.
    TSaveFlowSteps SaveSteps(TFChild* child);

    TFMainOptions options_;
    std::unique_ptr<ISettingsStore> ownStore_;
    ISettingsStore* store_ = nullptr;
    TLibrary library_;
    std::unique_ptr<ISymbolSource> symbols_;
    TSettings settings_;
    TMRUFiles mru_{kRecentFilesCapacity};
    TEditorShared editorShared_;

    QMdiArea* mdi_ = nullptr;
    QMap<QString, QAction*> actions_;
    std::vector<QAction*> updated_;  // the actions the tag rule governs
    std::vector<QAction*> recent_;   // the recent-files entries of the File menu
    QToolBar* toolBar_ = nullptr;
    QLabel* panels_[3] = {};
    QProgressBar* progress_ = nullptr;
    QTabWidget* sidePanel_ = nullptr;
    QWidget* libraryPage_ = nullptr;
    TLibraryPanel* libraryPanel_ = nullptr;
    TAnalysisPage* analysisPage_ = nullptr;
    QTimer* idle_ = nullptr;
    int shownPage_ = 0;
    bool changingPage_ = false;
    bool firstShown_ = false;
};

}  // namespace cavora
