#include "library/Library.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <system_error>

#include "library/LibrarySchema.h"

namespace cavora {
namespace fs = std::filesystem;

namespace {

// The statements as the program has always issued them (the blanks inside belong to the
// text). Where the old text glued a number onto the statement, a parameter stands instead.
constexpr const char* kSqlResponse =
    "SELECT taBands.F1, taBands.F2, taValues.R, taValues.C, taValues.V1, taValues.V2, "
    "taValues.IDRegulation             FROM taValues INNER JOIN taBands ON "
    "taValues.IDBands=taBands.ID             WHERE taValues.C=:_C AND "
    "taBands.IDArticle=:_IDArticle             ORDER BY taBands.F1";
constexpr const char* kSqlAttenuation =
    "SELECT taBands.F1, taValues.V1             FROM taValues INNER JOIN taBands ON "
    "taValues.IDBands=taBands.ID             WHERE taValues.C=2 AND taValues.R=1 AND "
    "taBands.IDArticle=:_IDArticle             ORDER BY taBands.F1";
constexpr const char* kSqlDesignCandidates =
    "SELECT taArticles.ID, taArticles.n, taValues.C, taValues.V1             FROM "
    "taArticles, taValues INNER JOIN taBands ON taValues.IDBands=taBands.ID             "
    "WHERE taBands.IDArticle=taArticles.ID And taBands.F1=-1 AND taValues.R=1             "
    "ORDER BY taArticles.ID, taValues.C";
constexpr const char* kSqlAdjustablePaths =
    "SELECT (str(taBands.F1)||' - '||str(taBands.F2)) AS B, taValues.R, taValues.C, "
    "(taValues.V1-taValues.V2) AS Reg, taValues.IDRegulation                                 "
    "FROM taValues INNER JOIN taBands ON taValues.IDBands=taBands.ID                        "
    "         WHERE taValues.v2 Is Not Null AND taBands.IDArticle=:_IDArticle"
    "                                 ORDER BY taValues.IDRegulation, taBands.F1";
constexpr const char* kSqlModulationList =
    "SELECT [id], [name] FROM [tfModulations] ORDER BY [name]";
constexpr const char* kSqlCableList =
    "SELECT [id], [CodeAlt] FROM [taArticles] WHERE [IDType]=:_IDType ORDER BY [CodeAlt]";
constexpr const char* kSqlModulation = "SELECT * FROM tfModulations WHERE ID=:_ID";

#define CAVORA_ARTICLE_FIELDS                                                              \
    "ID, IDParent, IDType, Hide, CodeAlt, Code, DescShort, DescLong, Price, PriceBase, N, " \
    "LevelOut, NoiseFigure, DCIn, Min, Max"
constexpr const char* kSqlArticle =
    "SELECT " CAVORA_ARTICLE_FIELDS " FROM taArticles WHERE ID=:_ID";
constexpr const char* kSqlVisibleArticles =
    "SELECT " CAVORA_ARTICLE_FIELDS " FROM taArticles WHERE Hide<>1 ORDER BY ID";
constexpr const char* kSqlReplacementCandidates =
    "SELECT " CAVORA_ARTICLE_FIELDS " FROM taArticles "
    "WHERE Hide <> 1 AND IDType <> 0 AND IDParent = :_IDParent ORDER BY ID";
#undef CAVORA_ARTICLE_FIELDS
constexpr const char* kSqlArticleSchema = "SELECT Schema FROM taArticles WHERE ID=:_ID";
constexpr const char* kSqlSharedSchema = "SELECT Schema FROM taSymbols WHERE IDs=:_IDs";
constexpr const char* kSqlChannelF =
    "SELECT F FROM tfChannels WHERE ID=:_ID";
constexpr const char* kSqlChannelByName =
    "SELECT ID FROM tfChannels WHERE Name=:_Name ORDER BY ID LIMIT 1";
constexpr const char* kSqlChannelsById = "SELECT ID, Name, F FROM tfChannels ORDER BY ID";
constexpr const char* kSqlChannelsSorted =
    "SELECT ID, Name, F, Sort FROM tfChannels ORDER BY Sort, F";
constexpr const char* kSqlModulations = "SELECT * FROM tfModulations ORDER BY ID";
constexpr const char* kSqlGroups =
    "SELECT ID, Name, IDParent, IDType, IDChannel, IDModulation, L, SN FROM tfGroups "
    "ORDER BY ID";
constexpr const char* kSqlSharedAll =
    "SELECT IDs, Description, Schema FROM taSymbols ORDER BY IDs";
constexpr const char* kSqlSharedOne =
    "SELECT IDs, Description, Schema FROM taSymbols WHERE IDs=:_IDs";
constexpr const char* kSqlSharedUpdate =
    "UPDATE taSymbols SET Description=:_Description, Schema=:_Schema WHERE IDs=:_IDs";
constexpr const char* kSqlSharedInsert =
    "INSERT INTO taSymbols (IDs, Description, Schema) VALUES (:_IDs, :_Description, :_Schema)";
constexpr const char* kSqlSharedDelete = "DELETE FROM taSymbols WHERE IDs=:_IDs";

enum EStatement {
    sResponse, sAttenuation, sDesignCandidates, sAdjustablePaths, sModulationList,
    sCableList, sModulation, sArticle, sVisibleArticles, sReplacementCandidates,
    sArticleSchema, sSharedSchema, sChannelF, sChannelByName, sChannelsById,
    sChannelsSorted, sModulations, sGroups, sSharedAll, sSharedOne, sSharedUpdate,
    sSharedInsert, sSharedDelete, sCount
};

constexpr const char* kStatementText[sCount] = {
    kSqlResponse, kSqlAttenuation, kSqlDesignCandidates, kSqlAdjustablePaths,
    kSqlModulationList, kSqlCableList, kSqlModulation, kSqlArticle, kSqlVisibleArticles,
    kSqlReplacementCandidates, kSqlArticleSchema, kSqlSharedSchema, kSqlChannelF,
    kSqlChannelByName, kSqlChannelsById, kSqlChannelsSorted, kSqlModulations, kSqlGroups,
    kSqlSharedAll, kSqlSharedOne, kSqlSharedUpdate, kSqlSharedInsert, kSqlSharedDelete,
};

// The frequency key of a channel: two decimals and a point, whatever the user's locale.
std::string FrequencyKey(double f)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed, 2);
    return std::string(buf, res.ptr);
}

