/*
 * Wraps the SQLite C API for connections, prepared statements, SQL functions and transactions.
 * After each call, `Check` or `Raise` turns a failing result code into one exception type:
 * `ESqlReadOnly` or `ESqlKeyConflict` where the code fits, otherwise `ESqlError`. A statement
 * copies the connection's raw handle when it is built, and reads error codes and messages through
 * it later. `CallFunction` bridges SQLite's callback to a heap-held `TSqlFunction` whose lifetime
 * SQLite manages.
 */
#include "library/Sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "text/CaseFold.h"

namespace cavora {

namespace {

// The primary result code is the low byte of an extended one.
constexpr int kPrimaryCodeMask = 0xFF;

[[noreturn]] void Raise(int code, const std::string& message)
{
    // Masking to the low byte means every read-only variant of an extended code gives
    // `ESqlReadOnly`.
    if ((code & kPrimaryCodeMask) == SQLITE_READONLY) throw ESqlReadOnly(code, message);
    // Only primary key and unique conflicts get their own type. Other constraint failures, a NOT
    // NULL one say, stay a plain `ESqlError`.
    if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE)
        throw ESqlKeyConflict(code, message);
    throw ESqlError(code, message);
}

// The connection's message when it describes this failure; a call that leaves the
// connection's error alone (some bindings do) is described from its result code.
[[noreturn]] void Raise(sqlite3* db, int rc)
{
    const int code = sqlite3_extended_errcode(db);
    // When the connection's last error has the same primary code as `rc`, its message describes
    // this failure. Otherwise the generic text for `rc` is used.
    if ((code & kPrimaryCodeMask) == (rc & kPrimaryCodeMask)) Raise(code, sqlite3_errmsg(db));
    Raise(rc, sqlite3_errstr(rc));
}

[[noreturn]] void RaiseClosed() { throw ESqlError(SQLITE_MISUSE, "database non aperto"); }

void Check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK) Raise(db, rc);
}

std::string Bytes(const void* p, int size)
{
    // SQLite returns a null pointer for a zero-length blob or a Null value, so those become an
    // empty string.
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(size)) : std::string();
}

// Registered with one argument, so only `argv[0]` is read. The numeric type applies numeric
// affinity: the text '12' arrives as the integer 12.
void CallFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The user data is the heap copy handed over in `AddFunction`.
    const auto& function = *static_cast<const TSqlFunction*>(sqlite3_user_data(ctx));
    sqlite3_value* v = argv[0];
    TSqlArg arg;
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        arg = static_cast<long long>(sqlite3_value_int64(v));
        break;
    case SQLITE_FLOAT:
        arg = sqlite3_value_double(v);
        break;
    case SQLITE_BLOB: {
        const void* p = sqlite3_value_blob(v);
        arg = Bytes(p, sqlite3_value_bytes(v));
        break;
    }
    default: {
        const void* p = sqlite3_value_text(v);
        arg = Bytes(p, sqlite3_value_bytes(v));
        break;
    }
    }
    // No exception may cross back into SQLite.
    try {
        const std::optional<std::string> result = function(arg);
        if (!result) return sqlite3_result_null(ctx);
        // `SQLITE_TRANSIENT` makes SQLite copy the text before `result` goes out of scope.
        sqlite3_result_text(ctx, result->data(), static_cast<int>(result->size()),
                            SQLITE_TRANSIENT);
    } catch (const std::exception& e) {
        // A length of -1 makes SQLite read `what()` up to its terminator.
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "errore sconosciuto", -1);
    }
}

// The destructor callback that pairs with the `release()` in `AddFunction`.
void DestroyFunction(void* p) { delete static_cast<TSqlFunction*>(p); }

}  // namespace

std::string SqlErrorText(const ESqlError& error)
{
    // Masked, so every extended code shares its primary code's sentence.
    switch (error.Code() & kPrimaryCodeMask) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "la libreria è in uso da un altro programma";
    case SQLITE_READONLY:
    case SQLITE_PERM: return "la libreria è in sola lettura";
    case SQLITE_FULL: return "il disco è pieno";
    case SQLITE_IOERR: return "errore di lettura o scrittura sul disco";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return "il file è danneggiato o non è una libreria";
    case SQLITE_CANTOPEN: return "il file non si può aprire";
    case SQLITE_NOMEM: return "memoria insufficiente";
    case SQLITE_CONSTRAINT: return "i dati violano un vincolo della libreria";
    default:
        // Unlisted codes keep the numeric code and SQLite's English text, the only clue to the
        // cause.
        return "errore del database (codice " + std::to_string(error.Code()) + ")\n" +
               error.what();
    }
}

// ---- Connection ------------------------------------------------------------------------------

