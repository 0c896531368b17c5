#include "ui/controls/PasteGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace cavora {
namespace {

bool IsTextBox(const QObject* o)
{
    return qobject_cast<const QTextEdit*>(o) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(o) != nullptr;
}

}  // namespace

bool TPasteGuard::eventFilter(QObject* watched, QEvent* event)
{
    QClipboard::Mode mode = QClipboard::Clipboard;
    bool paste = false;
    switch (event->type()) {
    case QEvent::KeyPress:
        // Ctrl+V, Shift+Insert and whatever else the platform calls a paste, on the box itself.
        paste = IsTextBox(watched) && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // The middle button pastes the X selection; the press lands on the box's viewport.
        paste = static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
                watched->parent() != nullptr && IsTextBox(watched->parent());
        mode = QClipboard::Selection;
        break;
    default:
        break;
    }
    if (!paste) return false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    return data == nullptr || data->formats().isEmpty();
}

void InstallPasteGuard(QApplication& app)
{
    app.installEventFilter(new TPasteGuard(&app));
}

}  // namespace cavora
