/*
 * Provides the "Progetto" dialog over the customer and description texts of a document. Load fills
 * the two boxes and remembers the text as each box then shows it. Store writes back a text only
 * when its box now differs from that remembered text. RunProjectDialog calls Load, then runs the
 * dialog through Prompts().runDialog, then calls Store only when the dialog was accepted.
 */
#include "ui/app/ProjectDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/Document.h"
#include "ui/app/DialogHeader.h"
#include "ui/app/Prompts.h"

namespace cavora {
namespace {

// Adds a caption and its box to layout. The caption is the box's buddy, and Tab moves focus to the
// next control instead of typing a tab. Both boxes get stretch 1, so they share extra height
// equally.
QPlainTextEdit* TextBox(const QString& label, const char* name, QWidget* parent,
                        QVBoxLayout* layout)
{
    auto* caption = new QLabel(label, parent);
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setTabChangesFocus(true);
    box->setMinimumSize(360, 80);
    caption->setBuddy(box);
    layout->addWidget(caption);
    layout->addWidget(box, 1);
    return box;
}

}  // namespace

TFProject::TFProject(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Progetto"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(MakeDialogHeader(QStringLiteral("Progetto"),
                                      QStringLiteral("Parametri progetto"), this));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 12);
    customer_ = TextBox(QStringLiteral("Committente"), "mCustomer", this, body);
    description_ = TextBox(QStringLiteral("Descrizione progetto"), "mDescription", this, body);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("bOk"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    body->addWidget(buttons);
    outer->addLayout(body, 1);
}

void TFProject::Load(const TDocument& document)
{
    customer_->setPlainText(QString::fromStdString(document.customer));
    description_->setPlainText(QString::fromStdString(document.description));
    // Read back from the boxes rather than from the document, so Store compares text as the box
    // shows it with text as the box shows it.
    loadedCustomer_ = customer_->toPlainText();
    loadedDescription_ = description_->toPlainText();
}

void TFProject::Store(TDocument& document) const
{
    // A box shows CR LF line breaks as plain ones; an untouched text keeps its own, so that
    // confirming without a change leaves the document as its file has it.
    const auto store = [](const QPlainTextEdit* box, const QString& loaded, std::string& text) {
        if (box->toPlainText() != loaded) text = box->toPlainText().toStdString();
    };
    store(customer_, loadedCustomer_, document.customer);
    store(description_, loadedDescription_, document.description);
}

bool RunProjectDialog(QWidget* parent, TDocument& document)
{
    TFProject dialog(parent);
    dialog.Load(document);
    Prompts().runDialog(dialog);
    // A cancelled dialog leaves the document untouched.
    if (dialog.result() != QDialog::Accepted) return false;
    dialog.Store(document);
    return true;
}

}  // namespace cavora
