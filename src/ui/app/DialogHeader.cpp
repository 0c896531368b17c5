/*
 * Builds a framed band for the top of a dialog: a bold title, enlarged by 15 percent, over an
 * indented subtitle, both owned by the returned frame. The band swaps the window colours for the
 * base and text pair of its palette, so it stands out from the dialog body behind it.
 */
#include "ui/app/DialogHeader.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace cavora {

QWidget* MakeDialogHeader(const QString& title, const QString& subtitle, QWidget* parent)
{
    auto* band = new QFrame(parent);
    band->setObjectName(QStringLiteral("header"));
    band->setFrameShape(QFrame::StyledPanel);
    // Without auto-fill, the changed Window colour would never be painted behind the labels.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Text));
    band->setPalette(palette);

    auto* layout = new QVBoxLayout(band);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(2);
    auto* heading = new QLabel(title, band);
    heading->setObjectName(QStringLiteral("headerTitle"));
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    heading->setFont(font);
    auto* line = new QLabel(subtitle, band);
    line->setObjectName(QStringLiteral("headerSubtitle"));
    line->setIndent(12);
    layout->addWidget(heading);
    layout->addWidget(line);
    return band;
}

}  // namespace cavora
