/*
 * Builds the options dialog, fills it from the settings and writes it back on "Ok". The
 * constructor builds the "Generale" and "Disegno" pages and a disabled third tab, then calls Load
 * with what OptionsFromSettings derives from the settings, the screen fonts and the file
 * association. Values reads every control back into a TOptionsValues. An unset choice goes into a
 * control as index or ID -1 and comes back out as no value. doOk hands the values to ApplyOptions,
 * which may call back into DoAssociation, and shows any error that call reports. RunOptionsDialog
 * runs the dialog through Prompts().runDialog, so the way it is shown can be replaced.
 */
#include "ui/app/OptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

#include "app/RecentFiles.h"
#include "app/Settings.h"
#include "library/Library.h"
#include "ui/app/DialogHeader.h"
#include "ui/app/PickerControls.h"
#include "ui/app/Prompts.h"
#include "ui/controls/TxSQLComboBox.h"

namespace cavora {
namespace {

// Selects the id first and the shown text second, the same two columns that CableSql selects for
// the cable lists.
const QString kModulationSql =
    QStringLiteral("SELECT [id], [name] FROM [tfModulations] ORDER BY [name]");
// Indexed by TCableList: entry i is the article type whose cables fill cables_[i].
constexpr int kCableKinds[kCableListCount] = {kArticleCableRf, kArticleCableSkSk,
                                              kArticleCableSkFc};
constexpr double kLengthStep = 0.1;  // the page keys step ten times as far: 1 m
// With two decimals a length such as 12.35 is kept exactly, and each 0.1 step moves it to 12.45,
// 12.55 and so on, between 0 and 99999.
constexpr int kLengthDecimals = 2;
constexpr double kLengthMax = 99999;

// The kind is written into the query as a plain integer. For example, a kind of 5 gives "... WHERE
// [IDType]=5 ORDER BY [CodeAlt]".
QString CableSql(int kind)
{
    return QStringLiteral("SELECT [id], [CodeAlt] FROM [taArticles] WHERE [IDType]=") +
           QString::number(kind) + QStringLiteral(" ORDER BY [CodeAlt]");
}

// Creates a list owned by parent and named so it can be found by object name. AdjustToContents
// lets each list take the width of its longest entry, because Row packs the lists to the left.
TxSQLComboBox* SqlList(TLibrary& library, const QString& sql, const char* name, QWidget* parent)
{
    auto* list = new TxSQLComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->SetLibrary(&library);
    list->SetSQL(sql);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}

// A chosen entry's identifier, nothing when none is chosen.
std::optional<int> ChosenId(const TxSQLComboBox* list)
{
    // A list with no current item yields no value instead of whatever ID() returns without one.
    if (list->currentIndex() < 0) return std::nullopt;
    return list->ID();
}

QCheckBox* Check(const QString& text, const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

TColorButton* ColorButton(const char* name, QWidget* parent)
{
    auto* button = new TColorButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The buddy makes the label's mnemonic move focus to the control. For the folder edit, the focus
// then goes through its focus proxy to its line edit.
QLabel* Label(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// Controls side by side in one cell of a grid, packed to the left.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets) row->addWidget(w);
    // The trailing stretch takes the spare width, so the controls keep their natural size.
    row->addStretch(1);
    return row;
}

}  // namespace

// Lists the same families in the same order as the font list built in BuildDrawing.
// OptionsFromSettings gets them, and Load looks up any font name it returns by exact,
// case-sensitive text.
std::vector<std::string> ScreenFonts()
{
    std::vector<std::string> fonts;
    for (const QString& family : QFontDatabase::families()) fonts.push_back(family.toStdString());
    return fonts;
}

// The pages must exist before Load at the end, because Load writes into the controls that the
// builders create. Tabs are added in TOptionsPage order, so kOptionsFibre (2) disables the
// placeholder tab and kOptionsGeneral (0) opens the first page.
TFOptions::TFOptions(TLibrary& library, TSettings& settings, TAssociationPlace place,
                     QWidget* parent)
    : QDialog(parent), settings_(settings), place_(std::move(place))
{
    setWindowTitle(QStringLiteral("Opzioni..."));
    auto* outer = new QVBoxLayout(this);
    // No outer margins, so the header spans the whole width; the body below sets its own margins.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(MakeDialogHeader(QStringLiteral("Impostazioni"),
                                      QStringLiteral("Impostazioni generali del programma"), this));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 12);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pages"));
    pages_->addTab(BuildGeneral(library), QStringLiteral("Generale"));
    pages_->addTab(BuildDrawing(), QStringLiteral("Disegno"));
    // The fibre design's lists are kept in the library; the page stays closed.
    pages_->addTab(new QWidget(pages_), QStringLiteral("Autocomposizione Fibra Ottica"));
    pages_->setTabEnabled(kOptionsFibre, false);
    pages_->setCurrentIndex(kOptionsGeneral);
    body->addWidget(pages_, 1);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("bOk"));
    ok->setDefault(true);
    // doOk runs before accept(), so the settings are updated before the dialog closes. An
    // association error is shown, but the dialog still closes as accepted.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        doOk();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    body->addWidget(buttons);
    outer->addLayout(body, 1);

    // The stored font name is passed separately so Load can show it when the values carry no font
    // name.
    Load(OptionsFromSettings(settings_, ScreenFonts(), GetAssociation(place_)),
         QString::fromStdString(settings_.fontName));
}

