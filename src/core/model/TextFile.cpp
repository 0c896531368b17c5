#include "model/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text/CodePage.h"

namespace cavora {
namespace {

std::string SystemError() { return std::strerror(errno); }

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
    const std::string bytes = Utf8ToCp1252(NormalizeLineEnds(text.substr(0, text.find('\0'))));

    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string pattern = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        throw EFileError("Impossibile creare il file \"" + path + "\": " + SystemError());

    // Keep the permissions of the file being replaced.
    struct stat st{};
    if (stat(path.c_str(), &st) == 0) fchmod(fd, st.st_mode & 07777);
    else fchmod(fd, 0666 & ~[] { mode_t m = umask(0); umask(m); return m; }());

    size_t written = 0;
    bool ok = true;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        written += static_cast<size_t>(n);
    }
    std::string error = ok ? std::string() : SystemError();
    if (ok && fsync(fd) != 0) { ok = false; error = SystemError(); }
    if (::close(fd) != 0 && ok) { ok = false; error = SystemError(); }
    if (ok && std::rename(pattern.c_str(), path.c_str()) != 0) { ok = false; error = SystemError(); }
    if (!ok) {
        std::remove(pattern.c_str());
        throw EFileError("Impossibile scrivere il file \"" + path + "\": " + error);
    }
}

}  // namespace cavora
