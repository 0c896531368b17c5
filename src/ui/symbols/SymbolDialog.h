#pragma once
// "Simboli...": the library maintainer's editor of the shared symbols. The list, the two
// fields, the text and the preview only show the state of the core's TSymbolEditor and
// forward the user's edits to it.
#include <QAbstractTableModel>
#include <QDialog>
#include <QImage>
#include <QPainter>

#include <memory>

#include "symbols/SymbolEditor.h"
#include "ui/symbols/QtCanvas.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace cavora {

class TLibrary;
class ISymbolSource;
struct TSettings;

// The rows of the editor as a read-only table: "ID" and "Descrizione".
class TSymbolListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TSymbolListModel(const TSymbolEditor& editor, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The editor's rows changed (read anew, or the current one edited).
    void Reset();
    void RowChanged(int row);
    // A row change can put back what a refused store left in the rows.
    void AllChanged();

private:
    const TSymbolEditor& editor_;
};

class TFSymbol : public QDialog {
    Q_OBJECT

public:
    TFSymbol(TLibrary& library, const TSettings& settings, ISymbolSource* symbols,
             QWidget* parent = nullptr);
    ~TFSymbol() override;

    const TSymbolEditor& Editor() const { return *editor_; }
    QTableView* List() const { return list_; }
    QLineEdit* IdsEdit() const { return ids_; }
    QLineEdit* DescriptionEdit() const { return description_; }
    QPlainTextEdit* Memo() const { return memo_; }
    QPushButton* RenderButton() const { return render_; }
    QPushButton* CloseButton() const { return close_; }
    // What the preview shows now.
    QImage PreviewImage() const { return image_.copy(); }

    // Stores the pending edit as the dialog closes, whichever way it is closed.
    void done(int result) override;

private:
    void CurrentRowChanged(int row);
    void Render();
    // Puts the current row's fields, its text and the preview on screen.
    void ShowCurrent();
    void ShowPreview();
    void Report(const TSymbolStoreResult& result);

    // The preview's image and its canvas live as long as the dialog; declared before the
    // editor, which draws on them.
    QImage image_;
    QPainter painter_;
    std::unique_ptr<QtCanvas> canvas_;
    std::unique_ptr<TSymbolEditor> editor_;
    TSymbolListModel* model_ = nullptr;
    QTableView* list_ = nullptr;
    QLineEdit* ids_ = nullptr;
    QLineEdit* description_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QLabel* preview_ = nullptr;
    QPushButton* render_ = nullptr;
    QPushButton* close_ = nullptr;
    bool syncing_ = false;  // the dialog itself is moving the list or filling the fields
    bool closed_ = false;
};

}  // namespace cavora
