#include "ui/controls/TxSQLComboBox.h"

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "library/Library.h"
#include "ui/controls/EntryListModel.h"

namespace cavora {

TxSQLComboBox::TxSQLComboBox(QWidget* parent)
    : QComboBox(parent), model_(new TEntryListModel(false, this))
{
    // Only list entries may be chosen.
    setEditable(false);
    setModel(model_);
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, [this] { field_.UserChose(); });
}

void TxSQLComboBox::SetSQL(const QString& sql)
{
    if (sql == sql_) return;
    if (!sql.isEmpty() && library_) {
        // Read first, so that a failed query leaves the list as it was.
        const std::vector<TQueryRow> rows = library_->QueryRows(sql.toStdString());
        sql_ = sql;
        setCurrentIndex(-1);
        std::vector<TListEntry> entries = model_->Entries();
        const size_t before = entries.size();
        AppendEntries(entries, rows, distinct_);
        model_->Append(std::vector<TListEntry>(
            std::make_move_iterator(entries.begin() + static_cast<std::ptrdiff_t>(before)),
            std::make_move_iterator(entries.end())));
        // A combo box chooses its first entry when an empty list gets some: not this one.
        setCurrentIndex(-1);
    }
    if (Bound()) RecordChanged();
}

int TxSQLComboBox::ID() const { return model_->IdAt(currentIndex()); }

void TxSQLComboBox::SetID(int id)
{
    if (Bound()) return;
    Select(id);
}

void TxSQLComboBox::Select(int id) { setCurrentIndex(model_->RowOf(id)); }

}  // namespace cavora
