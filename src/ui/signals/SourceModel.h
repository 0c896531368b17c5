#pragma once
// The source editor's grid as a table model over the core's TSourceGrid (rows in creation
// order), and the editors of its cells: drop-down lists of channels and modulations, and
// numbers typed with the comma.
#include "signals/SourceRows.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QStringList>

#include <vector>

namespace cavora {

class TSourceModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The frequency as a number to sort by; an empty frequency sorts first.
    static constexpr int kSortRole = Qt::UserRole + 1;

    TSourceModel(TSourceGrid grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Edit role: the cell's value, an invalid or empty value emptying it. The channel and the
    // modulation fill the cells they bring with them.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    const TSourceGrid& Grid() const { return grid_; }
    // Each returns the index (in creation order) of its first new row.
    int Add(const std::optional<TModulation>& preset);
    int Append(const std::vector<TSourceRow>& rows);
    // Rows by creation index.
    void Remove(const std::vector<int>& rows);

private:
    TSourceGrid grid_;
};

// One entry of a drop-down list: the ID and the texts of its columns.
struct TLookupEntry {
    int id = 0;
    QStringList columns;
};

// The channel and modulation cells: a drop-down list with a column per field and an empty
// entry first, which empties the cell. A choice is committed at once, so that the cells it
// fills change while the user watches.
class TLookupDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    TLookupDelegate(QStringList headers, std::vector<TLookupEntry> entries, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    QStringList headers_;
    std::vector<TLookupEntry> entries_;
};

// The number cells: typed with the comma, an empty text emptying the cell.
class TNumberDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};

}  // namespace cavora
