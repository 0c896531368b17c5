#include "library/LibraryBuilder.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "library/Library.h"
#include "library/LibrarySchema.h"
#include "symbols/Symbols.h"
#include "text/CodePage.h"

namespace cavora {
namespace fs = std::filesystem;

namespace {

enum class EType { Int, Real, Text };

struct TField {
    const char* name;
    EType type;
    bool nullable;
    const char* fallback;  // value of an empty cell in a field that cannot be Null
};

struct TTable {
    const char* name;
    const char* symbolPrefix;  // symbols/<prefix><key>.sym fill this table's Schema
    const char* key;
    std::vector<TField> fields;
};

const std::vector<TTable>& Tables()
{
    using enum EType;
    static const std::vector<TTable> tables = {
        {"taArticles", "article-", "ID",
         {{"ID", Int, false, nullptr}, {"IDParent", Int, false, nullptr},
          {"IDType", Int, false, nullptr}, {"Hide", Int, false, "0"},
          {"CodeAlt", Text, false, ""}, {"Code", Text, false, ""},
          {"DescShort", Text, false, ""}, {"DescLong", Text, false, ""},
          {"Price", Real, false, "0"}, {"PriceBase", Real, false, "0"},
          {"N", Int, true, nullptr}, {"LevelOut", Real, true, nullptr},
          {"NoiseFigure", Real, true, nullptr}, {"DCIn", Real, true, nullptr},
          {"Min", Real, true, nullptr}, {"Max", Real, true, nullptr}}},
        {"taBands", nullptr, "ID",
         {{"ID", Int, false, nullptr}, {"IDArticle", Int, false, nullptr},
          {"F1", Real, false, nullptr}, {"F2", Real, false, nullptr}}},
        {"taValues", nullptr, nullptr,
         {{"IDBands", Int, false, nullptr}, {"R", Int, false, nullptr},
          {"C", Int, false, nullptr}, {"V1", Real, false, nullptr},
          {"V2", Real, true, nullptr}, {"IDRegulation", Int, false, "0"}}},
        {"taSymbols", "shared-", "IDs",
         {{"IDs", Int, false, nullptr}, {"Description", Text, false, ""}}},
        {"tfModulations", nullptr, "ID",
         {{"ID", Int, false, nullptr}, {"Name", Text, false, ""}, {"BW", Real, true, nullptr},
          {"SN", Real, false, nullptr}, {"L", Real, false, nullptr},
          {"SNmin", Real, true, nullptr}, {"Lmin", Real, false, nullptr},
          {"Lmax", Real, false, nullptr}, {"Lmin2", Real, false, nullptr},
          {"Lmax2", Real, false, nullptr}}},
        {"tfChannels", nullptr, "ID",
         {{"ID", Int, false, nullptr}, {"Name", Text, false, ""}, {"F", Real, false, nullptr},
          {"Sort", Int, false, "0"}}},
        {"tfGroups", nullptr, "ID",
         {{"ID", Int, false, nullptr}, {"Name", Text, false, ""},
          {"IDParent", Int, false, nullptr}, {"IDType", Int, false, nullptr},
          {"IDChannel", Int, false, "0"}, {"IDModulation", Int, false, "0"},
          {"L", Real, false, "0"}, {"SN", Real, false, "0"}}},
    };
    return tables;
}

bool SameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool ReadFile(const fs::path& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    bytes = ss.str();
    return !in.bad();
}

// Lines without their CR LF or LF; a leading byte-order mark is dropped.
std::vector<std::string> SplitLines(std::string text)
{
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return cells;
}

bool ValidUtf8(std::string_view s)
{
    size_t pos = 0;
    while (pos < s.size()) {
        const size_t before = pos;
        const char32_t c = DecodeUtf8(s, pos);
        // A real U+FFFD is three bytes long; a malformed byte decodes to it from one.
        if (c == 0xFFFD && pos - before != 3) return false;
    }
    return true;
}

// \t, \n, \r and \\ stand for a tab, a line feed, a carriage return and a backslash; any
// other backslash is kept as it is.
std::string Unescape(std::string_view s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char n = s[i + 1];
            const char* repl = n == 't' ? "\t" : n == 'n' ? "\n" : n == 'r' ? "\r"
                             : n == '\\' ? "\\" : nullptr;
            if (repl) {
                out += repl;
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

std::optional<long long> ParseInteger(std::string_view s)
{
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> ParseDecimal(std::string_view s)
{
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// The build in progress: the connection to the temporary file and the first error met.
class TBuilder {
public:
    TBuilder(const fs::path& sourceDir, sqlite3* db) : dir_(sourceDir), db_(db) {}

    bool Run()
    {
        if (!Exec(std::string(kLibrarySchemaSql), "schema")) return false;
        if (!Exec("BEGIN", "transazione")) return false;
        if (!LoadOptions()) return false;
        for (const auto& table : Tables()) {
            if (!LoadTable(table)) return false;
        }
        if (!LoadSymbols()) return false;
        return Exec("COMMIT", "transazione");
    }

    const std::string& Error() const { return error_; }

private:
    bool Fail(const std::string& message)
    {
        if (error_.empty()) error_ = message;
        return false;
    }

    bool Exec(const std::string& sql, const std::string& what)
    {
        char* msg = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
        const std::string why = msg ? msg : "errore sconosciuto";
        sqlite3_free(msg);
        return Fail("Errore del database (" + what + "): " + why);
    }

    bool ReadSource(const std::string& name, std::string& text)
    {
        const fs::path path = dir_ / name;
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) return Fail("File mancante: " + path.string());
        if (!ReadFile(path, text)) return Fail("Impossibile leggere il file " + path.string());
        if (!ValidUtf8(text)) return Fail(path.string() + ": il testo non è in UTF-8");
        return true;
    }

    // Version and Date come before the first section; the sections make up the Options
    // text, stored with CR LF line ends as the settings reader expects.
    bool LoadOptions()
    {
        const std::string name = "tOptions.ini";
        std::string text;
        if (!ReadSource(name, text)) return false;
        std::optional<std::string> version, date;
        std::vector<std::string> options;
        bool inSections = false;
        int lineNo = 0;
        for (const auto& line : SplitLines(text)) {
            ++lineNo;
            if (!inSections && !line.empty() && line[0] == '[') inSections = true;
            if (inSections) {
                options.push_back(line);
                continue;
            }
            if (line.empty() || line[0] == '#' || line[0] == ';') continue;
            const size_t eq = line.find('=');
            const std::string key = line.substr(0, eq);
            const std::string where = name + ":" + std::to_string(lineNo);
            if (eq == std::string::npos) return Fail(where + ": riga non valida: " + line);
            if (SameName(key, "Version")) {
                version = line.substr(eq + 1);
            } else if (SameName(key, "Date")) {
                date = line.substr(eq + 1);
            } else {
                return Fail(where + ": chiave sconosciuta '" + key +
                            "' (prima delle sezioni solo Version e Date)");
            }
        }
        if (!version) return Fail(name + ": manca la riga Version=");
        if (!date) return Fail(name + ": manca la riga Date=");
        while (!options.empty() && options.back().empty()) options.pop_back();
        std::string joined;
        for (const auto& l : options) joined += l + "\r\n";

        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, "INSERT INTO tOptions (Version, Date, Options) VALUES (?, ?, ?)",
                           -1, &s, nullptr);
        sqlite3_bind_text(s, 1, version->c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, date->c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 3, joined.c_str(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(s);
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) return Fail(name + ": " + sqlite3_errmsg(db_));
        return true;
    }

    bool LoadTable(const TTable& table)
    {
        const std::string name = std::string(table.name) + ".tsv";
        std::string text;
        if (!ReadSource(name, text)) return false;
        const auto lines = SplitLines(text);

        // The header names the fields, in any order; fields with a fallback or that may be
        // Null can be left out.
        std::vector<const TField*> columns;
        size_t lineIndex = 0;
        auto skip = [&](const std::string& l) { return l.empty() || l[0] == '#'; };
        while (lineIndex < lines.size() && skip(lines[lineIndex])) ++lineIndex;
        if (lineIndex == lines.size()) return Fail(name + ": manca la riga dei nomi dei campi");
        const std::string headerWhere = name + ":" + std::to_string(lineIndex + 1);
        for (const auto& cell : SplitTabs(lines[lineIndex])) {
            if (SameName(cell, "Schema"))
                return Fail(headerWhere + ": il campo Schema viene dai file di symbols/");
            auto f = std::find_if(table.fields.begin(), table.fields.end(),
                                  [&](const TField& x) { return SameName(x.name, cell); });
            if (f == table.fields.end())
                return Fail(headerWhere + ": campo sconosciuto '" + cell + "'");
            if (std::find(columns.begin(), columns.end(), &*f) != columns.end())
                return Fail(headerWhere + ": campo ripetuto '" + cell + "'");
            columns.push_back(&*f);
        }
        for (const auto& f : table.fields) {
            if (!f.nullable && !f.fallback &&
                std::find(columns.begin(), columns.end(), &f) == columns.end())
                return Fail(headerWhere + ": manca il campo " + f.name);
        }

        std::string sql = std::string("INSERT INTO ") + table.name + " (";
        std::string marks;
        for (size_t i = 0; i < columns.size(); ++i) {
            sql += (i ? ", " : "") + std::string(columns[i]->name);
            marks += i ? ", ?" : "?";
        }
        sql += ") VALUES (" + marks + ")";
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            return Fail(name + ": " + sqlite3_errmsg(db_));
        const bool ok = LoadRows(table, name, lines, lineIndex + 1, columns, s);
        sqlite3_finalize(s);
        return ok;
    }

    bool LoadRows(const TTable& table, const std::string& name,
                  const std::vector<std::string>& lines, size_t first,
                  const std::vector<const TField*>& columns, sqlite3_stmt* s)
    {
        for (size_t li = first; li < lines.size(); ++li) {
            const std::string& line = lines[li];
            if (line.empty() || line[0] == '#') continue;
            const std::string where = name + ":" + std::to_string(li + 1);
            const auto cells = SplitTabs(line);
            if (cells.size() != columns.size())
                return Fail(where + ": " + std::to_string(cells.size()) + " campi invece di " +
                            std::to_string(columns.size()));
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            for (size_t i = 0; i < cells.size(); ++i) {
                if (!BindCell(s, static_cast<int>(i) + 1, *columns[i], cells[i], where))
                    return false;
            }
            if (sqlite3_step(s) != SQLITE_DONE) {
                const int code = sqlite3_extended_errcode(db_);
                if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE)
                    return Fail(where + ": " + table.key + " ripetuto");
                return Fail(where + ": " + sqlite3_errmsg(db_));
            }
        }
        return true;
    }

    bool BindCell(sqlite3_stmt* s, int index, const TField& field, std::string cell,
                  const std::string& where)
    {
        const bool isNull = cell == "NULL";
        if (isNull || cell.empty()) {
            if (field.nullable) return sqlite3_bind_null(s, index) == SQLITE_OK;
            if (isNull || !field.fallback)
                return Fail(where + ": il campo " + field.name + " non può essere vuoto");
            cell = field.fallback;
        }
        switch (field.type) {
        case EType::Int:
            if (auto v = ParseInteger(cell)) return sqlite3_bind_int64(s, index, *v) == SQLITE_OK;
            return Fail(where + ": campo " + field.name + ": '" + cell +
                        "' non è un numero intero");
        case EType::Real:
            if (auto v = ParseDecimal(cell)) return sqlite3_bind_double(s, index, *v) == SQLITE_OK;
            return Fail(where + ": campo " + field.name + ": '" + cell +
                        "' non è un numero (decimali con il punto)");
        case EType::Text: {
            const std::string text = Unescape(cell);
            return sqlite3_bind_text(s, index, text.c_str(), static_cast<int>(text.size()),
                                     SQLITE_TRANSIENT) == SQLITE_OK;
        }
        }
        return false;
    }

    // symbols/article-<ID>.sym and symbols/shared-<IDs>.sym, compiled into Schema.
    bool LoadSymbols()
    {
        const fs::path folder = dir_ / "symbols";
        std::error_code ec;
        if (!fs::exists(folder, ec)) return true;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (entry.path().extension() == ".sym") files.push_back(entry.path());
        }
        if (ec) return Fail("Impossibile leggere la cartella " + folder.string());
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            const std::string stem = path.stem().string();
            const TTable* table = nullptr;
            std::optional<long long> key;
            for (const auto& t : Tables()) {
                const std::string prefix = t.symbolPrefix ? t.symbolPrefix : "";
                if (!prefix.empty() && stem.rfind(prefix, 0) == 0) {
                    table = &t;
                    key = ParseInteger(stem.substr(prefix.size()));
                }
            }
            if (!table || !key)
                return Fail(path.string() +
                            ": nome non valido (atteso article-<ID>.sym o shared-<IDs>.sym)");
            std::string text;
            if (!ReadFile(path, text)) return Fail("Impossibile leggere il file " + path.string());
            if (!ValidUtf8(text)) return Fail(path.string() + ": il testo non è in UTF-8");
            const std::string code = CompileSymbol(text);

            const std::string sql = std::string("UPDATE ") + table->name +
                                    " SET Schema = ? WHERE " + table->key + " = ?";
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr);
            sqlite3_bind_blob(s, 1, code.empty() ? "" : code.data(),
                              static_cast<int>(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(s, 2, *key);
            const int rc = sqlite3_step(s);
            sqlite3_finalize(s);
            if (rc != SQLITE_DONE) return Fail(path.string() + ": " + sqlite3_errmsg(db_));
            if (sqlite3_changes(db_) == 0)
                return Fail(path.string() + ": nessuna riga di " + table->name + " con " +
                            table->key + " " + std::to_string(*key));
        }
        return true;
    }

    fs::path dir_;
    sqlite3* db_;
    std::string error_;
};

void RemoveQuietly(const fs::path& path)
{
    std::error_code ec;
    fs::remove(path, ec);
    fs::remove(fs::path(path.string() + "-journal"), ec);
}

}  // namespace

bool BuildLibrary(const std::string& sourceDir, const std::string& outFile, std::string& error,
                  bool requireClean)
{
    error.clear();
    std::error_code ec;
    if (!fs::is_directory(sourceDir, ec)) {
        error = "Cartella sorgente della libreria non trovata: " + sourceDir;
        return false;
    }
    const fs::path target(outFile);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Beside the target, so that the final rename stays on one file system.
    const fs::path temp(outFile + ".tmp");
    RemoveQuietly(temp);

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(temp.string().c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = "Impossibile creare il file " + temp.string() + ": " +
                (db ? sqlite3_errmsg(db) : "memoria esaurita");
        sqlite3_close(db);
        return false;
    }
    TBuilder builder(sourceDir, db);
    const bool built = builder.Run();
    if (sqlite3_close(db) != SQLITE_OK && built) {
        error = "Impossibile completare il file " + temp.string();
        RemoveQuietly(temp);
        return false;
    }
    if (!built) {
        error = builder.Error();
        RemoveQuietly(temp);
        return false;
    }
    if (requireClean) {
        const TLibraryCheck check = CheckLibrary(temp.string());
        if (!check.readable || !check.problems.empty()) {
            error = "La libreria non supera il controllo:";
            if (!check.readable) error += "\n" + check.error;
            for (const auto& p : check.problems) error += "\n" + p;
            RemoveQuietly(temp);
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        error = "Impossibile sostituire il file " + outFile + ": " + ec.message();
        RemoveQuietly(temp);
        return false;
    }
    return true;
}

// ---- Checker ---------------------------------------------------------------------------------

namespace {

class TChecker {
public:
    TChecker(sqlite3* db, TLibraryCheck& result) : db_(db), r_(result) {}

    void Run()
    {
        for (auto t : kLibraryTables) {
            if (!HasTable(t)) {
                r_.problems.push_back("Manca la tabella " + std::string(t));
                missing_.insert(std::string(t));
            }
        }
        CheckOptions();
        CheckKeys();
        CheckBands();
        CheckValues();
        CheckArticles();
        CheckGroups();
    }

private:
    using TRow = std::function<void(sqlite3_stmt*)>;

    bool Has(std::initializer_list<const char*> tables) const
    {
        for (const char* t : tables) {
            if (missing_.count(t)) return false;
        }
        return true;
    }

    bool HasTable(std::string_view name)
    {
        bool found = false;
        Query("SELECT 1 FROM sqlite_master WHERE type='table' AND name = '" + std::string(name) +
                  "' COLLATE NOCASE",
              [&](sqlite3_stmt*) { found = true; });
        return found;
    }

    // Runs a check; a query that cannot run (a field missing, say) is itself a problem.
    void Query(const std::string& sql, const TRow& onRow)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            r_.problems.push_back("Controllo non eseguito: " + std::string(sqlite3_errmsg(db_)));
            return;
        }
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) onRow(s);
        if (rc != SQLITE_DONE)
            r_.problems.push_back("Controllo interrotto: " + std::string(sqlite3_errmsg(db_)));
        sqlite3_finalize(s);
    }

