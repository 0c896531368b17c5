// The SQLite wrapper: connection modes, statements, bindings, columns, failures as types,
// the transaction guard and SQL functions.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "TestFiles.h"
#include "library/Sqlite.h"

#include <sqlite3.h>

using namespace cavora;
using test::TTempDir;
using test::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh temporary folder holding table t with two rows. Row 2 has a Null value,
// and the later counts of 2 start from these rows.
class SqliteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Create mode is needed because the file does not exist yet in the new folder.
        db_.Open(File().string(), TSqlOpen::Create);
        // The value column has no declared type, so it keeps the real 1.5 and the Null exactly as
        // inserted. One Exec call runs both statements.
        db_.Exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT NOT NULL, value);"
                 "INSERT INTO t VALUES (1, 'uno', 1.5), (2, 'due', NULL)");
    }
    fs::path File() const { return dir_.Path() / "test.db"; }

    // Takes the connection as a parameter so the same count can be read through a second or
    // read-only connection. It steps once over COUNT(*) and reads column 0.
    long long Count(TSqlDatabase& db)
    {
        TSqlStatement q(db, "SELECT COUNT(*) FROM t");
        EXPECT_TRUE(q.Step());
        return q.Int64(0);
    }

    // The exact type thrown, so that a base class cannot pass for a derived one.
    template <typename F>
    static std::string Thrown(F&& f)
    {
        // typeid on the caught reference gives the dynamic type, so an ESqlReadOnly is not
        // reported as its ESqlError base. A call that throws nothing returns "nothing".
        try {
            f();
        } catch (const std::exception& e) {
            return typeid(e).name();
        }
        return "nothing";
    }

    // Declared before db_, so the folder is destroyed only after the connection has been
    // destroyed.
    TTempDir dir_;
    TSqlDatabase db_;
};

TEST_F(SqliteTest, OpenModesCreateOnlyWhenAsked)
{
    const fs::path missing = dir_.Path() / "missing.db";
    TSqlDatabase db;
    // A failed open in either mode must create no file and leave the object closed, as the next
    // three checks confirm.
    EXPECT_THROW(db.Open(missing.string(), TSqlOpen::ReadWrite), ESqlError);
    EXPECT_THROW(db.Open(missing.string(), TSqlOpen::ReadOnly), ESqlError);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_THROW(db.Exec("SELECT 1"), ESqlError);  // a closed connection refuses work

    db.Open(missing.string(), TSqlOpen::Create);
    EXPECT_TRUE(db.IsOpen());
    EXPECT_TRUE(fs::exists(missing));

    // Reopening another file closes the first one.
    db.Open(File().string(), TSqlOpen::ReadWrite);
    EXPECT_EQ(Count(db), 2);
    db.Close();
    EXPECT_FALSE(db.IsOpen());
    db.Close();  // twice is harmless
}

TEST_F(SqliteTest, AReadOnlyConnectionRefusesWritesAsItsOwnType)
{
    // Reading through the read-only connection works. Both Exec and a prepared statement's Run
    // must throw exactly ESqlReadOnly when they write.
    TSqlDatabase reader(File().string(), TSqlOpen::ReadOnly);
    EXPECT_EQ(Count(reader), 2);
    EXPECT_EQ(Thrown([&] { reader.Exec("DELETE FROM t"); }), typeid(ESqlReadOnly).name());
    // Preparing an INSERT succeeds on a read-only connection; only running it fails.
    TSqlStatement insert(reader, "INSERT INTO t (name) VALUES ('tre')");
    EXPECT_EQ(Thrown([&] { insert.Run(); }), typeid(ESqlReadOnly).name());
    // The writable connection still sees both rows, so neither refused write reached the file.
    EXPECT_EQ(Count(db_), 2);
}

TEST_F(SqliteTest, AFileThatIsNoDatabaseFailsAtTheFirstRead)
{
    const fs::path text = dir_.Path() / "text.db";
    WriteBytes(text, "non sono un database, ma un testo lungo abbastanza da sembrare un file\n");
    TSqlDatabase db(text.string(), TSqlOpen::ReadWrite);  // SQLite reads nothing yet
    try {
        db.Exec("SELECT COUNT(*) FROM sqlite_master");
        FAIL() << "read a text file as a database";
    } catch (const ESqlError& e) {
        // The message is SQLite's own text, unchanged by the wrapper.
        EXPECT_STREQ(e.what(), "file is not a database");
    }
}

