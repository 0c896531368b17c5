// Building the library from its text source, and checking a library file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "library/Library.h"
#include "TestFiles.h"
#include "library/LibraryBuilder.h"
#include "library/LibraryCheck.h"
#include "library/LibrarySchema.h"

using namespace cavora;
using test::ReadBytes;
using test::WriteBytes;
namespace fs = std::filesystem;

namespace {

const fs::path kFixtureSource = fs::path(CAVORA_FIXTURES) / "library";

// Only the first occurrence of from is replaced. A failed ASSERT_NE returns from this helper, not
// from the calling test, so the test is marked failed, the file is left unwritten and the caller
// carries on.
void Replace(const fs::path& p, const std::string& from, const std::string& to)
{
    std::string text = ReadBytes(p);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    WriteBytes(p, text);
}

// The line is appended byte for byte, so callers supply its trailing newline. The result is a new
// last row only if the file already ends with one.
void Append(const fs::path& p, const std::string& line) { WriteBytes(p, ReadBytes(p) + line); }

void Exec(const fs::path& file, const std::string& sql) { test::ExecSql(file, sql); }

// This is a substring match, so an expected message can be a fragment of a longer problem line,
// such as a line that also names the file.
bool HasLine(const std::vector<std::string>& lines, const std::string& part)
{
    for (const auto& l : lines) {
        if (l.find(part) != std::string::npos) return true;
    }
    return false;
}

// Every line, the last included, is followed by "\n", and an empty vector gives "". The exact
// comparison in the refused cases relies on this form.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// Each case breaks a fresh copy of the source in one way. The build must then fail with a message
// containing the expected text, leave the existing target byte-identical and leave no ".tmp" file
// next to it.
TEST(LibraryBuilder, ASourceErrorNamesFileAndLineAndKeepsThePreviousLibrary)
{
    // what labels the case in failure output, change edits the copied source folder in place, and
    // expected only needs to occur somewhere in the error.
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
        {"symbol losing a command to the pad header",
         [](const fs::path& d) {
             // A brush command placed before the first pad makes the build fail. The expected
             // message names the command and its three bytes.
             WriteBytes(d / "symbols" / "article-10.sym", "<brush color='5'/><pad/><pad/>");
         },
         "article-10.sym: i comandi prima del primo terminale (<brush>, 3 byte) vanno persi"},
        {"symbol whose pads are no pins",
         [](const fs::path& d) {
             // Drawing commands before the first pad of a shared symbol are refused. The message
             // gives the pad's command index and the byte count that precedes it.
             WriteBytes(d / "symbols" / "shared-1.sym", "<moveto/><lineto x='1'/><pad/>");
         },
         "shared-1.sym: il primo terminale (comando 3) segue 6 byte"},
    };
    for (const auto& c : cases) {
        // A new temporary folder per case means no case sees the edits of an earlier one.
        test::TTempDir scratch;
        const fs::path source = scratch.Path() / "source";
        // The copy is recursive so that the symbols subfolder comes along, which the symbol cases
        // edit.
        fs::copy(kFixtureSource, source, fs::copy_options::recursive);
        c.change(source);
        const fs::path target = scratch.Path() / "library.idb";
        // This recognisable content proves that a failed build neither replaces nor truncates the
        // target.
        WriteBytes(target, "previous library");

        std::string error;
        EXPECT_FALSE(BuildLibrary(source.string(), target.string(), error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(ReadBytes(target), "previous library") << c.what;
        // No ".tmp" file is left next to the target, not even after a failed build.
        EXPECT_FALSE(fs::exists(target.string() + ".tmp")) << c.what;
    }
}

// The target sits two levels below folders that do not exist yet. The first build must create
// them, and the second must overwrite the file the first one left.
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
    // An iterator equal to the end iterator would mean the folder is empty, so the folder must be
    // non-empty.
    EXPECT_EQ(fs::directory_iterator(target.parent_path()) == fs::directory_iterator(), false);
    EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
}

// The fourth argument switches on the check after the build. A band pointing to an article that
// does not exist passes the text-level validation, yet is refused when the flag is true and
// accepted when it is false.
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
    // A refused build creates no target at all, since no earlier file existed here.
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(BuildLibrary(source.string(), target.string(), error, false)) << error;
    EXPECT_TRUE(fs::exists(target));
}

// Each test gets its own freshly built library in its own temporary folder, so tests may damage
// copies of it freely.
class LibraryCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        // ASSERT in SetUp stops the test body from running on a library that was not built.
        ASSERT_TRUE(BuildLibrary(kFixtureSource.string(), file_.string(), error)) << error;
    }
    test::TTempDir scratch_;
    // scratch_ is declared before file_, so it is constructed first and its Path() is valid in
    // this initializer. Swapping the two declarations would read an unconstructed member.
    fs::path file_ = scratch_.Path() / "library.idb";
};

