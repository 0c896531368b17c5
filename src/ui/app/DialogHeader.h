#pragma once
// The band across the top of the frame's dialogs: a title in bold over a line saying what the
// dialog is for.
class QString;
class QWidget;

namespace cavora {

QWidget* MakeDialogHeader(const QString& title, const QString& subtitle, QWidget* parent);

}  // namespace cavora
