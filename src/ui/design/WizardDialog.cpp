/*
 * Builds the design wizard's dialog: a source list with a level spin, three count spins with a
 * kind list beside floors and units, and a converter list, with the articles of both lists found
 * in the library by the IDs held in the settings. Every change of the source or of a count calls
 * UpdateControls, which enables the level, the kind lists and "Ok". Values folds each kind into
 * its count's sign, and RunWizard runs the dialog through the program's prompts and returns Values
 * only after "Ok".
 */
#include "ui/design/WizardDialog.h"

#include "ui/app/Prompts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdlib>

#include "app/Settings.h"
#include "library/Library.h"
#include "ui/QtText.h"

namespace cavora {
namespace {

// One item per article of the list that the library holds: "CodeAlt - DescShort", the
// article's ID as its data.
void AddArticles(QComboBox* list, TLibrary& library, const std::string& ids)
{
    // An ID with no article in the library adds nothing, so a list can be shorter than its
    // setting, or empty.
    for (const int id : SettingsIdList(ids)) {
        if (const std::optional<TArticle> a = library.FindArticle(id))
            list->addItem(Q(a->CodeAlt + " - " + a->DescShort), id);
    }
}

QSpinBox* CountEdit(int start, const char* name, QWidget* parent)
{
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // The range is the design's own, so a value outside it cannot reach Values.
    edit->setRange(kMinDesignCount, kMaxDesignCount);
    edit->setValue(start);
    return edit;
}

QComboBox* KindList(bool passante, const char* name, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    // Each item is inserted at the index its constant names, so currentIndex can be compared with
    // kKindPassante and kKindRadiale directly.
    list->insertItem(kKindPassante, QStringLiteral("Passante"));
    list->insertItem(kKindRadiale, QStringLiteral("Radiale"));
    list->setCurrentIndex(passante ? kKindPassante : kKindRadiale);
    return list;
}

int Signed(const QSpinBox* count, const QComboBox* kind)
{
    // e.g. 4 floors with "Passante" give -4, with "Radiale" 4.
    return kind->currentIndex() == kKindPassante ? -count->value() : count->value();
}

}  // namespace

TFWizard::TFWizard(TLibrary& library, const TSettings& settings, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8(kWizardCaption));
    const TDesignInput start;
    auto* layout = new QVBoxLayout(this);

    auto* sourceGroup = new QGroupBox(QStringLiteral("  Sorgente  "), this);
    auto* sourceLayout = new QVBoxLayout(sourceGroup);
    source_ = new QComboBox(sourceGroup);
    source_->setObjectName(QStringLiteral("cxSource"));
    // Data 0 marks the user's level; Values passes it on as source 0.
    source_->addItem(QStringLiteral("Livello utente (dBm)"), 0);
    AddArticles(source_, library, settings.idsSource);
    source_->setCurrentIndex(0);
    level_ = new QDoubleSpinBox(sourceGroup);
    level_->setObjectName(QStringLiteral("cxLevel"));
    // The Italian locale makes the comma the decimal separator.
    level_->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    level_->setDecimals(kDesignLevelDecimals);
    level_->setRange(kDesignLevelMin, kDesignLevelMax);
    level_->setValue(start.level);
    sourceLayout->addWidget(source_);
    sourceLayout->addWidget(level_);
    layout->addWidget(sourceGroup);

    auto* netGroup = new QGroupBox(QStringLiteral("  Rete  "), this);
    auto* grid = new QGridLayout(netGroup);
    risers_ = CountEdit(start.counts.risers, "cxRisers", netGroup);
    // The spins hold the count's size only; its sign selects the kind list's entry below, a
    // negative count choosing "Passante".
    floors_ = CountEdit(std::abs(start.counts.floors), "cxFloors", netGroup);
    units_ = CountEdit(std::abs(start.counts.units), "cxUnits", netGroup);
    floorsKind_ = KindList(start.counts.floors < 0, "cxFloorsKind", netGroup);
    unitsKind_ = KindList(start.counts.units < 0, "cxUnitsKind", netGroup);
    grid->addWidget(new QLabel(QStringLiteral("Numero di montanti"), netGroup), 0, 0);
    grid->addWidget(risers_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Numero di livelli"), netGroup), 1, 0);
    grid->addWidget(floors_, 1, 1);
    grid->addWidget(floorsKind_, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Numero di unità"), netGroup), 2, 0);
    grid->addWidget(units_, 2, 1);
    grid->addWidget(unitsKind_, 2, 2);
    layout->addWidget(netGroup);

    auto* converterGroup = new QGroupBox(QStringLiteral("  Convertitori  "), this);
    auto* converterLayout = new QVBoxLayout(converterGroup);
    converter_ = new QComboBox(converterGroup);
    converter_->setObjectName(QStringLiteral("cxConverter"));
    AddArticles(converter_, library, settings.idsConverter);
    // An empty converter list keeps no current item, and Values then answers converter 0.
    if (converter_->count() > 0) converter_->setCurrentIndex(0);
    converterLayout->addWidget(converter_);
    layout->addWidget(converterGroup);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("cxButtonOk"));
    ok_->setDefault(true);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(source_, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
    for (QSpinBox* count : {risers_, floors_, units_})
        connect(count, &QSpinBox::valueChanged, this, [this] { UpdateControls(); });
    // Run once here so the enabled states are right before the dialog first shows.
    UpdateControls();
}

void TFWizard::UpdateControls()
{
    // Item 0 is the user's level; an article as source has no level to type.
    level_->setEnabled(source_->currentIndex() == 0);
    // A disabled kind list still feeds Values: one floor with "Passante" still comes back as -1.
    floorsKind_->setEnabled(floors_->value() != 1);
    unitsKind_->setEnabled(units_->value() != 1);
    // Whether the counts are accepted is DesignCountsAccepted's rule; a disabled "Ok" also stops
    // Enter from accepting, since it is the default button.
    ok_->setEnabled(DesignCountsAccepted(risers_->value(), floors_->value(), units_->value()));
}

TDesignInput TFWizard::Values() const
{
    TDesignInput v;
    // Risers carry no kind and stay positive.
    v.counts = {risers_->value(), Signed(floors_, floorsKind_), Signed(units_, unitsKind_)};
    v.level = level_->value();
    v.source = source_->currentData().toInt();
    // With no converter listed, 0 stands for none.
    v.converter = converter_->count() > 0 ? converter_->currentData().toInt() : 0;
    return v;
}

std::optional<TDesignInput> RunWizard(QWidget* parent, TLibrary& library,
                                      const TSettings& settings)
{
    TFWizard dialog(library, settings, parent);
    // The dialog lives on this stack frame, so its result and fields can still be read after it
    // closes.
    Prompts().runDialog(dialog);
    // "Annulla" or closing the window gives no values.
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    return dialog.Values();
}

}  // namespace cavora