// Builds the "Generale" page as a two-column grid: a label in column 0, and the control or row of
// controls in column 1.
QWidget* TFOptions::BuildGeneral(TLibrary& library)
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);

    rule_ = new QComboBox(page);
    rule_->setObjectName(QStringLiteral("cbRule"));
    // Items follow kRuleNames, so the rule value is the item index and -1 means no rule.
    for (const char* name : kRuleNames) rule_->addItem(QString::fromUtf8(name));
    modulation_ = SqlList(library, kModulationSql, "cxModulation", page);
    const char* cableNames[kCableListCount] = {"cxCable", "cxCableSKSK", "cxCableSKFC"};
    for (int i = 0; i < kCableListCount; ++i)
        cables_[i] = SqlList(library, CableSql(kCableKinds[i]), cableNames[i], page);

    length_ = new QDoubleSpinBox(page);
    length_->setObjectName(QStringLiteral("seLength"));
    // Italian locale: the spin box shows and reads a comma as the decimal separator, e.g. "12,50".
    length_->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    length_->setDecimals(kLengthDecimals);
    length_->setRange(0, kLengthMax);
    length_->setSingleStep(kLengthStep);
    confirm_ = Check(QStringLiteral("Visualizza proprietà"), "chkConfirm", page);

    colorStd_ = ColorButton("clrStd", page);
    colorAlt_ = ColorButton("clrAlt", page);
    path_ = new TFolderEdit(page);
    path_->setObjectName(QStringLiteral("edPath"));
    path_->setMinimumWidth(320);

    // The recent-files list has a fixed length; it is shown, not chosen.
    recent_ = new QSpinBox(page);
    recent_->setObjectName(QStringLiteral("seRecent"));
    // Minimum, maximum and value are all kRecentFilesCapacity, so the box shows the one fixed
    // length.
    recent_->setRange(kRecentFilesCapacity, kRecentFilesCapacity);
    recent_->setValue(kRecentFilesCapacity);
    recent_->setEnabled(false);
    autoOpen_ = Check(QStringLiteral("Apri ultimo progetto all'avvio"), "chkAutoOpen", page);
    // Disabled but still loaded and read back, so the stored value passes through "Ok" unchanged.
    autoOpen_->setEnabled(false);
    association_ = Check(QStringLiteral("Associazione file (apertura da esplora risorse)"),
                         "chkAssociation", page);

    // Each row puts its label at row and its controls at row++. The post-increment moves to the
    // next row only after both cells share the current one.
    int row = 0;
    grid->addWidget(Label(QStringLiteral("Livelli di riferimento"), rule_, page), row, 0);
    grid->addLayout(Row({rule_}), row++, 1);
    grid->addWidget(Label(QStringLiteral("Modulazione"), modulation_, page), row, 0);
    grid->addLayout(Row({modulation_}), row++, 1);
    // The label's buddy is the RF list alone, so its mnemonic focuses the first of the three
    // lists.
    grid->addWidget(Label(QStringLiteral("Cavo (RF / SK-SK / SK-FC)"), cables_[kCableListRf], page),
                    row, 0);
    grid->addLayout(Row({cables_[kCableListRf], cables_[kCableListSkSk], cables_[kCableListSkFc]}),
                    row++, 1);
    grid->addWidget(Label(QStringLiteral("Lunghezza"), length_, page), row, 0);
    grid->addLayout(Row({length_, confirm_}), row++, 1);
    grid->addWidget(Label(QStringLiteral("Colore"), colorStd_, page), row, 0);
    grid->addLayout(Row({colorStd_, colorAlt_}), row++, 1);
    grid->addWidget(Label(QStringLiteral("Percorso progetti"), path_, page), row, 0);
    grid->addWidget(path_, row++, 1);
    grid->addWidget(Label(QStringLiteral("Progetti recenti"), recent_, page), row, 0);
    grid->addLayout(Row({recent_, autoOpen_}), row++, 1);
    // The association check spans both columns, with no label beside it.
    grid->addWidget(association_, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // The stretch on the row after the last one keeps the controls at the top of the page.
    grid->setRowStretch(row, 1);
    return page;
}

