/*
 * Builds a property-grid dialog from a QTreeWidget whose rows carry editor widgets in the value
 * column, and keeps those editors in step with the TPropertiesModel it owns. The constructor
 * creates three categories (object, aspect with the cable length, and regulations with one
 * spin-and-slider row per group), then calls Fill. Fill copies what the model holds into the
 * editors and hides what does not apply; Open and an accepted article replacement run it again.
 * User edits flow the other way: LengthTyped and RegulationMoved write into the model, then set
 * the editors from it, with signals blocked or with values that change nothing, so that no loop
 * starts. RunProperties wraps the modal cycle and returns the model's answer only on acceptance.
 */
#include "ui/analysis/PropertiesDialog.h"

#include <QColor>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QSlider>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/app/Prompts.h"
#include "ui/library/ReplaceDialog.h"
#include "ui/QtText.h"

namespace cavora {
namespace {

// kGridColumns is the column count that setColumnCount receives: captions on the left, editors on
// the right.
enum TGridColumn : int { kColumnCaption = 0, kColumnValue = 1, kGridColumns };

// The grid's size: wide enough for a regulation row with its bands beside its editors.
constexpr int kGridWidth = 440;
constexpr int kGridHeight = 420;
// The height of the long-description memo, in text lines.
constexpr int kMemoLines = 4;
// The fixed width in pixels of a regulation row's spin box; the slider beside it takes the rest of
// the cell.
constexpr int kSpinWidth = 40;
// Between a row's caption and its edge, as a property grid leaves.
constexpr int kCaptionMargin = 12;
// The thickness of the lines the delegate draws. sizeHint grows each cell by it, and
// updateEditorGeometry shrinks each editor by it.
constexpr int kGridLine = 1;

// Lines below each row and right of each cell, as a property grid draws them; an editor
// keeps clear of them.
class TGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // Default painting goes first, so the lines land on top of the cell's background.
        QStyledItemDelegate::paint(painter, option, index);
        const QRect r = option.rect;
        // save and restore keep the pen change from leaking into the painting of the next item.
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // One extra pixel each way leaves room for the lines; for example, a 20x18 hint becomes
        // 21x19.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(kGridLine, kGridLine);
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override
    {
        // The editor loses one pixel on the right and at the bottom, so it does not paint over the
        // lines drawn there.
        editor->setGeometry(option.rect.adjusted(0, 0, -kGridLine, -kGridLine));
    }
};

QString RegulationName(int group, const char* part)
{
    // The group is zero-padded to two digits and followed by the part. For example, group 3 with
    // "Spin" gives "Reg03Spin", and with "" it gives "Reg03".
    return QStringLiteral("Reg%1%2").arg(group, 2, 10, QLatin1Char('0')).arg(QLatin1String(part));
}

}  // namespace

