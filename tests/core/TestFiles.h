#pragma once
// Files for the tests: a temporary folder that goes away with the test, whole-file reads and
// writes, a statement run on a library file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "library/Library.h"
#include "library/LibraryBuilder.h"
#include "library/Sqlite.h"

namespace cavora::test {

class TTempDir {
public:
    explicit TTempDir(const std::string& prefix = "cavora-test")
    {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TTempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The fixture library built from tests/fixtures/library into a folder of its own, once for a
// test suite; the folder goes with it.
class TFixtureLibrary {
public:
    explicit TFixtureLibrary(const std::string& prefix = "cavora-test") : dir_(prefix)
    {
        built_ = BuildLibrary(Source().string(), File().string(), error_);
    }
    static std::filesystem::path Source()
    {
        return std::filesystem::path(CAVORA_FIXTURES) / "library";
    }
    const std::filesystem::path& Folder() const { return dir_.Path(); }
    std::filesystem::path File() const { return dir_.Path() / "Data" / "library.idb"; }
    bool Built() const { return built_; }
    const std::string& Error() const { return error_; }

private:
    TTempDir dir_;
    bool built_ = false;
    std::string error_;
};

// The fixture library built and opened, for the suites that only read it.
class TOpenFixtureLibrary : public TFixtureLibrary {
public:
    explicit TOpenFixtureLibrary(const std::string& prefix) : TFixtureLibrary(prefix)
    {
        if (Built()) library_.Open(File().string());
    }
    bool Ready() const { return Built() && library_.IsOpen(); }
    // Why it is not ready.
    std::string Problem() const { return Built() ? library_.Error() : Error(); }
    TLibrary& Library() { return library_; }

private:
    TLibrary library_;
};

inline std::string ReadBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

// Changes a library file behind the reader's back.
inline void ExecSql(const std::filesystem::path& file, const std::string& sql)
{
    try {
        TSqlDatabase db(file.string(), TSqlOpen::Create);
        db.Exec(sql);
    } catch (const ESqlError& e) {
        FAIL() << file << ": " << e.what();
    }
}

}  // namespace cavora::test