bool SameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// SQL function str(x), as Jet has it.
void SqlStr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc != 1) return sqlite3_result_null(ctx);
    sqlite3_value* v = argv[0];
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: {
        const sqlite3_int64 n = sqlite3_value_int64(v);
        std::string s = n < 0 ? std::to_string(n) : " " + std::to_string(n);
        return sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    case SQLITE_FLOAT: {
        const std::string s = JetStr(sqlite3_value_double(v));
        return sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    default:
        return sqlite3_result_error(ctx, "str: argomento non numerico", -1);
    }
}

}  // namespace

std::string JetStr(double value)
{
    if (!std::isfinite(value)) return value < 0 ? "-" : " ";
    if (value == 0) return " 0";
    const bool negative = value < 0;
    // 15 significant digits: d.dddddddddddddde±x
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                             std::chars_format::scientific, 14);
    const std::string sci(buf, res.ptr);
    const size_t ePos = sci.find('e');
    std::string digits = sci.substr(0, 1) + sci.substr(2, ePos - 2);
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : " ";
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (exponent >= 0) {
        const size_t intDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits + std::string(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    } else {
        // No zero before the point: str(0.5) is " .5".
        out += "." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return out;
}

std::string FindLibraryFile(const std::string& executableDir)
{
    const fs::path relative = fs::path("Data") / "library.idb";
    std::vector<fs::path> candidates;
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    candidates.push_back(ec ? relative : cwd / relative);
    if (!executableDir.empty()) {
        const fs::path exe(executableDir);
        candidates.push_back(exe / relative);
        candidates.push_back((exe / ".." / "share" / "cavora" / relative).lexically_normal());
    }
    for (const auto& p : candidates) {
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

// ---- A prepared statement kept for the life of the connection ----------------------------

class TLibrary::TStatement {
public:
    explicit TStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~TStatement() { sqlite3_finalize(stmt_); }
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    // Every use starts from a clean statement, so a result set left half read by an earlier
    // caller never leaks into the next answer.
    TStatement& Start()
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        return *this;
    }
    TStatement& Bind(const char* name, int value)
    {
        sqlite3_bind_int(stmt_, Index(name), value);
        return *this;
    }
    TStatement& Bind(const char* name, std::string_view text)
    {
        sqlite3_bind_text(stmt_, Index(name), text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    TStatement& BindBlob(const char* name, std::string_view bytes)
    {
        // A zero-length blob, not Null: an empty symbol draws nothing.
        sqlite3_bind_blob(stmt_, Index(name), bytes.empty() ? "" : bytes.data(),
                          static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True on a row; false at the end or on an error (then rc() tells which).
    bool Next()
    {
        rc_ = sqlite3_step(stmt_);
        if (rc_ == SQLITE_ROW) return true;
        sqlite3_reset(stmt_);
        return false;
    }
    bool Failed() const { return rc_ != SQLITE_ROW && rc_ != SQLITE_DONE; }
    int Rc() const { return rc_; }

    bool IsNull(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }
    int Int(int i) const { return sqlite3_column_int(stmt_, i); }
    double Real(int i) const { return sqlite3_column_double(stmt_, i); }
    std::optional<int> OptInt(int i) const
    {
        return IsNull(i) ? std::nullopt : std::optional<int>(Int(i));
    }
    std::optional<double> OptReal(int i) const
    {
        return IsNull(i) ? std::nullopt : std::optional<double>(Real(i));
    }
    std::string Text(int i) const
    {
        const auto* p = sqlite3_column_text(stmt_, i);
        return p ? std::string(reinterpret_cast<const char*>(p),
                               static_cast<size_t>(sqlite3_column_bytes(stmt_, i)))
                 : std::string();
    }
    std::string Blob(int i) const
    {
        const void* p = sqlite3_column_blob(stmt_, i);
        return p ? std::string(static_cast<const char*>(p),
                               static_cast<size_t>(sqlite3_column_bytes(stmt_, i)))
                 : std::string();
    }
    // Column position by name, without regard to case; -1 when absent.
    int Column(std::string_view name) const
    {
        const int n = sqlite3_column_count(stmt_);
        for (int i = 0; i < n; ++i) {
            if (SameName(sqlite3_column_name(stmt_, i), name)) return i;
        }
        return -1;
    }

private:
    int Index(const char* name) const { return sqlite3_bind_parameter_index(stmt_, name); }

    sqlite3_stmt* stmt_;
    int rc_ = SQLITE_DONE;
};

namespace {

TArticle ReadArticle(const auto& q)
{
    TArticle a;
    a.ID = q.Int(0);
    a.IDParent = q.Int(1);
    a.IDType = q.Int(2);
    a.Hide = q.Int(3);
    a.CodeAlt = q.Text(4);
    a.Code = q.Text(5);
    a.DescShort = q.Text(6);
    a.DescLong = q.Text(7);
    a.Price = q.Real(8);
    a.PriceBase = q.Real(9);
    a.N = q.OptInt(10);
    a.LevelOut = q.OptReal(11);
    a.NoiseFigure = q.OptReal(12);
    a.DCIn = q.OptReal(13);
    a.Min = q.OptReal(14);
    a.Max = q.OptReal(15);
    return a;
}

// "SELECT *" gives the columns in the table's order, which a converted library need not
// share with ours: read them by name.
TModulation ReadModulation(const auto& q)
{
    TModulation m;
    auto real = [&](std::string_view name) {
        const int i = q.Column(name);
        return i < 0 ? std::nullopt : q.OptReal(i);
    };
    const int id = q.Column("ID");
    const int name = q.Column("Name");
    m.ID = id < 0 ? 0 : q.Int(id);
    m.Name = name < 0 ? std::string() : q.Text(name);
    m.BW = real("BW");
    m.SN = real("SN").value_or(0);
    m.L = real("L").value_or(0);
    m.SNmin = real("SNmin");
    m.Lmin = real("Lmin").value_or(0);
    m.Lmax = real("Lmax").value_or(0);
    m.Lmin2 = real("Lmin2").value_or(0);
    m.Lmax2 = real("Lmax2").value_or(0);
    return m;
}

}  // namespace

// ---- Opening ---------------------------------------------------------------------------------

TLibrary::TLibrary() = default;

TLibrary::~TLibrary() { Close(); }

void TLibrary::Close()
{
    statements_.clear();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    ClearCaches();
}

bool TLibrary::Fail(const std::string& message)
{
    error_ = message;
    return false;
}

bool TLibrary::Open(const std::string& path)
{
    Close();
    path_ = path;
    error_.clear();
    version_.clear();
    date_.clear();
    options_.clear();

    const std::string quoted = "'" + path + "'";
    std::error_code ec;
    if (!fs::exists(path, ec)) return Fail("Libreria non trovata: " + quoted);
    if (!fs::is_regular_file(path, ec)) return Fail("La libreria " + quoted + " non è un file");

    // No SQLITE_OPEN_CREATE: a file that vanished meanwhile must not come back empty.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const std::string why = db ? sqlite3_errmsg(db) : "memoria esaurita";
        sqlite3_close(db);
        return Fail("Impossibile aprire la libreria " + quoted + ": " + why);
    }
    auto refuse = [&](const std::string& message) {
        sqlite3_close(db);
        return Fail(message);
    };
    auto invalid = [&]() {
        return refuse("Il file " + quoted + " non è una libreria valida: " + sqlite3_errmsg(db));
    };

    // The tables present (this is also the first read, so it is where a file that is not a
    // database shows itself).
    std::set<std::string> tables;
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &s,
                               nullptr) != SQLITE_OK)
            return invalid();
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            std::string name(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            tables.insert(name);
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) return invalid();
    }
    auto missingTable = [&]() -> std::string {
        for (auto t : kLibraryTables) {
            std::string lower(t);
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (!tables.count(lower)) return std::string(t);
        }
        return {};
    };
    const std::string missing = missingTable();
    if (missing == "tOptions")
        return refuse("Nella libreria " + quoted + " manca la tabella tOptions");

    // The version row comes first: a library of another version may hold other tables.
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT Version, Date, Options FROM tOptions LIMIT 1", -1, &s,
                               nullptr) != SQLITE_OK)
            return invalid();
        const int rc = sqlite3_step(s);
        auto text = [&](int i) {
            const auto* p = sqlite3_column_text(s, i);
            return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
        };
        if (rc == SQLITE_ROW) {
            version_ = text(0);
            date_ = text(1);
            options_ = text(2);
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return invalid();
    }
    if (version_ != kLibraryVersion) return refuse("versione libreria incompatibile");

    if (!missing.empty())
        return refuse("Nella libreria " + quoted + " manca la tabella " + missing);

    sqlite3_create_function_v2(db, "str", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               SqlStr, nullptr, nullptr, nullptr);

    // Everything is prepared now, once: a table lacking a field is found here rather than
    // in the middle of an analysis.
    std::vector<std::unique_ptr<TStatement>> statements;
    for (const char* sql : kStatementText) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
            statements.clear();
            return invalid();
        }
        statements.push_back(std::make_unique<TStatement>(s));
    }
    db_ = db;
    statements_ = std::move(statements);
    return true;
}

