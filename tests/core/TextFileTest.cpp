#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileSizeLimit.h"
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
        // A test stopped half-way may leave a read-only folder behind.
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    std::string Bytes(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static int Entries(const fs::path& folder)
    {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
        return n;
    }
    static ino_t Inode(const fs::path& p)
    {
        struct stat st{};
        return stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
    }
};

// A folder that takes no new file, whoever asks.
int RefuseNewFile(char*)
{
    errno = EACCES;
    return -1;
}

// Points the user's temporary folder somewhere the test can watch, for one test.
class TTempFolder {
public:
    explicit TTempFolder(const fs::path& folder)
    {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        fs::create_directories(folder);
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TTempFolder()
    {
        if (old_) setenv("TMPDIR", old_->c_str(), 1);
        else unsetenv("TMPDIR");
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

private:
    std::optional<std::string> old_;
};

using test::TFileSizeLimit;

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
    {
        // The write fails part way.
        const TFileSizeLimit limit(64);
        EXPECT_THROW(WriteTextFile(p.string(), std::string(4096, 'x')), EFileError);
    }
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

TEST_F(TextFileTest, SaveThroughALinkWritesTheFileItLeadsTo)
{
    // Each case: the links to make (link, where it points), the path saved to, and the file
    // that must receive the text, all under a folder of their own.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;
        std::string saved;
        std::string receiver;
    } cases[] = {
        {"beside", {{"link.kvx", "target.kvx"}}, "link.kvx", "target.kvx"},
        {"absolute", {{"link.kvx", "@/target.kvx"}}, "link.kvx", "target.kvx"},
        {"chain", {{"link.kvx", "target.kvx"}, {"link2.kvx", "link.kvx"}}, "link2.kvx",
         "target.kvx"},
        // A relative link is read from the link's folder, not the working one.
        {"other folder", {{"link.kvx", "sub/target.kvx"}}, "link.kvx", "sub/target.kvx"},
        {"up and over", {{"sub/link.kvx", "../other/target.kvx"}}, "sub/link.kvx",
         "other/target.kvx"},
        // A link to no file yet: the save creates the file where the link leads.
        {"dangling", {{"link.kvx", "new.kvx"}}, "link.kvx", "new.kvx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = dir / c.name;
        fs::create_directories(root / "sub");
        fs::create_directories(root / "other");
        if (std::string(c.name) != "dangling")
            std::ofstream(root / c.receiver, std::ios::binary) << "vecchio\r\n";
        for (const auto& [link, to] : c.links) {
            const std::string where =
                to.rfind("@", 0) == 0 ? (root / to.substr(2)).string() : to;
            fs::create_symlink(where, root / link);
        }
        WriteTextFile((root / c.saved).string(), "nuovo\r\n");
        EXPECT_EQ(Bytes(root / c.receiver), "nuovo\r\n");
        for (const auto& [link, to] : c.links) EXPECT_TRUE(fs::is_symlink(root / link)) << link;
        // No temporary file left anywhere.
        int files = 0;
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (!e.is_directory()) ++files;
        EXPECT_EQ(files, static_cast<int>(c.links.size()) + 1);
    }

    // A loop of links is refused and creates nothing.
    fs::create_symlink("b.kvx", dir / "a.kvx");
    fs::create_symlink("a.kvx", dir / "b.kvx");
    EXPECT_THROW(WriteTextFile((dir / "a.kvx").string(), "x"), EFileError);
    EXPECT_TRUE(fs::is_symlink(dir / "a.kvx"));
}

TEST_F(TextFileTest, FolderRefusingNewFilesRewritesTheFileInPlace)
{
    // The refusal comes through the maker of the temporary file, so that it holds for root
    // too; the on-disk case follows in the next test.
    const TTempFolder temp(dir / "tmp");
    const fs::path p = dir / "doc.kvx";
    WriteTextFile(p.string(), "prima versione\r\n");
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const ino_t inode = Inode(p);

    WriteTextFile(p.string(), "seconda versione\r\n", &RefuseNewFile);
    EXPECT_EQ(Bytes(p), "seconda versione\r\n");
    EXPECT_EQ(Inode(p), inode);  // rewritten, not replaced
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(dir), 2);              // the document and the temporary folder
    EXPECT_EQ(Entries(dir / "tmp"), 0);      // the copy aside is gone after success

    // Through a link as well, and a shorter text leaves no tail of the longer one.
    fs::create_symlink("doc.kvx", dir / "link.kvx");
    WriteTextFile((dir / "link.kvx").string(), "terza\r\n", &RefuseNewFile);
    EXPECT_EQ(Bytes(p), "terza\r\n");
    EXPECT_TRUE(fs::is_symlink(dir / "link.kvx"));

    // A write that fails part way puts the old content back and leaves no copy behind.
    {
        const TFileSizeLimit limit(64);
        EXPECT_THROW(WriteTextFile(p.string(), std::string(4096, 'x'), &RefuseNewFile),
                     EFileError);
    }
    EXPECT_EQ(Bytes(p), "terza\r\n");
    EXPECT_EQ(Inode(p), inode);
    EXPECT_EQ(Entries(dir / "tmp"), 0);

    // No file to rewrite: nothing can be made, and the error says which file.
    try {
        WriteTextFile((dir / "nuovo.kvx").string(), "x", &RefuseNewFile);
        FAIL() << "a new file was written";
    } catch (const EFileError& e) {
        EXPECT_NE(std::string(e.what()).find("nuovo.kvx"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(dir / "nuovo.kvx"));
}

TEST_F(TextFileTest, ReadOnlyFolderOnDisk)
{
    // Root writes into any folder, so the folder's own refusal cannot be met; the previous
    // test meets it through the maker of the temporary file.
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    const TTempFolder temp(dir / "tmp");
    const fs::path folder = dir / "sola-lettura";
    fs::create_directories(folder);
    const fs::path p = folder / "doc.kvx";
    WriteTextFile(p.string(), "prima\r\n");
    const ino_t inode = Inode(p);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);

    WriteTextFile(p.string(), "seconda\r\n");
    EXPECT_EQ(Bytes(p), "seconda\r\n");
    EXPECT_EQ(Inode(p), inode);
    EXPECT_EQ(Entries(folder), 1);
    EXPECT_EQ(Entries(dir / "tmp"), 0);
    EXPECT_THROW(WriteTextFile((folder / "nuovo.kvx").string(), "x"), EFileError);
    fs::permissions(folder, fs::perms::owner_all);
}
