#include "library/LibraryBuilder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "library/Library.h"
#include "library/LibraryCheck.h"
#include "library/LibrarySchema.h"
#include "library/Sqlite.h"
#include "model/FileSave.h"
#include "symbols/Symbols.h"
#include "text/CaseFold.h"
#include "text/CodePage.h"

namespace cavora {
namespace fs = std::filesystem;

namespace {

// A field a text file may fill; a null fallback means an empty cell in a field that cannot be Null
// is refused.
struct TField {
    const char* name;
    TLibraryType type;
    bool nullable;
    const char* fallback;  // value of an empty cell in a field that cannot be Null
};

// symbolPrefix is null for tables no symbol file fills; key is null for taValues, whose repeated
// rows are then reported with the database's own message.
struct TTable {
    const char* name;
    const char* symbolPrefix;  // symbols/<prefix><key>.sym fill this table's Schema
    const char* key;
    std::vector<TField> fields;
};

// The tables a text source fills, with the fields of kLibraryColumns; Schema comes from
// symbols/ instead.
const std::vector<TTable>& Tables()
{
    // The hand-written part of each table's description; the field names and types are taken from
    // kLibraryColumns below.
    struct TSource {
        const char* name;
        const char* symbolPrefix;
        const char* key;
        // Fields a text file may leave empty, and what they then hold.
        std::vector<std::pair<std::string_view, const char*>> fallbacks;
    };
    // Built once on the first call; LoadTable keeps TField pointers and LoadSymbols TTable
    // pointers into this vector, which stays put for the program's life.
    static const std::vector<TTable> tables = [] {
        const TSource sources[] = {
            {"taArticles", "article-", "ID",
             {{"Hide", "0"}, {"CodeAlt", ""}, {"Code", ""}, {"DescShort", ""},
              {"DescLong", ""}, {"Price", "0"}, {"PriceBase", "0"}}},
            {"taBands", nullptr, "ID", {}},
            {"taValues", nullptr, nullptr, {{"IDRegulation", "0"}}},
            {"taSymbols", "shared-", "IDs", {{"Description", ""}}},
            {"tfModulations", nullptr, "ID", {{"Name", ""}}},
            {"tfChannels", nullptr, "ID", {{"Name", ""}, {"Sort", "0"}}},
            {"tfGroups", nullptr, "ID",
             {{"Name", ""}, {"IDChannel", "0"}, {"IDModulation", "0"}, {"L", "0"},
              {"SN", "0"}}},
        };
        std::vector<TTable> out;
        for (const TSource& source : sources) {
            TTable table{source.name, source.symbolPrefix, source.key, {}};
            // Fields keep kLibraryColumns order, filtered by table name; byte fields (Schema) are
            // left out because they come only from symbols/.
            for (const TLibraryColumn& column : kLibraryColumns) {
                if (std::string_view(column.table) != source.name ||
                    column.type == TLibraryType::Bytes)
                    continue;
                const char* fallback = nullptr;
                // Fallback names are compared exactly, case included, with the column name; a name
                // matching no column is never used.
                for (const auto& [field, value] : source.fallbacks) {
                    if (field == column.name) fallback = value;
                }
                table.fields.push_back({column.name, column.type, column.nullable, fallback});
            }
            out.push_back(std::move(table));
        }
        return out;
    }();
    return tables;
}

// Binary mode keeps CR LF for SplitLines; false when the file will not open or the stream went bad
// while copying.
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
    // rfind at position 0 is a starts-with test for the UTF-8 byte-order mark.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    // A last line without LF is still kept, and a final LF adds no empty line: "a\r\nb\n" gives
    // {"a", "b"}. Only one trailing CR is removed.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Always at least one cell: "" gives {""}, "a\t\tb" gives {"a", "", "b"}, and a trailing tab adds
// an empty last cell.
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

// Relies on DecodeUtf8 advancing pos past what it decoded; a U+FFFD that took other than three
// bytes marks a malformed sequence.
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

// One leading plus is dropped before from_chars; the whole text must be consumed, so "12 " or
// "1.0" give nullopt, as does a value outside long long.
std::optional<long long> ParseInteger(std::string_view s)
{
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// General format takes "1.5" and "2e3"; "1,5" stops at the comma and fails. Infinity and NaN texts
// that from_chars accepts are refused by the finiteness test.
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
    // Holds the connection by reference, so the database must outlive the builder.
    TBuilder(const fs::path& sourceDir, TSqlDatabase& db) : dir_(sourceDir), db_(db) {}

    // The schema is created before the transaction; the order of the steps matters because
    // LoadSymbols updates rows that LoadTable inserted.
    bool Run()
    {
        try {
            db_.Exec(std::string(kLibrarySchemaSql));
        } catch (const ESqlError& e) {
            return DatabaseError("schema", e);
        }
        // Each step reports its own database errors; what reaches here is the transaction's.
        try {
            TSqlTransaction transaction(db_);
            if (!LoadOptions()) return false;
            for (const auto& table : Tables()) {
                if (!LoadTable(table)) return false;
            }
            if (!LoadSymbols()) return false;
            transaction.Commit();
            return true;
        } catch (const ESqlError& e) {
            return DatabaseError("transazione", e);
        }
    }

    const std::string& Error() const { return error_; }

private:
    // Only the first message is kept, so a later failure, such as the transaction's, cannot hide
    // the step's own report.
    bool Fail(const std::string& message)
    {
        if (error_.empty()) error_ = message;
        return false;
    }

    bool DatabaseError(const std::string& what, const ESqlError& e)
    {
        return Fail("Errore del database (" + what + "): " + SqlErrorText(e));
    }

    // Checks, in this order, that the file exists as a regular file, can be read and is valid
    // UTF-8.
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
            // From the first line starting with '[' on, every line, blank and comment lines
            // included, goes verbatim into Options.
            if (!inSections && !line.empty() && line[0] == '[') inSections = true;
            if (inSections) {
                options.push_back(line);
                continue;
            }
            if (line.empty() || line[0] == '#' || line[0] == ';') continue;
            const size_t eq = line.find('=');
            // The key is the text before the first '=', compared with SameFolded, so
            // "version=1.50" is accepted; the value after '=' is kept as it is.
            const std::string key = line.substr(0, eq);
            const std::string where = name + ":" + std::to_string(lineNo);
            if (eq == std::string::npos) return Fail(where + ": riga non valida: " + line);
            if (SameFolded(key, "Version")) {
                // A repeated Version or Date line overrides the earlier one.
                version = line.substr(eq + 1);
            } else if (SameFolded(key, "Date")) {
                date = line.substr(eq + 1);
            } else {
                return Fail(where + ": chiave sconosciuta '" + key +
                            "' (prima delle sezioni solo Version e Date)");
            }
        }
        if (!version) return Fail(name + ": manca la riga Version=");
        if (!date) return Fail(name + ": manca la riga Date=");
        while (!options.empty() && options.back().empty()) options.pop_back();
        // Trailing blank lines were dropped above; each remaining line ends in CR LF: {"[A]",
        // "x=1"} gives "[A]\r\nx=1\r\n", and no sections give an empty Options.
        std::string joined;
        for (const auto& l : options) joined += l + "\r\n";