TLibrary::TStatement& TLibrary::Stmt(int which)
{
    return statements_[static_cast<size_t>(which)]->Start();
}

void TLibrary::ClearCaches()
{
    responseCache_.clear();
    attenuationCache_.clear();
    ratingCache_.clear();
    limitsCache_.clear();
    articleSchemaCache_.clear();
    sharedSchemaCache_.clear();
    articleNameCache_.clear();
}

// Runs a read to its end; a failed step keeps the rows read so far and the message.
void TLibrary::ReadRows(TStatement& q, const std::function<void()>& onRow)
{
    while (q.Next()) onRow();
    if (q.Failed())
        error_ = "Errore di lettura della libreria '" + path_ + "': " + sqlite3_errmsg(db_);
}

// ---- Statements ------------------------------------------------------------------------------

std::vector<TResponseRow> TLibrary::ComponentResponse(int idArticle, int c)
{
    std::vector<TResponseRow> rows;
    if (!db_) return rows;
    auto& q = Stmt(sResponse).Bind(":_C", c).Bind(":_IDArticle", idArticle);
    ReadRows(q, [&] { rows.push_back({q.Real(0), q.Real(1), q.Int(2), q.Int(3), q.Real(4),
                                        q.OptReal(5), q.Int(6)}); });
    return rows;
}