TEST_F(LibraryCheck, TheFixtureIsClean)
{
    // The result carries readable, the list of problem lines and, when unreadable, an error text.
    const auto check = CheckLibrary(file_.string());
    EXPECT_TRUE(check.readable);
    EXPECT_TRUE(check.problems.empty()) << Joined(check.problems);
}

// Each SQL statement breaks one invariant on a copy. The check must report the expected line and,
// unless count says otherwise, no other line.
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
        // One path is reused and overwritten for every case, so each case starts from the clean
        // build.
        const fs::path copy = scratch_.Path() / "broken.idb";
        fs::copy_file(file_, copy, fs::copy_options::overwrite_existing);
        Exec(copy, c.sql);
        const auto check = CheckLibrary(copy.string());
        EXPECT_TRUE(check.readable) << c.sql;
        EXPECT_TRUE(HasLine(check.problems, c.expected)) << c.sql << "\n" << Joined(check.problems);
        EXPECT_EQ(check.problems.size(), c.count) << c.sql << "\n" << Joined(check.problems);
    }
}

// What the program cannot read is reported: a field or table missing, a value of another type
// than the field is read as, a statement that does not prepare, a damaged file.
TEST_F(LibraryCheck, ReportsWhatTheProgramCannotRead)
{
    // Recreated without constraints, so that a Null can stand where the builder forbids it.
    const std::string unconstrained =
        "CREATE TABLE x AS SELECT * FROM tfChannels; DROP TABLE tfChannels; "
        "ALTER TABLE x RENAME TO tfChannels; ";
    // sql is a std::string so that a case can be built by concatenating the unconstrained prefix.
    const struct {
        std::string sql;
        const char* expected;
        bool opens;  // whether the program still opens the file
    } cases[] = {
        {"ALTER TABLE taArticles DROP COLUMN NoiseFigure",
         "Nella tabella taArticles manca il campo NoiseFigure", false},
        {"ALTER TABLE tOptions DROP COLUMN Date", "Nella tabella tOptions manca il campo Date",
         false},
        {"ALTER TABLE tfModulations DROP COLUMN BW",
         "Nella tabella tfModulations manca il campo BW", true},
        {"ALTER TABLE taBands RENAME COLUMN IDArticle TO Article",
         "Nella tabella taBands manca il campo IDArticle", false},
        {"DROP TABLE taValues", "Manca la tabella taValues", false},
        {"UPDATE taBands SET F1 = 'abc' WHERE ID = 3",
         "taBands.F1: 1 riga con un testo invece di un numero (ID 3)", true},
        {"UPDATE taValues SET C = C + 0.5 WHERE IDBands IN (3, 14) AND R = 1",
         "taValues.C: 3 righe con un numero con decimali invece di un numero intero "
         "(la prima: IDBands 3)", true},
        {"UPDATE taArticles SET CodeAlt = x'4142' WHERE ID = 10",
         "taArticles.CodeAlt: 1 riga con dati binari invece di un testo (ID 10)", true},
        {"UPDATE taSymbols SET Schema = 5 WHERE IDs = 1",
         "taSymbols.Schema: 1 riga con un numero intero invece di un codice di simbolo (IDs 1)",
         true},
        {unconstrained + "UPDATE tfChannels SET F = NULL WHERE ID = 4",
         "tfChannels.F: 1 riga con nessun valore (Null) invece di un numero (ID 4)", true},
        // Fields all there, yet the program cannot prepare its statements on them.
        {"PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
         "replace(sql, 'COLLATE NOCASE', 'COLLATE ITALIANO') WHERE name = 'tfModulations'",
         "l'istruzione \"SELECT [id], [name] FROM [tfModulations] ORDER BY [name]\" non si "
         "prepara\nno such collation sequence: ITALIANO", false},
        // An index that no longer matches its table answers lookups wrongly.
        {"PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
         "'CREATE INDEX taBandsIDArticle ON taBands (F1)' WHERE name = 'taBandsIDArticle'",
         "File danneggiato: row 1 missing from index taBandsIDArticle", true},
    };
    // Each case also records whether TLibrary::Open still succeeds. This shows that the check
    // reports some damage that the program alone would not notice.
    for (const auto& c : cases) {
        const fs::path copy = scratch_.Path() / "broken.idb";
        fs::copy_file(file_, copy, fs::copy_options::overwrite_existing);
        Exec(copy, c.sql);
        const auto check = CheckLibrary(copy.string());
        EXPECT_TRUE(check.readable) << c.sql << "\n" << check.error;
        EXPECT_TRUE(HasLine(check.problems, c.expected)) << c.sql << "\n" << Joined(check.problems);
        TLibrary lib;
        // When this fails, the output shows the statement and the open error together.
        EXPECT_EQ(lib.Open(copy.string()), c.opens) << c.sql << "\n" << lib.Error();
    }
    // Only the cause is told, not every check and statement that could not run because of it.
    for (const char* sql : {"ALTER TABLE taArticles DROP COLUMN NoiseFigure",
                            "UPDATE taBands SET F1 = 'abc' WHERE ID = 3"}) {
        const fs::path copy = scratch_.Path() / "broken.idb";
        fs::copy_file(file_, copy, fs::copy_options::overwrite_existing);
        Exec(copy, sql);
        EXPECT_EQ(CheckLibrary(copy.string()).problems.size(), 1u)
            << sql << "\n" << Joined(CheckLibrary(copy.string()).problems);
    }
}

