#pragma once
// "Sorgente": the signal rows a source pin feeds into the network, one per received channel.
// The grid shows the rows by ascending frequency; the pin gets them in the order they were
// made.
#include <QDialog>

#include <optional>
#include <vector>

#include "model/Elements.h"

class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace cavora {

class TLibrary;
class TSourceModel;
struct TSettings;
struct TSignalGroup;

class TFSource : public QDialog {
    Q_OBJECT

public:
    TFSource(TLibrary& library, const TSettings& settings, QWidget* parent = nullptr);

    // The user rows of the pin, in their order; computed rows are left out.
    void Load(const std::vector<TXS>& signals);
    // The pin's new rows, in creation order, each with the user flag.
    std::vector<TXS> Rows() const;

    QTableView* Grid() const { return grid_; }
    TSourceModel* Model() const { return model_; }
    QSortFilterProxyModel* Proxy() const { return proxy_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* RemoveButton() const { return remove_; }
    QPushButton* GroupsButton() const { return groups_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

public Q_SLOTS:
    // "+": a new row with the "Modulation" setting's values, made current.
    void doAdd();
    // "-": the selected rows go.
    void doRemove();
    // "Gruppi...": the signals dialog in its selecting mode; its emitter, or the emitters
    // directly under its group, become new rows.
    void doGroups();

private:
    // The grid's row of a row in creation order, made current.
    void FocusRow(int row);
    void UpdateButtons();

    TLibrary& library_;
    const TSettings& settings_;
    TSourceModel* model_ = nullptr;
    QSortFilterProxyModel* proxy_ = nullptr;
    QTableView* grid_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* groups_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace cavora