    static std::string Text(sqlite3_stmt* s, int i)
    {
        const auto* p = sqlite3_column_text(s, i);
        return p ? reinterpret_cast<const char*>(p) : "NULL";
    }

    void Add(std::string line) { r_.problems.push_back(std::move(line)); }

    void CheckOptions()
    {
        if (!Has({"tOptions"})) return;
        long long rows = 0;
        Query("SELECT COUNT(*) FROM tOptions", [&](sqlite3_stmt* s) {
            rows = sqlite3_column_int64(s, 0);
        });
        if (rows != 1)
            Add("La tabella tOptions contiene " + std::to_string(rows) + " righe invece di una");
        Query("SELECT Version FROM tOptions LIMIT 1", [&](sqlite3_stmt* s) {
            const auto* p = sqlite3_column_text(s, 0);
            const std::string version = p ? reinterpret_cast<const char*>(p) : "";
            if (version != kLibraryVersion)
                Add("Versione della libreria \"" + version + "\" diversa da \"" +
                    std::string(kLibraryVersion) + "\"");
        });
    }

    void CheckKeys()
    {
        const std::pair<const char*, const char*> keys[] = {
            {"taArticles", "ID"}, {"taBands", "ID"}, {"taSymbols", "IDs"},
            {"tfModulations", "ID"}, {"tfChannels", "ID"}, {"tfGroups", "ID"},
        };
        for (const auto& [table, key] : keys) {
            if (!Has({table})) continue;
            const std::string t = table, k = key;
            Query("SELECT " + k + ", COUNT(*) FROM " + t + " GROUP BY " + k +
                      " HAVING COUNT(*) > 1 OR " + k + " IS NULL ORDER BY " + k,
                  [&](sqlite3_stmt* s) {
                      if (sqlite3_column_type(s, 0) == SQLITE_NULL) {
                          Add(t + ": " + Text(s, 1) + " righe senza " + k);
                      } else {
                          Add(t + ": " + k + " " + Text(s, 0) + " ripetuto " + Text(s, 1) +
                              " volte");
                      }
                  });
        }
    }

