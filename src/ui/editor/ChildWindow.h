#pragma once
// A document window: one network drawing inside the main window.
#include <memory>

#include "editor/Painter.h"
#include "model/Document.h"
#include "symbols/Draw.h"

#include <QPoint>
#include <QString>
#include <QWidget>

namespace cavora {

class TFMain;

class TFChild : public QWidget {
    Q_OBJECT

public:
    // Create: an empty document in select mode with one history entry.
    explicit TFChild(TFMain& main, QWidget* parent = nullptr);
    ~TFChild() override;

    TDocument& Document() { return document_; }
    TDraw& Draw() { return *draw_; }
    const QString& Path() const { return path_; }

    // Reads the file into the drawing and fits the view to it. Read errors and the
    // "Graph Error: " count are shown; false when the read stopped on an error (what was read
    // stays, title and path are set).
    bool OpenFile(const QString& path);
    // Writes the document; false after showing the write error (title and path are set).
    bool SaveFile(const QString& path);

    // The editor's command dispatcher, with a TCommand code (editor/Modes.h). Only select and
    // show all are answered so far; the main window keeps the actions of the others disabled.
    void SetMode(int code);
    void PushHistory();
    void Undo();
    void Redo();
    bool CanUndo() const { return document_.CanUndo(); }
    bool CanRedo() const { return document_.CanRedo(); }
    bool PartListShown() const { return partListShown_; }
    void HidePartList() { partListShown_ = false; }

    // Zoom by one step (+0.1 or -0.1) keeping the screen point (fx, fy) fixed.
    void ZoomStep(double step, int fx, int fy);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetPath(const QString& path);
    void ShowError(const std::exception& e);

    TFMain& main_;
    TDocument document_;
    std::unique_ptr<TDraw> draw_;
    std::unique_ptr<TSchematicPainter> painter_;
    QString path_;
    bool partListShown_ = false;
    bool panning_ = false;
};

}  // namespace cavora
