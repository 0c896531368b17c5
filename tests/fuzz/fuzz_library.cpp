// The library checker on a damaged library file. The input either is a whole library file
// (it starts with SQLite's header) or patches a small valid library, the fixture library
// rebuilt with 512-byte pages so that a patch lands on a page's structure more often:
//   [offset high][offset low][length][length bytes] ...
// writes the bytes at offset (modulo the file's size), growing the file when they run past
// its end; a length of 0 cuts the file at offset. A file the checker finds no problem with is
// one the program opens and analyses: it must open, and everything the program reads from it
// must read without an error.
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "library/Library.h"
#include "library/LibraryBuilder.h"
#include "library/LibraryCheck.h"
#include "symbols/Symbols.h"

using namespace cavora;
namespace fs = std::filesystem;

namespace {

fs::path gFolder;
std::string gBase;

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Die(const std::string& why)
{
    std::fprintf(stderr, "fuzz_library: %s\n", why.c_str());
    std::exit(2);
}

// The fixture library, built from its text source and packed into 512-byte pages.
std::string BuildBase()
{
    const fs::path file = gFolder / "base.idb";
    std::string error;
    if (!BuildLibrary(CAVORA_FIXTURES "/library", file.string(), error, true)) Die(error);
    sqlite3* db = nullptr;
    if (sqlite3_open(file.string().c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA page_size=512; VACUUM;", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
        Die(std::string("cannot repack the fixture library: ") + sqlite3_errmsg(db));
    sqlite3_close(db);
    return ReadAll(file);
}

std::string Patched(std::string_view input)
{
    constexpr std::string_view kHeader("SQLite format 3\0", 16);
    if (input.substr(0, kHeader.size()) == kHeader) return std::string(input);
    std::string file = gBase;
    size_t p = 0;
    while (p + 3 <= input.size()) {
        const size_t offset =
            ((static_cast<unsigned char>(input[p]) << 8) | static_cast<unsigned char>(input[p + 1])) %
            (file.size() + 1);
        const size_t length = static_cast<unsigned char>(input[p + 2]);
        p += 3;
        if (length == 0) {
            file.resize(offset);
            continue;
        }
        const std::string_view bytes = input.substr(p, length);
        p += bytes.size();
        if (offset + bytes.size() > file.size()) file.resize(offset + bytes.size());
        file.replace(offset, bytes.size(), bytes);
    }
    return file;
}

// Everything the program reads from a library, so that a damaged row meets every reader.
void ReadEverything(TLibrary& library)
{
    for (const TArticle& a : library.VisibleArticles()) {
        library.PinCount(a.ID);
        library.CachedPinCount(a.ID);
        library.ArticleRating(a.ID);
        library.ArticleLengthBounds(a.ID);
        library.ArticleName(a.ID);
        if (const auto schema = library.ArticleSchema(a.ID)) DecompileSymbol(*schema);
        for (int c = 1; c <= a.N.value_or(0) && c <= 16; ++c) library.ComponentResponse(a.ID, c);
        library.CableAttenuation(a.ID);
        library.AdjustablePaths(a.ID);
        library.ReplacementCandidates(a.IDParent);
    }
    for (const TSharedSymbol& s : library.SharedSymbols()) DecompileSymbol(s.Schema);
    for (const TIdName& m : library.ModulationList()) {
        library.FindModulation(m.ID);
        library.ModulationName(m.ID);
        library.LevelLimits(m.ID, 0);
        library.LevelLimits(m.ID, 1);
    }
    for (const TChannel& c : library.Channels()) {
        library.ChannelFrequency(c.ID);
        library.ChannelIdByName(c.Name);
        library.ChannelIdByFrequency(c.F);
        library.ChannelNameByFrequency(c.F);
    }
    for (int type = kArticleCableRf; type <= kArticleCableSkFc; ++type) library.CableList(type);
    library.Modulations();
    library.SignalGroups();
    library.DesignCandidates();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // One folder per process, in memory when the system offers one.
    const fs::path shm("/dev/shm");
    std::error_code ec;
    const fs::path root = fs::is_directory(shm, ec) && access("/dev/shm", W_OK) == 0
                              ? shm
                              : fs::temp_directory_path();
    gFolder = root / ("cavora-fuzz-library-" + std::to_string(getpid()));
    fs::create_directories(gFolder);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(gFolder, ignored);
    });
    gBase = BuildBase();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path file = gFolder / "library.idb";
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::error_code ec;
        fs::remove(file.string() + suffix, ec);
    }
    {
        const std::string bytes = Patched(fuzz::AsText(data, size));
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) Die("cannot write " + file.string());
    }

    const TLibraryCheck check = CheckLibrary(file.string());
    fuzz::Check(check.readable || !check.error.empty(), "an unreadable library without a reason");
    if (!check.readable || !check.problems.empty()) return 0;

    TLibrary library;
    fuzz::Check(library.Open(file.string()), "a library without problems does not open",
                library.Error());
    ReadEverything(library);
    fuzz::Check(library.Error().empty(), "a library without problems fails a read",
                library.Error());
    return 0;
}