        try {
            TSqlStatement s(db_, "INSERT INTO tOptions (Version, Date, Options) VALUES (?, ?, ?)");
            s.Bind(1, *version).Bind(2, *date).Bind(3, joined).Run();
        } catch (const ESqlError& e) {
            return Fail(name + ": " + SqlErrorText(e));
        }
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
        // Blank lines and lines starting with '#' before the header are skipped; the same rule
        // applies to the data lines.
        auto skip = [&](const std::string& l) { return l.empty() || l[0] == '#'; };
        while (lineIndex < lines.size() && skip(lines[lineIndex])) ++lineIndex;
        if (lineIndex == lines.size()) return Fail(name + ": manca la riga dei nomi dei campi");
        // Line numbers in messages are 1-based, counted over every line of the file.
        const std::string headerWhere = name + ":" + std::to_string(lineIndex + 1);
        for (const auto& cell : SplitTabs(lines[lineIndex])) {
            if (SameFolded(cell, "Schema"))
                return Fail(headerWhere + ": il campo Schema viene dai file di symbols/");
            auto f = std::find_if(table.fields.begin(), table.fields.end(),
                                  [&](const TField& x) { return SameFolded(x.name, cell); });
            if (f == table.fields.end())
                return Fail(headerWhere + ": campo sconosciuto '" + cell + "'");
            // Duplicates are found by field identity, so "ID" and "id" count as the same field
            // repeated.
            if (std::find(columns.begin(), columns.end(), &*f) != columns.end())
                return Fail(headerWhere + ": campo ripetuto '" + cell + "'");
            columns.push_back(&*f);
        }
        // Only fields that are neither nullable nor given a fallback must appear in the header.
        for (const auto& f : table.fields) {
            if (!f.nullable && !f.fallback &&
                std::find(columns.begin(), columns.end(), &f) == columns.end())
                return Fail(headerWhere + ": manca il campo " + f.name);
        }