TFProperties::TFProperties(TLibrary& library, QWidget* parent)
    : QDialog(parent), model_(library), library_(library)
{
    setObjectName(QStringLiteral("FProperties"));
    setWindowFlag(Qt::Tool);
    // The title comes from the model as constructed. Fill sets it again once Open has given the
    // model its element.
    setWindowTitle(Q(model_.Caption()));

    grid_ = new QTreeWidget(this);
    grid_->setObjectName(QStringLiteral("cxVerticalGrid1"));
    grid_->setColumnCount(kGridColumns);
    grid_->setHeaderHidden(true);
    grid_->setRootIsDecorated(true);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    // With no selection and no focus, the tree itself takes no clicks or keys; the editors in its
    // rows take them.
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->setIndentation(kCaptionMargin);
    grid_->setMinimumSize(kGridWidth, kGridHeight);
    grid_->header()->setStretchLastSection(true);
    // The caption column fits its longest caption, and the value column takes the rest through
    // setStretchLastSection.
    grid_->header()->setSectionResizeMode(kColumnCaption, QHeaderView::ResizeToContents);
    // The delegate is parented to the grid, so the grid deletes it.
    grid_->setItemDelegate(new TGridDelegate(grid_));

    QTreeWidgetItem* object = Category("Oggetto...", "catObject");
    // The article line and its "..." button share one cell, so they sit in a margin-free box that
    // becomes the row's editor.
    auto* articleBox = new QWidget(grid_);
    articleBox->setObjectName(QStringLiteral("ArticleBox"));
    auto* articleLayout = new QHBoxLayout(articleBox);
    articleLayout->setContentsMargins(0, 0, 0, 0);
    articleLayout->setSpacing(0);
    article_ = TextEditor("CodeAlt");
    articleButton_ = new QToolButton(articleBox);
    articleButton_->setObjectName(QStringLiteral("ArticleButton"));
    articleButton_->setText(QStringLiteral("..."));
    articleButton_->setToolTip(QStringLiteral("Sostituisci l'articolo"));
    connect(articleButton_, &QToolButton::clicked, this, &TFProperties::ChooseArticle);
    articleLayout->addWidget(article_, 1);
    articleLayout->addWidget(articleButton_);
    Row(object, "Articolo", articleBox);
    code_ = TextEditor("Code");
    Row(object, "Codice", code_);
    descShort_ = TextEditor("DescShort");
    Row(object, "Descrizione sintetica", descShort_);
    descLong_ = new QPlainTextEdit(grid_);
    descLong_->setObjectName(QStringLiteral("DescLong"));
    descLong_->setReadOnly(true);
    descLong_->setFrameShape(QFrame::NoFrame);
    // The height is exactly kMemoLines text lines plus the document margin above and below.
    // Because it is fixed, Row can derive the row height from it.
    descLong_->setFixedHeight(descLong_->fontMetrics().lineSpacing() * kMemoLines +
                              2 * static_cast<int>(descLong_->document()->documentMargin()));
    Row(object, "Descrizione estesa", descLong_);
    price_ = TextEditor("Price");
    price_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Row(object, "Prezzo", price_);

    aspect_ = Category("Aspetto", "catAspect");
    length_ = new QDoubleSpinBox(grid_);
    length_->setObjectName(QStringLiteral("Length"));
    // The Italian locale gives the length a comma as decimal mark and a dot as group separator.
    length_->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    length_->setDecimals(kLengthDecimals);
    length_->setFrame(false);
    length_->setGroupSeparatorShown(true);
    length_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // This fires for the user's edits. Fill and LengthTyped block it while they set values
    // themselves, so their values never echo back into the model.
    connect(length_, &QDoubleSpinBox::valueChanged, this, &TFProperties::LengthTyped);
    // The item is kept so that MarkLengthBounds can give it a tooltip and showEvent can scroll to
    // it.
    lengthItem_ = Row(aspect_, "Lunghezza", length_);

    regulations_ = Category("Regolazioni...", "catRegulations");
    // One row is created for each group from 1 to kRegulationGroups; Fill later shows only the
    // groups the model lists.
    for (int group = 1; group <= kRegulationGroups; ++group)
        AddRegulationRow(regulations_, group);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cxButtonOk"));
    // As the default button, it accepts the dialog on Enter.
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cxButtonCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(buttons);

    // This first Fill covers the model as constructed. Fill skips the article fields while the
    // model shows no article.
    Fill();
}

QTreeWidgetItem* TFProperties::Category(const char* caption, const char* name)
{
    // Created with the grid as parent, the item is appended at the top level.
    auto* item = new QTreeWidgetItem(grid_, QStringList{QString::fromUtf8(caption)});
    // The internal name is kept under Qt::UserRole, apart from the visible caption.
    item->setData(kColumnCaption, Qt::UserRole, QString::fromLatin1(name));
    // The heading spans both columns, so it reads across the grid.
    item->setFirstColumnSpanned(true);
    QFont bold = item->font(kColumnCaption);
    bold.setBold(true);
    item->setFont(kColumnCaption, bold);
    item->setBackground(kColumnCaption, grid_->palette().button());
    // Enabled only, so the item is neither selectable nor editable.
    item->setFlags(Qt::ItemIsEnabled);
    item->setExpanded(true);
    return item;
}

QTreeWidgetItem* TFProperties::Row(QTreeWidgetItem* category, const char* caption,
                                   QWidget* editor)
{
    auto* item = new QTreeWidgetItem(category, QStringList{QString::fromUtf8(caption)});
    item->setFlags(Qt::ItemIsEnabled);
    // The grid takes ownership of the editor and shows it in the value column.
    grid_->setItemWidget(item, kColumnValue, editor);
    // A row as high as its editor wants, within the editor's own limits (the memo's lines).
    item->setSizeHint(kColumnValue, editor->sizeHint()
                                        .expandedTo(editor->minimumSizeHint())
                                        .expandedTo(editor->minimumSize())
                                        .boundedTo(editor->maximumSize()));
    return item;
}

