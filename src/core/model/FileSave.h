#pragma once
// The one way the program replaces a file it writes (documents, reports, the user's groups,
// the library, desktop entries): checked first, written aside, put in place only when whole.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace cavora {

class EFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The target must not be replaced: it is not a regular file (a folder, a device, a FIFO), or
// it is read-only. Nothing was written and the target is as it was.
class ESaveRefused : public EFileError {
public:
    using EFileError::EFileError;
};

// No temporary file could be made beside the target (a folder that takes no new file).
class ENoTemporaryFile : public EFileError {
public:
    using EFileError::EFileError;
};

// Makes and opens a new file from a mkstemp pattern ("...XXXXXX", rewritten in place);
// returns its descriptor, or -1 with errno set.
using TTempFileMaker = int (*)(char* pattern);

// Where a save goes once the target's links are followed, and what is there now.
struct TSaveTarget {
    std::filesystem::path file;  // the file to replace or create
    bool exists = false;
    mode_t mode = 0;  // permission bits of the existing file
};

// Follows a link to the file it leads to (the last link of a chain may lead to no file yet:
// saving creates it there). Throws ESaveRefused for a target that exists and is not a regular
// file, or that is read-only (no write permission for anyone, or none for this user; the
// bits count even for an administrator, whom the system would let write), and EFileError
// for a link that cannot be followed.
TSaveTarget CheckSaveTarget(const std::string& path);

// Fills the temporary file: its path and an open descriptor on it (the filler may write
// through either; the descriptor stays open until the save ends). True to put it in place,
// false to give up quietly (nothing to save after all). Throws to give up with an error.
using TSaveFiller = std::function<bool(const std::string& tempPath, int fd)>;

struct TSaveOptions {
    TTempFileMaker makeTemp = nullptr;  // mkstemp when null
    // Permissions of a file that did not exist, before the umask; an existing file keeps its
    // own.
    mode_t newFileMode = 0666;
};

// Checks the target (CheckSaveTarget), fills a temporary file beside it, flushes it to the
// disk and renames it over the target. Whatever fails, the target stays as it was and the
// temporary file goes. True when the file was replaced, false when the filler gave up
// quietly. Throws ESaveRefused, ENoTemporaryFile, EFileError, or what the filler threw.
bool SaveThroughTemporary(const std::string& path, const TSaveFiller& fill,
                          const TSaveOptions& options = {});

// Every byte to the descriptor, going on after interruptions; false with errno set.
bool WriteAll(int fd, std::string_view bytes);

// "Impossibile scrivere il file "PATH": WHY", the message of every failed save.
std::string SaveFailedMessage(const std::string& path, const std::string& why);

}  // namespace cavora