// A field the program only shows may hold a text as well as a number; one it computes,
// compares or looks up with must hold the type it reads, shown or not elsewhere.
TEST_F(LibraryCheck, AFieldOnlyShownMayHoldATextOrANumber)
{
    // Declared TEXT, as a converted library has it, so that '8' stays a text.
    const std::string textBandwidth = "ALTER TABLE tfModulations DROP COLUMN BW; "
                                      "ALTER TABLE tfModulations ADD COLUMN BW TEXT; ";
    // For each change to a field that is only displayed, the check reports nothing. The library
    // still opens with four modulations, sixteen visible articles and no error.
    const std::string sound[] = {
        textBandwidth + "UPDATE tfModulations SET BW = '8'",
        textBandwidth + "UPDATE tfModulations SET BW = '7/8 MHz' WHERE ID = 1",
        "UPDATE tfModulations SET SNmin = 'n.d.' WHERE ID = 2",
        "UPDATE taArticles SET NoiseFigure = '< 9' WHERE ID = 10",
        "UPDATE taArticles SET PriceBase = 'su richiesta' WHERE ID = 11",
    };
    for (const auto& sql : sound) {
        const fs::path copy = scratch_.Path() / "shown.idb";
        fs::copy_file(file_, copy, fs::copy_options::overwrite_existing);
        Exec(copy, sql);
        const auto check = CheckLibrary(copy.string());
        EXPECT_TRUE(check.readable) << sql << "\n" << check.error;
        EXPECT_TRUE(check.problems.empty()) << sql << "\n" << Joined(check.problems);
        TLibrary lib;
        ASSERT_TRUE(lib.Open(copy.string())) << sql << "\n" << lib.Error();
        EXPECT_EQ(lib.Modulations().size(), 4u) << sql;
        EXPECT_EQ(lib.VisibleArticles().size(), 16u) << sql;
        EXPECT_TRUE(lib.Error().empty()) << sql << "\n" << lib.Error();
    }

    // Values the program computes with, compares or looks up are refused when they are text. The
    // comparison is against the whole joined output, so exactly one line is allowed.
    const struct {
        const char* sql;
        const char* expected;
    } refused[] = {
        {"UPDATE tfModulations SET SN = 'alto' WHERE ID = 1",
         "tfModulations.SN: 1 riga con un testo invece di un numero (ID 1)"},
        {"UPDATE tfModulations SET Lmax2 = '8 dB' WHERE ID = 3",
         "tfModulations.Lmax2: 1 riga con un testo invece di un numero (ID 3)"},
        {"UPDATE taArticles SET Price = 'caro' WHERE ID = 10",
         "taArticles.Price: 1 riga con un testo invece di un numero (ID 10)"},
        {"UPDATE taArticles SET DCIn = '120 mA' WHERE ID = 10",
         "taArticles.DCIn: 1 riga con un testo invece di un numero (ID 10)"},
        {"UPDATE taArticles SET Hide = 'no' WHERE ID = 10",
         "taArticles.Hide: 1 riga con un testo invece di un numero intero (ID 10)"},
        {"UPDATE tfGroups SET L = 'forte' WHERE ID = 2",
         "tfGroups.L: 1 riga con un testo invece di un numero (ID 2)"},
        // Shown, but not whatever it may be.
        {"UPDATE tfModulations SET BW = x'00' WHERE ID = 1",
         "tfModulations.BW: 1 riga con dati binari invece di un testo o un numero (ID 1)"},
    };
    // Same copy-and-change loop as above, but the problem list must equal the single expected line
    // exactly.
    for (const auto& c : refused) {
        const fs::path copy = scratch_.Path() / "broken.idb";
        fs::copy_file(file_, copy, fs::copy_options::overwrite_existing);
        Exec(copy, c.sql);
        const auto check = CheckLibrary(copy.string());
        EXPECT_TRUE(check.readable) << c.sql << "\n" << check.error;
        EXPECT_EQ(Joined(check.problems), std::string(c.expected) + "\n") << c.sql;
    }
}