std::vector<TAttenuationRow> TLibrary::CableAttenuation(int idArticle)
{
    std::vector<TAttenuationRow> rows;
    if (!db_) return rows;
    auto& q = Stmt(sAttenuation).Bind(":_IDArticle", idArticle);
    ReadRows(q, [&] { rows.push_back({q.Real(0), q.Real(1)}); });
    return rows;
}

std::vector<TDesignCandidateRow> TLibrary::DesignCandidates()
{
    std::vector<TDesignCandidateRow> rows;
    if (!db_) return rows;
    auto& q = Stmt(sDesignCandidates);
    ReadRows(q, [&] { rows.push_back({q.Int(0), q.OptInt(1), q.Int(2), q.Real(3)}); });
    return rows;
}

std::vector<TAdjustablePathRow> TLibrary::AdjustablePaths(int idArticle)
{
    std::vector<TAdjustablePathRow> rows;
    if (!db_) return rows;
    auto& q = Stmt(sAdjustablePaths).Bind(":_IDArticle", idArticle);
    ReadRows(q, [&] { rows.push_back({q.Text(0), q.Int(1), q.Int(2), q.Real(3), q.Int(4)}); });
    return rows;
}

std::vector<TIdName> TLibrary::ModulationList()
{
    std::vector<TIdName> rows;
    if (!db_) return rows;
    auto& q = Stmt(sModulationList);
    ReadRows(q, [&] { rows.push_back({q.Int(0), q.Text(1)}); });
    return rows;
}

