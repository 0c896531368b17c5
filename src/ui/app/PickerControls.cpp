/*
 * Provides the two picker widgets of the options dialog. TColorButton keeps an integer colour,
 * draws it as a framed swatch icon, and on a click offers a colour dialog that starts from that
 * colour. TFolderEdit pairs a line edit, whose text is its value, with a browse button that opens
 * a directory chooser. A cancelled chooser changes neither widget.
 */
#include "ui/app/PickerControls.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "ui/symbols/QtCanvas.h"

namespace cavora {
namespace {

constexpr int kSwatchWidth = 40;
constexpr int kSwatchHeight = 14;

// Packs red into the low byte, green into the next and blue into the third, dropping alpha. For
// example, red 0x12, green 0x34, blue 0x56 gives 0x563412.
int ToSettingColor(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

}  // namespace

TColorButton::TColorButton(QWidget* parent) : QPushButton(parent)
{
    setIconSize(QSize(kSwatchWidth, kSwatchHeight));
    setToolTip(QStringLiteral("Scegli il colore"));
    // Draws the initial swatch, so the button shows a colour before SetColor is called from
    // outside.
    SetColor(0);
    connect(this, &QPushButton::clicked, this, &TColorButton::Choose);
}

void TColorButton::SetColor(int color)
{
    color_ = color;
    QPixmap swatch(kSwatchWidth, kSwatchHeight);
    swatch.fill(ToQColor(static_cast<TColor>(color_)));
    QPainter painter(&swatch);
    // The dark border keeps a swatch visible even when its colour matches the button. The
    // rectangle is one pixel short so its right and bottom lines fall inside the pixmap.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(0, 0, kSwatchWidth - 1, kSwatchHeight - 1);
    painter.end();
    setIcon(QIcon(swatch));
}

void TColorButton::Choose()
{
    const QColor chosen =
        QColorDialog::getColor(ToQColor(static_cast<TColor>(color_)), this, QStringLiteral("Colore"));
    // getColor returns an invalid colour on cancel, which leaves the stored value as it was.
    if (chosen.isValid()) SetColor(ToSettingColor(chosen));
}

TFolderEdit::TFolderEdit(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    edit_ = new QLineEdit(this);
    browse_ = new QToolButton(this);
    browse_->setText(QStringLiteral("..."));
    browse_->setToolTip(QStringLiteral("Scegli la cartella"));
    layout->addWidget(edit_, 1);
    layout->addWidget(browse_);
    // The focus proxy lets a label's buddy focus land in the line edit.
    setFocusProxy(edit_);
    connect(browse_, &QToolButton::clicked, this, &TFolderEdit::Choose);
}

QString TFolderEdit::Folder() const { return edit_->text(); }

void TFolderEdit::SetFolder(const QString& folder) { edit_->setText(folder); }

void TFolderEdit::Choose()
{
    // The chooser opens at the folder currently typed in.
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Percorso progetti"), edit_->text(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // An empty answer means cancel. The result is shown with the platform's separators, e.g.
    // "C:/Progetti" becomes "C:\Progetti" on Windows.
    if (!folder.isEmpty()) edit_->setText(QDir::toNativeSeparators(folder));
}

}  // namespace cavora
