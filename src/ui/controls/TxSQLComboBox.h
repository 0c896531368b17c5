#pragma once
// A drop-down list that fills itself from a query on the library and keeps, for every entry,
// the integer identifier of its row (column 0). The library is set first: without it a
// query text is neither kept nor run.
#include "ui/controls/FieldBinding.h"

#include <QComboBox>
#include <QString>

namespace cavora {

class TLibrary;
class TEntryListModel;

class TxSQLComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TxSQLComboBox(QWidget* parent = nullptr);

    void SetLibrary(TLibrary* library) { library_ = library; }
    TLibrary* Library() const { return library_; }

    const QString& SQL() const { return sql_; }
    // A new, non-empty text with a library set is kept, the choice is cleared and the rows
    // are appended to the entries already listed. An empty text keeps the one stored. Then
    // the bound field's entry is chosen. A query that fails throws the library's ESqlError
    // (EQueryRefused for anything but SELECT) and changes nothing.
    void SetSQL(const QString& sql);
    bool Distinct() const { return distinct_; }
    // Whether rows whose identifier is already listed are skipped; used by the next filling.
    void SetDistinct(bool distinct) { distinct_ = distinct; }

    // The identifier of the chosen entry; 0 when none is chosen.
    int ID() const;
    // Chooses the first entry with the identifier, or none when no entry has it. Does
    // nothing while the control follows a field.
    void SetID(int id);

    // Follows an integer field of a record; an unbound binding lets it go.
    void SetDataField(TFieldBinding binding) { field_.Bind(std::move(binding)); }
    bool Bound() const { return field_.Bound(); }
    // The record changed: chooses the entry of the field's value.
    void RecordChanged() { field_.RecordChanged(); }
    // The record is being written: the field takes the chosen identifier.
    void UpdateRecord() { field_.UpdateRecord(); }

    TEntryListModel* Model() const { return model_; }

private:
    void Select(int id);

    TLibrary* library_ = nullptr;
    QString sql_;
    bool distinct_ = false;
    TFieldFollower field_{[this](int id) { Select(id); }, [this] { return ID(); }};
    TEntryListModel* model_;
};

}  // namespace cavora
