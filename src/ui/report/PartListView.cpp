/*
 * Shows a part list as a table with a footer row. TPartListView owns the model over the grid, a
 * TPartListTable that spreads the designed column widths over its viewport, a check-box delegate
 * for the tick, and a footer placed under the description and amount columns. An article dropped
 * from the library is added through the grid, and the new row becomes current on its manual
 * quantity. The footer is re-arranged whenever the amounts change or a column is resized. The
 * columns are refitted when the table or its scroll bar changes the viewport width.
 */
#include "ui/report/PartListView.h"

#include <algorithm>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "editor/Placement.h"
#include "report/PartListGrid.h"
#include "ui/app/Prompts.h"
#include "ui/library/ArticleDrag.h"
#include "ui/report/PartListModel.h"

namespace cavora {
namespace {

// Room left and right of a footer text, as the cells have.
constexpr int kFooterPadding = 4;

// The tick: a check box in the middle of its cell that a click anywhere in the cell turns at
// once, without first selecting the row or opening an editor.
class TTickDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        // Without this the style would also draw its own check at the left of the cell, besides
        // the centred one below.
        cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // The cell background goes first, with its selection and focus look, then the box on top.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);
        QStyleOptionViewItem box = option;
        box.rect = CheckRect(option, style);
        // Only the enabled flag and on/off are kept, so the box does not take the row's selected
        // or hover look.
        box.state = (option.state & QStyle::State_Enabled) |
                    (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                           : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        // Cells the model does not make checkable get the default handling.
        if (!(index.flags() & Qt::ItemIsUserCheckable)) return false;
        bool toggle = false;
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Only a left-button release inside the cell toggles.
            toggle = mouse->button() == Qt::LeftButton &&
                     option.rect.contains(mouse->position().toPoint());
            break;
        }
        // Presses and double clicks are consumed, so the view neither changes the current row nor
        // opens an editor; the toggle waits for the release.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            toggle = key == Qt::Key_Space || key == Qt::Key_Select;
            break;
        }
        default:
            return false;
        }
        if (!toggle) return false;
        const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // The new state goes through the model's setData, which updates the grid and emits the row
        // change.
        return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    static QRect CheckRect(const QStyleOptionViewItem& option, QStyle* style)
    {
        const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
        const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget);
        // The indicator is centred on the cell: a 13x13 box in a cell whose centre is (50, 10)
        // starts at (44, 4).
        return QRect(option.rect.center().x() - w / 2, option.rect.center().y() - h / 2, w, h);
    }
};

}  // namespace

// The footer row: the price note under the description and the sum under the amount, lined
// up with the table's columns as they are resized.
class TPartListFooter : public QWidget {
public:
    TPartListFooter(TPartListTable& table, const TPartListGrid& grid, QWidget* parent)
        : QWidget(parent), table_(table), grid_(grid)
    {
        setObjectName(QStringLiteral("partListFooter"));
        // One table row high, so the footer reads as a last row.
        setFixedHeight(table.verticalHeader()->defaultSectionSize());
        note_ = Cell(QStringLiteral("footerNote"), Qt::AlignLeft);
        sum_ = Cell(QStringLiteral("footerSum"), Qt::AlignRight);
    }

    // The texts brought up to date and placed under their columns.
    void Arrange()
    {
        note_->setText(QString::fromStdString(grid_.FooterText(kColDescription)));
        sum_->setText(QString::fromStdString(grid_.FooterText(kColAmount)));
        note_->setGeometry(CellRect(kColDescription));
        sum_->setGeometry(CellRect(kColAmount));
    }

protected:
    void resizeEvent(QResizeEvent*) override { Arrange(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
    }

private:
    QLabel* Cell(const QString& name, Qt::Alignment align)
    {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setAlignment(align | Qt::AlignVCenter);
        return label;
    }
    // A column's cell in this widget, which lies right under the table.
    QRect CellRect(int column) const
    {
        // The viewport's x in the table covers the table's frame, and the section's viewport
        // position covers horizontal scrolling; footer and table share a left edge in the layout,
        // so their sum is the column's x here.
        const int x = table_.viewport()->geometry().x() +
                      table_.horizontalHeader()->sectionViewportPosition(column);
        // Padding on both sides: a 100-pixel column gives a 92-pixel label that starts 4 pixels
        // in.
        return QRect(x + kFooterPadding, 0, table_.columnWidth(column) - 2 * kFooterPadding,
                     height());
    }

    TPartListTable& table_;
    const TPartListGrid& grid_;
    QLabel* note_ = nullptr;
    QLabel* sum_ = nullptr;
};

// ---- The table --------------------------------------------------------------------------------

TPartListTable::TPartListTable(QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("partListTable"));
    setSortingEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing a number on the current cell start editing it.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(false);
    verticalHeader()->hide();
    QHeaderView* header = horizontalHeader();
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
}

