#pragma once
// "Autocomposizione rete a fibra ottica...": the values of a fibre network design. The source
// and converter lists come from the library settings' "IDsSource" and "IDsConverter"; the
// design itself is the core's RunFibreDesign.
#include <QDialog>

#include <optional>

#include "design/FibreDesign.h"

class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

namespace cavora {

class TLibrary;
struct TSettings;

inline constexpr const char* kWizardCaption = "Autocomposizione rete a fibra ottica...";
// The lists beside the floors and the units.
inline constexpr int kKindPassante = 0;  // taps in cascade
inline constexpr int kKindRadiale = 1;   // a splitter tree

class TFWizard : public QDialog {
    Q_OBJECT

public:
    TFWizard(TLibrary& library, const TSettings& settings, QWidget* parent = nullptr);

    // The chosen values: floors and units negative for "Passante".
    TDesignInput Values() const;

    QComboBox* SourceList() const { return source_; }
    QDoubleSpinBox* LevelEdit() const { return level_; }
    QSpinBox* RisersEdit() const { return risers_; }
    QSpinBox* FloorsEdit() const { return floors_; }
    QSpinBox* UnitsEdit() const { return units_; }
    QComboBox* FloorsKind() const { return floorsKind_; }
    QComboBox* UnitsKind() const { return unitsKind_; }
    QComboBox* ConverterList() const { return converter_; }
    QPushButton* OkButton() const { return ok_; }

private:
    // The level only for the user's level, a kind only for a count above 1, "Ok" only while
    // one count is above 1.
    void UpdateControls();

    QComboBox* source_ = nullptr;
    QDoubleSpinBox* level_ = nullptr;
    QSpinBox* risers_ = nullptr;
    QSpinBox* floors_ = nullptr;
    QSpinBox* units_ = nullptr;
    QComboBox* floorsKind_ = nullptr;
    QComboBox* unitsKind_ = nullptr;
    QComboBox* converter_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// Shows the dialog modally; the values after "Ok", nothing when cancelled.
std::optional<TDesignInput> RunWizard(QWidget* parent, TLibrary& library,
                                      const TSettings& settings);

}  // namespace cavora
