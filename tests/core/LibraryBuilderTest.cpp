// Building the library from its text source, and checking a library file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "library/Library.h"
#include "TestFiles.h"
#include "library/LibraryBuilder.h"

using namespace cavora;
using test::ReadBytes;
using test::WriteBytes;
namespace fs = std::filesystem;

namespace {

const fs::path kFixtureSource = fs::path(CAVORA_FIXTURES) / "library";

void Replace(const fs::path& p, const std::string& from, const std::string& to)
{
    std::string text = ReadBytes(p);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    WriteBytes(p, text);
}

void Append(const fs::path& p, const std::string& line) { WriteBytes(p, ReadBytes(p) + line); }

void Exec(const fs::path& file, const std::string& sql) { test::ExecSql(file, sql); }

bool HasLine(const std::vector<std::string>& lines, const std::string& part)
{
    for (const auto& l : lines) {
        if (l.find(part) != std::string::npos) return true;
    }
    return false;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

TEST(LibraryBuilder, ASourceErrorNamesFileAndLineAndKeepsThePreviousLibrary)
{
    const struct {
        const char* what;
        std::function<void(const fs::path&)> change;
        const char* expected;
    } cases[] = {
        {"duplicate band", [](const fs::path& d) { Append(d / "taBands.tsv", "3\t11\t1\t2\n"); },
         "taBands.tsv:19: ID ripetuto"},
        {"not an integer",
         [](const fs::path& d) { Append(d / "taValues.tsv", "1\t1\tx\t0\t\t0\n"); },
         "campo C: 'x' non è un numero intero"},
        {"comma decimal",
         [](const fs::path& d) { Replace(d / "taArticles.tsv", "\t85.5\t", "\t85,5\t"); },
         "taArticles.tsv:8: campo Price: '85,5' non è un numero"},
        {"empty required field",
         [](const fs::path& d) { Replace(d / "tfChannels.tsv", "\t471.25\t", "\t\t"); },
         "tfChannels.tsv:2: il campo F non può essere vuoto"},
        {"Null in a required text",
         [](const fs::path& d) { Replace(d / "tfChannels.tsv", "\tE5\t", "\tNULL\t"); },
         "il campo Name non può essere vuoto"},
        {"wrong field count",
         [](const fs::path& d) { Append(d / "tfChannels.tsv", "8\tX\t1.5\n"); },
         "tfChannels.tsv:9: 3 campi invece di 4"},
        {"unknown field",
         [](const fs::path& d) { Replace(d / "taSymbols.tsv", "Description", "Descrizione"); },
         "campo sconosciuto 'Descrizione'"},
        {"missing field",
         [](const fs::path& d) { WriteBytes(d / "taBands.tsv", "ID\tIDArticle\tF1\n1\t10\t47\n"); },
         "manca il campo F2"},
        {"missing table file", [](const fs::path& d) { fs::remove(d / "tfGroups.tsv"); },
         "File mancante"},
        {"symbol of no article",
         [](const fs::path& d) { WriteBytes(d / "symbols" / "article-999.sym", "<pad/>"); },
         "nessuna riga di taArticles con ID 999"},
        {"badly named symbol",
         [](const fs::path& d) { WriteBytes(d / "symbols" / "amp.sym", "<pad/>"); },
         "nome non valido"},
        {"no version",
         [](const fs::path& d) { Replace(d / "tOptions.ini", "Version=1.50\n", ""); },
         "manca la riga Version="},
        {"not UTF-8",
         [](const fs::path& d) { Replace(d / "taArticles.tsv", "Partitore 2", "Partitore \xe8"); },
         "UTF-8"},
    };
    for (const auto& c : cases) {
        test::TTempDir scratch;
        const fs::path source = scratch.Path() / "source";
        fs::copy(kFixtureSource, source, fs::copy_options::recursive);
        c.change(source);
        const fs::path target = scratch.Path() / "library.idb";
        WriteBytes(target, "previous library");

        std::string error;
        EXPECT_FALSE(BuildLibrary(source.string(), target.string(), error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(ReadBytes(target), "previous library") << c.what;
        EXPECT_FALSE(fs::exists(target.string() + ".tmp")) << c.what;
    }
}

TEST(LibraryBuilder, ReplacesTheTargetAndCreatesItsFolder)
{
    test::TTempDir scratch;
    const fs::path target = scratch.Path() / "out" / "Data" / "library.idb";
    std::string error;
    ASSERT_TRUE(BuildLibrary(kFixtureSource.string(), target.string(), error)) << error;
    ASSERT_TRUE(BuildLibrary(kFixtureSource.string(), target.string(), error)) << error;
    TLibrary lib;
    ASSERT_TRUE(lib.Open(target.string())) << lib.Error();
    EXPECT_EQ(lib.VisibleArticles().size(), 16u);
    EXPECT_EQ(fs::directory_iterator(target.parent_path()) == fs::directory_iterator(), false);
    EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
}

TEST(LibraryBuilder, RequireCleanRefusesALibraryThatFailsTheCheck)
{
    test::TTempDir scratch;
    const fs::path source = scratch.Path() / "source";
    fs::copy(kFixtureSource, source, fs::copy_options::recursive);
    Append(source / "taBands.tsv", "50\t999\t47\t862\n");
    const fs::path target = scratch.Path() / "library.idb";

    std::string error;
    EXPECT_FALSE(BuildLibrary(source.string(), target.string(), error, true));
    EXPECT_NE(error.find("Banda 50: l'articolo 999 non esiste"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(BuildLibrary(source.string(), target.string(), error, false)) << error;
    EXPECT_TRUE(fs::exists(target));
}

class LibraryCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(BuildLibrary(kFixtureSource.string(), file_.string(), error)) << error;
    }
    test::TTempDir scratch_;
    fs::path file_ = scratch_.Path() / "library.idb";
};

TEST_F(LibraryCheck, TheFixtureIsClean)
{
    const auto check = CheckLibrary(file_.string());
    EXPECT_TRUE(check.readable);
    EXPECT_TRUE(check.problems.empty()) << Joined(check.problems);
}

TEST_F(LibraryCheck, ReportsEachBrokenInvariant)
{
    const struct {
        const char* sql;
        const char* expected;
        size_t count = 1;  // only the broken invariant is reported
    } cases[] = {
        {"INSERT INTO taBands VALUES (50, 999, 47, 862)", "Banda 50: l'articolo 999 non esiste"},
        {"INSERT INTO taValues VALUES (77, 1, 2, 0, NULL, 0)",
         "Valore R=1 C=2: la banda 77 non esiste"},
        {"INSERT INTO taValues VALUES (3, 1, 4, -4, NULL, 0)",
         "Articolo 11 (PA 2), banda 3: R=1 C=4 fuori dai terminali 1..3"},
        {"INSERT INTO taValues VALUES (3, 0, 2, -4, NULL, 0)",
         "Articolo 11 (PA 2), banda 3: R=0 C=2 fuori dai terminali 1..3"},
        {"UPDATE taArticles SET N = NULL WHERE ID = 13", "Articolo 13 (PR TV), banda 5: R=1 C=2", 2},
        {"DELETE FROM taValues WHERE IDBands = 14",
         "Cavo 101 (FO SK-SK): manca la riga di attenuazione C=2 R=1"},
        {"UPDATE taValues SET R = 2, C = 1 WHERE IDBands = 15",
         "Cavo 102 (FO SK-FC): manca la riga di attenuazione C=2 R=1"},
        {"UPDATE tOptions SET Version = '1.60'", "Versione della libreria \"1.60\" diversa"},
        {"INSERT INTO tOptions VALUES ('1.50', '', '')", "tOptions contiene 2 righe"},
        {"CREATE TABLE x AS SELECT * FROM tfChannels; DROP TABLE tfChannels;"
         "ALTER TABLE x RENAME TO tfChannels; INSERT INTO tfChannels VALUES (4, '21b', 471.25, 21)",
         "tfChannels: ID 4 ripetuto 2 volte"},
        {"DROP TABLE tfGroups", "Manca la tabella tfGroups"},
        {"UPDATE taArticles SET IDParent = 77 WHERE ID = 10", "Articolo 10: il gruppo 77 non esiste"},
        {"UPDATE taArticles SET IDType = 9 WHERE ID = 10", "Articolo 10 (AMP 30): tipo 9 sconosciuto"},
        {"UPDATE tfGroups SET IDChannel = 40 WHERE ID = 3", "Emittente 3: il canale 40 non esiste"},
        {"UPDATE tfGroups SET IDModulation = 9 WHERE ID = 2",
         "Emittente 2: la modulazione 9 non esiste"},
    };
    for (const auto& c : cases) {
        const fs::path copy = scratch_.Path() / "broken.idb";
        fs::copy_file(file_, copy, fs::copy_options::overwrite_existing);
        Exec(copy, c.sql);
        const auto check = CheckLibrary(copy.string());
        EXPECT_TRUE(check.readable) << c.sql;
        EXPECT_TRUE(HasLine(check.problems, c.expected)) << c.sql << "\n" << Joined(check.problems);
        EXPECT_EQ(check.problems.size(), c.count) << c.sql << "\n" << Joined(check.problems);
    }
}

TEST_F(LibraryCheck, UnreadableFilesAreTold)
{
    const fs::path text = scratch_.Path() / "text.idb";
    WriteBytes(text, "questo non è un database, ma un testo abbastanza lungo da sembrarlo");
    const fs::path missing = scratch_.Path() / "assente.idb";
    for (const fs::path& f : {text, missing}) {
        const auto check = CheckLibrary(f.string());
        EXPECT_FALSE(check.readable) << f;
        EXPECT_NE(check.error.find("'" + f.string() + "'"), std::string::npos) << check.error;
    }
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
