// The one save routine: what it refuses to replace, what it leaves behind when it fails, and
// the check that a PDF was written to its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "TestFiles.h"
#include "model/FileSave.h"
#include "model/TextFile.h"
#include "report/PdfSave.h"
#include "signals/UserGroups.h"

using namespace cavora;
namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Put(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

int Entries(const fs::path& folder)
{
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
    return n;
}

// A PDF laid out as a writer leaves it: the table's offset is where "xref" starts.
std::string WholePdf()
{
    std::string pdf = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n";
    const size_t xref = pdf.size();
    pdf += "xref\n0 2\n0000000000 65535 f \n0000000009 00000 n \ntrailer\n<< /Size 2 /Root 1 0 R >>\n";
    pdf += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

class FileSaveTest : public ::testing::Test {
protected:
    test::TTempDir dir{"cavora-filesave"};
    fs::path At(const std::string& name) const { return dir.Path() / name; }
};

}  // namespace

// What is not a plain writable file stays as it was, whoever runs the program: a FIFO, a
// folder, a read-only file (even for the administrator, whom the system would let write),
// and each of them behind a link.
TEST_F(FileSaveTest, TargetsThatMustNotBeReplacedAreRefusedAndLeftAsTheyAre)
{
    enum class TKind { Fifo, Folder, ReadOnly };
    const struct {
        const char* name;
        TKind kind;
        bool throughLink;
        const char* why;
    } cases[] = {
        {"fifo.kvx", TKind::Fifo, false, "è una FIFO"},
        {"cartella.kvx", TKind::Folder, false, "è una cartella"},
        {"sola-lettura.kvx", TKind::ReadOnly, false, "il file è di sola lettura"},
        {"fifo-link.kvx", TKind::Fifo, true, "è una FIFO"},
        {"sola-lettura-link.kvx", TKind::ReadOnly, true, "il file è di sola lettura"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path sub = At(std::string(c.name) + ".d");
        fs::create_directories(sub);
        const fs::path real = sub / "target";
        switch (c.kind) {
        case TKind::Fifo: ASSERT_EQ(::mkfifo(real.c_str(), 0644), 0); break;
        case TKind::Folder: fs::create_directories(real / "dentro"); break;
        case TKind::ReadOnly:
            Put(real, "originale\r\n");
            fs::permissions(real, fs::perms::owner_read | fs::perms::group_read |
                                      fs::perms::others_read);
            break;
        }
        fs::path path = real;
        if (c.throughLink) {
            path = sub / "link";
            fs::create_symlink("target", path);
        }
        const int before = Entries(sub);

        // The documents' save and the routine itself say the same.
        try {
            WriteTextFile(path.string(), "nuovo\r\n");
            ADD_FAILURE() << "saved over the target";
        } catch (const ESaveRefused& e) {
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
        bool filled = false;
        EXPECT_THROW(SaveThroughTemporary(path.string(),
                                          [&](const std::string&, int) { return filled = true; }),
                     ESaveRefused);
        EXPECT_FALSE(filled);

        struct stat st{};
        ASSERT_EQ(::stat(real.c_str(), &st), 0);
        switch (c.kind) {
        case TKind::Fifo: EXPECT_TRUE(S_ISFIFO(st.st_mode)); break;
        case TKind::Folder: EXPECT_TRUE(fs::is_directory(real / "dentro")); break;
        case TKind::ReadOnly:
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(Bytes(real), "originale\r\n");
            EXPECT_EQ(st.st_mode & 0777, 0444u);
            break;
        }
        if (c.throughLink) {
            EXPECT_TRUE(fs::is_symlink(path));
        }
        EXPECT_EQ(Entries(sub), before);  // no temporary file left
    }
}

// A filler that gives up, quietly or with an error, leaves the old file and no temporary one;
// one that finishes replaces the file, which keeps its permissions.
TEST_F(FileSaveTest, TheOldFileStaysUntilTheNewOneIsWhole)
{
    const fs::path p = At("doc.kvx");
    Put(p, "vecchio");
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    EXPECT_FALSE(SaveThroughTemporary(p.string(), [](const std::string& temp, int) {
        Put(temp, "mezzo");
        return false;
    }));
    EXPECT_EQ(Bytes(p), "vecchio");
    EXPECT_THROW(SaveThroughTemporary(p.string(),
                                      [](const std::string&, int fd) -> bool {
                                          EXPECT_TRUE(WriteAll(fd, "mez"));
                                          throw EFileError("interrotto");
                                      }),
                 EFileError);
    EXPECT_EQ(Bytes(p), "vecchio");
    EXPECT_EQ(Entries(dir.Path()), 1);

    EXPECT_TRUE(SaveThroughTemporary(p.string(), [](const std::string&, int fd) {
        return WriteAll(fd, "nuovo");
    }));
    EXPECT_EQ(Bytes(p), "nuovo");
    EXPECT_EQ(fs::status(p).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(dir.Path()), 1);

    // A new file gets the permissions asked for, not the temporary file's private ones.
    TSaveOptions privateFile;
    privateFile.newFileMode = 0600;
    const fs::path fresh = At("nuovo.dat");
    EXPECT_TRUE(SaveThroughTemporary(
        fresh.string(), [](const std::string&, int fd) { return WriteAll(fd, "x"); }, privateFile));
    EXPECT_EQ(fs::status(fresh).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// The user's groups go through the same routine: a FIFO in their place is not replaced.
TEST_F(FileSaveTest, UserGroupsAreNotSavedOverAFifo)
{
    const fs::path p = At("Cavora.dat");
    ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
    EXPECT_THROW(SaveUserGroups(p.string(), TUserGroups()), EUserGroupsSave);
    struct stat st{};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(Entries(dir.Path()), 1);
}

TEST_F(FileSaveTest, APdfIsCompleteOnlyWithItsTailWhereItPoints)
{
    const std::string whole = WholePdf();
    const size_t xref = whole.find("xref\n0");
    std::string shifted = whole;
    shifted.erase(20, 4);  // a part lost before the table: the offset points elsewhere
    const struct {
        const char* what;
        std::string bytes;
        bool complete;
    } cases[] = {
        {"whole", whole, true},
        {"whole, then blanks", whole + "\r\n", true},
        {"empty", "", false},
        {"cut before the end", whole.substr(0, whole.size() - 7), false},
        {"cut in the table", whole.substr(0, xref + 10), false},
        {"a part lost", shifted, false},
        {"offset past the end", "%PDF-1.4\nstartxref\n999999\n%%EOF\n", false},
        {"not a PDF", "testo qualsiasi\n", false},
    };
    for (const auto& c : cases) {
        const fs::path p = At("r.pdf");
        Put(p, c.bytes);
        EXPECT_EQ(PdfComplete(p.string()), c.complete) << c.what;
    }
}

// A report replaces the old PDF only when it is whole; a job that printed nothing leaves it.
TEST_F(FileSaveTest, APdfReplacesTheOldOneOnlyWhenWhole)
{
    const fs::path p = At("relazione.pdf");
    const std::string old = WholePdf() + "% vecchia\n";
    Put(p, old);
    const struct {
        const char* what;
        std::function<bool(const std::string&)> print;
        bool throws;
    } failures[] = {
        {"job failed", [](const std::string&) { return false; }, true},
        {"incomplete file",
         [](const std::string& path) {
             Put(path, WholePdf().substr(0, 40));
             return true;
         },
         true},
        {"nothing printed", [](const std::string&) { return true; }, false},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        if (f.throws) {
            EXPECT_THROW(SavePdf(p.string(), f.print), EFileError);
        } else {
            EXPECT_FALSE(SavePdf(p.string(), f.print));
        }
        EXPECT_EQ(Bytes(p), old);
        EXPECT_EQ(Entries(dir.Path()), 1);
    }
    EXPECT_TRUE(SavePdf(p.string(), [](const std::string& path) {
        Put(path, WholePdf());
        return true;
    }));
    EXPECT_EQ(Bytes(p), WholePdf());
}
