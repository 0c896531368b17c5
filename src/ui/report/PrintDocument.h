#pragma once
// The print job of a document window: the "Stampa" dialog, the printer or PDF file, and the
// report laid out on it, previewed or printed straight away.
class QDate;
class QString;

namespace cavora {

class TFChild;
class TFMain;

inline constexpr const char* kPdfFileFilter = "File PDF (*.pdf)";
inline constexpr const char* kJobTitlePrefix = "Cavora - ";
inline constexpr const char* kUntitledJob = "Senza nome";

// "Cavora - " and the document's file name without its folder, or "Senza nome".
QString PrintJobTitle(const QString& documentPath);

// The day in the user's short date format; in Italian where the system names no language.
QString ReportDate(const QDate& day);

void PrintDocument(TFMain& main, TFChild& child);

}  // namespace cavora
