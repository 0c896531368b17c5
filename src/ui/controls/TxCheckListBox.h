#pragma once
// A list of check boxes filled from a query on the library, keeping every row's identifier
// (column 0).
#include <vector>

#include <QListView>
#include <QString>

namespace cavora {

class TLibrary;
class TEntryListModel;

class TxCheckListBox : public QListView {
    Q_OBJECT

public:
    explicit TxCheckListBox(QWidget* parent = nullptr);

    // The connection its query runs on.
    void SetLibrary(TLibrary* library) { library_ = library; }
    const QString& SQL() const { return sql_; }
    // A different text empties the list and fills it from the query, every entry unchecked.
    // A failing query throws the library's ESqlError and changes nothing.
    void SetSQL(const QString& sql);
    bool Distinct() const { return distinct_; }
    void SetDistinct(bool distinct) { distinct_ = distinct; }

    int Count() const;
    int IdAt(int row) const;
    bool Checked(int row) const;
    void SetChecked(int row, bool checked);
    // The identifiers of the checked entries, in list order.
    std::vector<int> CheckedIDs() const;

    TEntryListModel* Model() const { return model_; }

private:
    TLibrary* library_ = nullptr;
    QString sql_;
    bool distinct_ = false;
    TEntryListModel* model_;
};

}  // namespace cavora
