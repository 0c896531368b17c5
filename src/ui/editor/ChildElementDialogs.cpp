// The small dialogs of the document window: a text, a test point's name, a page's settings.
// Each is a panel shown in a run-time dialog with "Ok" and "Annulla".
#include <limits>
#include <memory>

#include "ui/controls/TxForm.h"
#include "ui/editor/ChildWindow.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace cavora {
namespace {

// The memo of a text is 217 by 81 pixels.
constexpr int kMemoWidth = 217;
constexpr int kMemoHeight = 81;
// A name field wide enough for a test point's name.
constexpr int kNameWidth = 240;
// A page's "Zoom" is its size factor, in quarters.
constexpr double kMinPageZoom = 1;
constexpr double kMaxPageZoom = 25;
constexpr double kPageZoomStep = 0.25;
constexpr int kPageZoomDecimals = 2;
constexpr int kFirstPage = 1;

// Field names the tests look for.
constexpr const char* kTextMemo = "mText";
constexpr const char* kTestPointName = "eName";
constexpr const char* kPortrait = "rbPortrait";
constexpr const char* kLandscape = "rbLandscape";
constexpr const char* kDescription = "eDescription";
constexpr const char* kPage = "sePage";
constexpr const char* kZoom = "seZoom";

// "Ok" (the default button) and "Annulla" under the fields.
void AddButtons(QWidget* panel, QBoxLayout* layout)
{
    auto* buttons = new QDialogButtonBox(panel);
    QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
}

// A hidden panel on the window, sized to what it holds so that nothing is cut off.
std::unique_ptr<QWidget> MakePanel(QWidget* owner)
{
    auto panel = std::make_unique<QWidget>(owner);
    panel->hide();
    return panel;
}

void FitPanel(QWidget* panel)
{
    panel->adjustSize();
    panel->resize(panel->sizeHint().expandedTo(panel->minimumSizeHint()));
}

// The memo works with plain line feeds. A text's own lines may end in LF (as the document
// format stores them) or in CR LF (typed on the platform some documents come from): an edited
// text goes back with the line break it had, so that the drawing does not gain or lose a
// carriage return the user never typed.
constexpr const char* kCrLf = "\r\n";

QString ToMemo(const std::string& text)
{
    QString s = QString::fromStdString(text);
    s.replace(QString::fromLatin1(kCrLf), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

std::string FromMemo(QString memo, const std::string& original)
{
    if (original.find(kCrLf) != std::string::npos)
        memo.replace(QLatin1Char('\n'), QString::fromLatin1(kCrLf));
    return memo.toStdString();
}

// The page's "Zoom" as the document writes it: 2,5 rather than 2,50, 3 rather than 3,00.
class TZoomSpin : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    QString textFromValue(double value) const override
    {
        return locale().toString(value, 'f', QLocale::FloatingPointShortest);
    }
};

// Runs the panel in a dialog with the caption; true on "Ok".
bool RunPanel(QWidget* owner, const char* caption, QWidget* panel)
{
    TxForm form(owner, QString::fromUtf8(caption), panel);
    return form.Run();
}

}  // namespace

std::optional<std::string> TFChild::AskText(const std::string& text)
{
    const std::unique_ptr<QWidget> panel = MakePanel(this);
    auto* layout = new QVBoxLayout(panel.get());
    auto* memo = new QPlainTextEdit(ToMemo(text), panel.get());
    // As the memo gives it back: it reads some characters otherwise (a no-break space as a
    // space).
    const QString shown = memo->toPlainText();
    memo->setObjectName(QString::fromLatin1(kTextMemo));
    memo->setFixedSize(kMemoWidth, kMemoHeight);
    layout->addWidget(memo);
    AddButtons(panel.get(), layout);
    FitPanel(panel.get());
    if (!RunPanel(this, "Testo...", panel.get())) return std::nullopt;
    // Untouched, the text stays as it was to the byte, whatever its line breaks.
    if (memo->toPlainText() == shown) return text;
    return FromMemo(memo->toPlainText(), text);
}

std::optional<std::string> TFChild::AskTestPointName(const std::string& preset)
{
    const std::unique_ptr<QWidget> panel = MakePanel(this);
    auto* layout = new QVBoxLayout(panel.get());
    auto* name = new QLineEdit(QString::fromStdString(preset), panel.get());
    name->setObjectName(QString::fromLatin1(kTestPointName));
    name->setMinimumWidth(kNameWidth);
    name->selectAll();
    layout->addWidget(name);
    AddButtons(panel.get(), layout);
    FitPanel(panel.get());
    if (!RunPanel(this, "Test Point...", panel.get())) return std::nullopt;
    return name->text().toStdString();
}

std::optional<TPageValues> TFChild::AskPage(const TPageValues& values)
{
    const std::unique_ptr<QWidget> panel = MakePanel(this);
    auto* layout = new QVBoxLayout(panel.get());
    auto* form = new QFormLayout;
    layout->addLayout(form);

    auto* sides = new QHBoxLayout;
    auto* portrait = new QRadioButton(QStringLiteral("Verticale"), panel.get());
    portrait->setObjectName(QString::fromLatin1(kPortrait));
    auto* landscape = new QRadioButton(QStringLiteral("Orizzontale"), panel.get());
    landscape->setObjectName(QString::fromLatin1(kLandscape));
    auto* group = new QButtonGroup(panel.get());
    group->addButton(portrait);
    group->addButton(landscape);
    (values.portrait ? portrait : landscape)->setChecked(true);
    sides->addWidget(portrait);
    sides->addWidget(landscape);
    sides->addStretch();
    form->addRow(QStringLiteral("Orientamento"), sides);

    auto* description = new QLineEdit(QString::fromStdString(values.description), panel.get());
    description->setObjectName(QString::fromLatin1(kDescription));
    const QString shownDescription = description->text();
    form->addRow(QStringLiteral("Descrizione"), description);
    auto* page = new QSpinBox(panel.get());
    page->setObjectName(QString::fromLatin1(kPage));
    page->setRange(kFirstPage, std::numeric_limits<int>::max());
    page->setValue(values.page);
    const int shownPage = page->value();
    form->addRow(QStringLiteral("Pagina"), page);
    auto* zoom = new TZoomSpin(panel.get());
    zoom->setObjectName(QString::fromLatin1(kZoom));
    zoom->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    zoom->setDecimals(kPageZoomDecimals);
    zoom->setSingleStep(kPageZoomStep);
    zoom->setRange(kMinPageZoom, kMaxPageZoom);
    zoom->setValue(values.zoom);
    // A size none stored, or one beyond the spin's range or decimals, shows as the nearest
    // the spin holds.
    const double shownZoom = zoom->value();
    form->addRow(QStringLiteral("Zoom"), zoom);
    AddButtons(panel.get(), layout);
    FitPanel(panel.get());
    if (!RunPanel(this, "Pagina...", panel.get())) return std::nullopt;

    TPageValues answer;
    answer.portrait = portrait->isChecked();
    // A field left as shown answers the value it was given, which it may not hold exactly.
    answer.description = description->text() == shownDescription
                             ? values.description
                             : description->text().toStdString();
    answer.page = page->value() == shownPage ? values.page : page->value();
    answer.zoom = zoom->value() == shownZoom ? values.zoom : zoom->value();
    return answer;
}

}  // namespace cavora
