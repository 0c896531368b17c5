#pragma once
// "Stampa": printer, font, orientation and the sections of the report. Which choices can be
// changed follows the core rule (report/PrintOptions.h).
#include <QDialog>
#include <QString>
#include <QStringList>

#include "report/PrintOptions.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace cavora {

// The entry of the printer list that writes the report to a PDF file. It is always offered,
// so that a machine without printers still gets its report.
inline constexpr const char* kPdfFileEntry = "File PDF";

struct TPrintDialogSetup {
    QStringList printers;  // the installed printers
    QString currentPrinter;  // selected when listed; otherwise the PDF file is
    QStringList fonts;       // shown sorted
    QString arialStandIn;    // selected when "Arial" is not installed: what replaces it
    bool partListShown = false;  // the document shows its part list: "Spuntati" can be chosen
};

inline constexpr const char* kDefaultReportFont = "Arial";
constexpr int kDefaultReportFontSize = 10;
constexpr int kMinReportFontSize = 4;
constexpr int kMaxReportFontSize = 24;

class TFPrint : public QDialog {
    Q_OBJECT

public:
    explicit TFPrint(const TPrintDialogSetup& setup, QWidget* parent = nullptr);

    TPrintOptions Options() const;
    // The chosen printer's name; empty when the PDF file is chosen.
    QString Printer() const;
    bool PdfChosen() const;
    QString FontFace() const;
    int FontSize() const;
    bool Portrait() const;

    // The controls, for the tests that drive the dialog.
    QComboBox* PrinterList() const { return printers_; }
    QComboBox* FontList() const { return fonts_; }
    QSpinBox* FontSizeBox() const { return size_; }
    QRadioButton* PortraitButton() const { return portrait_; }
    QRadioButton* LandscapeButton() const { return landscape_; }
    QCheckBox* SchemaBox() const { return schema_; }
    QCheckBox* NodeLabelsBox() const { return nodeLabels_; }
    QCheckBox* EdgeLabelsBox() const { return edgeLabels_; }
    QCheckBox* PartListBox() const { return partList_; }
    QCheckBox* PricesBox() const { return prices_; }
    QCheckBox* LongDescriptionBox() const { return longDescription_; }
    QCheckBox* TickedOnlyBox() const { return tickedOnly_; }
    QCheckBox* TestPointBox() const { return testPoints_; }
    QCheckBox* PreviewBox() const { return preview_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

private:
    // Enables the dependent choices and "Ok" (which needs a section to print).
    void UpdateEnabling();

    bool partListShown_ = false;
    QComboBox* printers_ = nullptr;
    QComboBox* fonts_ = nullptr;
    QSpinBox* size_ = nullptr;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    QCheckBox* schema_ = nullptr;
    QCheckBox* nodeLabels_ = nullptr;
    QCheckBox* edgeLabels_ = nullptr;
    QCheckBox* partList_ = nullptr;
    QCheckBox* prices_ = nullptr;
    QCheckBox* longDescription_ = nullptr;
    QCheckBox* tickedOnly_ = nullptr;
    QCheckBox* testPoints_ = nullptr;
    QCheckBox* preview_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace cavora