// Builds the "Disegno" page. The grid style radios sit indented under "Griglia", and the font
// family and size share one row.
QWidget* TFOptions::BuildDrawing()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);

    grid_ = Check(QStringLiteral("Griglia"), "chkGrid", page);
    line_ = new QRadioButton(QStringLiteral("Linea"), page);
    line_->setObjectName(QStringLiteral("rbLine"));
    dot_ = new QRadioButton(QStringLiteral("Punto"), page);
    dot_->setObjectName(QStringLiteral("rbDot"));
    ortho_ = Check(QStringLiteral("Ortogonale"), "chkOrtho", page);
    nodeLabel_ = Check(QStringLiteral("Etichette componenti"), "chkNodeLabel", page);
    edgeLabel_ = Check(QStringLiteral("Etichette collegamenti"), "chkEdgeLabel", page);
    tp_ = Check(QStringLiteral("Etichette Test Point"), "chkTP", page);
    colorTP_ = ColorButton("clrTP", page);
    font_ = new QComboBox(page);
    font_->setObjectName(QStringLiteral("cbFont"));
    // The same families ScreenFonts returns, so a font name found there is found here at the same
    // place.
    for (const QString& family : QFontDatabase::families()) font_->addItem(family);
    fontSize_ = new QSpinBox(page);
    fontSize_->setObjectName(QStringLiteral("seFontSize"));
    fontSize_->setRange(kFontSizeMin, kFontSizeMax);
    // Clicking "Griglia" enables or disables the style radios at once.
    connect(grid_, &QCheckBox::toggled, this, &TFOptions::GridToggled);

    int row = 0;
    grid->addWidget(grid_, row++, 0, 1, 2);
    auto* gridKind = Row({line_, dot_});
    gridKind->setContentsMargins(20, 0, 0, 0);
    grid->addLayout(gridKind, row++, 0, 1, 2);
    for (QCheckBox* box : {ortho_, nodeLabel_, edgeLabel_, tp_}) grid->addWidget(box, row++, 0, 1, 2);
    grid->addWidget(Label(QStringLiteral("Colore collegamento"), colorTP_, page), row, 0);
    grid->addLayout(Row({colorTP_}), row++, 1);
    grid->addWidget(Label(QStringLiteral("Carattere"), font_, page), row, 0);
    grid->addLayout(Row({font_, fontSize_}), row++, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
    return page;
}

