#pragma once
// Qt's multi-line text boxes (QTextEdit, QPlainTextEdit) crash on a paste from a clipboard that
// holds nothing, as the X clipboard does when no client owns it (a desktop without a clipboard
// manager, a kiosk, a remote session). The guard stops such a paste before it reaches them:
// nothing to paste, nothing happens. Every other paste goes through untouched.
#include <QObject>

class QApplication;

namespace cavora {

class TPasteGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs one guard on the application, for every window it shows.
void InstallPasteGuard(QApplication& app);

}  // namespace cavora