    void CheckBands()
    {
        if (!Has({"taBands", "taArticles"})) return;
        Query("SELECT b.ID, b.IDArticle FROM taBands b "
              "WHERE NOT EXISTS (SELECT 1 FROM taArticles a WHERE a.ID = b.IDArticle) "
              "ORDER BY b.ID",
              [&](sqlite3_stmt* s) {
                  Add("Banda " + Text(s, 0) + ": l'articolo " + Text(s, 1) + " non esiste");
              });
    }

    void CheckValues()
    {
        if (!Has({"taValues", "taBands"})) return;
        Query("SELECT v.IDBands, v.R, v.C FROM taValues v "
              "WHERE NOT EXISTS (SELECT 1 FROM taBands b WHERE b.ID = v.IDBands) "
              "ORDER BY v.IDBands, v.R, v.C",
              [&](sqlite3_stmt* s) {
                  Add("Valore R=" + Text(s, 1) + " C=" + Text(s, 2) + ": la banda " +
                      Text(s, 0) + " non esiste");
              });
        if (!Has({"taArticles"})) return;
        Query("SELECT a.ID, a.CodeAlt, a.N, v.IDBands, v.R, v.C FROM taValues v "
              "JOIN taBands b ON b.ID = v.IDBands JOIN taArticles a ON a.ID = b.IDArticle "
              "WHERE a.N IS NULL OR v.R < 1 OR v.R > a.N OR v.C < 1 OR v.C > a.N "
              "ORDER BY a.ID, v.IDBands, v.R, v.C",
              [&](sqlite3_stmt* s) {
                  std::string line = "Articolo " + Text(s, 0) + " (" + Text(s, 1) + "), banda " +
                                     Text(s, 3) + ": R=" + Text(s, 4) + " C=" + Text(s, 5);
                  if (sqlite3_column_type(s, 2) == SQLITE_NULL) {
                      line += " ma l'articolo non ha terminali (N vuoto)";
                  } else {
                      line += " fuori dai terminali 1.." + Text(s, 2);
                  }
                  Add(line);
              });
    }

