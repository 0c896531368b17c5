#pragma once
// Every question and message the frame puts to the user goes through here, so that tests
// can answer them without clicking.
#include <QMessageBox>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace cavora {

struct TPrompts {
    // A plain message.
    std::function<void(QWidget* parent, const QString& text)> message;
    // A confirmation; answers Yes, No or Cancel (Cancel also when the box is closed).
    std::function<QMessageBox::StandardButton(QWidget* parent, const QString& text,
                                              QMessageBox::StandardButtons buttons)>
        question;
    // A file dialog for documents; empty when cancelled.
    std::function<QString(QWidget* parent, bool save, const QString& folder)> documentPath;
    // The start window and the about box.
    std::function<void(QWidget* parent, const QString& text)> startWindow;
    std::function<void(QWidget* parent, const QString& text)> about;
    // Shows a dialog modally (the help window).
    std::function<void(QDialog& dialog)> runDialog;
    // Whether at least one printer is installed.
    std::function<bool()> printerPresent;
};

// The prompts in use: modal boxes and dialogs unless replaced.
TPrompts& Prompts();
// Puts back the modal boxes and dialogs.
void ResetPrompts();

}  // namespace cavora
