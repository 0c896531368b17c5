#pragma once
// The "Libreria..." page of the main window's side panel: the article tree, the symbol of the
// focused article below it, its short description as the tooltip, the article sheet, the
// search by code and the source of the articles dragged onto a drawing or a part list.
#include <QImage>
#include <QList>
#include <QWidget>

#include "library/Library.h"

class QAction;
class QMenu;
class QTreeView;

namespace cavora {

struct TSettings;
class ISymbolSource;
class TArticlePreview;
class TArticleTreeModel;

inline constexpr const char* kSearchCaption = "Cerca...";
inline constexpr const char* kSearchNotFound = "non trovato...";

class TLibraryPanel : public QWidget {
    Q_OBJECT

public:
    // The settings and the symbols are the main window's, read at every preview.
    TLibraryPanel(const TSettings& settings, ISymbolSource* symbols, QWidget* parent = nullptr);

    // Shows these rows: the library's visible articles.
    void SetArticles(std::vector<TArticle> articles);
    // The context menu's actions in order, nullptr for a separator, and the action a double
    // click on a row without children runs.
    void SetActions(const QList<QAction*>& menu, QAction* edit);
    void ShowPriceColumn(bool shown);

    QTreeView* Tree() const { return tree_; }
    TArticleTreeModel* Model() const { return model_; }
    QMenu* ContextMenu() const { return menu_; }
    QImage PreviewImage() const;
    // The focused row, or nullptr.
    const TArticle* CurrentArticle() const;
    // Focuses the row of this ID, expanding what hides it; false when it is not shown.
    bool FocusArticle(int id);
    // Focuses the first row in tree order whose code is `code`, opening its groups.
    bool FocusArticleByCode(const QString& code);

    // "Proprietà...": the sheet of the focused article; nothing for a group or an empty tree.
    void ShowArticleSheet();
    // "Cerca...": asks for a part of a code and focuses the first row whose code holds it.
    void Search();
    // "Riduci vista" and "Espandi vista".
    void CollapseAll();
    void ExpandAll();

private:
    void FocusRow(int row);
    void FocusViewStart();
    void CurrentChanged();
    void RowDoubleClicked();

    TArticleTreeModel* model_ = nullptr;
    QTreeView* tree_ = nullptr;
    TArticlePreview* preview_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* edit_ = nullptr;
};

}  // namespace cavora