// "No problems" means "the program opens it": every field of every table taken away in turn,
// and every table, is either reported or harmless to the program.
TEST_F(LibraryCheck, ALibraryWithoutProblemsOpens)
{
    // The list holds three kinds of change: each table dropped, each table renamed away, and each
    // of its schema columns renamed away. A renamed table or column is absent under its expected
    // name, just as a dropped one is.
    std::vector<std::string> changes;
    for (auto table : kLibraryTables) {
        const std::string t(table);
        changes.push_back("DROP TABLE " + t);
        changes.push_back("ALTER TABLE " + t + " RENAME TO " + t + "Old");
        for (const TLibraryColumn& column : kLibraryColumns) {
            // The column list covers all tables, so only the entries whose table matches are used.
            if (t == column.table)
                changes.push_back("ALTER TABLE " + t + " RENAME COLUMN " + column.name + " TO " +
                                  column.name + "Old");
        }
    }
    for (const auto& sql : changes) {
        const fs::path copy = scratch_.Path() / "changed.idb";
        fs::copy_file(file_, copy, fs::copy_options::overwrite_existing);
        Exec(copy, sql);
        const auto check = CheckLibrary(copy.string());
        // ASSERT stops at the first change that makes the file unreadable, because the later
        // expectations would be meaningless then.
        ASSERT_TRUE(check.readable) << sql << "\n" << check.error;
        // Every field and table is one the program reads, so each is reported...
        EXPECT_FALSE(check.problems.empty()) << sql;
        // ...and whatever the check passed, the program opens.
        TLibrary lib;
        // Opening has to succeed only when the check found nothing. With problems present, the
        // first term already satisfies this line.
        EXPECT_TRUE(!check.problems.empty() || lib.Open(copy.string())) << sql;
    }
}

// The builder's schema and the fields the checker expects are one and the same.
TEST_F(LibraryCheck, TheBuiltSchemaHasEveryExpectedField)
{
    // The database is opened read-only, so the inspection cannot alter the built file.
    TSqlDatabase db(file_.string(), TSqlOpen::ReadOnly);
    for (auto table : kLibraryTables) {
        std::vector<std::string> expected, found;
        for (const TLibraryColumn& column : kLibraryColumns) {
            if (table != column.table) continue;
            // Each schema type maps to its declared SQL type name, and any type not listed here
            // counts as BLOB.
            const char* declared = column.type == TLibraryType::Integer ? "INTEGER"
                                   : column.type == TLibraryType::Real  ? "REAL"
                                   : column.type == TLibraryType::Text  ? "TEXT"
                                                                        : "BLOB";
            // For example, a non-nullable integer column named ID becomes the line "ID INTEGER NOT
            // NULL".
            expected.push_back(std::string(column.name) + " " + declared +
                               (column.nullable ? "" : " NOT NULL"));
        }
        TSqlStatement s(db, "SELECT name, type, \"notnull\" FROM pragma_table_info(:t)");
        s.Bind(":t", table);
        while (s.Step()) {
            const bool notNull = s.Int(2) != 0;
            // A field the program may find Null can still be declared NOT NULL by the builder.
            const bool nullable = std::any_of(
                std::begin(kLibraryColumns), std::end(kLibraryColumns),
                [&](const TLibraryColumn& c) {
                    return table == c.table && s.Text(0) == c.name && c.nullable;
                });
            // For a nullable column the NOT NULL suffix is dropped, so the builder may declare
            // such a column either way and still match the expected line.
            found.push_back(s.Text(0) + " " + s.Text(1) + (notNull && !nullable ? " NOT NULL" : ""));
        }
        EXPECT_EQ(found, expected) << table;
    }
}

// A non-database file and a path that does not exist must both be reported as unreadable, with the
// path quoted in single quotes in the error.
TEST_F(LibraryCheck, UnreadableFilesAreTold)
{
    const fs::path text = scratch_.Path() / "text.idb";
    WriteBytes(text, "questo non è un database, ma un testo abbastanza lungo da sembrarlo");
    const fs::path missing = scratch_.Path() / "assente.idb";
    for (const fs::path& f : {text, missing}) {
        const auto check = CheckLibrary(f.string());
        EXPECT_FALSE(check.readable) << f;
        // The quote characters are added around the path text just as the error is expected to
        // show them.
        const std::string quoted = std::string(1, '\'') + f.string() + '\'';
        EXPECT_NE(check.error.find(quoted), std::string::npos) << check.error;
    }
    // Checking a path that does not exist must not create a file there.
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