std::vector<TIdName> TLibrary::CableList(int idType)
{
    std::vector<TIdName> rows;
    if (!db_) return rows;
    auto& q = Stmt(sCableList).Bind(":_IDType", idType);
    ReadRows(q, [&] { rows.push_back({q.Int(0), q.Text(1)}); });
    return rows;
}

std::optional<TModulation> TLibrary::FindModulation(int id)
{
    std::optional<TModulation> found;
    if (!db_) return found;
    auto& q = Stmt(sModulation).Bind(":_ID", id);
    ReadRows(q, [&] { if (!found) found = ReadModulation(q); });
    return found;
}

// ---- Keyed lookups ---------------------------------------------------------------------------

std::optional<TArticle> TLibrary::FindArticle(int id)
{
    std::optional<TArticle> found;
    if (!db_) return found;
    auto& q = Stmt(sArticle).Bind(":_ID", id);
    ReadRows(q, [&] { if (!found) found = ReadArticle(q); });
    return found;
}

std::optional<std::string> TLibrary::ArticleName(int id)
{
    if (auto a = FindArticle(id)) return a->CodeAlt;
    return std::nullopt;
}

std::optional<TArticleRating> TLibrary::ArticleRating(int id)
{
    if (auto a = FindArticle(id)) return TArticleRating{a->LevelOut, a->DCIn, a->IDType};
    return std::nullopt;
}

std::optional<TLengthBounds> TLibrary::ArticleLengthBounds(int id)
{
    if (auto a = FindArticle(id)) return TLengthBounds{a->Min, a->Max};
    return std::nullopt;
}

std::optional<int> TLibrary::PinCount(int id)
{
    if (auto a = FindArticle(id)) return a->N;
    return std::nullopt;
}

std::optional<std::string> TLibrary::ArticleSchema(int id)
{
    std::optional<std::string> found;
    if (!db_) return found;
    auto& q = Stmt(sArticleSchema).Bind(":_ID", id);
    ReadRows(q, [&] { if (!found) found = q.Blob(0); });
    return found;
}

std::optional<std::string> TLibrary::SharedSchema(int ids)
{
    std::optional<std::string> found;
    if (!db_) return found;
    auto& q = Stmt(sSharedSchema).Bind(":_IDs", ids);
    ReadRows(q, [&] { if (!found) found = q.Blob(0); });
    return found;
}

std::optional<std::string> TLibrary::ModulationName(int id)
{
    if (auto m = FindModulation(id)) return m->Name;
    return std::nullopt;
}

