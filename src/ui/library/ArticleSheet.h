#pragma once
// "Proprietà articolo...": the read-only sheet of one library article.
#include <QDialog>

#include "library/Library.h"

class QPushButton;

namespace cavora {

class TFArticleRO : public QDialog {
    Q_OBJECT

public:
    explicit TFArticleRO(const TArticle& article, QWidget* parent = nullptr);

    QPushButton* CloseButton() const { return close_; }

private:
    QPushButton* close_ = nullptr;
};

}  // namespace cavora