    void CheckArticles()
    {
        if (!Has({"taArticles"})) return;
        Query("SELECT ID, CodeAlt, IDType, N FROM taArticles "
              "WHERE IDType < 0 OR IDType > 8 OR "
              "(IDType <> 0 AND (N IS NULL OR N < 1 OR N > 255)) ORDER BY ID",
              [&](sqlite3_stmt* s) {
                  const int type = sqlite3_column_int(s, 2);
                  if (type < 0 || type > 8) {
                      Add("Articolo " + Text(s, 0) + " (" + Text(s, 1) + "): tipo " + Text(s, 2) +
                          " sconosciuto");
                  } else {
                      Add("Articolo " + Text(s, 0) + " (" + Text(s, 1) +
                          "): numero di terminali " + Text(s, 3) + " non valido (1..255)");
                  }
              });
        Query("SELECT a.ID, a.IDParent FROM taArticles a WHERE a.IDParent <> 255 AND "
              "NOT EXISTS (SELECT 1 FROM taArticles p WHERE p.ID = a.IDParent) ORDER BY a.ID",
              [&](sqlite3_stmt* s) {
                  Add("Articolo " + Text(s, 0) + ": il gruppo " + Text(s, 1) + " non esiste");
              });
        if (!Has({"taValues", "taBands"})) return;
        Query("SELECT a.ID, a.CodeAlt FROM taArticles a WHERE a.IDType IN (6, 7, 8) AND "
              "NOT EXISTS (SELECT 1 FROM taValues v JOIN taBands b ON b.ID = v.IDBands "
              "WHERE b.IDArticle = a.ID AND v.C = 2 AND v.R = 1) ORDER BY a.ID",
              [&](sqlite3_stmt* s) {
                  Add("Cavo " + Text(s, 0) + " (" + Text(s, 1) +
                      "): manca la riga di attenuazione C=2 R=1");
              });
    }

