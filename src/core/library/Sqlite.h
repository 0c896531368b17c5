#pragma once
// The one place that talks to SQLite: a connection, a prepared statement and a transaction
// guard. Every failure is an ESqlError carrying SQLite's own message, so no result code can
// go unchecked; callers turn it into the Italian message that fits what they were doing.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace cavora {

// A failed SQLite call; what() is SQLite's message (or ours when SQLite gave none).
class ESqlError : public std::runtime_error {
public:
    ESqlError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    // SQLite's extended result code, for the log; callers tell failures apart by type.
    int Code() const { return code_; }

private:
    int code_;
};

// The file, its folder or the connection does not allow writing.
class ESqlReadOnly : public ESqlError {
public:
    using ESqlError::ESqlError;
};

// An insert or an update met a row with the same primary or unique key.
class ESqlKeyConflict : public ESqlError {
public:
    using ESqlError::ESqlError;
};

// What went wrong, as one Italian sentence for the user: SQLite's own texts are English. A
// failure without a sentence of its own adds SQLite's text on a second line, the only clue
// there is to what happened.
std::string SqlErrorText(const ESqlError& error);

enum class TSqlOpen {
    ReadOnly,
    ReadWrite,  // an existing file only: a file that vanished must not come back empty
    Create,     // read and write, made when missing
};

// The argument of a one-argument SQL function, with numeric affinity applied: Null, an
// integer, a real, or the text of anything else (text that is no number, a blob).
using TSqlArg = std::variant<std::monostate, long long, double, std::string>;
// nullopt answers Null; an exception answers an SQL error with its what().
using TSqlFunction = std::function<std::optional<std::string>(const TSqlArg&)>;

class TSqlDatabase {
public:
    TSqlDatabase() = default;
    TSqlDatabase(const std::string& file, TSqlOpen mode) { Open(file, mode); }
    ~TSqlDatabase();
    TSqlDatabase(const TSqlDatabase&) = delete;
    TSqlDatabase& operator=(const TSqlDatabase&) = delete;

    // Closes what was open first. Throws ESqlError; the connection then stays closed.
    void Open(const std::string& file, TSqlOpen mode);
    // Throws ESqlError when SQLite refuses (a statement still prepared); closed all the
    // same, the file is let go when the last statement is finalized.
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    // Runs fixed SQL text, one or more statements, without parameters and ignoring rows.
    void Exec(const std::string& sql);
    // Rows written by the last INSERT, UPDATE or DELETE.
    int Changes() const;
    // True between BEGIN and its COMMIT or ROLLBACK.
    bool InTransaction() const;
    // Registers a deterministic one-argument SQL function under name.
    void AddFunction(const char* name, TSqlFunction function);

private:
    friend class TSqlStatement;
    sqlite3* db_ = nullptr;
};

enum class TSqlPrepare {
    Once,        // run a few times and finalized
    Persistent,  // kept for the life of the connection
};

class TSqlStatement {
public:
    // Throws ESqlError when the text does not compile (a table or field missing, say).
    TSqlStatement(TSqlDatabase& db, std::string_view sql, TSqlPrepare use = TSqlPrepare::Once);
    ~TSqlStatement();
    TSqlStatement(TSqlStatement&& other) noexcept;
    TSqlStatement& operator=(TSqlStatement&& other) noexcept;
    TSqlStatement(const TSqlStatement&) = delete;
    TSqlStatement& operator=(const TSqlStatement&) = delete;

    // Rewinds and clears every binding: a result left half read never leaks into the next
    // use.
    TSqlStatement& Reset();

    // Positions count from 1; names carry their prefix (":_ID"). A name the statement does
    // not have is an ESqlError.
    TSqlStatement& Bind(int index, int value);
    TSqlStatement& Bind(int index, long long value);
    TSqlStatement& Bind(int index, double value);
    TSqlStatement& Bind(int index, std::string_view text);
    // An empty blob is a zero-length blob, not Null.
    TSqlStatement& BindBlob(int index, std::string_view bytes);
    TSqlStatement& BindNull(int index);
    TSqlStatement& Bind(const char* name, int value) { return Bind(Index(name), value); }
    TSqlStatement& Bind(const char* name, long long value) { return Bind(Index(name), value); }
    TSqlStatement& Bind(const char* name, double value) { return Bind(Index(name), value); }
    TSqlStatement& Bind(const char* name, std::string_view text) { return Bind(Index(name), text); }
    TSqlStatement& BindBlob(const char* name, std::string_view bytes)
    {
        return BindBlob(Index(name), bytes);
    }
    TSqlStatement& BindNull(const char* name) { return BindNull(Index(name)); }

    // True on a row, false when done. A failure throws ESqlError. At the end, and on a
    // failure, the statement is rewound (bindings kept) so it holds no lock in between.
    [[nodiscard]] bool Step();
    // Steps to the end, ignoring rows: for writes.
    void Run();

    int ColumnCount() const;
    // True when running it cannot change the database: a query rather than a write.
    bool IsReadOnly() const;
    // A cell as SQLite holds it: Null, an integer, a real, or text (a blob as its bytes).
    TSqlArg Value(int column) const;
    // Column position by name, without regard to case; -1 when absent.
    int Column(std::string_view name) const;
    bool IsNull(int column) const;
    // A Null reads as 0 or as an empty string.
    int Int(int column) const;
    long long Int64(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    std::string Blob(int column) const;
    std::optional<int> OptInt(int column) const;
    std::optional<long long> OptInt64(int column) const;
    std::optional<double> OptReal(int column) const;
    std::optional<std::string> OptText(int column) const;
    std::optional<std::string> OptBlob(int column) const;

private:
    int Index(const char* name) const;

    sqlite3_stmt* stmt_ = nullptr;
    sqlite3* db_ = nullptr;
};

// Begins in the constructor, rolls back in the destructor unless Commit() was called: a
// failure anywhere in between leaves the file as it was.
class TSqlTransaction {
public:
    enum TKind {
        Deferred,   // locks on the first read or write
        Immediate,  // takes the write lock now: a busy file fails here, before any work
        Exclusive,  // keeps other connections from reading too
    };
    explicit TSqlTransaction(TSqlDatabase& db, TKind kind = Deferred);
    ~TSqlTransaction();
    TSqlTransaction(const TSqlTransaction&) = delete;
    TSqlTransaction& operator=(const TSqlTransaction&) = delete;

    // Throws ESqlError when the commit fails; the destructor then rolls back.
    void Commit();

private:
    TSqlDatabase& db_;
    bool committed_ = false;
};

}  // namespace cavora
