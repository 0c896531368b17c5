#include "model/FileSave.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/SystemError.h"

namespace cavora {
namespace {

namespace fs = std::filesystem;

// As deep as the system itself follows nested links before it gives up.
constexpr int kMaxLinkHops = 40;
constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

fs::path FollowLinks(const std::string& path)
{
    fs::path p(path);
    for (int hop = 0;; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(p, ec)) return p;
        if (hop == kMaxLinkHops) throw EFileError(SaveFailedMessage(path, SystemErrorText(ELOOP)));
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) throw EFileError(SaveFailedMessage(path, SystemErrorText(ec)));
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
}

// What a target that is not a regular file is, as the refusal names it.
const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode)) return "è una cartella";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "è un dispositivo";
    if (S_ISFIFO(mode)) return "è una FIFO";
    if (S_ISSOCK(mode)) return "è un socket";
    return "non è un file ordinario";
}

mode_t CurrentUmask()
{
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The temporary file from its creation to its rename: removed unless it was put in place.
class TTemporary {
public:
    TTemporary(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    TTemporary(const TTemporary&) = delete;
    TTemporary& operator=(const TTemporary&) = delete;
    ~TTemporary()
    {
        if (fd_ >= 0) ::close(fd_);
        if (!placed_) std::remove(path_.c_str());
    }
    const std::string& Path() const { return path_; }
    int Fd() const { return fd_; }
    // Closes the descriptor; false with errno set.
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    void Placed() { placed_ = true; }

private:
    std::string path_;
    int fd_;
    bool placed_ = false;
};

}  // namespace

bool WriteAll(int fd, std::string_view bytes)
{
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

std::string SaveFailedMessage(const std::string& path, const std::string& why)
{
    return "Impossibile scrivere il file \"" + path + "\": " + why;
}

TSaveTarget CheckSaveTarget(const std::string& path)
{
    TSaveTarget target;
    target.file = FollowLinks(path);
    struct stat st{};
    if (::stat(target.file.c_str(), &st) != 0) {
        // A missing file is created; any other failure shows when the folder is written.
        return target;
    }
    if (!S_ISREG(st.st_mode))
        throw ESaveRefused(SaveFailedMessage(path, std::string(KindOf(st.st_mode)) +
                                                       " e non viene sostituito"));
    if ((st.st_mode & kAnyWriteBit) == 0 || ::access(target.file.c_str(), W_OK) != 0)
        throw ESaveRefused(SaveFailedMessage(path, "il file è di sola lettura"));
    target.exists = true;
    target.mode = st.st_mode & kPermissionBits;
    return target;
}

bool SaveThroughTemporary(const std::string& path, const TSaveFiller& fill,
                          const TSaveOptions& options)
{
    const TSaveTarget target = CheckSaveTarget(path);
    const fs::path dir = target.file.has_parent_path() ? target.file.parent_path() : fs::path(".");
    // Beside the target, so that the rename stays on one file system; hidden, so that a file
    // left by a stopped program does not pass for a document.
    std::string name = ".";
    name += target.file.filename().string();
    name += ".XXXXXX";
    std::string pattern = (dir / name).string();
    const TTempFileMaker makeTemp = options.makeTemp ? options.makeTemp : &::mkstemp;
    const int fd = makeTemp(pattern.data());
    if (fd < 0) {
        throw ENoTemporaryFile(SaveFailedMessage(
            path, "la cartella non accetta un nuovo file (" + SystemErrorText(errno) + ")"));
    }
    TTemporary temp(pattern, fd);
    // mkstemp makes the file private; the saved file keeps the permissions of the one it
    // replaces, or gets the ordinary ones.
    ::fchmod(fd, target.exists ? target.mode : (options.newFileMode & ~CurrentUmask()));

    if (!fill(temp.Path(), temp.Fd())) return false;

    // Whoever wrote the content, it reaches the disk before the name moves to it.
    if (::fsync(temp.Fd()) != 0) throw EFileError(SaveFailedMessage(path, SystemErrorText(errno)));
    if (!temp.Close()) throw EFileError(SaveFailedMessage(path, SystemErrorText(errno)));
    if (std::rename(temp.Path().c_str(), target.file.c_str()) != 0)
        throw EFileError(SaveFailedMessage(path, SystemErrorText(errno)));
    temp.Placed();
    SyncFolder(dir);
    return true;
}

}  // namespace cavora
