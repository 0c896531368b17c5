#pragma once
// Every question and message the frame puts to the user goes through here, so that tests
// can answer them without clicking.
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QFileDialog;
class QWidget;

namespace cavora {

struct TPrompts {
    // A plain message.
    std::function<void(QWidget* parent, const QString& text)> message;
    // A confirmation; answers Yes, No or Cancel (Cancel also when the box is closed).
    std::function<QMessageBox::StandardButton(QWidget* parent, const QString& text,
                                              QMessageBox::StandardButtons buttons)>
        question;
    // The same under a title of its own, for a question whose title says what happened.
    std::function<QMessageBox::StandardButton(QWidget* parent, const QString& title,
                                              const QString& text,
                                              QMessageBox::StandardButtons buttons)>
        titledQuestion;
    // A question with buttons of its own, the last being the one that cancels; answers the
    // index of the button chosen (the last also when the box is closed).
    std::function<int(QWidget* parent, const QString& text, const QStringList& buttons)> choice;
    // A file dialog for documents; empty when cancelled.
    std::function<QString(QWidget* parent, bool save, const QString& folder)> documentPath;
    // A file to read, of the kind the filter names ("Cavora files (*.txt)"), starting in
    // `folder`; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& filter, const QString& folder)>
        openFile;
    // A file to write, of the kind the filter names ("File PDF (*.pdf)"), the suffix added to
    // a name typed without one, starting at `preset`; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& filter, const QString& suffix,
                          const QString& preset)>
        saveFile;
    // The start window and the about box.
    std::function<void(QWidget* parent, const QString& text)> startWindow;
    std::function<void(QWidget* parent, const QString& text)> about;
    // Shows a dialog modally (the help window).
    std::function<void(QDialog& dialog)> runDialog;
    // A line or a block of text typed in a small dialog with the caption, "Ok" and "Annulla",
    // starting from `preset`; nothing when cancelled.
    std::function<std::optional<QString>(QWidget* parent, const QString& caption,
                                         bool multiLine, const QString& preset)>
        inputText;
};

// The prompts in use: modal boxes and dialogs unless replaced.
TPrompts& Prompts();
// Puts back the modal boxes and dialogs.
void ResetPrompts();
// The modal boxes and dialogs themselves, whatever is in use.
TPrompts StandardPrompts();

// The file dialog of documents, not yet shown: "*.kvx" files, the default extension "kvx"
// added to a name typed without one, opening in `folder`. Qt's own dialog everywhere, so that
// it speaks the program's language and adds the extension on every desktop.
std::unique_ptr<QFileDialog> MakeDocumentDialog(QWidget* parent, bool save, const QString& folder);
// The start window and the about box, not yet shown: the program's name, the version line and
// an "Ok" button.
std::unique_ptr<QDialog> MakeVersionWindow(QWidget* parent, const QString& title,
                                           const QString& text);

}  // namespace cavora