TEST_F(SqliteTest, TheUserReadsAnItalianSentenceForEveryFailure)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {SQLITE_BUSY, "la libreria è in uso da un altro programma"},
        {SQLITE_LOCKED_SHAREDCACHE, "la libreria è in uso da un altro programma"},
        {SQLITE_READONLY_DBMOVED, "la libreria è in sola lettura"},
        {SQLITE_FULL, "il disco è pieno"},
        {SQLITE_IOERR_WRITE, "errore di lettura o scrittura sul disco"},
        {SQLITE_NOTADB, "il file è danneggiato o non è una libreria"},
        {SQLITE_CANTOPEN, "il file non si può aprire"},
        // Nothing better to say than SQLite's own text: it follows on a line of its own.
        {SQLITE_ERROR, "errore del database (codice 1)\nno such table: assente"},
    };
    // SqlErrorText picks its sentence from the code alone. Extended codes share the sentence of
    // their family (the shared-cache lock reads like BUSY), and an unmapped code falls back to its
    // number plus the message.
    for (const auto& c : cases)
        EXPECT_EQ(SqlErrorText(ESqlError(c.code, "no such table: assente")), c.text) << c.code;

    // A real failure goes the same way.
    try {
        TSqlDatabase other(File().string(), TSqlOpen::ReadWrite);
        // The exclusive lock on the second connection makes db_'s insert fail. The guard and the
        // connection are destroyed while the exception leaves the try block, so the lock is
        // released before the catch runs.
        TSqlTransaction lock(other, TSqlTransaction::Exclusive);
        db_.Exec("INSERT INTO t VALUES (3, 'tre', 0)");
        FAIL() << "wrote past an exclusive lock";
    } catch (const ESqlError& e) {
        // The error caught from that write maps to the busy sentence.
        EXPECT_EQ(SqlErrorText(e), "la libreria è in uso da un altro programma");
    }
}

// SQLite compiles nothing from blank or comment-only text, and the expected message for that case
// is the wrapper's own Italian one.
TEST_F(SqliteTest, APrepareThatFailsCarriesSQLitesMessage)
{
    const struct {
        const char* sql;
        const char* message;
    } cases[] = {
        {"SELECT * FROM assente", "no such table: assente"},
        {"SELECT nome FROM t", "no such column: nome"},
        {"SELEC 1", "near \"SELEC\": syntax error"},
        {"   ", "istruzione SQL vuota"},
        {"-- solo un commento", "istruzione SQL vuota"},
    };
    for (const auto& c : cases) {
        try {
            TSqlStatement q(db_, c.sql);
            ADD_FAILURE() << "prepared: " << c.sql;
        } catch (const ESqlError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.sql;
        }
    }
    TSqlDatabase closed;
    // Preparing on a connection that was never opened throws instead of returning a dead
    // statement.
    EXPECT_THROW(TSqlStatement(closed, "SELECT 1"), ESqlError);
}

