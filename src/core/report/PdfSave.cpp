/*
 * Writes a report as a PDF through a temporary file and judges whether that file is whole before
 * it replaces the target. PdfComplete reads only the last kilobyte to find the final "startxref",
 * its offset and "%%EOF", then checks the bytes found at that offset. SavePdf runs the print
 * callback into the temporary file inside SaveThroughTemporary. It returns false when the file is
 * empty and throws EFileError when printing fails or the file is incomplete.
 */
#include "report/PdfSave.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>

#include <sys/stat.h>

#include "model/FileSave.h"

namespace cavora {
namespace {

constexpr std::string_view kStartXref = "startxref";
constexpr std::string_view kEndOfFile = "%%EOF";
constexpr std::string_view kXrefTable = "xref";
// The trailer after the last "startxref" is a few dozen bytes; this is ample.
constexpr std::streamoff kTailBytes = 1024;

bool IsPdfSpace(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f'; }

}  // namespace

bool PdfComplete(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0) return false;
    // A file of 1024 bytes or less is read in full.
    const std::streamoff from = size > kTailBytes ? size - kTailBytes : 0;
    std::string tail(static_cast<size_t>(size - from), '\0');
    in.seekg(from);
    if (!in.read(tail.data(), static_cast<std::streamsize>(tail.size()))) return false;

    // rfind picks the last "startxref", the one that governs a file with appended updates.
    const size_t at = tail.rfind(kStartXref);
    if (at == std::string::npos) return false;
    size_t p = at + kStartXref.size();
    while (p < tail.size() && IsPdfSpace(tail[p])) ++p;
    std::streamoff offset = 0;
    const size_t digits = p;
    // Digits stop accumulating once the value reaches the file size, so a long run of digits
    // cannot overflow. For size 5000, "startxref 4200" gives 4200.
    while (p < tail.size() && std::isdigit(static_cast<unsigned char>(tail[p])) &&
           offset < size) {
        offset = offset * 10 + (tail[p] - '0');
        ++p;
    }
    // This rejects a missing number or an offset at or past the end of the file.
    if (p == digits || offset >= size) return false;
    while (p < tail.size() && IsPdfSpace(tail[p])) ++p;
    // substr clamps at the end of the string, so a tail that stops short of "%%EOF" compares
    // unequal.
    if (std::string_view(tail).substr(p, kEndOfFile.size()) != kEndOfFile) return false;

    // A classic table starts with "xref"; a cross-reference stream with its object number.
    char head[kXrefTable.size()] = {};
    in.seekg(offset);
    // Up to four bytes are read. A short read near the end still leaves gcount with what was read.
    in.read(head, static_cast<std::streamsize>(sizeof head));
    if (in.gcount() < 1) return false;
    // Four bytes equal to "xref" mean a classic table. Any leading digit is taken as the start of
    // an object header such as "12 0 obj".
    return std::string_view(head, static_cast<size_t>(in.gcount())) == kXrefTable ||
           std::isdigit(static_cast<unsigned char>(head[0]));
}

bool SavePdf(const std::string& target, const TPdfPrint& print)
{
    return SaveThroughTemporary(target, [&](const std::string& temp, int) {
        if (!print(temp)) throw EFileError(SaveFailedMessage(target, "la stampa non è riuscita"));
        struct stat st{};
        // The job ended without a page: nothing to put in place of the old file.
        if (::stat(temp.c_str(), &st) == 0 && st.st_size == 0) return false;
        // The file is checked only after printing has finished and the file has been closed by the
        // printer.
        if (!PdfComplete(temp))
            throw EFileError(SaveFailedMessage(
                target, "il PDF non è stato scritto per intero (disco pieno o errore di scrittura)"));
        return true;
    });
}

}  // namespace cavora