QLineEdit* TFProperties::TextEditor(const char* name)
{
    auto* edit = new QLineEdit(grid_);
    edit->setObjectName(QString::fromLatin1(name));
    // These rows only display the article; the article itself changes only through "...".
    edit->setReadOnly(true);
    // Editors inside a property grid: the grid's lines frame them.
    edit->setFrame(false);
    return edit;
}

void TFProperties::AddRegulationRow(QTreeWidgetItem* category, int group)
{
    // Groups start at 1 and the array at 0, so group 1 uses slot 0. The caller must pass a group
    // from 1 to kRegulationGroups.
    TRegulationEditors& row = regulationRows_[static_cast<size_t>(group - 1)];
    auto* box = new QWidget(grid_);
    box->setObjectName(RegulationName(group, ""));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    row.spin = new QSpinBox(box);
    row.spin->setObjectName(RegulationName(group, "Spin"));
    row.spin->setRange(kRegulationMin, kRegulationMax);
    // The spin box has no arrows; the slider beside it does the stepping.
    row.spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    row.spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.spin->setFixedWidth(kSpinWidth);
    row.spin->setFrame(false);
    row.track = new QSlider(Qt::Horizontal, box);
    row.track->setObjectName(RegulationName(group, "Track"));
    row.track->setRange(kRegulationMin, kRegulationMax);
    row.track->setTickPosition(QSlider::NoTicks);
    // With a page step of 1, a click on the slider's groove moves one unit.
    row.track->setPageStep(1);
    layout->addWidget(row.spin);
    layout->addWidget(row.track, 1);
    // Both editors report to the same handler with their group captured, so moving either one also
    // moves the other.
    connect(row.spin, &QSpinBox::valueChanged, this,
            [this, group](int value) { RegulationMoved(group, value); });
    connect(row.track, &QSlider::valueChanged, this,
            [this, group](int value) { RegulationMoved(group, value); });
    // The caption starts empty; Fill writes the band caption into it.
    row.item = Row(category, "", box);
}

void TFProperties::RegulationMoved(int group, int value)
{
    // The model is updated first, then both editors. Moving the spin to 5 sets the track to 5,
    // whose signal comes back here once with 5. By then both editors already show 5, so nothing
    // more is emitted and the chain ends.
    model_.SetRegulation(group, value);
    // The two editors of a row always agree; setting the same value again emits nothing.
    const TRegulationEditors& row = regulationRows_[static_cast<size_t>(group - 1)];
    row.spin->setValue(value);
    row.track->setValue(value);
}

void TFProperties::Open(const TPropertiesRequest& request)
{
    // The model takes the request first; Fill then replaces the content of every editor with what
    // the model now holds.
    model_.Open(request);
    Fill();
}

void TFProperties::ChooseArticle()
{
    // The replace dialog starts on the article currently shown by the model.
    TFReplace dialog(library_, false, model_.Article(), this);
    Prompts().runDialog(dialog);
    // A cancel leaves both the model and the editors untouched.
    if (dialog.result() != QDialog::Accepted) return;
    // The grid is refilled only when ShowArticle reports that the model took the chosen article.
    if (model_.ShowArticle(dialog.ResultArticle())) Fill();
}

