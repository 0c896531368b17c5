#pragma once
// An editor whose drop-down is a read-only tree, as wide as the editor, filled from a query
// on the library whose rows are (identifier, parent identifier, texts...). Choosing a node
// puts its text in the editor; a double click in the tree closes the drop-down.
#include <utility>

#include "library/LookupTree.h"
#include "ui/controls/FieldBinding.h"

#include <QString>
#include <QWidget>

class QFrame;
class QLineEdit;
class QToolButton;
class QTreeView;

namespace cavora {

class TLibrary;
class TLookupTreeModel;

// Parent identifier of the top-level rows unless told otherwise.
inline constexpr int kDefaultIdRoot = 0;

class TxSQLTreeLookup : public QWidget {
    Q_OBJECT

public:
    explicit TxSQLTreeLookup(QWidget* parent = nullptr);

    void SetLibrary(TLibrary* library) { library_ = library; }
    const QString& SQL() const { return sql_; }
    // A different text is kept and the editor cleared; a non-empty one with a library set
    // merges its rows into the tree as it stands, sorts it when Sort is on, collapses it and
    // scrolls to its first node. A failing query throws the library's ESqlError and changes
    // nothing.
    void SetSQL(const QString& sql);
    bool Sort() const { return sort_; }
    // A new value runs the current query again, merging its rows into the tree.
    void SetSort(bool sort);
    int IDRoot() const { return idRoot_; }
    void SetIDRoot(int idRoot);

    // The identifier of the selected node; 0 when none is.
    int ID() const;
    // Selects the node with the identifier, or none. Ignored while a field is bound.
    void SetID(int id);
    const TLookupTree::TNode* FindObject(int id) const;

    // The tree lookup only notes the binding: it neither follows nor writes the field.
    void SetDataField(TFieldBinding binding) { binding_ = std::move(binding); }
    bool Bound() const { return binding_.Bound(); }

    QString Text() const;
    bool DroppedDown() const;
    void ShowPopup();
    void HidePopup();

    QTreeView* Tree() const { return tree_; }
    TLookupTreeModel* Model() const { return model_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Rerun();
    void NodeChosen();

    TLibrary* library_ = nullptr;
    QString sql_;
    bool sort_ = false;
    int idRoot_ = kDefaultIdRoot;
    TFieldBinding binding_;
    QLineEdit* editor_;
    QToolButton* button_;
    QFrame* popup_;
    QTreeView* tree_;
    TLookupTreeModel* model_;
};

}  // namespace cavora
