/*
 * Tests TDocument's life cycle against real files in a temporary directory. Covered are the empty
 * new document, saving and reopening, the close check that compares the file with what would be
 * written, history reset on open, counted read problems, errors on missing, malformed or
 * unwritable files, the open report, and the guard against overwriting a partly read file. Every
 * document comes from NewDocument, so pin counts come from the fixture's pinCounts. Input bytes go
 * through Write before being opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>
#include <memory>
#include <string>

#include "model/Document.h"
#include "model/TextFile.h"
#include "text/NumberFormat.h"

using namespace cavora;
namespace fs = std::filesystem;

namespace {

struct DocumentTest : ::testing::Test {
    fs::path dir;
    // Component id to pin count: ids 12 and 34 have two pins, and any other id has none. That is
    // why a cable to pad 9 of component 12 is counted as a read problem further down.
    std::map<int, int> pinCounts{{12, 2}, {34, 2}};

    void SetUp() override
    {
        // The directory is named after the running test and emptied before use, so no test sees
        // another's files or a previous run's leftovers.
        dir = fs::temp_directory_path() /
              ("cavora-document-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // Adds owner rights to dir so remove_all can work on it whatever mode it was left in.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    std::unique_ptr<TDocument> NewDocument()
    {
        return std::make_unique<TDocument>(TDocumentContext{
            [this](int id) -> std::optional<int> {
                auto it = pinCounts.find(id);
                return it == pinCounts.end() ? std::nullopt : std::optional<int>(it->second);
            },
            {}});
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (dir / name).string();
        // Binary mode keeps CR LF and other bytes exactly as the case spells them; the returned
        // path is passed straight to OpenFile or Open.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

// Two components joined by a cable, byte for byte as the program writes them.
std::string Network()
{
    // If the fixture cannot be opened the result is empty, which the close-check test asserts
    // against before using it.
    std::ifstream in(CAVORA_FIXTURES "/documents/example.kvx", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST_F(DocumentTest, NewDocumentIsEmptyAndAlwaysCountsAsModified)
{
    auto doc = NewDocument();
    EXPECT_EQ(doc->Path(), "");
    EXPECT_EQ(doc->Title(), "");
    EXPECT_EQ(doc->Graph().NodeCount(), 0);
    // The history starts with one entry holding the initial state, so there is nothing to undo
    // yet.
    EXPECT_EQ(doc->History().Count(), 1);
    EXPECT_FALSE(doc->CanUndo());
    EXPECT_TRUE(doc->analysis.stale);
    // A document with no path counts as modified even when empty.
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocumentTest, SaveThenOpenReadsBackAndAsksNothing)
{
    auto doc = NewDocument();
    doc->Graph().AddNode(std::make_unique<TGDNode>(kNodeText, 16, 24, 0, "Centrale"));
    doc->customer = "Condominio Aurora";
    // Non-ASCII UTF-8 bytes must come back byte for byte after saving and reopening.
    doc->description = "Impianto citt\xC3\xA0";
    const std::string path = (dir / "a.kvx").string();
    doc->SaveFile(path);
    EXPECT_EQ(doc->Title(), path);
    EXPECT_FALSE(doc->IsModified());
    // Being modified is judged from content, so changing any field after a save makes the document
    // modified again.
    doc->customer = "Altro";
    EXPECT_TRUE(doc->IsModified());

    auto back = NewDocument();
    EXPECT_EQ(back->OpenFile(path), 0);
    EXPECT_EQ(back->Path(), path);
    EXPECT_EQ(back->customer, "Condominio Aurora");
    EXPECT_EQ(back->description, "Impianto citt\xC3\xA0");
    ASSERT_EQ(back->Graph().NodeCount(), 1);
    EXPECT_EQ(back->Graph().selection.Count(), 0);
    EXPECT_FALSE(back->IsModified());
}

TEST_F(DocumentTest, CloseCheckComparesTheFileWithWhatWouldBeWritten)
{
    const std::string kNetwork = Network();
    ASSERT_FALSE(kNetwork.empty());
    const std::string same = Write("same.kvx", kNetwork);
    std::string numbers = kNetwork;
    // 13 is the length of "length='12,5'"; only the number's spelling changes, yet the file then
    // differs from what would be written, so it counts as modified.
    numbers.replace(numbers.find("length='12,5'"), 13, "length='12,50'");
    std::string order = kNetwork;
    // 20 is the length of "i='1' x='200' y='48'"; swapping the attribute order alone also counts
    // as a change.
    order.replace(order.find("i='1' x='200' y='48'"), 20, "i='1' y='48' x='200'");
    const struct {
        std::string path;
        bool modified;
    } cases[] = {
        {same, false},
        {Write("numbers.kvx", numbers), true},
        {Write("order.kvx", order), true},
        {Write("lf.kvx", [&] {  // bare LF line ends read as CR LF
             std::string s = kNetwork;
             // Drops the CR of each CR LF; i gets its value in the condition before any use. The
             // expected false shows line-end style does not count as a change.
             for (size_t i; (i = s.find("\r\n")) != std::string::npos;) s.erase(i, 1);
             return s;
         }()), false},
    };
    for (const auto& c : cases) {
        auto doc = NewDocument();
        EXPECT_EQ(doc->OpenFile(c.path), 0) << c.path;
        EXPECT_EQ(doc->Graph().EdgeCount(), 1) << c.path;
        EXPECT_EQ(doc->IsModified(), c.modified) << c.path;
    }
}

TEST_F(DocumentTest, OpenRestartsTheHistoryFromTheFile)
{
    const std::string path = Write("n.kvx", Network());
    auto doc = NewDocument();
    doc->Graph().AddNode(std::make_unique<TGDNode>(kNodeText, 0, 0, 0, "x"));
    // Leaves an undo step that opening a file must discard.
    doc->PushHistory();
    ASSERT_TRUE(doc->CanUndo());
    doc->OpenFile(path);
    EXPECT_EQ(doc->History().Count(), 1);
    EXPECT_FALSE(doc->CanUndo());
    EXPECT_FALSE(doc->CanRedo());
}

TEST_F(DocumentTest, ReadProblemsAreCountedForTheGraphErrorMessage)
{
    const std::string path =
        Write("p.kvx", "<graph><source pad='0' f='1'/><node x='0' y='0' id='12'/></graph>");
    auto doc = NewDocument();
    const int problems = doc->OpenFile(path);
    EXPECT_EQ(problems, 1);
    EXPECT_EQ(GraphErrorMessage(problems), "Graph Error: 1");
    // Zero problems give no message at all.
    EXPECT_EQ(GraphErrorMessage(0), "");
    EXPECT_EQ(doc->Graph().NodeCount(), 1);
}

TEST_F(DocumentTest, AMalformedFileKeepsWhatWasReadWithTitleAndPath)
{
    const std::string path = Write(
        "bad.kvx", "<graph><nodes><node x='0' y='0' id='12'/><node x='8' y='0' id='34'/>"
                   "</nodes><edges><edge link='0;1' pad='1;1' length='1.5'/></edges></graph>");
    auto doc = NewDocument();
    try {
        doc->OpenFile(path);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'1.5' is not a valid floating point value");
    }
    EXPECT_EQ(doc->Title(), path);
    EXPECT_EQ(doc->Graph().NodeCount(), 2);
    // Undo starts from what is shown, not from the empty drawing.
    EXPECT_EQ(doc->History().Count(), 1);
    EXPECT_EQ(doc->Graph().selection.Count(), 0);
}

TEST_F(DocumentTest, FileErrorsKeepTheNewPath)
{
    auto doc = NewDocument();
    const std::string missing = (dir / "missing.kvx").string();
    // The path is recorded even though opening failed.
    EXPECT_THROW(doc->OpenFile(missing), EFileError);
    EXPECT_EQ(doc->Path(), missing);

    // The file of an open document disappears: the close check fails instead of guessing.
    const std::string path = Write("gone.kvx", Network());
    auto opened = NewDocument();
    opened->OpenFile(path);
    fs::remove(path);
    // Once the file is gone IsModified throws rather than answering.
    EXPECT_THROW(opened->IsModified(), EFileError);

    const std::string locked = (dir / "ro" / "x.kvx").string();
    fs::create_directories(dir / "ro");
    fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    // The root user ignores permission bits, so the failed save is only checked for other users.
    if (::geteuid() != 0) {
        EXPECT_THROW(doc->SaveFile(locked), EFileError);
        EXPECT_EQ(doc->Path(), locked);
    }
}

// The program and the command-line tool report an opening the same way.
TEST_F(DocumentTest, OpenReportsHowTheReadingWent)
{
    const struct {
        std::string name;
        std::string bytes;  // empty: no file at all
        TOpenStatus status;
        int problems;
        int nodes;
        std::vector<std::string> messages;
    } cases[] = {
        {"whole.kvx", "<graph><node x='0' y='0' id='12'/></graph>", TOpenStatus::Read, 0, 1, {}},
        {"problem.kvx", "<graph><source pad='0'/><node x='0' y='0' id='12'/></graph>",
         TOpenStatus::Read, 1, 1, {"Graph Error: 1"}},
        {"stopped.kvx", "<node x='0' y='0' id='12'/><node type='3' q='1.5'/>",
         TOpenStatus::Stopped, 0, 1, {"'1.5' is not a valid floating point value"}},
        {"link.kvx", "<node x='0' y='0' id='12'/><edge link='0;4' pad='1;1'/>",
         TOpenStatus::Stopped, 0, 1, {"List index out of bounds (4)"}},
        {"missing.kvx", "", TOpenStatus::Unreadable, 0, 0, {}},
        {"foreign.kvx", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + "binary", TOpenStatus::Unreadable,
         0, 0, {}},
        {"cut.kvx", "<project>\r\n<graph version='1.0'>\r\n<nodes>\r\n<node x='0' y='0' id='12'>"
                    "</node>\r\n<node x='8' y='0' id='3",
         TOpenStatus::Read, 2, 1, {"Graph Error: 2"}},
    };
    for (const auto& c : cases) {
        // An empty bytes field means nothing is written, giving a path with no file behind it.
        const std::string path = c.bytes.empty() ? (dir / c.name).string() : Write(c.name, c.bytes);
        auto doc = NewDocument();
        const TOpenReport report = doc->Open(path);
        EXPECT_EQ(report.status, c.status) << c.name;
        EXPECT_EQ(report.problems, c.problems) << c.name;
        EXPECT_EQ(doc->Graph().NodeCount(), c.nodes) << c.name;
        // Every status, including Unreadable, leaves the document holding the path it was asked to
        // open.
        EXPECT_EQ(doc->Path(), path) << c.name;
        if (c.status == TOpenStatus::Unreadable) {
            ASSERT_EQ(report.Messages().size(), 1u) << c.name;
            // The single message for an unreadable file names that file.
            EXPECT_NE(report.Messages()[0].find(c.name), std::string::npos);
            if (!c.bytes.empty()) {
                // A file that exists but is not a document gets this exact text.
                EXPECT_EQ(report.error, "Il file \"" + path + "\" non è un documento Cavora");
            }
        } else {
            EXPECT_EQ(report.Messages(), c.messages) << c.name;
        }
    }
}

// Saving over the file whose reading stopped, that held no document, or whose reading counted
// problems would lose what was not read: the document says so until it has been saved
// somewhere.
TEST_F(DocumentTest, SavingOverAFileReadOnlyInPartIsKnown)
{
    const struct {
        std::string bytes;
        bool partial;
        int problems;
    } cases[] = {
        {"<graph><node x='0' y='0' id='12'/></graph>", false, 0},
        {"<node x='0' y='0' id='12'/><node type='3' q='1.5'/><node id='12'/>", true, 0},
        {"<node x='0' y='0' id='12'/><edge link='0;9' pad='1;1'/>", true, 0},
        {"plain text", true, 0},
        // Read to the end, with a cable to a pin the component does not have left out.
        {"<graph><node x='0' y='0' id='12'/><node x='8' y='0' id='12'/>"
         "<edge link='0;1' pad='1;9'/></graph>",
         true, 1},
        // Cut half way: the closing tags are missing.
        {"<project>\r\n<graph version='1.0'>\r\n<nodes>\r\n<node x='0' y='0' id='12'>", true, 2},
    };
    // The counter gives each case its own file name.
    int n = 0;
    for (const auto& c : cases) {
        const std::string path = Write("doc" + std::to_string(n++) + ".kvx", c.bytes);
        auto doc = NewDocument();
        doc->Open(path);
        EXPECT_EQ(doc->ReadProblems(), c.problems) << c.bytes;
        // True when reading stopped, when the file held no document, or when problems were
        // counted; only a clean full read gives false.
        EXPECT_EQ(doc->OverwritesPartialRead(path), c.partial) << c.bytes;
        // The same file through another spelling of its path.
        EXPECT_EQ(doc->OverwritesPartialRead((dir / "." / fs::path(path).filename()).string()),
                  c.partial);
        // A different target file never counts as overwriting the partly read one.
        EXPECT_FALSE(doc->OverwritesPartialRead((dir / "other.kvx").string()));
        if (c.partial) {
            // Saving to another path ends the warning for the original file.
            doc->SaveFile((dir / "copy.kvx").string());
            EXPECT_FALSE(doc->OverwritesPartialRead(path)) << "after saving elsewhere";
        }
    }
}