        // Example: header "ID\tCode" on taArticles gives "INSERT INTO taArticles (ID, Code) VALUES
        // (?, ?)"; fields missing from the header are not named in the insert.
        std::string sql = std::string("INSERT INTO ") + table.name + " (";
        std::string marks;
        for (size_t i = 0; i < columns.size(); ++i) {
            sql += (i ? ", " : "") + std::string(columns[i]->name);
            marks += i ? ", ?" : "?";
        }
        sql += ") VALUES (" + marks + ")";
        try {
            TSqlStatement s(db_, sql);
            return LoadRows(table, name, lines, lineIndex + 1, columns, s);
        } catch (const ESqlError& e) {
            return Fail(name + ": " + SqlErrorText(e));
        }
    }

    bool LoadRows(const TTable& table, const std::string& name,
                  const std::vector<std::string>& lines, size_t first,
                  const std::vector<const TField*>& columns, TSqlStatement& s)
    {
        for (size_t li = first; li < lines.size(); ++li) {
            const std::string& line = lines[li];
            if (line.empty() || line[0] == '#') continue;
            const std::string where = name + ":" + std::to_string(li + 1);
            const auto cells = SplitTabs(line);
            // Each data line needs exactly as many cells as the header, so a stray trailing tab
            // makes the line fail.
            if (cells.size() != columns.size())
                return Fail(where + ": " + std::to_string(cells.size()) + " campi invece di " +
                            std::to_string(columns.size()));
            try {
                // One prepared statement serves every row; it is reset before the new values are
                // bound.
                s.Reset();
                for (size_t i = 0; i < cells.size(); ++i) {
                    if (!BindCell(s, static_cast<int>(i) + 1, *columns[i], cells[i], where))
                        return false;
                }
                s.Run();
            } catch (const ESqlKeyConflict& e) {
                // A key conflict names the repeated key field; taValues, with no key, gets the
                // database's text.
                if (!table.key) return Fail(where + ": " + SqlErrorText(e));
                return Fail(where + ": " + table.key + " ripetuto");
            } catch (const ESqlError& e) {
                return Fail(where + ": " + SqlErrorText(e));
            }
        }
        return true;
    }

    // False, with the message, for a cell the field cannot take.
    bool BindCell(TSqlStatement& s, int index, const TField& field, std::string cell,
                  const std::string& where)
    {
        // Only the exact upper-case text "NULL" means Null. A field that cannot be Null refuses it
        // even when it has a fallback, whereas an empty cell takes the fallback.
        const bool isNull = cell == "NULL";
        if (isNull || cell.empty()) {
            if (field.nullable) {
                s.BindNull(index);
                return true;
            }
            if (isNull || !field.fallback)
                return Fail(where + ": il campo " + field.name + " non può essere vuoto");
            // The fallback goes through the same parsing as a typed cell: an empty Hide becomes
            // "0" and binds the integer 0.
            cell = field.fallback;
        }
        switch (field.type) {
        case TLibraryType::Integer:
            if (auto v = ParseInteger(cell)) {
                s.Bind(index, *v);
                return true;
            }
            return Fail(where + ": campo " + field.name + ": '" + cell +
                        "' non è un numero intero");
        case TLibraryType::Real:
            if (auto v = ParseDecimal(cell)) {
                s.Bind(index, *v);
                return true;
            }
            return Fail(where + ": campo " + field.name + ": '" + cell +
                        "' non è un numero (decimali con il punto)");
        case TLibraryType::Text:
            // Only text cells are unescaped; numeric cells must already be plain digits.
            s.Bind(index, Unescape(cell));
            return true;
        case TLibraryType::Bytes: break;  // symbols come from symbols/, never from a cell
        }
        // Reached only for Bytes, which Tables() never puts in a table's fields.
        return false;
    }

