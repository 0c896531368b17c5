#pragma once
// Reports written as PDF files: through a temporary file, put in place only when whole.
#include <functional>
#include <string>

namespace cavora {

// Whether the file holds a PDF written to its end: the cross-reference that its last
// "startxref" names begins where it says, and "%%EOF" follows. A writer that lost part of
// its output (a full disk) leaves the tail missing or the offsets pointing elsewhere.
bool PdfComplete(const std::string& path);

// Prints a PDF into a file: told the path to write, it returns false when the job failed.
using TPdfPrint = std::function<bool(const std::string& pdfPath)>;

// Prints through SaveThroughTemporary into the target. True when the target was replaced by
// a complete PDF; false when the job wrote nothing (a preview closed without printing). A
// failed job, an incomplete file or a refused target throws EFileError (ESaveRefused), and
// the target stays as it was.
bool SavePdf(const std::string& target, const TPdfPrint& print);

}  // namespace cavora
