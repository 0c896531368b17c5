#pragma once
// A modal dialog assembled at run time around an existing panel, so that a small dialog
// needs no form of its own. The panel is the dialog's whole client area while it exists
// and goes back, hidden, to the dialog's owner when it is destroyed; the caller fills the
// panel's fields before running the dialog and reads them after.
#include <QDialog>
#include <QList>
#include <QMetaObject>
#include <QPointer>

namespace cavora {

class TxForm : public QDialog {
    Q_OBJECT

public:
    // The panel's button box closes the dialog: its accept buttons ("Ok") with Accepted, its
    // reject buttons ("Annulla") with Rejected.
    TxForm(QWidget* owner, const QString& caption, QWidget* content);
    ~TxForm() override;
    TxForm(const TxForm&) = delete;
    TxForm& operator=(const TxForm&) = delete;

    QWidget* Content() const { return content_; }
    // Shows it modally through the program's prompts; true when closed with "Ok".
    bool Run();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QWidget> owner_;
    QPointer<QWidget> content_;
    bool owned_;
    QList<QMetaObject::Connection> connections_;
};

}  // namespace cavora
