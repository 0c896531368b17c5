#pragma once
// A document window: one network drawing inside the main window. Its behaviour lives in the
// core's TEditor; the window forwards pointer, key and drop events to it and carries out
// what the editor asks of its host (repaints, cursor, hints, messages, clipboard, dialogs).
#include <memory>

#include "editor/Editor.h"
#include "editor/Painter.h"
#include "model/Document.h"
#include "report/PartListGrid.h"
#include "symbols/Draw.h"

#include <QMap>
#include <QPoint>
#include <QString>
#include <QWidget>

class QAction;
class QMenu;

namespace cavora {

class TFMain;
class TPartListView;

class TFChild : public QWidget, private IEditorHost {
    Q_OBJECT

public:
    // Create: an empty document in select mode with one history entry.
    explicit TFChild(TFMain& main, QWidget* parent = nullptr);
    ~TFChild() override;

    TDocument& Document() { return document_; }
    TDraw& Draw() { return *draw_; }
    TEditor& Editor() { return *editor_; }
    const QString& Path() const { return path_; }

    // Reads the file into the drawing and fits the view to it. Read errors and the
    // "Graph Error: " count are shown; false when the read stopped on an error (what was read
    // stays, title and path are set).
    bool OpenFile(const QString& path);
    // Writes the document; false after showing the write error (title and path are set).
    bool SaveFile(const QString& path);

    // The editor's command dispatcher, with a TCommand code (editor/Modes.h).
    void SetMode(int code);
    void PushHistory();
    void Undo();
    void Redo();
    bool CanUndo() const { return document_.CanUndo(); }
    bool CanRedo() const { return document_.CanRedo(); }
    bool PartListShown() const { return partListShown_; }
    // The part list shown instead of the drawing, or the drawing again. Showing rebuilds the
    // rows from the schema and turns the side panel to the library, the source of drops.
    void TogglePartList();
    // The drawing shown again, when the part list is.
    void HidePartList();
    // The rows as shown; empty while the drawing is.
    const TPartListGrid& PartListGrid() const { return *partList_; }
    // The shown part list onto the clipboard as a tab-separated table.
    void CopyPartList();
    TPartListView* PartListView() const { return partListView_; }

    // The window's commands by object name ("aCut"); nullptr for an unknown name.
    QAction* Action(const QString& name) const;
    QMenu* ContextMenu() const { return contextMenu_; }
    // Enables the commands (and captions aVertex) as the editor's rule says.
    void UpdateActions();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // IEditorHost.
    void Repaint() override;
    void RepaintRect(const TRect& r) override;
    void SetCursor(TCursorShape shape) override;
    void SetHint(const std::string& text) override;
    void SetPosition(const std::string& text) override;
    void Message(const std::string& text) override;
    int SidePanelPage() const override;
    // The signals of a pin: the analysis page's list and the source editor (ChildSignals.cpp).
    void ShowPinSignals(int node, int pin) override;
    std::optional<std::vector<TXS>> AskSources(const std::vector<TXS>& rows) override;
    void TakeFocus() override;
    void OpenContextMenu(TPoint client) override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;
    TRect DrawingArea() const override;
    // The small dialogs of a text, a test point and a page (ChildElementDialogs.cpp).
    std::optional<std::string> AskText(const std::string& text) override;
    std::optional<std::string> AskTestPointName(const std::string& preset) override;
    std::optional<TPageValues> AskPage(const TPageValues& values) override;
    // The properties and replace dialogs (ChildPropertyDialogs.cpp).
    std::optional<TPropertiesAnswer> AskProperties(const TPropertiesRequest& request) override;
    std::optional<TReplaceChoice> AskReplacement(int article) override;
    void EditProject() override;
    std::optional<int> ArticlePinCount(int article) override;
    std::optional<TLengthBounds> ArticleLengthBounds(int article) override;
    void FindInLibrary(const std::string& code) override;
    std::optional<TDesignInput> AskDesign() override;
    TDesignContext DesignContext() override;
    void RunSelectAction() override;

    void BuildActions();
    void RefreshPartList();
    void SetPath(const QString& path);
    void ShowError(const std::exception& e);

    TFMain& main_;
    TDocument document_;
    std::unique_ptr<TDraw> draw_;
    std::unique_ptr<TSchematicPainter> painter_;
    std::unique_ptr<TEditor> editor_;
    QMap<QString, QAction*> actions_;
    QMenu* contextMenu_ = nullptr;
    QString path_;
    std::unique_ptr<TPartListGrid> partList_;
    TPartListView* partListView_ = nullptr;
    bool partListShown_ = false;
};

}  // namespace cavora
