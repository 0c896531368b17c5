#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <csignal>
#include <sys/resource.h>

#include "model/TextFile.h"

using namespace cavora;
namespace fs = std::filesystem;

namespace {

struct TextFileTest : ::testing::Test {
    fs::path dir;
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("cavora-textfile-" + std::string(::testing::UnitTest::GetInstance()
                                                    ->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    std::string Bytes(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace

TEST_F(TextFileTest, LineEndsAndCodePageOnDisk)
{
    const struct { std::string text, disk; } cases[] = {
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\nb", "a\r\nb\r\n"},
        {"a\rb\r\n\r\n", "a\r\nb\r\n\r\n"},
        {"", ""},
        {"caff\xC3\xA8 5\xE2\x82\xAC", "caff\xE8 5\x80\r\n"},
        {"fine\0dopo", "fine\r\n"},
    };
    const fs::path p = dir / "t.kvx";
    for (const auto& c : cases) {
        WriteTextFile(p.string(), std::string_view(c.text.data(), c.text.size() +
                                                       (c.text.find("fine") == 0 ? 5 : 0)));
        EXPECT_EQ(Bytes(p), c.disk) << c.text;
    }
    // Reading joins every line with CR LF and gives UTF-8 back.
    std::ofstream(p, std::ios::binary) << "uno\ndue\rtre\r\nquattro \xE8";
    EXPECT_EQ(ReadTextFile(p.string()), "uno\r\ndue\r\ntre\r\nquattro \xC3\xA8\r\n");
}

TEST_F(TextFileTest, FailedSaveLeavesThePreviousFileWhole)
{
    const fs::path p = dir / "doc.kvx";
    WriteTextFile(p.string(), "prima versione\r\n");
    // A file-size limit makes the write fail part way, as a full disk would, even for root.
    struct rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = 64;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(WriteTextFile(p.string(), std::string(4096, 'x')), EFileError);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(Bytes(p), "prima versione\r\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1);  // no temporary file left behind
}

TEST_F(TextFileTest, SaveOverAnUnwritableTargetLeavesItWhole)
{
    // A directory stands where the file should go: the rename fails, nothing is lost and no
    // temporary file is left behind.
    const fs::path p = dir / "cartella.kvx";
    fs::create_directories(p / "dentro");
    EXPECT_THROW(WriteTextFile(p.string(), "testo\r\n"), EFileError);
    EXPECT_TRUE(fs::is_directory(p / "dentro"));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(TextFileTest, MissingFileIsAnError)
{
    try {
        ReadTextFile((dir / "manca.kvx").string());
        FAIL();
    } catch (const EFileError& e) {
        EXPECT_NE(std::string(e.what()).find("manca.kvx"), std::string::npos);
    }
}