TEST_F(SqliteTest, EveryKindOfValueBindsByNameAndByPositionAndReadsBack)
{
    using TBindBoth = std::function<void(TSqlStatement&, int position, const char* name)>;
    // The explicit length keeps the zero byte, which a plain literal would end at.
    const std::string withZero("a\0b", 3);
    const struct {
        const char* what;
        TBindBoth bind;
        const char* type;  // typeof() in SQL
        std::function<void(const TSqlStatement&)> check;
    } cases[] = {
        {"int", [](auto& q, int i, const char* n) { n ? q.Bind(n, -7) : q.Bind(i, -7); },
         "integer", [](const auto& q) { EXPECT_EQ(q.Int(0), -7); }},
        {"int64", [](auto& q, int i, const char* n) {
             n ? q.Bind(n, 1LL << 40) : q.Bind(i, 1LL << 40);
         },
         "integer", [](const auto& q) { EXPECT_EQ(q.OptInt64(0), 1LL << 40); }},
        {"double", [](auto& q, int i, const char* n) { n ? q.Bind(n, 0.25) : q.Bind(i, 0.25); },
         "real", [](const auto& q) { EXPECT_EQ(q.OptReal(0), 0.25); }},
        {"text", [](auto& q, int i, const char* n) {
             n ? q.Bind(n, "Perché") : q.Bind(i, "Perché");
         },
         "text", [](const auto& q) { EXPECT_EQ(q.Text(0), "Perché"); }},
        {"empty text is not Null",
         [](auto& q, int i, const char* n) {
             n ? q.Bind(n, std::string_view()) : q.Bind(i, std::string_view());
         },
         "text", [](const auto& q) { EXPECT_EQ(q.OptText(0), ""); }},
        {"blob keeps zero bytes",
         [&](auto& q, int i, const char* n) {
             n ? q.BindBlob(n, withZero) : q.BindBlob(i, withZero);
         },
         "blob", [&](const auto& q) { EXPECT_EQ(q.OptBlob(0), withZero); }},
        {"empty blob is not Null",
         [](auto& q, int i, const char* n) { n ? q.BindBlob(n, "") : q.BindBlob(i, ""); },
         "blob", [](const auto& q) { EXPECT_EQ(q.OptBlob(0), ""); }},
        {"null", [](auto& q, int i, const char* n) { n ? q.BindNull(n) : q.BindNull(i); },
         "null", [](const auto& q) {
             EXPECT_TRUE(q.IsNull(0));
             EXPECT_FALSE(q.OptText(0).has_value());
         }},
    };
    // "?1" inside typeof reuses the first parameter, so one binding feeds both columns. In the
    // named form, the two ":v" likewise name a single parameter.
    TSqlStatement byPosition(db_, "SELECT ?, typeof(?1)");
    TSqlStatement byName(db_, "SELECT :v, typeof(:v)");
    for (const auto& c : cases) {
        for (TSqlStatement* q : {&byPosition, &byName}) {
            // The reset before each use clears the previous case's binding, so each case starts
            // from Null.
            q->Reset();
            // Binds by name only for the named statement; the positional one gets a null name and
            // binds at position 1.
            c.bind(*q, 1, q == &byName ? ":v" : nullptr);
            ASSERT_TRUE(q->Step()) << c.what;
            EXPECT_EQ(q->Text(1), c.type) << c.what;
            c.check(*q);
            // Each SELECT without FROM gives exactly one row.
            EXPECT_FALSE(q->Step()) << c.what;
        }
    }
}

TEST_F(SqliteTest, ABindingTheStatementLacksIsAnError)
{
    TSqlStatement q(db_, "SELECT name FROM t WHERE id = :id");
    try {
        q.Bind(":ID_", 1);
        ADD_FAILURE() << "bound an unknown name";
    } catch (const ESqlError& e) {
        // The error text must name the unknown parameter, so the caller can tell which binding
        // failed.
        EXPECT_NE(std::string(e.what()).find(":ID_"), std::string::npos) << e.what();
    }
    EXPECT_THROW(q.Bind(2, 1), ESqlError);
    // Positions count from 1, so 0 is out of range, and 2 exceeds the statement's single
    // parameter.
    EXPECT_THROW(q.Bind(0, 1), ESqlError);
    q.Bind(1, 2);  // position and name reach the same parameter
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.Text(0), "due");
}

TEST_F(SqliteTest, ResetRewindsAndClearsTheBindingsForTheNextUse)
{
    // ":id IS NULL" lets an unbound (Null) id match every row. That is how the reset below shows
    // that the binding is gone.
    TSqlStatement q(db_, "SELECT name FROM t WHERE id = :id OR :id IS NULL ORDER BY id",
                    TSqlPrepare::Persistent);
    q.Bind(":id", 2);
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.Text(0), "due");
    EXPECT_FALSE(q.Step());

    // Left half read, then reset: all rows again, with the binding gone (Null).
    q.Reset();
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.Text(0), "uno");
    q.Reset();
    std::vector<std::string> names;
    while (q.Step()) names.push_back(q.Text(0));
    EXPECT_EQ(names, (std::vector<std::string>{"uno", "due"}));
}

