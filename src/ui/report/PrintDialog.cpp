/*
 * Builds the "Stampa" dialog from a TPrintDialogSetup. It offers a printer list ending in the PDF
 * file entry, a sorted font list with a size box, orientation buttons with landscape disabled, and
 * section check boxes whose initial states come from a default TPrintOptions. Toggling the schema,
 * part list or test point box calls UpdateEnabling. That method reads Options, asks PrintEnabling
 * which dependent boxes can be used, and enables "Ok" only while AnySection holds. After the
 * dialog closes, the caller reads the choices through Options, Printer, PdfChosen and the font and
 * orientation accessors.
 */
#include "ui/report/PrintDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace cavora {
namespace {

// The PDF entry carries no printer name.
constexpr int kPdfRole = Qt::UserRole + 1;

// The object name lets the box be found with findChild.
QCheckBox* Box(const QString& caption, bool on, const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(on);
    return box;
}

// A dependent choice sits under its section, indented.
QWidget* Indented(QCheckBox* box)
{
    // The 20-pixel left margin draws the dependent box under its section.
    box->setContentsMargins(20, 0, 0, 0);
    return box;
}

}  // namespace

TFPrint::TFPrint(const TPrintDialogSetup& setup, QWidget* parent)
    : QDialog(parent), partListShown_(setup.partListShown)
{
    setWindowTitle(QStringLiteral("Stampa"));
    setObjectName(QStringLiteral("TFPrint"));
    auto* layout = new QVBoxLayout(this);

    auto* device = new QGroupBox(QStringLiteral("Stampante"), this);
    auto* form = new QFormLayout(device);
    printers_ = new QComboBox(device);
    printers_->setObjectName(QStringLiteral("printerList"));
    // Each printer entry carries its name as item data, which Printer returns.
    for (const QString& name : setup.printers) printers_->addItem(name, name);
    printers_->addItem(QString::fromLatin1(kPdfFileEntry));
    // The PDF entry has no name data, only kPdfRole set to true. PdfChosen reads that role, and
    // Printer returns an empty string for this entry.
    printers_->setItemData(printers_->count() - 1, true, kPdfRole);
    const int current = setup.printers.indexOf(setup.currentPrinter);
    // A default printer that is empty or not installed selects the last entry, the PDF file.
    printers_->setCurrentIndex(current >= 0 ? current : printers_->count() - 1);
    form->addRow(QStringLiteral("Nome"), printers_);

    auto* fontRow = new QHBoxLayout;
    fonts_ = new QComboBox(device);
    fonts_->setObjectName(QStringLiteral("fontList"));
    QStringList fonts = setup.fonts;
    fonts.removeDuplicates();
    // Sorting is done before the lookups below, so the indexes found in fonts match the combo's
    // rows.
    fonts.sort(Qt::CaseInsensitive);
    fonts_->addItems(fonts);
    int arial = fonts.indexOf(QString::fromLatin1(kDefaultReportFont));
    // Falls back to the family that actually stands in for Arial. When neither is listed, the
    // combo keeps its first font.
    if (arial < 0) arial = fonts.indexOf(setup.arialStandIn);
    if (arial >= 0) fonts_->setCurrentIndex(arial);
    size_ = new QSpinBox(device);
    size_->setObjectName(QStringLiteral("fontSize"));
    size_->setRange(kMinReportFontSize, kMaxReportFontSize);
    size_->setValue(kDefaultReportFontSize);
    fontRow->addWidget(fonts_, 1);
    fontRow->addWidget(size_);
    form->addRow(QStringLiteral("Carattere"), fontRow);

    auto* orientation = new QHBoxLayout;
    portrait_ = new QRadioButton(QStringLiteral("Verticale"), device);
    portrait_->setObjectName(QStringLiteral("portrait"));
    portrait_->setChecked(true);
    landscape_ = new QRadioButton(QStringLiteral("Orizzontale"), device);
    landscape_->setObjectName(QStringLiteral("landscape"));
    // The report is laid out for portrait pages; landscape print areas are turned on them.
    landscape_->setEnabled(false);
    orientation->addWidget(portrait_);
    orientation->addWidget(landscape_);
    orientation->addStretch();
    form->addRow(QStringLiteral("Orientamento"), orientation);
    layout->addWidget(device);

    auto* sections = new QGroupBox(QStringLiteral("Contenuto"), this);
    auto* list = new QVBoxLayout(sections);
    // A default-constructed TPrintOptions gives each box its initial tick.
    const TPrintOptions d;
    schema_ = Box(QStringLiteral("Schema"), d.schema, "cxSchema", sections);
    nodeLabels_ = Box(QStringLiteral("Etichette componenti"), d.nodeLabels, "cxNodeLabels", sections);
    edgeLabels_ =
        Box(QStringLiteral("Etichette collegamenti"), d.edgeLabels, "cxEdgeLabels", sections);
    partList_ = Box(QStringLiteral("Elenco componenti"), d.partList, "cxList", sections);
    prices_ = Box(QStringLiteral("Prezzi"), d.prices, "cxPrices", sections);
    longDescription_ =
        Box(QStringLiteral("Descrizione estesa"), d.longDescription, "cxLongDescription", sections);
    tickedOnly_ = Box(QStringLiteral("Spuntati"), d.tickedOnly, "cxTicked", sections);
    testPoints_ = Box(QStringLiteral("Test Point"), d.testPoints, "cxTestPoint", sections);
    preview_ = Box(QStringLiteral("Anteprima"), d.preview, "cxPreview", sections);
    list->addWidget(schema_);
    list->addWidget(Indented(nodeLabels_));
    list->addWidget(Indented(edgeLabels_));
    list->addWidget(partList_);
    list->addWidget(Indented(prices_));
    list->addWidget(Indented(longDescription_));
    list->addWidget(Indented(tickedOnly_));
    list->addWidget(testPoints_);
    layout->addWidget(sections);
    layout->addWidget(preview_);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Only these three boxes trigger a new check of the enabling.
    for (QCheckBox* box : {schema_, partList_, testPoints_})
        connect(box, &QCheckBox::toggled, this, &TFPrint::UpdateEnabling);
    // Called once so the enabled states match the initial ticks before the dialog is shown.
    UpdateEnabling();
}

