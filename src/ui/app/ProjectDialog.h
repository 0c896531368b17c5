#pragma once
// "Progetto": the customer and the description of a document, two free texts saved with it
// and printed in the header of its report.
#include <QDialog>
#include <QString>

class QPlainTextEdit;

namespace cavora {

class TDocument;

class TFProject : public QDialog {
    Q_OBJECT

public:
    explicit TFProject(QWidget* parent = nullptr);

    void Load(const TDocument& document);
    // doOk: the two texts back into the document.
    void Store(TDocument& document) const;

    QPlainTextEdit* CustomerEdit() const { return customer_; }
    QPlainTextEdit* DescriptionEdit() const { return description_; }

private:
    QPlainTextEdit* customer_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    // The texts as the boxes showed them on loading.
    QString loadedCustomer_;
    QString loadedDescription_;
};

// Shows the dialog on the document; "Ok" stores the texts (no undo step) and answers true.
bool RunProjectDialog(QWidget* parent, TDocument& document);

}  // namespace cavora