    void CheckGroups()
    {
        if (!Has({"tfGroups"})) return;
        Query("SELECT g.ID, g.IDParent FROM tfGroups g WHERE g.IDParent <> 255 AND "
              "NOT EXISTS (SELECT 1 FROM tfGroups p WHERE p.ID = g.IDParent) ORDER BY g.ID",
              [&](sqlite3_stmt* s) {
                  Add("Emittente o gruppo " + Text(s, 0) + ": il gruppo " + Text(s, 1) +
                      " non esiste");
              });
        if (Has({"tfChannels"}))
            Query("SELECT g.ID, g.IDChannel FROM tfGroups g WHERE g.IDType = 1 AND "
                  "NOT EXISTS (SELECT 1 FROM tfChannels c WHERE c.ID = g.IDChannel) ORDER BY g.ID",
                  [&](sqlite3_stmt* s) {
                      Add("Emittente " + Text(s, 0) + ": il canale " + Text(s, 1) + " non esiste");
                  });
        if (Has({"tfModulations"}))
            Query("SELECT g.ID, g.IDModulation FROM tfGroups g WHERE g.IDType = 1 AND "
                  "NOT EXISTS (SELECT 1 FROM tfModulations m WHERE m.ID = g.IDModulation) "
                  "ORDER BY g.ID",
                  [&](sqlite3_stmt* s) {
                      Add("Emittente " + Text(s, 0) + ": la modulazione " + Text(s, 1) +
                          " non esiste");
                  });
    }

    sqlite3* db_;
    TLibraryCheck& r_;
    std::set<std::string> missing_;
};

}  // namespace

TLibraryCheck CheckLibrary(const std::string& file)
{
    TLibraryCheck result;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        result.error = "Libreria non trovata: '" + file + "'";
        return result;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        result.error = "Impossibile aprire la libreria '" + file + "': " +
                       (db ? sqlite3_errmsg(db) : "memoria esaurita");
        sqlite3_close(db);
        return result;
    }
    // The first read tells whether this is a database at all.
    if (sqlite3_exec(db, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        result.error =
            "Il file '" + file + "' non è una libreria valida: " + sqlite3_errmsg(db);
        sqlite3_close(db);
        return result;
    }
    result.readable = true;
    TChecker(db, result).Run();
    sqlite3_close(db);
    return result;
}

}  // namespace cavora
