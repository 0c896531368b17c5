/*
 * Opens the article library database and serves every read and the few writes the program makes on
 * it. Open checks the file and its tables, requires a matching tOptions version, registers the str
 * SQL function and prepares every statement of kStatementText once, indexed by EStatement. Each
 * query goes through Read, which resets the prepared statement, binds parameters and hands each
 * row to a reader, recording any SQL failure in error_ instead of throwing. Cached* methods
 * memoise query results in maps that Close and both shared-symbol writes empty.
 */
#include "library/Library.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <variant>

#include "app/InstalledFiles.h"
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
// Only the article is bound; the C and R filters are fixed in the text.
constexpr const char* kSqlAttenuation =
    "SELECT taBands.F1, taValues.V1             FROM taValues INNER JOIN taBands ON "
    "taValues.IDBands=taBands.ID             WHERE taValues.C=2 AND taValues.R=1 AND "
    "taBands.IDArticle=:_IDArticle             ORDER BY taBands.F1";
// No parameters; sorted by article and then C, so each article's rows arrive together.
constexpr const char* kSqlDesignCandidates =
    "SELECT taArticles.ID, taArticles.n, taValues.C, taValues.V1             FROM "
    "taArticles, taValues INNER JOIN taBands ON taValues.IDBands=taBands.ID             "
    "WHERE taBands.IDArticle=taArticles.ID And taBands.F1=-1 AND taValues.R=1             "
    "ORDER BY taArticles.ID, taValues.C";
// Calls str(), which Open registers before preparing statements, so this text cannot be prepared
// on a connection without SqlStr.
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

// The column order here is the one ReadArticle reads by index 0 to 15; adding or moving a field
// means changing both.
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
constexpr const char* kSqlOptions = "SELECT Version, Date, Options FROM tOptions LIMIT 1";

// Each value is an index into kStatementText and into statements_, so the enum and the array must
// list the statements in the same order; sCount sizes both.
enum EStatement {
    sResponse, sAttenuation, sDesignCandidates, sAdjustablePaths, sModulationList,
    sCableList, sModulation, sArticle, sVisibleArticles, sReplacementCandidates,
    sArticleSchema, sSharedSchema, sChannelF, sChannelByName, sChannelsById,
    sChannelsSorted, sModulations, sGroups, sSharedAll, sSharedOne, sSharedUpdate,
    sSharedInsert, sSharedDelete, sCount
};

// kSqlOptions is absent: it runs once in Open before the version is known, while these are
// prepared only after the version check.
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
    // to_chars ignores the locale, and fixed precision 2 rounds, so 471.25 and 471.254 both give
    // "471.25".
    auto res = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed, 2);
    return std::string(buf, res.ptr);
}

// SQL function str(x), as Jet has it.
std::optional<std::string> SqlStr(const TSqlArg& arg)
{
    if (const auto* n = std::get_if<long long>(&arg))
        return *n < 0 ? std::to_string(*n) : " " + std::to_string(*n);
    if (const auto* x = std::get_if<double>(&arg)) return JetStr(*x);
    // SQL NULL in gives NULL out; text or blob arguments throw.
    if (std::holds_alternative<std::monostate>(arg)) return std::nullopt;
    throw std::invalid_argument("str: argomento non numerico");
}