void TFProperties::Fill()
{
    setWindowTitle(Q(model_.Caption()));
    // The article fields are filled only when the model has an article to show.
    if (const std::optional<TArticle>& a = model_.Shown()) {
        article_->setText(Q(a->CodeAlt));
        code_->setText(Q(a->Code));
        descShort_->setText(Q(a->DescShort));
        descLong_->setPlainText(Q(a->DescLong));
        price_->setText(Q(model_.PriceText()));
        // setText leaves the cursor at the end of the text, so moving it to 0 makes long texts
        // show their beginning.
        for (QLineEdit* e : {article_, code_, descShort_}) e->setCursorPosition(0);
    }

    const bool cable = model_.LengthShown();
    // The whole Aspect category is hidden when no length is shown.
    aspect_->setHidden(!cable);
    if (cable) {
        const TLengthRow& row = model_.Length();
        // Without the blocker, setting the range and the value here would call LengthTyped and
        // write the value back into the model.
        const QSignalBlocker block(length_);
        // A fixed-length cable shows the cable's own length, which may lie outside its
        // bounds.
        length_->setRange(std::min(row.minimum, row.value), std::max(row.maximum, row.value));
        // The value is set after the range has been widened. With bounds 10 to 50 and a value of
        // 60, the range becomes 10 to 60, so 60 is shown rather than clamped to 50.
        length_->setValue(row.value);
        // A read-only length also loses its arrows, so it cannot be stepped.
        length_->setReadOnly(row.readOnly);
        length_->setButtonSymbols(row.readOnly ? QAbstractSpinBox::NoButtons
                                               : QAbstractSpinBox::UpDownArrows);
        MarkLengthBounds();
    }

    // All rows are hidden first, and only the groups the model lists are shown again, so rows from
    // a previous element do not linger.
    for (TRegulationEditors& editors : regulationRows_) editors.item->setHidden(true);
    for (const TRegulationRow& row : model_.Regulations()) {
        // row.group indexes the array directly, so it must lie between 1 and kRegulationGroups.
        TRegulationEditors& editors = regulationRows_[static_cast<size_t>(row.group - 1)];
        editors.item->setText(kColumnCaption, Q(row.bandCaption));
        editors.spin->setToolTip(Q(row.caption));
        editors.track->setToolTip(Q(row.bandCaption));
        // The blockers keep loading a value from calling RegulationMoved and writing it back.
        const QSignalBlocker blockSpin(editors.spin);
        const QSignalBlocker blockTrack(editors.track);
        editors.spin->setValue(row.value);
        editors.track->setValue(row.value);
        editors.item->setHidden(false);
    }
    // The category follows RegulationsShown, separately from its rows.
    regulations_->setHidden(!model_.RegulationsShown());
}

void TFProperties::LengthTyped(double value)
{
    // The model decides the kept value; the row is read back after setting it.
    model_.SetLength(value);
    const TLengthRow& row = model_.Length();
    // A read-only length keeps its widened range.
    if (row.readOnly) return;
    // A length shown outside the bounds widened the editor; the first change the user makes
    // brings it within them, and the editor with it.
    if (length_->minimum() < row.minimum || length_->maximum() > row.maximum) {
        const QSignalBlocker block(length_);
        length_->setRange(row.minimum, row.maximum);
        length_->setValue(row.value);
    }
    // The red colour and the tooltip are refreshed after every edit.
    MarkLengthBounds();
}

void TFProperties::MarkLengthBounds()
{
    // The warning text is empty when the length lies within its bounds, which clears the tooltips.
    const QString warning = Q(LengthBoundsWarning(model_.Length()));
    length_->setToolTip(warning);
    lengthItem_->setToolTip(kColumnCaption, warning);
    // A palette without roles of its own inherits all of them again.
    QPalette colours;
    // Red is set only when there is a warning. Otherwise the empty palette restores the inherited
    // colours and removes an earlier red.
    if (!warning.isEmpty()) colours.setColor(QPalette::Text, QColor(Qt::red));
    length_->setPalette(colours);
}

void TFProperties::showEvent(QShowEvent* event)
{
    // Base handling runs first so that the dialog is shown before it scrolls or takes focus.
    QDialog::showEvent(event);
    if (model_.LengthShown()) {
        // The view scrolls so that the cable's length row is visible when the dialog opens.
        grid_->scrollToItem(lengthItem_);
        // A fixed length is only shown: nothing to type over.
        if (!length_->isReadOnly()) {
            length_->setFocus();
            length_->selectAll();
        }
    }
}

QTreeWidgetItem* TFProperties::RegulationItem(int group) const
{
    // A group outside 1 to kRegulationGroups gives nullptr instead of indexing past the array.
    if (group < 1 || group > kRegulationGroups) return nullptr;
    return regulationRows_[static_cast<size_t>(group - 1)].item;
}

QSpinBox* TFProperties::RegulationSpin(int group) const
{
    if (group < 1 || group > kRegulationGroups) return nullptr;
    return regulationRows_[static_cast<size_t>(group - 1)].spin;
}

QSlider* TFProperties::RegulationTrack(int group) const
{
    if (group < 1 || group > kRegulationGroups) return nullptr;
    return regulationRows_[static_cast<size_t>(group - 1)].track;
}

std::optional<TPropertiesAnswer> RunProperties(QWidget* parent, TLibrary& library,
                                               const TPropertiesRequest& request)
{
    // The dialog lives on the stack; Answer copies the result out before the dialog is destroyed.
    TFProperties dialog(library, parent);
    // Open runs before the dialog is shown, so showEvent already sees the element's length.
    dialog.Open(request);
    Prompts().runDialog(dialog);
    // Both a cancel and a closed window give no answer.
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    return dialog.Answer();
}

}  // namespace cavora