void TPartListTable::FitColumns()
{
    if (!model()) return;
    // The tick keeps its designed width; the other columns share what is left in proportion to
    // their designed widths.
    const int tick = kPartListWidths[kColTick];
    int designed = 0;
    for (int c = 0; c < kPartListColumnCount; ++c)
        if (c != kColTick) designed += kPartListWidths[c];
    const int room = std::max(0, viewport()->width() - tick);
    int used = 0;
    for (int c = 0; c < kPartListColumnCount; ++c) {
        if (c == kColTick || IsHiddenColumn(c)) continue;
        // Example: with the other designed widths adding up to 400, a 520-pixel viewport and a
        // 20-pixel tick, room is 500, and a column designed at 100 gets 100*500/400 = 125. Integer
        // division drops the fractions, and the description takes whatever they add up to.
        const int w = kPartListWidths[c] * room / designed;
        setColumnWidth(c, w);
        used += w;
    }
    // What the rounding left goes to the description, the column that can use it best.
    setColumnWidth(kColDescription, columnWidth(kColDescription) + room - used);
    setColumnWidth(kColTick, tick);
}

bool TPartListTable::event(QEvent* event)
{
    // Delete belongs to the grid while it has the focus, not to a command that would act on
    // the drawing behind it.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver an unmodified Delete to this table as a key
        // press instead of firing a shortcut.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void TPartListTable::keyPressEvent(QKeyEvent* event)
{
    auto* m = qobject_cast<TPartListModel*>(model());
    if (m && event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier &&
        state() != QAbstractItemView::EditingState) {
        if (currentIndex().isValid()) m->DeleteManual(currentIndex().row());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TPartListTable::resizeEvent(QResizeEvent* event)
{
    // The base class runs first, so the viewport has its new width when the columns are fitted.
    QTableView::resizeEvent(event);
    FitColumns();
}

// ---- The view ---------------------------------------------------------------------------------

TPartListView::TPartListView(TPartListGrid& grid, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("partListView"));
    setAcceptDrops(true);
    model_ = new TPartListModel(grid, this);
    table_ = new TPartListTable(this);
    table_->setModel(model_);
    table_->setItemDelegateForColumn(kColTick, new TTickDelegate(table_));
    for (int c = 0; c < kPartListColumnCount; ++c) table_->setColumnHidden(c, IsHiddenColumn(c));
    footer_ = new TPartListFooter(*table_, grid, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(table_);
    layout->addWidget(footer_);

    auto arrangeFooter = [this] { footer_->Arrange(); };
    // AmountsChanged changes the footer's texts and a resized section moves them; Arrange covers
    // both.
    connect(model_, &TPartListModel::AmountsChanged, footer_, arrangeFooter);
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, footer_, arrangeFooter);
    connect(model_, &TPartListModel::InvalidNumber, this,
            [this](const QString& message) { Prompts().message(this, message); });
    // The viewport narrows when the vertical scroll bar appears: the columns follow.
    connect(table_->verticalScrollBar(), &QScrollBar::rangeChanged, table_,
            &TPartListTable::FitColumns);
}

QWidget* TPartListView::Footer() const { return footer_; }

void TPartListView::Reload()
{
    model_->Reload();
    table_->FitColumns();
    // The first row, or -1 to clear the grid's focus when the list is empty.
    FocusRow(model_->rowCount() > 0 ? 0 : -1);
}

void TPartListView::AddArticle(int article)
{
    // The grid returns the row the article went to; every row is then read again, since the rows
    // may have changed.
    const int row = model_->Grid().DropArticle(article);
    model_->Reload();
    FocusRow(row);
}

void TPartListView::FocusRow(int row)
{
    model_->Grid().SetFocused(row);
    // The grid's focus is set even for -1; the table is left as it is in that case.
    if (row < 0) return;
    // On the manual quantity, so that typing a number edits it.
    const QModelIndex at = model_->index(row, kColManual);
    table_->setCurrentIndex(at);
    table_->scrollTo(at);
}

void TPartListView::dragEnterEvent(QDragEnterEvent* event)
{
    const std::optional<TDraggedArticle> article = DraggedArticle(event->mimeData());
    // Enter and move use the drop's own test, so the cursor shows a refusal wherever the drop
    // would be ignored.
    if (article && PlaceableOnPartList(article->idType)) event->acceptProposedAction();
    else event->ignore();
}

void TPartListView::dragMoveEvent(QDragMoveEvent* event)
{
    const std::optional<TDraggedArticle> article = DraggedArticle(event->mimeData());
    if (article && PlaceableOnPartList(article->idType)) event->acceptProposedAction();
    else event->ignore();
}

void TPartListView::dropEvent(QDropEvent* event)
{
    const std::optional<TDraggedArticle> article = DraggedArticle(event->mimeData());
    if (!article || !PlaceableOnPartList(article->idType)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    AddArticle(article->id);
    // The window and the table take the focus, so the user can type the quantity on the new row
    // straight away.
    activateWindow();
    table_->setFocus(Qt::OtherFocusReason);
}

}  // namespace cavora