std::string Lower(std::string s)
{
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

std::string JetStr(double value)
{
    // Infinities and NaN keep only the sign character.
    if (!std::isfinite(value)) return value < 0 ? "-" : " ";
    if (value == 0) return " 0";
    const bool negative = value < 0;
    // 15 significant digits: d.dddddddddddddde±x
    char buf[64];
    // Scientific notation with 14 decimals gives 15 significant digits, e.g. 1234.5 becomes
    // "1.23450000000000e+03".
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                             std::chars_format::scientific, 14);
    const std::string sci(buf, res.ptr);
    const size_t ePos = sci.find('e');
    // The digits without the point, "123450000000000" for 1234.5, trimmed below to "12345"; the
    // exponent after 'e' is 3, atoi taking the sign.
    std::string digits = sci.substr(0, 1) + sci.substr(2, ePos - 2);
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : " ";
    // Exponents from 15 up or below -4 keep scientific form with a two-digit exponent: 1e20 gives
    // " 1E+20", 1.5e-5 gives " 1.5E-05".
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (exponent >= 0) {
        const size_t intDigits = static_cast<size_t>(exponent) + 1;
        // For 1234.5 intDigits is 4, giving " 1234.5"; for 100 the single digit "1" is padded to "
        // 100".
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

std::vector<std::string_view> LibraryStatementTexts()
{
    // The version query comes first, then the prepared statements in enum order.
    std::vector<std::string_view> texts{kSqlOptions};
    texts.insert(texts.end(), std::begin(kStatementText), std::end(kStatementText));
    return texts;
}

std::string FindLibraryFile(const std::string& executableDir)
{
    const fs::path relative = fs::path("Data") / "library.idb";
    std::vector<fs::path> candidates;
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    // The working-directory candidate falls back to the bare relative path when the current
    // directory cannot be read.
    candidates.push_back(ec ? relative : cwd / relative);
    if (!executableDir.empty()) {
        const fs::path exe(executableDir);
        candidates.push_back(exe / relative);
        candidates.push_back(fs::path(InstalledDataFolder(executableDir)) / relative);
    }
    // Candidates are tried in the order pushed: working directory, executable folder, installed
    // data folder; the first regular file wins, and an empty string means none was found.
    for (const auto& p : candidates) {
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

namespace {

TArticle ReadArticle(const TSqlStatement& q)
{
    TArticle a;
    // Indices follow CAVORA_ARTICLE_FIELDS; N and the ratings come back empty when the column is
    // NULL.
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
TModulation ReadModulation(const TSqlStatement& q)
{
    TModulation m;
    auto real = [&](std::string_view name) {
        const int i = q.Column(name);
        // A column the table lacks reads as Null, which the fields below keep or turn into 0.
        return i < 0 ? std::nullopt : q.OptReal(i);
    };
    const int id = q.Column("ID");
    const int name = q.Column("Name");
    // A missing ID column gives 0 and a missing Name an empty name.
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
    // Statements are finalised before the connection closes, since the connection is what they
    // belong to.
    statements_.clear();
    try {
        db_.Close();
    } catch (const ESqlError&) {
        // Every statement is gone, so SQLite has nothing to refuse for; closed regardless.
    }
    // Clearing the caches here keeps results from a previous file from being served after
    // reopening.
    ClearCaches();
}

bool TLibrary::Fail(const std::string& message)
{
    error_ = message;
    // Always false, so callers can return it directly.
    return false;
}

bool TLibrary::FailOpen(TLibraryFailure failure, const std::string& message)
{
    // Close first drops a half-opened connection and any statements prepared so far; failure_ is
    // set afterwards because the reason must survive.
    Close();
    failure_ = failure;
    return Fail(message);
}

bool TLibrary::Open(const std::string& path)
{
    // Every piece of state from a previous library is reset, so a failed Open leaves nothing of
    // the old file behind.
    Close();
    path_ = path;
    error_.clear();
    failure_ = TLibraryFailure::None;
    version_.clear();
    date_.clear();
    options_.clear();

    using enum TLibraryFailure;
    const std::string quoted = "'" + path + "'";
    std::error_code ec;
    // Existence is checked before the regular-file test so a missing file and a folder get
    // different failures.
    if (!fs::exists(path, ec)) return FailOpen(Missing, "Libreria non trovata: " + quoted);
    if (!fs::is_regular_file(path, ec))
        return FailOpen(Unreadable, "La libreria " + quoted + " non è un file");

    try {
        // Not TSqlOpen::Create: a file that vanished meanwhile must not come back empty.
        db_.Open(path, TSqlOpen::ReadWrite);
    } catch (const ESqlError& e) {
        return FailOpen(Unreadable, "Impossibile aprire la libreria " + quoted + ": " + SqlErrorText(e));
    }
    try {
        // The tables present (this is also the first read, so it is where a file that is not
        // a database shows itself).
        std::set<std::string> tables;
        {
            TSqlStatement list(db_, "SELECT name FROM sqlite_master WHERE type='table'");
            while (list.Step()) tables.insert(Lower(list.Text(0)));
        }
        std::string missing;
        // Only the first missing table, in kLibraryTables order, is remembered.
        for (auto t : kLibraryTables) {
            if (!tables.count(Lower(std::string(t)))) {
                missing = t;
                break;
            }
        }
        // Without tOptions the version cannot be read, so this check comes before the version
        // query.
        if (missing == "tOptions")
            return FailOpen(Unreadable, "Nella libreria " + quoted + " manca la tabella tOptions");

        // The version row comes first: a library of another version may hold other tables.
        {
            TSqlStatement q(db_, kSqlOptions);
            // With no row in tOptions the version, date and options stay cleared.
            if (q.Step()) {
                version_ = q.Text(0);
                date_ = q.Text(1);
                options_ = q.Text(2);
            }
        }
        if (version_ != kLibraryVersion)
            return FailOpen(Refused, "versione libreria incompatibile");

        // Other missing tables are reported only once the version matches, so a library of another
        // version is refused rather than called broken.
        if (!missing.empty())
            return FailOpen(Unreadable,
                            "Nella libreria " + quoted + " manca la tabella " + missing);

        // Registered before preparing, because sAdjustablePaths calls str().
        db_.AddFunction("str", SqlStr);
        // Everything is prepared now, once: a table lacking a field is found here rather than
        // in the middle of an analysis.
        statements_.reserve(sCount);
        for (const char* sql : kStatementText)
            statements_.emplace_back(db_, sql, TSqlPrepare::Persistent);
    } catch (const ESqlError& e) {
        // Any SQL error from the table list onwards, including a file that is not a database, ends
        // as Unreadable.
        return FailOpen(Unreadable,
                        "Il file " + quoted + " non è una libreria valida: " + SqlErrorText(e));
    }
    return true;
}

TSqlStatement& TLibrary::Stmt(int which)
{
    // The statement is reset before being handed out, dropping any row left pending by an earlier
    // use.
    return statements_[static_cast<size_t>(which)].Reset();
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
    pinCountCache_.clear();
}

void TLibrary::Read(int which, const TBinder& bind, const TRowReader& onRow)
{
    // On a closed library nothing runs and error_ is untouched, so callers get an empty list or an
    // empty optional.
    if (!db_.IsOpen()) return;
    try {
        // Every use starts from a clean statement, so a result left half read by an earlier
        // caller never leaks into the next answer.
        TSqlStatement& q = Stmt(which);
        // A null binder suits the statements without parameters.
        if (bind) bind(q);
        while (q.Step()) onRow(q);
    } catch (const ESqlError& e) {
        // Rows already handed to onRow stay in the caller's result; only the message tells that
        // the read stopped early.
        error_ = "Errore di lettura della libreria '" + path_ + "': " + SqlErrorText(e);
    }
}

// ---- Statements ------------------------------------------------------------------------------

std::vector<TResponseRow> TLibrary::ComponentResponse(int idArticle, int c)
{
    std::vector<TResponseRow> rows;
    Read(sResponse, [&](TSqlStatement& q) { q.Bind(":_C", c).Bind(":_IDArticle", idArticle); },
         [&](const TSqlStatement& q) {
             // V2 may be NULL, so it is read as optional.
             rows.push_back({q.Real(0), q.Real(1), q.Int(2), q.Int(3), q.Real(4), q.OptReal(5),
                             q.Int(6)});
         });
    return rows;
}

std::vector<TAttenuationRow> TLibrary::CableAttenuation(int idArticle)
{
    std::vector<TAttenuationRow> rows;
    Read(sAttenuation, [&](TSqlStatement& q) { q.Bind(":_IDArticle", idArticle); },
         [&](const TSqlStatement& q) { rows.push_back({q.Real(0), q.Real(1)}); });
    return rows;
}

std::vector<TDesignCandidateRow> TLibrary::DesignCandidates()
{
    std::vector<TDesignCandidateRow> rows;
    Read(sDesignCandidates, nullptr,
         [&](const TSqlStatement& q) {
             rows.push_back({q.Int(0), q.OptInt(1), q.Int(2), q.Real(3)});
         });
    return rows;
}

std::vector<TAdjustablePathRow> TLibrary::AdjustablePaths(int idArticle)
{
    std::vector<TAdjustablePathRow> rows;
    Read(sAdjustablePaths, [&](TSqlStatement& q) { q.Bind(":_IDArticle", idArticle); },
         [&](const TSqlStatement& q) {
             rows.push_back({q.Text(0), q.Int(1), q.Int(2), q.Real(3), q.Int(4)});
         });
    return rows;
}

std::vector<TIdName> TLibrary::ModulationList()
{
    std::vector<TIdName> rows;
    Read(sModulationList, nullptr,
         [&](const TSqlStatement& q) { rows.push_back({q.Int(0), q.Text(1)}); });
    return rows;
}

std::vector<TIdName> TLibrary::CableList(int idType)
{
    std::vector<TIdName> rows;
    Read(sCableList, [&](TSqlStatement& q) { q.Bind(":_IDType", idType); },
         [&](const TSqlStatement& q) { rows.push_back({q.Int(0), q.Text(1)}); });
    return rows;
}

std::optional<TModulation> TLibrary::FindModulation(int id)
{
    std::optional<TModulation> found;
    Read(sModulation, [&](TSqlStatement& q) { q.Bind(":_ID", id); },
         [&](const TSqlStatement& q) { if (!found) found = ReadModulation(q); });
    return found;
}

// ---- Keyed lookups ---------------------------------------------------------------------------

std::optional<TArticle> TLibrary::FindArticle(int id)
{
    std::optional<TArticle> found;
    Read(sArticle, [&](TSqlStatement& q) { q.Bind(":_ID", id); },
         [&](const TSqlStatement& q) { if (!found) found = ReadArticle(q); });
    return found;
}

std::optional<std::string> TLibrary::ArticleName(int id)
{
    // Each of these keyed helpers runs one article query per call; the Cached versions avoid
    // repeating it.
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
    Read(sArticleSchema, [&](TSqlStatement& q) { q.Bind(":_ID", id); },
         [&](const TSqlStatement& q) { if (!found) found = q.Blob(0); });
    return found;
}

std::optional<std::string> TLibrary::SharedSchema(int ids)
{
    std::optional<std::string> found;
    Read(sSharedSchema, [&](TSqlStatement& q) { q.Bind(":_IDs", ids); },
         [&](const TSqlStatement& q) { if (!found) found = q.Blob(0); });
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
    // Rule 0 picks Lmin and Lmax; every other rule picks Lmin2 and Lmax2.
    if (rule == 0) return TLevelLimits{m->Lmin, m->Lmax};
    return TLevelLimits{m->Lmin2, m->Lmax2};
}

std::optional<double> TLibrary::ChannelFrequency(int id)
{
    std::optional<double> found;
    Read(sChannelF, [&](TSqlStatement& q) { q.Bind(":_ID", id); },
         [&](const TSqlStatement& q) { if (!found) found = q.Real(0); });
    return found;
}

std::optional<int> TLibrary::ChannelIdByName(std::string_view name)
{
    std::optional<int> found;
    Read(sChannelByName, [&](TSqlStatement& q) { q.Bind(":_Name", name); },
         [&](const TSqlStatement& q) { if (!found) found = q.Int(0); });
    return found;
}

std::optional<int> TLibrary::ChannelByFrequency(double f, std::string* name)
{
    std::optional<int> found;
    // Formatted here on both sides, so the stored value and the argument round alike.
    const std::string key = FrequencyKey(f);
    // All channels are scanned in ID order, so with equal keys the lowest ID wins; name is written
    // only on a match.
    Read(sChannelsById, nullptr,
         [&](const TSqlStatement& q) {
             if (found || FrequencyKey(q.Real(2)) != key) return;
             found = q.Int(0);
             if (name) *name = q.Text(1);
         });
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
    Read(sVisibleArticles, nullptr,
         [&](const TSqlStatement& q) { rows.push_back(ReadArticle(q)); });
    return rows;
}

std::vector<TArticle> TLibrary::ReplacementCandidates(int idParent)
{
    std::vector<TArticle> rows;
    Read(sReplacementCandidates, [&](TSqlStatement& q) { q.Bind(":_IDParent", idParent); },
         [&](const TSqlStatement& q) { rows.push_back(ReadArticle(q)); });
    return rows;
}

std::vector<TSignalGroup> TLibrary::SignalGroups()
{
    std::vector<TSignalGroup> rows;
    Read(sGroups, nullptr,
         [&](const TSqlStatement& q) {
             rows.push_back({q.Int(0), q.Text(1), q.Int(2), q.Int(3), q.Int(4), q.Int(5),
                             q.Real(6), q.Real(7)});
         });
    return rows;
}

std::vector<TChannel> TLibrary::Channels()
{
    std::vector<TChannel> rows;
    Read(sChannelsSorted, nullptr,
         [&](const TSqlStatement& q) {
             rows.push_back({q.Int(0), q.Text(1), q.Real(2), q.Int(3)});
         });
    return rows;
}

std::vector<TModulation> TLibrary::Modulations()
{
    std::vector<TModulation> rows;
    Read(sModulations, nullptr,
         [&](const TSqlStatement& q) { rows.push_back(ReadModulation(q)); });
    return rows;
}

// ---- Shared symbols --------------------------------------------------------------------------

std::vector<TSharedSymbol> TLibrary::SharedSymbols()
{
    std::vector<TSharedSymbol> rows;
    Read(sSharedAll, nullptr,
         [&](const TSqlStatement& q) { rows.push_back({q.Int(0), q.Text(1), q.Blob(2)}); });
    return rows;
}

std::optional<TSharedSymbol> TLibrary::FindSharedSymbol(int ids)
{
    std::optional<TSharedSymbol> found;
    Read(sSharedOne, [&](TSqlStatement& q) { q.Bind(":_IDs", ids); },
         [&](const TSqlStatement& q) {
             if (!found) found = TSharedSymbol{q.Int(0), q.Text(1), q.Blob(2)};
         });
    return found;
}

bool TLibrary::SaveSharedSymbol(const TSharedSymbol& symbol)
{
    if (!db_.IsOpen()) return Fail("La libreria non è aperta");
    // Caches are emptied before writing, since a cached schema could hold the old blob of this
    // symbol.
    ClearCaches();
    try {
        // Update first, insert when there was nothing to update: works on libraries whose IDs
        // column carries no unique constraint, and never leaves two rows for one IDs.
        TSqlTransaction transaction(db_, TSqlTransaction::Immediate);
        Stmt(sSharedUpdate)
            .Bind(":_IDs", symbol.IDs)
            .Bind(":_Description", symbol.Description)
            .BindBlob(":_Schema", symbol.Schema)
            .Run();
        // Changes counts the rows the update just touched; zero means this IDs is not yet stored.
        if (db_.Changes() == 0) {
            Stmt(sSharedInsert)
                .Bind(":_IDs", symbol.IDs)
                .Bind(":_Description", symbol.Description)
                .BindBlob(":_Schema", symbol.Schema)
                .Run();
        }
        transaction.Commit();
    } catch (const ESqlReadOnly&) {
        return Fail("La libreria '" + path_ + "' è in sola lettura: simbolo non salvato");
    } catch (const ESqlError& e) {
        return Fail("Impossibile salvare il simbolo nella libreria '" + path_ + "': " + SqlErrorText(e));
    }
    return true;
}

bool TLibrary::DeleteSharedSymbol(int ids)
{
    if (!db_.IsOpen()) return Fail("La libreria non è aperta");
    ClearCaches();
    try {
        // Deleting an IDs that is not stored still returns true.
        Stmt(sSharedDelete).Bind(":_IDs", ids).Run();
    } catch (const ESqlReadOnly&) {
        return Fail("La libreria '" + path_ + "' è in sola lettura: simbolo non eliminato");
    } catch (const ESqlError& e) {
        return Fail("Impossibile eliminare il simbolo dalla libreria '" + path_ + "': " +
                    SqlErrorText(e));
    }
    return true;
}

// ---- Caches ----------------------------------------------------------------------------------

const std::vector<TResponseRow>& TLibrary::CachedComponentResponse(int idArticle, int c)
{
    const auto key = std::make_pair(idArticle, c);
    auto it = responseCache_.find(key);
    // A failed or empty read is cached too, and is not retried until the caches are cleared.
    if (it == responseCache_.end())
        it = responseCache_.emplace(key, ComponentResponse(idArticle, c)).first;
    // The reference points into the cache, so it does not outlive ClearCaches, which Close,
    // SaveSharedSymbol and DeleteSharedSymbol call.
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

// Shared by the three caches that map an int to an optional text, fetching on the first request
// for a key.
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

std::optional<int> TLibrary::CachedPinCount(int id)
{
    auto it = pinCountCache_.find(id);
    if (it == pinCountCache_.end()) it = pinCountCache_.emplace(id, PinCount(id)).first;
    // Returned by value, unlike the other cached lookups.
    return it->second;
}

}  // namespace cavora
