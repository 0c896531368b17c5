#pragma once
// A list box filled from a query on the library, keeping every row's identifier (column 0),
// that can follow an integer field of a record.
#include "ui/controls/FieldBinding.h"

#include <QListView>
#include <QString>

namespace cavora {

class TLibrary;
class TEntryListModel;

class TxSQLListBox : public QListView {
    Q_OBJECT

public:
    explicit TxSQLListBox(QWidget* parent = nullptr);

    void SetLibrary(TLibrary* library) { library_ = library; }
    const QString& SQL() const { return sql_; }
    // A different text is kept and the list refilled from it; then the bound field's entry is
    // chosen. A failing query throws the library's ESqlError, leaving the list empty.
    void SetSQL(const QString& sql);
    // Empties the list and fills it again from the current text (nothing without a text or a
    // library).
    void Requery();

    // The identifier of the selected entry; 0 when none is.
    int ID() const;
    // Selects the first entry with the identifier, or none. Ignored while a field is followed.
    void SetID(int id);

    void SetDataField(TFieldBinding binding) { field_.Bind(std::move(binding)); }
    bool Bound() const { return field_.Bound(); }
    void RecordChanged() { field_.RecordChanged(); }
    void UpdateRecord() { field_.UpdateRecord(); }

    TEntryListModel* Model() const { return model_; }

private:
    void Select(int id);

    TLibrary* library_ = nullptr;
    QString sql_;
    TFieldFollower field_{[this](int id) { Select(id); }, [this] { return ID(); }};
    TEntryListModel* model_;
    bool selecting_ = false;  // a change made here, not by the user
};

}  // namespace cavora
