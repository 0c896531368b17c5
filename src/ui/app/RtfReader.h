#pragma once
// A small reader for the help text: paragraphs, line breaks, bold, italic and font size of a
// rich-text (RTF) file, turned into HTML for a rich-text viewer. Tables, pictures and the
// header groups (fonts, colours, styles, document info) are skipped.
#include <QByteArray>
#include <QString>

namespace cavora {

QString RtfToHtml(const QByteArray& rtf);

}  // namespace cavora
