#pragma once
// "Opzioni...": the user's settings on two pages, and the association of the documents with
// the program. "Ok" copies what the dialog shows into the settings; "Annulla" changes nothing.
#include <QDialog>

#include <string>
#include <vector>

#include "app/OptionsValues.h"
#include "ui/app/FileAssociation.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace cavora {

class TLibrary;
class TColorButton;
class TFolderEdit;
class TxSQLComboBox;
struct TSettings;

// The three cable lists of "Cavo (RF / SK-SK / SK-FC)".
enum TCableList : int {
    kCableListRf = 0,
    kCableListSkSk = 1,
    kCableListSkFc = 2,
    kCableListCount = 3,
};

// The pages in their order.
enum TOptionsPage : int {
    kOptionsGeneral = 0,
    kOptionsDrawing = 1,
    kOptionsFibre = 2,
};

class TFOptions : public QDialog {
    Q_OBJECT

public:
    // Loaded from the settings; "Ok" writes into them.
    TFOptions(TLibrary& library, TSettings& settings, TAssociationPlace place = {},
              QWidget* parent = nullptr);

    // What the controls show now.
    TOptionsValues Values() const;
    // "Ok": copies the values into the settings, applying the association on the way.
    void doOk();

    QTabWidget* Pages() const { return pages_; }
    QComboBox* RuleList() const { return rule_; }
    TxSQLComboBox* ModulationList() const { return modulation_; }
    TxSQLComboBox* CableList(int which) const { return cables_[which]; }
    QDoubleSpinBox* LengthEdit() const { return length_; }
    QCheckBox* ConfirmCheck() const { return confirm_; }
    TColorButton* ColorStd() const { return colorStd_; }
    TColorButton* ColorAlt() const { return colorAlt_; }
    TFolderEdit* PathEdit() const { return path_; }
    QSpinBox* RecentCount() const { return recent_; }
    QCheckBox* AutoOpenCheck() const { return autoOpen_; }
    QCheckBox* AssociationCheck() const { return association_; }
    QCheckBox* GridCheck() const { return grid_; }
    QRadioButton* LineRadio() const { return line_; }
    QRadioButton* DotRadio() const { return dot_; }
    QCheckBox* OrthoCheck() const { return ortho_; }
    QCheckBox* NodeLabelCheck() const { return nodeLabel_; }
    QCheckBox* EdgeLabelCheck() const { return edgeLabel_; }
    QCheckBox* TPCheck() const { return tp_; }
    TColorButton* ColorTP() const { return colorTP_; }
    QComboBox* FontList() const { return font_; }
    QSpinBox* FontSizeEdit() const { return fontSize_; }

private:
    QWidget* BuildGeneral(TLibrary& library);
    QWidget* BuildDrawing();
    // `storedFont` is shown greyed when the font list has no item for it.
    void Load(const TOptionsValues& values, const QString& storedFont);
    // "Linea" and "Punto" only while "Griglia" is ticked.
    void GridToggled();

    TSettings& settings_;
    TAssociationPlace place_;
    QTabWidget* pages_ = nullptr;
    QComboBox* rule_ = nullptr;
    TxSQLComboBox* modulation_ = nullptr;
    TxSQLComboBox* cables_[kCableListCount] = {};
    QDoubleSpinBox* length_ = nullptr;
    QCheckBox* confirm_ = nullptr;
    TColorButton* colorStd_ = nullptr;
    TColorButton* colorAlt_ = nullptr;
    TFolderEdit* path_ = nullptr;
    QSpinBox* recent_ = nullptr;
    QCheckBox* autoOpen_ = nullptr;
    QCheckBox* association_ = nullptr;
    QCheckBox* grid_ = nullptr;
    QRadioButton* line_ = nullptr;
    QRadioButton* dot_ = nullptr;
    QCheckBox* ortho_ = nullptr;
    QCheckBox* nodeLabel_ = nullptr;
    QCheckBox* edgeLabel_ = nullptr;
    QCheckBox* tp_ = nullptr;
    TColorButton* colorTP_ = nullptr;
    QComboBox* font_ = nullptr;
    QSpinBox* fontSize_ = nullptr;
};

// The screen's font families, as the font list offers them.
std::vector<std::string> ScreenFonts();

// Shows the dialog; true after "Ok", when the settings hold its values. The caller stores
// them.
bool RunOptionsDialog(QWidget* parent, TLibrary& library, TSettings& settings,
                      const TAssociationPlace& place = {});

}  // namespace cavora
