/*
 * Builds a fixed-size, read-only dialog for one library article. ArticleSheetRows supplies each
 * row's label, field name and text. Multi-line rows become plain-text boxes with a permanent
 * scroll bar, and the others become single-line edits. Each field takes its row's field as object
 * name, so it can be found by name. A single default Close button ends the dialog.
 */
#include "ui/library/ArticleSheet.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/ArticleView.h"
#include "ui/QtText.h"

namespace cavora {
namespace {

constexpr int kSheetWidth = 440;

}  // namespace

TFArticleRO::TFArticleRO(const TArticle& article, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFArticleRO"));
    setWindowTitle(QStringLiteral("Proprietà articolo..."));

    auto* fields = new QFormLayout;
    fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const TArticleSheetRow& row : ArticleSheetRows(article)) {
        QWidget* field = nullptr;
        if (row.multiLine) {
            auto* memo = new QPlainTextEdit(Q(row.text), this);
            memo->setReadOnly(true);
            // With the bar always shown, the box's text width stays the same whether or not the
            // text overflows.
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            field = memo;
        } else {
            auto* line = new QLineEdit(Q(row.text), this);
            line->setReadOnly(true);
            // Long texts are read from their start.
            line->setCursorPosition(0);
            field = line;
        }
        field->setObjectName(Q(row.field));
        fields->addRow(Q(row.label), field);
    }

    close_ = new QPushButton(QStringLiteral("Chiudi"), this);
    close_->setObjectName(QStringLiteral("cxButtonClose"));
    close_->setDefault(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(close_, QDialogButtonBox::RejectRole);
    // A click calls accept, although the button box lists the button in the reject role.
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    // The form takes stretch factor 1, so spare height goes to the fields and the buttons stay at
    // the bottom.
    layout->addLayout(fields, 1);
    layout->addWidget(buttons);
    // The width is fixed at 440 pixels, and ArticleSheetHeight gives the height for this article,
    // so the user cannot resize the sheet.
    setFixedSize(kSheetWidth, ArticleSheetHeight(article));
    // Nothing here can be typed into: the keys go to the button.
    close_->setFocus();
}

}  // namespace cavora
