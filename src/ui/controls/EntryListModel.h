#pragma once
// The entries of a data-bound list (display text and row identifier) as a Qt list model, with
// a check box on every entry when asked.
#include <vector>

#include "library/LibraryQuery.h"

#include <QAbstractListModel>

namespace cavora {

// The identifier of an entry or of a tree node, as an integer.
inline constexpr int kEntryIdRole = Qt::UserRole + 1;

class TEntryListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit TEntryListModel(bool checkable, QObject* parent = nullptr);

    const std::vector<TListEntry>& Entries() const { return entries_; }
    // The first row with the identifier, or -1.
    int RowOf(int id) const;
    int IdAt(int row) const;
    // Appends entries, unchecked.
    void Append(std::vector<TListEntry> added);
    void Clear();
    bool Checked(int row) const;
    void SetChecked(int row, bool checked);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool checkable_;
    std::vector<TListEntry> entries_;
    std::vector<bool> checked_;
};

}  // namespace cavora