TEST_F(SqliteTest, ColumnsReadByTypeWithNullsTold)
{
    TSqlStatement q(db_, "SELECT id, name, value, x'00ff' AS Code FROM t ORDER BY id");
    EXPECT_EQ(q.ColumnCount(), 4);
    // Column lookup ignores case and returns -1 for a name the result lacks.
    EXPECT_EQ(q.Column("NAME"), 1);  // without regard to case
    EXPECT_EQ(q.Column("code"), 3);
    EXPECT_EQ(q.Column("nome"), -1);

    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.Int(0), 1);
    EXPECT_EQ(q.OptInt(0), 1);
    EXPECT_EQ(q.Real(2), 1.5);
    EXPECT_EQ(q.OptReal(2), 1.5);
    // Reading a real as text gives SQLite's own conversion, "1.5".
    EXPECT_EQ(q.Text(2), "1.5");
    // Blob keeps the zero byte of x'00ff'.
    EXPECT_EQ(q.Blob(3), std::string("\0\xff", 2));
    EXPECT_FALSE(q.IsNull(2));

    ASSERT_TRUE(q.Step());
    EXPECT_TRUE(q.IsNull(2));
    EXPECT_EQ(q.OptInt(2), std::nullopt);
    EXPECT_EQ(q.OptInt64(2), std::nullopt);
    EXPECT_EQ(q.OptReal(2), std::nullopt);
    EXPECT_EQ(q.OptText(2), std::nullopt);
    EXPECT_EQ(q.OptBlob(2), std::nullopt);
    // Plain accessors read a Null as nothing.
    EXPECT_EQ(q.Int(2), 0);
    EXPECT_EQ(q.Real(2), 0.0);
    EXPECT_EQ(q.Text(2), "");
    EXPECT_FALSE(q.Step());
}

TEST_F(SqliteTest, AFailedStepIsTypedAndLeavesTheStatementReusable)
{
    // One statement is reused across failures, so each case depends on Reset restoring it after
    // the previous error.
    TSqlStatement insert(db_, "INSERT INTO t (id, name) VALUES (:id, :name)");
    const struct {
        int id;
        std::optional<const char*> name;
        std::string thrown;
    } cases[] = {
        {1, "ancora uno", typeid(ESqlKeyConflict).name()},
        {5, std::nullopt, typeid(ESqlError).name()},  // NOT NULL: no key conflict
        {3, "tre", "nothing"},
    };
    for (const auto& c : cases) {
        // Reset returns the statement, which lets Bind calls chain after it.
        insert.Reset().Bind(":id", c.id);
        // When the name is absent, Reset has already cleared it, so :name is Null and the NOT NULL
        // rule fails.
        if (c.name) insert.Bind(":name", *c.name);
        EXPECT_EQ(Thrown([&] { insert.Run(); }), c.thrown) << c.id;
    }
    // Only id 3 went in, giving three rows. Changes reports 1 because that insert was the last
    // write.
    EXPECT_EQ(Count(db_), 3);
    EXPECT_EQ(db_.Changes(), 1);

    try {
        insert.Reset().Bind(":id", 2).Bind(":name", "x").Run();
        FAIL() << "inserted a repeated key";
    } catch (const ESqlKeyConflict& e) {
        // A repeated key throws ESqlKeyConflict carrying SQLite's message.
        EXPECT_STREQ(e.what(), "UNIQUE constraint failed: t.id");
    }
}

TEST_F(SqliteTest, ChangesCountsTheRowsOfTheLastWrite)
{
    TSqlStatement update(db_, "UPDATE t SET value = 0 WHERE id >= :from");
    // Ids 1 and 2 both satisfy id >= 1, giving 2 changes. With 9 nothing matches, giving 0.
    update.Bind(":from", 1).Run();
    EXPECT_EQ(db_.Changes(), 2);
    update.Reset().Bind(":from", 9).Run();
    EXPECT_EQ(db_.Changes(), 0);
}