// Copies every value into its control. A missing rule, modulation or cable becomes -1, which
// leaves the control with no choice.
void TFOptions::Load(const TOptionsValues& v, const QString& storedFont)
{
    rule_->setCurrentIndex(v.rule.value_or(-1));
    modulation_->SetID(v.modulation.value_or(-1));
    cables_[kCableListRf]->SetID(v.cable.value_or(-1));
    cables_[kCableListSkSk]->SetID(v.cableSKSK.value_or(-1));
    cables_[kCableListSkFc]->SetID(v.cableSKFC.value_or(-1));
    length_->setValue(v.edgeLength);
    confirm_->setChecked(v.edgeConfirm);
    colorStd_->SetColor(v.edgeColorStd);
    colorAlt_->SetColor(v.edgeColorAlt);
    path_->SetFolder(QString::fromStdString(v.path));
    autoOpen_->setChecked(v.autoOpen);
    association_->setChecked(v.association);
    grid_->setChecked(v.grid);
    (v.gridLine ? line_ : dot_)->setChecked(true);
    ortho_->setChecked(v.ortho);
    nodeLabel_->setChecked(v.nodeLabel);
    edgeLabel_->setChecked(v.edgeLabel);
    tp_->setChecked(v.tp);
    colorTP_->SetColor(v.edgeColorTP);
    // findText gives -1 when the name is not in the list, which leaves the list with no current
    // font.
    if (v.fontName) {
        font_->setCurrentIndex(font_->findText(QString::fromStdString(*v.fontName),
                                               Qt::MatchExactly | Qt::MatchCaseSensitive));
    } else {
        // Kept as it is unless another font is chosen: shown greyed in the empty list.
        font_->setCurrentIndex(-1);
        // A combo box shows its placeholder text only while its current index is -1.
        font_->setPlaceholderText(storedFont);
        font_->setToolTip(QStringLiteral("Carattere non presente: resta quello impostato"));
    }
    fontSize_->setValue(v.fontSize);
    // Called directly because setChecked emits toggled only when the state changes. A grid already
    // unticked would otherwise leave the radios enabled.
    GridToggled();
}

void TFOptions::GridToggled()
{
    line_->setEnabled(grid_->isChecked());
    dot_->setEnabled(grid_->isChecked());
}

// Mirrors Load control by control. An index or ID of -1 becomes no value, so values that were
// never set come back unset.
TOptionsValues TFOptions::Values() const
{
    TOptionsValues v;
    if (rule_->currentIndex() >= 0) v.rule = rule_->currentIndex();
    v.modulation = ChosenId(modulation_);
    v.cable = ChosenId(cables_[kCableListRf]);
    v.cableSKSK = ChosenId(cables_[kCableListSkSk]);
    v.cableSKFC = ChosenId(cables_[kCableListSkFc]);
    v.edgeLength = length_->value();
    v.edgeConfirm = confirm_->isChecked();
    v.edgeColorStd = colorStd_->Color();
    v.edgeColorAlt = colorAlt_->Color();
    v.path = path_->Folder().toStdString();
    v.autoOpen = autoOpen_->isChecked();
    v.association = association_->isChecked();
    v.grid = grid_->isChecked();
    // Taken from the "Linea" radio alone: when "Punto" is checked, this is false.
    v.gridLine = line_->isChecked();
    v.ortho = ortho_->isChecked();
    v.nodeLabel = nodeLabel_->isChecked();
    v.edgeLabel = edgeLabel_->isChecked();
    v.tp = tp_->isChecked();
    // With no current item the font name stays unset. Load treats that case as keeping the font
    // already in the settings.
    if (font_->currentIndex() >= 0) v.fontName = font_->currentText().toStdString();
    v.fontSize = fontSize_->value();
    v.edgeColorTP = colorTP_->Color();
    return v;
}

// The callback stores its error text in error. If ApplyOptions calls it more than once, only the
// last text remains. An empty text shows no message.
void TFOptions::doOk()
{
    QString error;
    ApplyOptions(settings_, Values(), [&](bool on) { error = DoAssociation(on, place_); });
    if (!error.isEmpty()) Prompts().message(this, error);
}

// A runner that never closes the dialog leaves result() at its initial Rejected value, so the
// function answers false.
bool RunOptionsDialog(QWidget* parent, TLibrary& library, TSettings& settings,
                      const TAssociationPlace& place)
{
    TFOptions dialog(library, settings, place, parent);
    Prompts().runDialog(dialog);
    return dialog.result() == QDialog::Accepted;
}

}  // namespace cavora