std::optional<TLevelLimits> TLibrary::LevelLimits(int idModulation, int rule)
{
    auto m = FindModulation(idModulation);
    if (!m) return std::nullopt;
    if (rule == 0) return TLevelLimits{m->Lmin, m->Lmax};
    return TLevelLimits{m->Lmin2, m->Lmax2};
}

std::optional<double> TLibrary::ChannelFrequency(int id)
{
    std::optional<double> found;
    if (!db_) return found;
    auto& q = Stmt(sChannelF).Bind(":_ID", id);
    ReadRows(q, [&] { if (!found) found = q.Real(0); });
    return found;
}

std::optional<int> TLibrary::ChannelIdByName(std::string_view name)
{
    std::optional<int> found;
    if (!db_) return found;
    auto& q = Stmt(sChannelByName).Bind(":_Name", name);
    ReadRows(q, [&] { if (!found) found = q.Int(0); });
    return found;
}

std::optional<int> TLibrary::ChannelByFrequency(double f, std::string* name)
{
    std::optional<int> found;
    if (!db_) return found;
    // Formatted here on both sides, so the stored value and the argument round alike.
    const std::string key = FrequencyKey(f);
    auto& q = Stmt(sChannelsById);
    ReadRows(q, [&] { if (!found && FrequencyKey(q.Real(2)) == key) {
        found = q.Int(0);
        if (name) *name = q.Text(1);
    }; });
    return found;
}

std::optional<int> TLibrary::ChannelIdByFrequency(double f)
{
    return ChannelByFrequency(f, nullptr);
}

std::optional<std::string> TLibrary::ChannelNameByFrequency(double f)
{
    std::string name;
    if (ChannelByFrequency(f, &name)) return name;
    return std::nullopt;
}

// ---- Row sets --------------------------------------------------------------------------------

std::vector<TArticle> TLibrary::VisibleArticles()
{
    std::vector<TArticle> rows;
    if (!db_) return rows;
    auto& q = Stmt(sVisibleArticles);
    ReadRows(q, [&] { rows.push_back(ReadArticle(q)); });
    return rows;
}

std::vector<TArticle> TLibrary::ReplacementCandidates(int idParent)
{
    std::vector<TArticle> rows;
    if (!db_) return rows;
    auto& q = Stmt(sReplacementCandidates).Bind(":_IDParent", idParent);
    ReadRows(q, [&] { rows.push_back(ReadArticle(q)); });
    return rows;
}

std::vector<TSignalGroup> TLibrary::SignalGroups()
{
    std::vector<TSignalGroup> rows;
    if (!db_) return rows;
    auto& q = Stmt(sGroups);
    ReadRows(q, [&] { rows.push_back({q.Int(0), q.Text(1), q.Int(2), q.Int(3), q.Int(4),
                                        q.Int(5), q.Real(6), q.Real(7)}); });
    return rows;
}

std::vector<TChannel> TLibrary::Channels()
{
    std::vector<TChannel> rows;
    if (!db_) return rows;
    auto& q = Stmt(sChannelsSorted);
    ReadRows(q, [&] { rows.push_back({q.Int(0), q.Text(1), q.Real(2), q.Int(3)}); });
    return rows;
}

std::vector<TModulation> TLibrary::Modulations()
{
    std::vector<TModulation> rows;
    if (!db_) return rows;
    auto& q = Stmt(sModulations);
    ReadRows(q, [&] { rows.push_back(ReadModulation(q)); });
    return rows;
}

// ---- Shared symbols --------------------------------------------------------------------------

std::vector<TSharedSymbol> TLibrary::SharedSymbols()
{
    std::vector<TSharedSymbol> rows;
    if (!db_) return rows;
    auto& q = Stmt(sSharedAll);
    ReadRows(q, [&] { rows.push_back({q.Int(0), q.Text(1), q.Blob(2)}); });
    return rows;
}

std::optional<TSharedSymbol> TLibrary::FindSharedSymbol(int ids)
{
    std::optional<TSharedSymbol> found;
    if (!db_) return found;
    auto& q = Stmt(sSharedOne).Bind(":_IDs", ids);
    ReadRows(q, [&] { if (!found) found = TSharedSymbol{q.Int(0), q.Text(1), q.Blob(2)}; });
    return found;
}

