/*
 * Gathers the program's prompts as replaceable functions in one TPrompts table. Defaults fills
 * each member with a Qt dialog. Prompts() returns one static table that is built on first use.
 * Callers may overwrite its members, for example to answer prompts without a window, and
 * ResetPrompts puts the defaults back. StandardPrompts returns a separate copy of the defaults.
 * The document file dialog and the version window are built by public factories that the defaults
 * also use.
 */
#include "ui/app/Prompts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cavora {
namespace {

// The filter shown in document file dialogs, and the extension MakeDocumentDialog adds to a name
// typed without one.
const QString kDocumentFilter = QStringLiteral("Cavora files (*.kvx)");
const QString kDocumentExtension = QStringLiteral("kvx");

// Returns no value on cancel, so an empty text stays distinct from a cancelled prompt. Only one
// editor is created, chosen by multiLine, and the same flag picks the editor to read back.
std::optional<QString> InputText(QWidget* parent, const QString& caption, bool multiLine,
                                 const QString& preset)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    QLineEdit* line = nullptr;
    QPlainTextEdit* block = nullptr;
    if (multiLine) {
        block = new QPlainTextEdit(preset, &dialog);
        block->setMinimumSize(320, 120);
        layout->addWidget(block);
    } else {
        line = new QLineEdit(preset, &dialog);
        line->setMinimumWidth(240);
        layout->addWidget(line);
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return multiLine ? block->toPlainText() : line->text();
}

// A NoButton answer is reported as Cancel, so callers never have to handle NoButton.
QMessageBox::StandardButton AskQuestion(QWidget* parent, const QString& title,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons)
{
    const QMessageBox::StandardButton answer = QMessageBox::question(parent, title, text, buttons);
    return answer == QMessageBox::NoButton ? QMessageBox::Cancel : answer;
}

TPrompts Defaults()
{
    TPrompts p;
    p.message = [](QWidget* parent, const QString& text) {
        QMessageBox::information(parent, QStringLiteral("Cavora"), text);
    };
    p.question = [](QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons) {
        return AskQuestion(parent, QStringLiteral("Cavora"), text, buttons);
    };
    // The titled variant is AskQuestion itself, with the caller's title; question fixes the title
    // to the program's name.
    p.titledQuestion = &AskQuestion;
    // Returns the index of the clicked button. The last button takes the reject role and is the
    // escape button, and an unmatched close also gives the last index. With "Salva", "Non salvare"
    // and "Annulla", Escape gives 2. An empty list gives -1.
    p.choice = [](QWidget* parent, const QString& text, const QStringList& buttons) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Cavora"), text,
                        QMessageBox::NoButton, parent);
        QList<QAbstractButton*> added;
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            const bool last = i + 1 == buttons.size();
            added << box.addButton(buttons[i], last ? QMessageBox::RejectRole
                                                    : QMessageBox::AcceptRole);
        }
        if (!added.isEmpty()) box.setEscapeButton(added.back());
        box.exec();
        const qsizetype chosen = added.indexOf(box.clickedButton());
        return static_cast<int>(chosen < 0 ? buttons.size() - 1 : chosen);
    };
    p.documentPath = [](QWidget* parent, bool save, const QString& folder) {
        const std::unique_ptr<QFileDialog> dialog = MakeDocumentDialog(parent, save, folder);
        if (dialog->exec() != QDialog::Accepted) return QString();
        // value(0) gives an empty string if no file was selected.
        return dialog->selectedFiles().value(0);
    };
    p.openFile = [](QWidget* parent, const QString& filter, const QString& folder) {
        QFileDialog dialog(parent, QString(), folder, filter);
        // Qt's own dialog, as for documents, so that it speaks the program's language.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() != QDialog::Accepted) return QString();
        return dialog.selectedFiles().value(0);
    };
    // The preset is passed as the dialog's start path. The default suffix is added to a name typed
    // without one, e.g. "schema" with suffix "csv" becomes "schema.csv".
    p.saveFile = [](QWidget* parent, const QString& filter, const QString& suffix,
                    const QString& preset) {
        QFileDialog dialog(parent, QString(), preset, filter);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        if (dialog.exec() != QDialog::Accepted) return QString();
        return dialog.selectedFiles().value(0);
    };
    p.startWindow = [](QWidget* parent, const QString& text) {
        // The window lives in a temporary unique_ptr that is destroyed when the statement ends,
        // after exec returns.
        MakeVersionWindow(parent, QStringLiteral("Cavora"), text)->exec();
    };
    p.about = [](QWidget* parent, const QString& text) {
        MakeVersionWindow(parent, QStringLiteral("Informazioni su..."), text)->exec();
    };
    // The default runner blocks until the dialog closes; a replacement decides how, or whether, it
    // closes.
    p.runDialog = [](QDialog& dialog) { dialog.exec(); };
    p.inputText = [](QWidget* parent, const QString& caption, bool multiLine,
                     const QString& preset) { return InputText(parent, caption, multiLine, preset); };
    return p;
}

}  // namespace

// Saving allows any name, while opening requires an existing file. The default suffix turns a
// typed "impianto" into "impianto.kvx". The caller owns the returned dialog.
std::unique_ptr<QFileDialog> MakeDocumentDialog(QWidget* parent, bool save, const QString& folder)
{
    auto dialog = std::make_unique<QFileDialog>(parent, QString(), folder, kDocumentFilter);
    // A desktop's own dialog may ignore the default extension and speaks the desktop's
    // language.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(kDocumentExtension);
    return dialog;
}

std::unique_ptr<QDialog> MakeVersionWindow(QWidget* parent, const QString& title,
                                           const QString& text)
{
    auto box = std::make_unique<QDialog>(parent);
    box->setWindowTitle(title);
    auto* layout = new QVBoxLayout(box.get());
    auto* name = new QLabel(QStringLiteral("<b>Cavora</b>"), box.get());
    name->setAlignment(Qt::AlignCenter);
    QFont big = name->font();
    // The program's name is shown at twice the label's point size, e.g. 9 pt becomes 18 pt.
    big.setPointSize(big.pointSize() * 2);
    name->setFont(big);
    layout->addWidget(name);
    auto* line = new QLabel(text, box.get());
    line->setAlignment(Qt::AlignCenter);
    layout->addWidget(line);
    auto* maker = new QLabel(QStringLiteral("Brevant"), box.get());
    maker->setAlignment(Qt::AlignCenter);
    layout->addWidget(maker);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, box.get());
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ok"));
    // Ok is the only button and it accepts, so exec returns Accepted when it is clicked.
    QObject::connect(buttons, &QDialogButtonBox::accepted, box.get(), &QDialog::accept);
    layout->addWidget(buttons);
    return box;
}

TPrompts& Prompts()
{
    // A function-local static: built by Defaults() on the first call, then shared by every caller.
    static TPrompts prompts = Defaults();
    return prompts;
}

// Replaces every member, undoing all earlier overrides at once.
void ResetPrompts() { Prompts() = Defaults(); }

TPrompts StandardPrompts() { return Defaults(); }

}  // namespace cavora