TEST_F(SqliteTest, ATransactionRollsBackUnlessCommitted)
{
    const struct {
        const char* what;
        bool commit;
        bool fail;  // leave the scope by an exception
        long long rows;
    } cases[] = {
        {"committed", true, false, 3},
        {"left without commit", false, false, 2},
        {"left by an exception", true, true, 2},
    };
    for (const auto& c : cases) {
        // Removing row 3 before each case undoes the committed case, so every case starts from the
        // two fixture rows.
        db_.Exec("DELETE FROM t WHERE id > 2");
        try {
            TSqlTransaction transaction(db_, TSqlTransaction::Immediate);
            EXPECT_TRUE(db_.InTransaction());
            db_.Exec("INSERT INTO t (id, name) VALUES (3, 'tre')");
            // The duplicate key 1 throws before Commit is reached, so the guard's destructor must
            // roll back row 3 as well.
            if (c.fail) TSqlStatement(db_, "INSERT INTO t (id, name) VALUES (1, 'doppio')").Run();
            if (c.commit) transaction.Commit();
        } catch (const ESqlKeyConflict&) {
            EXPECT_TRUE(c.fail) << c.what;
        }
        EXPECT_FALSE(db_.InTransaction()) << c.what;
        // Seen from another connection too: nothing is left pending.
        TSqlDatabase other(File().string(), TSqlOpen::ReadOnly);
        EXPECT_EQ(Count(other), c.rows) << c.what;
    }
}

TEST_F(SqliteTest, ABusyFileFailsAtBeginAndLeavesNoTransaction)
{
    TSqlDatabase other(File().string(), TSqlOpen::ReadWrite);
    // The second connection keeps the exclusive lock for the whole test.
    TSqlTransaction lock(other, TSqlTransaction::Exclusive);
    try {
        // The Immediate guard's constructor throws when its begin fails ("database is locked"), so
        // no guard exists to end a transaction.
        TSqlTransaction transaction(db_, TSqlTransaction::Immediate);
        FAIL() << "began a write on a locked file";
    } catch (const ESqlError& e) {
        EXPECT_STREQ(e.what(), "database is locked");
    }
    // After the failed begin, db_ is left with no open transaction.
    EXPECT_FALSE(db_.InTransaction());
}

TEST_F(SqliteTest, ASqlFunctionSeesNumbersAndAnswersTextNullOrAnError)
{
    // The function receives one SQL value as a variant: monostate for Null, long long, double or
    // string. Returning nullopt answers Null, and a thrown exception becomes the statement's
    // error.
    db_.AddFunction("kind", [](const TSqlArg& arg) -> std::optional<std::string> {
        if (std::holds_alternative<std::monostate>(arg)) return std::nullopt;
        if (const auto* n = std::get_if<long long>(&arg)) return "int " + std::to_string(*n);
        if (const auto* x = std::get_if<double>(&arg)) return "real " + std::to_string(*x);
        const std::string& text = std::get<std::string>(arg);
        if (text == "guasto") throw std::runtime_error("kind: argomento guasto");
        return "text " + text;
    });
    const struct {
        const char* argument;
        std::optional<std::string> answer;
    } cases[] = {
        {"NULL", std::nullopt},
        {"-3", "int -3"},
        {"'12'", "int 12"},  // numeric text counts as a number
        {"0.5", "real 0.500000"},
        {"'abc'", "text abc"},
        {"x'4142'", "text AB"},
    };
    for (const auto& c : cases) {
        TSqlStatement q(db_, std::string("SELECT kind(") + c.argument + ")");
        ASSERT_TRUE(q.Step()) << c.argument;
        EXPECT_EQ(q.OptText(0), c.answer) << c.argument;
    }
    TSqlStatement failing(db_, "SELECT kind('guasto')");
    try {
        (void)failing.Step();
        FAIL() << "the function's failure was lost";
    } catch (const ESqlError& e) {
        EXPECT_STREQ(e.what(), "kind: argomento guasto");
    }
}

TEST_F(SqliteTest, ClosingWithAStatementAliveReportsAndStillCloses)
{
    {
        TSqlStatement alive(db_, "SELECT 1");
        // Close reports the live statement by throwing, yet the connection counts as closed
        // afterwards.
        EXPECT_THROW(db_.Close(), ESqlError);
        EXPECT_FALSE(db_.IsOpen());
    }
    // The file is free again once the statement is gone.
    db_.Open(File().string(), TSqlOpen::ReadWrite);
    // An exclusive transaction can begin only if nothing else still holds the file.
    TSqlTransaction transaction(db_, TSqlTransaction::Exclusive);
    transaction.Commit();
}

}  // namespace
