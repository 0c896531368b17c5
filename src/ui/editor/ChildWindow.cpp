#include "ui/editor/ChildWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

#include "editor/Modes.h"
#include "library/Library.h"
#include "model/TextFile.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Prompts.h"
#include "ui/symbols/QtCanvas.h"

namespace cavora {

TFChild::TFChild(TFMain& main, QWidget* parent)
    : QWidget(parent),
      main_(main),
      document_(TDocumentContext{
          [&main](int id) { return main.Library().CachedPinCount(id); },
          [this](const std::string& text) {
              Prompts().message(this, QString::fromStdString(text));
          }})
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(200, 150);
    draw_ = std::make_unique<TDraw>(nullptr, main.Settings(), main.SymbolSource());
    painter_ = std::make_unique<TSchematicPainter>(*draw_);
    draw_->ortho = main.Settings().ortho;
    SetMode(kCommandSelect);
    setWindowTitle(QString());
}

TFChild::~TFChild() = default;

void TFChild::SetPath(const QString& path)
{
    path_ = path;
    setWindowTitle(path);
}

void TFChild::ShowError(const std::exception& e)
{
    Prompts().message(this, QString::fromStdString(e.what()));
}

bool TFChild::OpenFile(const QString& path)
{
    SetPath(path);
    const TOpenReport report = document_.Open(path.toStdString());
    update();
    for (const std::string& m : report.Messages())
        Prompts().message(this, QString::fromStdString(m));
    const bool ok = report.status == TOpenStatus::Read;
    SetMode(kCommandShowAll);
    return ok;
}

bool TFChild::SaveFile(const QString& path)
{
    SetPath(path);
    try {
        document_.SaveFile(path.toStdString());
    } catch (const std::exception& e) {
        ShowError(e);
        return false;
    }
    return true;
}

void TFChild::SetMode(int code)
{
    switch (code) {
    case kCommandSelect:
        draw_->mode = mSelect;
        break;
    case kCommandShowAll: {
        const TRect area{0, 0, width(), height()};
        ZoomAll(*draw_, document_.Graph(), nullptr, area);
        update();
        break;
    }
    default:
        // Not built yet; their actions stay disabled through kActionsNotBuilt.
        break;
    }
}

void TFChild::PushHistory() { document_.PushHistory(); }

void TFChild::Undo()
{
    if (document_.Undo()) update();
}

void TFChild::Redo()
{
    if (document_.Redo()) update();
}

void TFChild::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    QtCanvas canvas(p);
    painter_->sidePanelPage = main_.SidePanelPage();
    draw_->SetCanvas(&canvas);
    TPaintOptions options;
    options.gridToggle = main_.GridToggle();
    options.sidePanelPage = painter_->sidePanelPage;
    options.width = width();
    options.height = height();
    FormPaint(*draw_, document_.Graph(), options);
    draw_->SetCanvas(nullptr);
}

void TFChild::closeEvent(QCloseEvent* event)
{
    bool close = true;
    try {
        if (document_.IsModified()) {
            switch (Prompts().question(this, QStringLiteral("Salvare le modifiche?"),
                                       QMessageBox::Yes | QMessageBox::No |
                                           QMessageBox::Cancel)) {
            case QMessageBox::Yes:
                // A save that did not happen (path not chosen, write failed) keeps the
                // drawing open rather than losing it.
                close = main_.SaveFlow(this);
                break;
            case QMessageBox::No:
                break;
            default:
                close = false;
                break;
            }
        }
    } catch (const std::exception& e) {
        // The file can no longer be read: nothing to compare with, so nothing is discarded.
        ShowError(e);
        close = false;
    }
    main_.ShowSidePanelPage(0);
    if (close) event->accept();
    else event->ignore();
}

void TFChild::ZoomStep(double step, int fx, int fy)
{
    const double z = (1 + step) * draw_->zoom;
    if (!(z > 0.1 && z < 20)) return;
    draw_->zoom = z;
    draw_->scroll.x = static_cast<int32_t>(std::trunc(draw_->scroll.x + (draw_->scroll.x + fx) * step));
    draw_->scroll.y = static_cast<int32_t>(std::trunc(draw_->scroll.y + (draw_->scroll.y + fy) * step));
    draw_->UpdateFont();
    update();
}

void TFChild::wheelEvent(QWheelEvent* event)
{
    const QPoint at = event->position().toPoint();
    ZoomStep(event->angleDelta().y() >= 1 ? 0.1 : -0.1, at.x(), at.y());
    event->accept();
}

void TFChild::keyPressEvent(QKeyEvent* event)
{
    if (event->text() == QLatin1String("+")) ZoomStep(0.1, draw_->MousePos.x, draw_->MousePos.y);
    else if (event->text() == QLatin1String("-")) ZoomStep(-0.1, draw_->MousePos.x, draw_->MousePos.y);
    else QWidget::keyPressEvent(event);
}

void TFChild::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    draw_->MousePos = {at.x(), at.y()};
    draw_->DownPos = draw_->MousePos;
    if (event->button() == Qt::MiddleButton ||
        (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier))) {
        panning_ = true;
        setCursor(Qt::ClosedHandCursor);
    }
}

void TFChild::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    draw_->MousePos = {at.x(), at.y()};
    if (panning_) {
        // The drawing follows the pointer.
        draw_->scroll.x += draw_->DownPos.x - draw_->MousePos.x;
        draw_->scroll.y += draw_->DownPos.y - draw_->MousePos.y;
        draw_->DownPos = draw_->MousePos;
        update();
    }
}

void TFChild::mouseReleaseEvent(QMouseEvent*)
{
    if (panning_) {
        panning_ = false;
        unsetCursor();
    }
}

}  // namespace cavora
