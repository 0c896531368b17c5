/*
 * Exposes a TSourceGrid as a six-column table, with rows kept in creation order. data answers
 * three kinds of request: display text, with channel and modulation IDs shown as names and numbers
 * rounded; edit values, as raw IDs and numbers; and a numeric sort key. setData sends each edit to
 * the matching grid setter, and a successful edit reports the whole row as changed. The two
 * delegates edit cells through the edit role: a multi-column drop-down whose empty first entry
 * clears the cell, and a line edit for comma-decimal numbers. IdOf and NumberOf turn these values
 * back into optionals, so an invalid or empty value clears the cell.
 */
#include "ui/signals/SourceModel.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>
#include <limits>

#include "library/ArticleView.h"
#include "text/NumberFormat.h"
#include "ui/QtText.h"

namespace cavora {

namespace {

constexpr int kGridDecimals = 2;
constexpr int kPopupSlack = 24;  // room for the scroll bar
constexpr int kColumnPadding = 16;
// Indexed by the column constants, in the same order as the grid's columns.
constexpr const char* kHeaders[kSourceColumnCount] = {
    "Emittente", "Canale", "Frequenza (MHz)", "Modulazione", "Livello (dBuV)", "S/N (dB)",
};

// An empty optional becomes an invalid QVariant, which IdOf and NumberOf turn back into nullopt.
QVariant Number(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }
QVariant Id(const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(); }

// Display rounds to two decimals; the number editor shows the full value.
QString NumberText(const std::optional<double>& v)
{
    return v ? Q(FormatGrouped(*v, kGridDecimals)) : QString();
}

std::optional<int> IdOf(const QVariant& v)
{
    // An invalid, null or empty value means "no ID", and so does text that toInt cannot read, such
    // as "abc".
    if (!v.isValid() || v.isNull() || v.toString().isEmpty()) return std::nullopt;
    bool ok = false;
    const int id = v.toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

std::optional<double> NumberOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return std::nullopt;
    // Typed text goes through TryParseReal, the comma format the number editor accepts; other
    // variants, such as QVariant(3.5), convert directly.
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString().trimmed();
        if (text.isEmpty()) return std::nullopt;
        return TryParseReal(text.toStdString());
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

bool IsNumberColumn(int column)
{
    return column == kSourceFrequency || column == kSourceLevel || column == kSourceSN;
}

}  // namespace

TSourceModel::TSourceModel(TSourceGrid grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(std::move(grid))
{
}

int TSourceModel::rowCount(const QModelIndex& parent) const
{
    // This is a flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : grid_.Count();
}

int TSourceModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kSourceColumnCount;
}

QVariant TSourceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= grid_.Count()) return {};
    const TSourceRow& r = grid_.Row(index.row());
    if (role == kSortRole)
        return r.f ? *r.f : -std::numeric_limits<double>::infinity();
    if (role == Qt::TextAlignmentRole && IsNumberColumn(index.column()))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // The edit role gives raw IDs and unrounded numbers, the values the delegates read to preset
    // their editors.
    if (role == Qt::EditRole) {
        switch (index.column()) {
        case kSourceAlias: return Q(r.alias);
        case kSourceChannel: return Id(r.channel);
        case kSourceFrequency: return Number(r.f);
        case kSourceModulation: return Id(r.modulation);
        case kSourceLevel: return Number(r.level);
        case kSourceSN: return Number(r.sn);
        default: return {};
        }
    }
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case kSourceAlias: return Q(r.alias);
    case kSourceChannel: {
        // Channel 0 (a frequency no channel has) shows empty, yet locks the frequency.
        const TChannel* c = r.channel ? grid_.FindChannel(*r.channel) : nullptr;
        return c ? Q(c->Name) : QString();
    }
    case kSourceFrequency: return NumberText(r.f);
    case kSourceModulation: {
        // An ID that the grid cannot find shows as an empty cell.
        const TModulation* m = r.modulation ? grid_.FindModulation(*r.modulation) : nullptr;
        return m ? Q(m->Name) : QString();
    }
    case kSourceLevel: return NumberText(r.level);
    case kSourceSN: return NumberText(r.sn);
    default: return {};
    }
}

QVariant TSourceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Anything other than the horizontal display header falls back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kSourceColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(kHeaders[section]);
}