void TFPrint::UpdateEnabling()
{
    // The options are already passed through EffectiveOptions, so the enabling is judged on what
    // would actually be printed.
    const TPrintOptions o = Options();
    const TPrintEnabling e = PrintEnabling(o, partListShown_);
    nodeLabels_->setEnabled(e.nodeLabels);
    edgeLabels_->setEnabled(e.edgeLabels);
    prices_->setEnabled(e.prices);
    longDescription_->setEnabled(e.longDescription);
    tickedOnly_->setEnabled(e.tickedOnly);
    // Without a section there is nothing to print.
    ok_->setEnabled(AnySection(o));
}

TPrintOptions TFPrint::Options() const
{
    TPrintOptions o;
    o.schema = schema_->isChecked();
    o.nodeLabels = nodeLabels_->isChecked();
    o.edgeLabels = edgeLabels_->isChecked();
    o.partList = partList_->isChecked();
    o.prices = prices_->isChecked();
    o.longDescription = longDescription_->isChecked();
    o.tickedOnly = tickedOnly_->isChecked();
    o.testPoints = testPoints_->isChecked();
    o.preview = preview_->isChecked();
    // The raw ticks go through EffectiveOptions with partListShown_, so callers get the options as
    // the core adjusts them, not the raw states of the boxes.
    return EffectiveOptions(o, partListShown_);
}

// Printer entries carry no data in kPdfRole; the invalid QVariant converts to false.
bool TFPrint::PdfChosen() const { return printers_->currentData(kPdfRole).toBool(); }

QString TFPrint::Printer() const
{
    return PdfChosen() ? QString() : printers_->currentData().toString();
}

QString TFPrint::FontFace() const { return fonts_->currentText(); }
int TFPrint::FontSize() const { return size_->value(); }
bool TFPrint::Portrait() const { return portrait_->isChecked(); }

}  // namespace cavora
