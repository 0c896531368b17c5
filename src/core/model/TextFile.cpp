#include "model/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text/CodePage.h"
#include "model/SystemError.h"

namespace cavora {
namespace {

namespace fs = std::filesystem;

std::string SystemError() { return SystemErrorText(errno); }

[[noreturn]] void WriteFailed(const std::string& path, const std::string& why)
{
    throw EFileError(SaveFailedMessage(path, why));
}

// Everything from the current position on; false with errno set.
bool ReadAll(int fd, std::string& out)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out.append(buffer, static_cast<size_t>(n));
    }
}

// Replaces the whole content of an open file; false with errno set.
bool Rewrite(int fd, std::string_view bytes)
{
    return lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, bytes) &&
           ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0;
}

// A private copy of a file's old content under the user's temporary folder, there so that the
// content outlives a program stopped half-way through rewriting the file. Empty when no copy
// could be made: the rewrite then relies on the copy in memory alone.
std::string CopyAside(const fs::path& target, std::string_view old)
{
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec) return {};
    std::string copy = (temp / ("cavora-" + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(copy.data());
    if (fd < 0) return {};
    const bool ok = WriteAll(fd, old) && fsync(fd) == 0;
    if (::close(fd) != 0 || !ok) {
        std::remove(copy.c_str());
        return {};
    }
    return copy;
}

// Rewrites an existing file where it stands, for a folder that takes no temporary file. The
// file keeps its identity, owner and permissions; a failed write puts the old content back.
void WriteInPlace(const std::string& path, const fs::path& target, std::string_view bytes)
{
    const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) WriteFailed(path, SystemError());
    std::string old;
    if (!ReadAll(fd, old)) {
        const std::string error = SystemError();
        ::close(fd);
        WriteFailed(path, error);
    }
    const std::string copy = CopyAside(target, old);
    if (Rewrite(fd, bytes)) {
        if (::close(fd) == 0) {
            if (!copy.empty()) std::remove(copy.c_str());
            return;
        }
        // The descriptor is gone: what reached the disk cannot be told, so the copy stays.
        const std::string error = SystemError();
        WriteFailed(path, copy.empty() ? error
                                       : error + "; il contenuto precedente è in \"" + copy + "\"");
    }
    const std::string error = SystemError();
    const bool restored = Rewrite(fd, old);
    ::close(fd);
    if (restored) {
        if (!copy.empty()) std::remove(copy.c_str());
        WriteFailed(path, error);
    }
    if (copy.empty()) WriteFailed(path, error + "; il file può essere rimasto incompleto");
    WriteFailed(path, error + "; il contenuto precedente è in \"" + copy + "\"");
}

}  // namespace

std::string NormalizeLineEnds(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out.append(text.substr(start, i - start));
            out += "\r\n";
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) {
        out.append(text.substr(start));
        out += "\r\n";
    }
    return out;
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EFileError("Impossibile aprire il file \"" + path + "\": " + SystemError());
    // Straight into one buffer of the file's size; a file that grows meanwhile is read on to
    // its end.
    std::string bytes;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec) {
        bytes.resize(static_cast<size_t>(size));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<size_t>(in.gcount()));
    }
    if (!in.bad() && !in.eof()) {
        std::ostringstream rest;
        rest << in.rdbuf();
        bytes += rest.str();
    }
    if (in.bad()) throw EFileError("Errore di lettura del file \"" + path + "\"");
    return NormalizeLineEnds(Cp1252ToUtf8(bytes));
}

void WriteTextFile(const std::string& path, std::string_view text)
{
    WriteTextFile(path, text, &mkstemp);
}

void WriteTextFile(const std::string& path, std::string_view text, TTempFileMaker makeTemp)
{
    const std::string bytes = Utf8ToCp1252(NormalizeLineEnds(text.substr(0, text.find('\0'))));
    TSaveOptions options;
    options.makeTemp = makeTemp;
    try {
        SaveThroughTemporary(
            path,
            [&path, &bytes](const std::string&, int fd) {
                if (!WriteAll(fd, bytes)) WriteFailed(path, SystemError());
                return true;
            },
            options);
    } catch (const ENoTemporaryFile&) {
        // A folder without room for a new file may still hold a document that can be
        // rewritten.
        const fs::path target = CheckSaveTarget(path).file;
        std::error_code ec;
        if (!fs::is_regular_file(target, ec)) throw;
        WriteInPlace(path, target, bytes);
    }
}

}  // namespace cavora
