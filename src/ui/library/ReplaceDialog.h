#pragma once
// "Sostituisci...": picks the article that is to take the place of a given one, from the
// visible articles of its library group or, with "Mostra tutto", from the whole library. The
// caller applies the choice; the editor's replace command also offers the scope "Selezione"
// or "Intero documento".
#include <QDialog>

#include "library/ReplaceFilter.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QTreeView;

namespace cavora {

class TArticleTreeModel;

// The tree's height with the scope list; without it the tree takes this much more.
inline constexpr int kReplaceTreeHeight = 300;
inline constexpr int kReplaceScopeGain = 25;
// The code column's width, and room beside it for two levels of indentation.
inline constexpr int kReplaceCodeWidth = 125;
inline constexpr int kReplaceTreeMargin = 100;

class TFReplace : public QDialog {
    Q_OBJECT

public:
    TFReplace(TLibrary& library, bool showScope, int givenArticle, QWidget* parent = nullptr);

    // The article chosen: the given one until "Ok".
    int ResultArticle() const { return result_; }
    // kScopeSelection or kScopeDocument.
    int ScopeIndex() const;
    const TReplaceFilter& Filter() const { return filter_; }

    QCheckBox* ShowAllBox() const { return showAll_; }
    QTreeView* Tree() const { return tree_; }
    TArticleTreeModel* Model() const { return model_; }
    QListWidget* ScopeList() const { return scope_; }
    QPushButton* OkButton() const { return ok_; }

    // Lists the rows "Mostra tutto" asks for, collapsed, on the first whose code holds the
    // given article's code.
    void doFilter();
    // Takes the focused row and closes with "Ok"; nothing while "Ok" is disabled.
    void doOk();

private:
    void UpdateOk();

    TReplaceFilter filter_;
    int result_ = 0;
    QCheckBox* showAll_ = nullptr;
    QTreeView* tree_ = nullptr;
    TArticleTreeModel* model_ = nullptr;
    QListWidget* scope_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace cavora