    // symbols/article-<ID>.sym and symbols/shared-<IDs>.sym, compiled into Schema.
    bool LoadSymbols()
    {
        const fs::path folder = dir_ / "symbols";
        std::error_code ec;
        // A missing symbols folder is not an error: the tables then keep no symbols.
        if (!fs::exists(folder, ec)) return true;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (entry.path().extension() == ".sym") files.push_back(entry.path());
        }
        if (ec) return Fail("Impossibile leggere la cartella " + folder.string());
        // Sorted so the files are read, and any failure reported, in a fixed path order.
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            const std::string stem = path.stem().string();
            const TTable* table = nullptr;
            std::optional<long long> key;
            // "article-12" selects taArticles with key 12 and "shared-3" taSymbols with key 3; a
            // stem matching no prefix, or with a non-integer remainder, fails below.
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
            // A symbol that loses commands or pins on the way is not built into the library.
            const TSymbolCompilation compiled = CompileSymbolChecked(text);
            // Only the first problem is reported, and the whole build stops on it.
            if (!compiled.problems.empty())
                return Fail(path.string() + ": " + compiled.problems.front().message);
            const std::string& code = compiled.code;

            // Example: shared-3.sym gives "UPDATE taSymbols SET Schema = ? WHERE IDs = ?" with 3
            // as the key.
            const std::string sql = std::string("UPDATE ") + table->name +
                                    " SET Schema = ? WHERE " + table->key + " = ?";
            try {
                TSqlStatement s(db_, sql);
                s.BindBlob(1, code).Bind(2, *key).Run();
            } catch (const ESqlError& e) {
                return Fail(path.string() + ": " + SqlErrorText(e));
            }
            // No row changed means no row with that key, so a symbol for an absent article fails
            // the build.
            if (db_.Changes() == 0)
                return Fail(path.string() + ": nessuna riga di " + table->name + " con " +
                            table->key + " " + std::to_string(*key));
        }
        return true;
    }

    fs::path dir_;
    TSqlDatabase& db_;
    std::string error_;
};

// Deletes the file and its SQLite "-journal" companion, ignoring any error.
void RemoveQuietly(const fs::path& path)
{
    std::error_code ec;
    fs::remove(path, ec);
    fs::remove(fs::path(path.string() + "-journal"), ec);
}

// Builds the library into the file at temp (made empty for it); false with error set.
bool BuildInto(const std::string& sourceDir, const std::string& tempPath, bool requireClean,
               std::string& error)
{
    const fs::path temp(tempPath);
    TSqlDatabase db;
    try {
        // Opened in create mode on the temporary path.
        db.Open(temp.string(), TSqlOpen::Create);
    } catch (const ESqlError& e) {
        error = "Impossibile creare il file " + temp.string() + ": " + SqlErrorText(e);
        return false;
    }
    TBuilder builder(sourceDir, db);
    const bool built = builder.Run();
    // A failed close is an error only for a build that succeeded; otherwise the builder's own
    // message is reported.
    bool closed = true;
    try {
        db.Close();
    } catch (const ESqlError&) {
        closed = false;
    }
    if (!closed && built) {
        error = "Impossibile completare il file " + temp.string();
        RemoveQuietly(temp);
        return false;
    }
    if (!built) {
        error = builder.Error();
        RemoveQuietly(temp);
        return false;
    }
    // The check runs on the closed file; the error lists the unreadable message and then each
    // problem on a line of its own.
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
    return true;
}

}  // namespace

bool BuildLibrary(const std::string& sourceDir, const std::string& outFile, std::string& error,
                  bool requireClean)
{
    // Cleared first, so the caller sees an empty error after a success.
    error.clear();
    std::error_code ec;
    if (!fs::is_directory(sourceDir, ec)) {
        error = "Cartella sorgente della libreria non trovata: " + sourceDir;
        return false;
    }
    const fs::path target(outFile);
    // Errors creating the parent folders are ignored here; they surface when the temporary file
    // cannot be created.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    try {
        // The lambda's result tells SaveThroughTemporary whether the build succeeded; its int
        // argument is not used.
        return SaveThroughTemporary(outFile, [&](const std::string& temp, int) {
            return BuildInto(sourceDir, temp, requireClean, error);
        });
    } catch (const EFileError& e) {
        error = e.what();
        return false;
    }
}

}  // namespace cavora
