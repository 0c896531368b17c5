#pragma once
// The part list as a document window shows it instead of its drawing: the grid (no sorting,
// moving or filtering, columns fitted to the width in the designed proportions), a footer row
// with the price note and the sum of the amounts, the Delete key emptying a manual quantity,
// and library articles dropped on it counted by hand.
#include <QTableView>
#include <QWidget>

namespace cavora {

class TPartListGrid;
class TPartListModel;
class TPartListFooter;

// The table itself: keys and column fitting.
class TPartListTable : public QTableView {
    Q_OBJECT

public:
    explicit TPartListTable(QWidget* parent = nullptr);

    // Sets the shown columns to the designed widths, scaled to the width available; the
    // tick column keeps its own.
    void FitColumns();

protected:
    bool event(QEvent* event) override;
    // Delete empties the manual quantity of the current row.
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

class TPartListView : public QWidget {
    Q_OBJECT

public:
    TPartListView(TPartListGrid& grid, QWidget* parent = nullptr);

    TPartListTable* Table() const { return table_; }
    TPartListModel* Model() const { return model_; }
    QWidget* Footer() const;
    // The rows were rebuilt: shown again from the first.
    void Reload();
    // A library article dropped on the list: its manual quantity grows by 1. The row is
    // focused.
    void AddArticle(int article);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FocusRow(int row);

    TPartListModel* model_ = nullptr;
    TPartListTable* table_ = nullptr;
    TPartListFooter* footer_ = nullptr;
};

}  // namespace cavora