TSqlDatabase::~TSqlDatabase()
{
    // Deferred close: never fails, and lets go of the file once the last statement does.
    if (db_) sqlite3_close_v2(db_);
}

void TSqlDatabase::Open(const std::string& file, TSqlOpen mode)
{
    // `sqlite3_close_v2` does not fail on statements still open. It defers the real close until
    // they are finalized.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    const int flags = mode == TSqlOpen::ReadOnly    ? SQLITE_OPEN_READONLY
                      : mode == TSqlOpen::ReadWrite ? SQLITE_OPEN_READWRITE
                                                    : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        db_ = db;
        return;
    }
    // A null handle means SQLite could not even allocate the connection.
    if (!db) throw ESqlError(rc, "memoria esaurita");
    // A failed open still yields a handle. Code and message are read from it before it is closed
    // and freed.
    const int code = sqlite3_extended_errcode(db);
    const std::string message = sqlite3_errmsg(db);
    sqlite3_close(db);
    Raise(code, message);
}

void TSqlDatabase::Close()
{
    if (!db_) return;
    // `db_` is cleared first, so the object reports closed even when this call throws.
    sqlite3* db = std::exchange(db_, nullptr);
    const int rc = sqlite3_close(db);
    if (rc == SQLITE_OK) return;
    const int code = sqlite3_extended_errcode(db);
    const std::string message = sqlite3_errmsg(db);
    // `sqlite3_close` refuses while statements are unfinalized. The deferred close then releases
    // the file once the last of them is finalized.
    sqlite3_close_v2(db);
    Raise(code, message);
}

void TSqlDatabase::Exec(const std::string& sql)
{
    if (!db_) RaiseClosed();
    // `sqlite3_exec` runs every statement in the text. With no callback, result rows are
    // discarded.
    Check(db_, sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr));
}

int TSqlDatabase::Changes() const { return db_ ? sqlite3_changes(db_) : 0; }

// Autocommit is off only inside an explicit transaction.
bool TSqlDatabase::InTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

void TSqlDatabase::AddFunction(const char* name, TSqlFunction function)
{
    if (!db_) RaiseClosed();
    auto held = std::make_unique<TSqlFunction>(std::move(function));
    // SQLite owns the function from here on and destroys it even when registering fails.
    Check(db_, sqlite3_create_function_v2(db_, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                          held.release(), CallFunction, nullptr, nullptr,
                                          DestroyFunction));
}

// ---- Statement -------------------------------------------------------------------------------

TSqlStatement::TSqlStatement(TSqlDatabase& db, std::string_view sql, TSqlPrepare use)
    : db_(db.db_)
{
    if (!db_) RaiseClosed();
    // `SQLITE_PREPARE_PERSISTENT` only hints that the statement is long-lived. It does not change
    // results.
    const unsigned flags = use == TSqlPrepare::Persistent ? SQLITE_PREPARE_PERSISTENT : 0;
    // The length is passed, so the view needs no terminator.
    Check(db_, sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), flags, &stmt_,
                                  nullptr));
    // Blank text or a lone comment compiles to nothing.
    if (!stmt_) throw ESqlError(SQLITE_MISUSE, "istruzione SQL vuota");
}

// Finalizing a null statement does nothing, which covers a moved-from object.
TSqlStatement::~TSqlStatement() { sqlite3_finalize(stmt_); }

TSqlStatement::TSqlStatement(TSqlStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), db_(other.db_)
{
}

TSqlStatement& TSqlStatement::operator=(TSqlStatement&& other) noexcept
{
    if (this != &other) {
        // The statement held so far is released before taking the other's, so it is not leaked.
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        db_ = other.db_;
    }
    return *this;
}

TSqlStatement& TSqlStatement::Reset()
{
    // What reset reports is the last step's failure, which Step already raised.
    sqlite3_reset(stmt_);
    // Every parameter goes back to Null, so nothing bound earlier carries over.
    sqlite3_clear_bindings(stmt_);
    return *this;
}

int TSqlStatement::Index(const char* name) const
{
    const int index = sqlite3_bind_parameter_index(stmt_, name);
    // SQLite answers index 0 for a name the statement lacks.
    if (index == 0) throw ESqlError(SQLITE_RANGE, std::string("parametro sconosciuto: ") + name);
    return index;
}

TSqlStatement& TSqlStatement::Bind(int index, int value)
{
    Check(db_, sqlite3_bind_int(stmt_, index, value));
    return *this;
}