Qt::ItemFlags TSourceModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Every column is editable except the frequency, which is editable only where the grid allows
    // it.
    if (index.column() != kSourceFrequency || grid_.FrequencyEditable(index.row()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TSourceModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only edit-role writes inside the grid's rows are taken.
    if (role != Qt::EditRole || !index.isValid() || index.row() >= grid_.Count()) return false;
    const int row = index.row();
    switch (index.column()) {
    case kSourceAlias: grid_.SetAlias(row, value.toString().toStdString()); break;
    case kSourceChannel: grid_.SetChannel(row, IdOf(value)); break;
    case kSourceFrequency:
        // Only the frequency setter can refuse a value; a refusal returns false and emits no
        // change.
        if (!grid_.SetFrequency(row, NumberOf(value))) return false;
        break;
    case kSourceModulation: grid_.SetModulation(row, IdOf(value)); break;
    case kSourceLevel: grid_.SetLevel(row, NumberOf(value)); break;
    case kSourceSN: grid_.SetSN(row, NumberOf(value)); break;
    default: return false;
    }
    // A choice fills other cells of the row, and the frequency's lock follows the channel.
    Q_EMIT dataChanged(this->index(row, 0), this->index(row, kSourceColumnCount - 1));
    return true;
}

int TSourceModel::Add(const std::optional<TModulation>& preset)
{
    // New rows go at the end of creation order, so a grid of 4 rows gets row 4.
    const int row = grid_.Count();
    beginInsertRows(QModelIndex(), row, row);
    grid_.Add(preset);
    endInsertRows();
    return row;
}

int TSourceModel::Append(const std::vector<TSourceRow>& rows)
{
    const int first = grid_.Count();
    // With nothing to add, no insert signals fire and the next free index is returned.
    if (rows.empty()) return first;
    // Inserting 3 rows into a grid of 5 announces rows 5 to 7.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    grid_.Append(rows);
    endInsertRows();
    return first;
}

void TSourceModel::Remove(const std::vector<int>& rows)
{
    if (rows.empty()) return;
    // The rows to remove may be scattered and unsorted, so the whole model is reset instead of
    // removing separate ranges.
    beginResetModel();
    grid_.Remove(rows);
    endResetModel();
}

// ---- Delegates ------------------------------------------------------------------------------

TLookupDelegate::TLookupDelegate(QStringList headers, std::vector<TLookupEntry> entries,
                                 QObject* parent)
    : QStyledItemDelegate(parent), headers_(std::move(headers)), entries_(std::move(entries))
{
}

QWidget* TLookupDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex&) const
{
    auto* combo = new QComboBox(parent);
    // One column per header; the model belongs to the combo box and is deleted with it.
    auto* model = new QStandardItemModel(0, static_cast<int>(headers_.size()), combo);
    model->setHorizontalHeaderLabels(headers_);
    // The empty entry first: choosing it empties the cell.
    QList<QStandardItem*> empty;
    // Combo row 0 is the empty entry, so entry i of entries_ sits at combo row i + 1.
    for (int c = 0; c < headers_.size(); ++c) empty << new QStandardItem;
    model->appendRow(empty);
    for (const TLookupEntry& e : entries_) {
        QList<QStandardItem*> items;
        for (int c = 0; c < headers_.size(); ++c) {
            // An entry with fewer texts than headers gets blank cells; extra texts are not shown.
            auto* item = new QStandardItem(c < e.columns.size() ? e.columns[c] : QString());
            if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        // The ID is also stored on the item, but setModelData finds the ID by row position in
        // entries_.
        items[0]->setData(e.id, Qt::UserRole);
        model->appendRow(items);
    }
    auto* view = new QTreeView(combo);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->header()->setStretchLastSection(false);
    combo->setModel(model);
    combo->setView(view);
    // The popup shows every column whole, however narrow the cell.
    const QFontMetrics metrics(view->font());
    // Each column is as wide as its widest text plus padding. For example, widest texts of 50 and
    // 80 pixels give a popup width of 24 + 66 + 96 = 186.
    int width = kPopupSlack;
    for (int c = 0; c < headers_.size(); ++c) {
        int column = metrics.horizontalAdvance(headers_[c]);
        for (const TLookupEntry& e : entries_)
            if (c < e.columns.size())
                column = std::max(column, metrics.horizontalAdvance(e.columns[c]));
        column += kColumnPadding;
        view->setColumnWidth(c, column);
        width += column;
    }
    view->setMinimumWidth(width);
    // Any user choice, even the same entry again, is committed and closes the editor at once; the
    // const_cast is needed because createEditor is const while the signals are not.
    connect(combo, &QComboBox::activated, this, [this, combo] {
        auto* self = const_cast<TLookupDelegate*>(this);
        Q_EMIT self->commitData(combo);
        Q_EMIT self->closeEditor(combo);
    });
    return combo;
}

void TLookupDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    const std::optional<int> id = IdOf(index.data(Qt::EditRole));
    // Zero selects the empty entry, which is used when the cell is empty or holds an ID not found
    // in the list. A match at entries_[2] selects combo row 3.
    int found = 0;
    for (size_t i = 0; id && i < entries_.size(); ++i)
        if (entries_[i].id == *id) {
            found = static_cast<int>(i) + 1;
            break;
        }
    combo->setCurrentIndex(found);
}

void TLookupDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const
{
    const int chosen = static_cast<QComboBox*>(editor)->currentIndex();
    // Row 0, or any row outside the entries, writes an invalid value, which clears the cell.
    if (chosen >= 1 && chosen <= static_cast<int>(entries_.size()))
        model->setData(index, entries_[static_cast<size_t>(chosen - 1)].id, Qt::EditRole);
    else
        model->setData(index, QVariant(), Qt::EditRole);
}

QWidget* TNumberDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex&) const
{
    auto* edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The pattern allows an optional minus, digits and one comma with more digits, such as
    // "-12,5"; partial texts like "-" or "," pass it too.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]*(,[0-9]*)?")), edit));
    return edit;
}

void TNumberDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const std::optional<double> v = NumberOf(index.data(Qt::EditRole));
    // Every digit the value has: an edit that changes nothing must not round it.
    static_cast<QLineEdit*>(editor)->setText(v ? Q(FormatReal(*v)) : QString());
}

void TNumberDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const
{
    const QString text = static_cast<QLineEdit*>(editor)->text().trimmed();
    // Empty text parses to nothing and is written as an invalid value, which clears the cell.
    const std::optional<double> v = TryParseReal(text.toStdString());
    // A lone "-" or "," parses to nothing: the cell keeps what it had.
    if (!text.isEmpty() && !v) return;
    model->setData(index, v ? QVariant(*v) : QVariant(), Qt::EditRole);
}

}  // namespace cavora
