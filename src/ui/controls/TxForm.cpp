#include "ui/controls/TxForm.h"

#include "ui/app/Prompts.h"

#include <QDialogButtonBox>
#include <QPushButton>

namespace cavora {

TxForm::TxForm(QWidget* owner, const QString& caption, QWidget* content)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::CustomizeWindowHint),
      owner_(owner),
      content_(content),
      owned_(owner != nullptr)
{
    setWindowTitle(caption);
    setModal(true);
    if (!content_) return;
    setFixedSize(content_->size());
    content_->setParent(this);
    content_->move(0, 0);
    content_->show();
    for (QDialogButtonBox* box : content_->findChildren<QDialogButtonBox*>()) {
        connections_ << connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connections_ << connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
}

TxForm::~TxForm()
{
    for (const QMetaObject::Connection& c : connections_) disconnect(c);
    // An owner already gone leaves the panel to go with the dialog.
    if (!content_ || (owned_ && !owner_)) return;
    // Hidden before it leaves, so that it never shows for a moment inside the owner.
    content_->hide();
    content_->setParent(owner_);
}

bool TxForm::Run()
{
    Prompts().runDialog(*this);
    return result() == QDialog::Accepted;
}

void TxForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the owner's window.
    if (owner_) {
        const QRect frame = owner_->window()->frameGeometry();
        move(frame.center() - rect().center());
    }
}

}  // namespace cavora