bool TLibrary::SaveSharedSymbol(const TSharedSymbol& symbol)
{
    if (!db_) return Fail("La libreria non è aperta");
    ClearCaches();
    auto failWrite = [&]() {
        const int code = sqlite3_errcode(db_) & 0xFF;
        std::string why = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (code == SQLITE_READONLY)
            return Fail("La libreria '" + path_ + "' è in sola lettura: simbolo non salvato");
        return Fail("Impossibile salvare il simbolo nella libreria '" + path_ + "': " + why);
    };
    // Update first, insert when there was nothing to update: works on libraries whose IDs
    // column carries no unique constraint, and never leaves two rows for one IDs.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failWrite();
    auto& update = Stmt(sSharedUpdate)
                       .Bind(":_IDs", symbol.IDs)
                       .Bind(":_Description", symbol.Description)
                       .BindBlob(":_Schema", symbol.Schema);
    update.Next();
    if (update.Failed()) return failWrite();
    if (sqlite3_changes(db_) == 0) {
        auto& insert = Stmt(sSharedInsert)
                           .Bind(":_IDs", symbol.IDs)
                           .Bind(":_Description", symbol.Description)
                           .BindBlob(":_Schema", symbol.Schema);
        insert.Next();
        if (insert.Failed()) return failWrite();
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failWrite();
    return true;
}

bool TLibrary::DeleteSharedSymbol(int ids)
{
    if (!db_) return Fail("La libreria non è aperta");
    ClearCaches();
    auto& q = Stmt(sSharedDelete).Bind(":_IDs", ids);
    q.Next();
    if (q.Failed()) {
        if ((q.Rc() & 0xFF) == SQLITE_READONLY)
            return Fail("La libreria '" + path_ + "' è in sola lettura: simbolo non eliminato");
        return Fail("Impossibile eliminare il simbolo dalla libreria '" + path_ +
                    "': " + sqlite3_errmsg(db_));
    }
    return true;
}

// ---- Caches ----------------------------------------------------------------------------------

const std::vector<TResponseRow>& TLibrary::CachedComponentResponse(int idArticle, int c)
{
    const auto key = std::make_pair(idArticle, c);
    auto it = responseCache_.find(key);
    if (it == responseCache_.end())
        it = responseCache_.emplace(key, ComponentResponse(idArticle, c)).first;
    return it->second;
}

const std::vector<TAttenuationRow>& TLibrary::CachedCableAttenuation(int idArticle)
{
    auto it = attenuationCache_.find(idArticle);
    if (it == attenuationCache_.end())
        it = attenuationCache_.emplace(idArticle, CableAttenuation(idArticle)).first;
    return it->second;
}

const std::optional<TArticleRating>& TLibrary::CachedArticleRating(int id)
{
    auto it = ratingCache_.find(id);
    if (it == ratingCache_.end()) it = ratingCache_.emplace(id, ArticleRating(id)).first;
    return it->second;
}

const std::optional<TLevelLimits>& TLibrary::CachedLevelLimits(int idModulation, int rule)
{
    // Every rule other than 0 selects the same pair of fields.
    const auto key = std::make_pair(idModulation, rule == 0 ? 0 : 1);
    auto it = limitsCache_.find(key);
    if (it == limitsCache_.end())
        it = limitsCache_.emplace(key, LevelLimits(idModulation, rule)).first;
    return it->second;
}

namespace {

template <typename Map, typename Fetch>
const std::optional<std::string>& CachedText(Map& cache, int key, Fetch fetch)
{
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, fetch(key)).first;
    return it->second;
}

}  // namespace

const std::optional<std::string>& TLibrary::CachedArticleSchema(int id)
{
    return CachedText(articleSchemaCache_, id, [this](int k) { return ArticleSchema(k); });
}

const std::optional<std::string>& TLibrary::CachedSharedSchema(int ids)
{
    return CachedText(sharedSchemaCache_, ids, [this](int k) { return SharedSchema(k); });
}

const std::optional<std::string>& TLibrary::CachedArticleName(int id)
{
    return CachedText(articleNameCache_, id, [this](int k) { return ArticleName(k); });
}

}  // namespace cavora