TSqlStatement& TSqlStatement::Bind(int index, long long value)
{
    Check(db_, sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

TSqlStatement& TSqlStatement::Bind(int index, double value)
{
    Check(db_, sqlite3_bind_double(stmt_, index, value));
    return *this;
}

TSqlStatement& TSqlStatement::Bind(int index, std::string_view text)
{
    // A null pointer would bind Null: an empty view is still an empty text.
    Check(db_, sqlite3_bind_text(stmt_, index, text.data() ? text.data() : "",
                                 static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
}

TSqlStatement& TSqlStatement::BindBlob(int index, std::string_view bytes)
{
    // An empty view gets a non-null pointer, because a null one would bind Null instead of a
    // zero-length blob.
    Check(db_, sqlite3_bind_blob(stmt_, index, bytes.empty() ? "" : bytes.data(),
                                 static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    return *this;
}

TSqlStatement& TSqlStatement::BindNull(int index)
{
    Check(db_, sqlite3_bind_null(stmt_, index));
    return *this;
}

bool TSqlStatement::Step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
        // Rewound at once, so a finished statement holds no read lock while idle.
        sqlite3_reset(stmt_);
        return false;
    }
    // Read before the reset, which may change the connection's message.
    const int code = sqlite3_extended_errcode(db_);
    const std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(stmt_);
    Raise(code, message);
}

void TSqlStatement::Run()
{
    // The empty body is intended: every row is skipped.
    while (Step()) {
    }
}

int TSqlStatement::ColumnCount() const { return sqlite3_column_count(stmt_); }

bool TSqlStatement::IsReadOnly() const { return sqlite3_stmt_readonly(stmt_) != 0; }

TSqlArg TSqlStatement::Value(int column) const
{
    // Text and blob both fall to the default, and a blob comes back as its bytes.
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL: return std::monostate{};
    case SQLITE_INTEGER: return Int64(column);
    case SQLITE_FLOAT: return Real(column);
    default: return Text(column);
    }
}

int TSqlStatement::Column(std::string_view name) const
{
    const int n = ColumnCount();
    for (int i = 0; i < n; ++i) {
        // For duplicate names the first matching column wins.
        if (SameFolded(sqlite3_column_name(stmt_, i), name)) return i;
    }
    return -1;
}

bool TSqlStatement::IsNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int TSqlStatement::Int(int column) const { return sqlite3_column_int(stmt_, column); }

long long TSqlStatement::Int64(int column) const
{
    return static_cast<long long>(sqlite3_column_int64(stmt_, column));
}

double TSqlStatement::Real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string TSqlStatement::Text(int column) const
{
    // The pointer first, then its length: the conversion to text happens in the first call.
    const void* p = sqlite3_column_text(stmt_, column);
    return Bytes(p, sqlite3_column_bytes(stmt_, column));
}

std::string TSqlStatement::Blob(int column) const
{
    const void* p = sqlite3_column_blob(stmt_, column);
    return Bytes(p, sqlite3_column_bytes(stmt_, column));
}

std::optional<int> TSqlStatement::OptInt(int column) const
{
    // The type is checked before any conversion, which could change what SQLite reports for the
    // cell.
    if (IsNull(column)) return std::nullopt;
    return Int(column);
}

std::optional<long long> TSqlStatement::OptInt64(int column) const
{
    if (IsNull(column)) return std::nullopt;
    return Int64(column);
}

std::optional<double> TSqlStatement::OptReal(int column) const
{
    if (IsNull(column)) return std::nullopt;
    return Real(column);
}

std::optional<std::string> TSqlStatement::OptText(int column) const
{
    if (IsNull(column)) return std::nullopt;
    return Text(column);
}

std::optional<std::string> TSqlStatement::OptBlob(int column) const
{
    if (IsNull(column)) return std::nullopt;
    return Blob(column);
}

// ---- Transaction -----------------------------------------------------------------------------

TSqlTransaction::TSqlTransaction(TSqlDatabase& db, TKind kind) : db_(db)
{
    static constexpr const char* kBegin[] = {"BEGIN DEFERRED", "BEGIN IMMEDIATE",
                                             "BEGIN EXCLUSIVE"};
    // Indexed by the enum's value, so `kBegin` has to follow the declaration order of `TKind`.
    db_.Exec(kBegin[kind]);
}

TSqlTransaction::~TSqlTransaction()
{
    // A failed statement may already have ended the transaction.
    if (committed_ || !db_.InTransaction()) return;
    try {
        // A destructor must not throw, so a rollback failure is swallowed below.
        db_.Exec("ROLLBACK");
    } catch (const ESqlError&) {
        // Nothing to report to: closing the connection rolls back in any case.
    }
}

void TSqlTransaction::Commit()
{
    db_.Exec("COMMIT");
    // Set only once COMMIT has returned. A failed commit leaves it false, so the destructor still
    // tries ROLLBACK.
    committed_ = true;
}

}  // namespace cavora
