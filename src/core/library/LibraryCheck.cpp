/*
 * Checks a library file opened read-only and collects every problem as an Italian line, without
 * stopping at the first one. CheckLibrary first rules out a missing file, a file SQLite cannot
 * open and a file whose schema cannot be read, recording each in error. Only after that does it
 * mark the result readable and hand the database to TChecker. TChecker::Run runs SQLite's
 * integrity check, then records missing tables in missing_ and tables lacking a field in
 * incomplete_. Every later check consults these through Has and skips any query that touches such
 * a table, so one gap gives one message instead of a cascade of failed statements.
 */
#include "library/LibraryCheck.h"

#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

#include "library/Library.h"
#include "library/LibrarySchema.h"
#include "library/Sqlite.h"

namespace cavora {
namespace fs = std::filesystem;

namespace {

// SQLite's names compare without regard to case.
std::string Lower(std::string_view s)
{
    // std::tolower needs a value that fits in unsigned char, so each char is cast first to keep
    // bytes above 127 from turning negative.
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}


// Appends to r_.problems and never clears it, so calling Run twice on the same result repeats
// every message.
class TChecker {
public:
    TChecker(TSqlDatabase& db, TLibraryCheck& result) : db_(db), r_(result) {}

    void Run()
    {
        CheckIntegrity();
        // Each missing table is named once here; later checks see it through missing_ and say
        // nothing more about it.
        for (auto t : kLibraryTables) {
            if (!HasTable(t)) {
                r_.problems.push_back("Manca la tabella " + std::string(t));
                missing_.insert(std::string(t));
            }
        }
        // Fills incomplete_, which Has and the statement check below read, so it must run before
        // them.
        CheckColumns();
        // A table or field missing already fails every statement that reads it.
        if (missing_.empty() && incomplete_.empty()) CheckStatements();
        CheckOptions();
        CheckKeys();
        CheckBands();
        CheckValues();
        CheckArticles();
        CheckGroups();
    }

private:
    using TRow = std::function<void(const TSqlStatement&)>;
    using TBind = std::function<void(TSqlStatement&)>;

    // True only when every named table exists and has all its fields. The sets hold the exact
    // spellings from kLibraryTables, so callers must spell tables the same way.
    bool Has(std::initializer_list<const char*> tables) const
    {
        for (const char* t : tables) {
            if (missing_.count(t) || incomplete_.count(t)) return false;
        }
        return true;
    }

    bool HasTable(std::string_view name)
    {
        bool found = false;
        // NOCASE follows SQLite's case-insensitive table names, so a table created as TAARTICLES
        // still counts as present.
        Query("SELECT 1 FROM sqlite_master WHERE type='table' AND name = :name COLLATE NOCASE",
              [&](const TSqlStatement&) { found = true; },
              [&](TSqlStatement& s) { s.Bind(":name", name); });
        return found;
    }

    // Runs a check; a query that cannot run (a field missing, say) is itself a problem.
    void Query(const std::string& sql, const TRow& onRow, const TBind& bind = nullptr)
    {
        // The statement sits in an optional so that preparing and binding fail in one catch and
        // stepping in another. A query that never started reports "non eseguito"; one that failed
        // partway reports "interrotto", after onRow may already have added problems.
        std::optional<TSqlStatement> s;
        try {
            s.emplace(db_, sql);
            if (bind) bind(*s);
        } catch (const ESqlError& e) {
            r_.problems.push_back("Controllo non eseguito: " + SqlErrorText(e));
            return;
        }
        try {
            while (s->Step()) onRow(*s);
        } catch (const ESqlError& e) {
            r_.problems.push_back("Controllo interrotto: " + SqlErrorText(e));
        }
    }

    // A Null cell reads as the word NULL, so a message still shows that the value was missing.
    static std::string Text(const TSqlStatement& s, int i)
    {
        return s.OptText(i).value_or("NULL");
    }

    void Add(std::string line) { r_.problems.push_back(std::move(line)); }

    // SQLite's own check of the file: a damaged page or an index that disagrees with its
    // table makes the program's statements fail or answer wrongly although every check below
    // passed.
    void CheckIntegrity()
    {
        // Asks for at most kIntegrityLines messages. A sound file answers with the single row
        // "ok", so any other row is a problem.
        Query("PRAGMA integrity_check(" + std::to_string(kIntegrityLines) + ")",
              [&](const TSqlStatement& s) {
                  const std::string line = s.Text(0);
                  if (line != "ok") Add("File danneggiato: " + line);
              });
    }

    // Every field the program reads, present and holding what it reads from it.
    void CheckColumns()
    {
        for (auto t : kLibraryTables) {
            const std::string table(t);
            if (missing_.count(table)) continue;
            std::set<std::string> present;
            Query("SELECT name FROM pragma_table_info(:table)",
                  [&](const TSqlStatement& s) { present.insert(Lower(s.Text(0))); },
                  [&](TSqlStatement& s) { s.Bind(":table", t); });
            // The first field of a table names its rows in the messages.
            const char* label = nullptr;
            for (const TLibraryColumn& column : kLibraryColumns) {
                if (table != column.table) continue;
                const bool found = present.count(Lower(column.name)) > 0;
                // Decided once, on the table's first listed field: its name when present, or an
                // empty string when missing, which makes CheckType leave the row name out of its
                // messages.
                if (!label) label = found ? column.name : "";
                if (!found) {
                    Add("Nella tabella " + table + " manca il campo " + column.name);
                    // A missing field marks the table incomplete and skips the type check, which
                    // would name an absent column.
                    incomplete_.insert(table);
                    continue;
                }
                CheckType(column, label);
            }
        }
    }

    void CheckType(const TLibraryColumn& column, const char* label)
    {
        // Builds a SQL list of quoted type names; for example, a nullable Integer field gives
        // 'integer', 'null'.
        std::string allowed;
        auto allow = [&](const char* type) {
            allowed += (allowed.empty() ? "'" : ", '") + std::string(type) + "'";
        };
        // What the program only shows may be whatever it can show.
        if (column.use == TLibraryUse::Shows) {
            allow("integer");
            allow("real");
            allow("text");
        } else {
            switch (column.type) {
            case TLibraryType::Integer: allow("integer"); break;
            // An integer stored in a Real field reads as the same number, so it is accepted.
            case TLibraryType::Real: allow("integer"); allow("real"); break;
            case TLibraryType::Text: allow("text"); break;
            case TLibraryType::Bytes: allow("blob"); allow("text"); break;
            }
        }
        if (column.nullable) allow("null");
        // The names are our own constants, never outside input.
        const std::string field = Quoted(column.name);
        // MIN of the label field picks one offending row to name; with no label, the third column
        // is a constant NULL.
        const std::string first = *label ? "MIN(" + Quoted(label) + ")" : "NULL";
        // Grouping by typeof gives one message per wrong type with its row count. For example,
        // three text prices in taArticles with smallest ID 12 give "taArticles.Price: 3 righe con
        // un testo invece di un numero (la prima: ID 12)".
        Query("SELECT typeof(" + field + "), COUNT(*), " + first + " FROM " +
                  Quoted(column.table) + " WHERE typeof(" + field + ") NOT IN (" + allowed +
                  ") GROUP BY 1 ORDER BY 1",
              [&](const TSqlStatement& s) {
                  const long long rows = s.Int64(1);
                  std::string line = std::string(column.table) + "." + column.name + ": " +
                                     std::to_string(rows) + (rows == 1 ? " riga" : " righe") +
                                     " con " + Found(s.Text(0)) + " invece di " +
                                     Expected(column);
                  // With one row the parenthesis simply names it; with several, it names the
                  // smallest label value as the first.
                  if (*label && !s.IsNull(2))
                      line += std::string(rows == 1 ? " (" : " (la prima: ") + label + " " +
                              Text(s, 2) + ")";
                  Add(line);
              });
    }

    // Wraps a name in double quotes so SQLite reads it as an identifier. Embedded quotes are not
    // doubled, which is why only the program's constant names pass through here.
    static std::string Quoted(const char* name)
    {
        std::string out = name;
        out.insert(out.begin(), '"');
        out += '"';
        return out;
    }

    // typeof returns only these four names or "null", so anything else reads as Null.
    static std::string Found(const std::string& sqliteType)
    {
        if (sqliteType == "integer") return "un numero intero";
        if (sqliteType == "real") return "un numero con decimali";
        if (sqliteType == "text") return "un testo";
        if (sqliteType == "blob") return "dati binari";
        return "nessun valore (Null)";
    }

    static std::string Expected(const TLibraryColumn& column)
    {
        if (column.use == TLibraryUse::Shows) return "un testo o un numero";
        switch (column.type) {
        case TLibraryType::Integer: return "un numero intero";
        case TLibraryType::Real: return "un numero";
        case TLibraryType::Text: return "un testo";
        case TLibraryType::Bytes: return "un codice di simbolo";
        }
        // Reached by no listed enumerator; it keeps every path returning a value.
        return {};
    }

    // What the program prepares when it opens a library must prepare here too.
    void CheckStatements()
    {
        // Statement 4 calls str, which must exist for it to prepare; nothing here runs it.
        try {
            db_.AddFunction("str", [](const TSqlArg&) { return std::optional<std::string>(); });
        } catch (const ESqlError& e) {
            Add("Controllo non eseguito: " + SqlErrorText(e));
            return;
        }
        // Each statement is tried on its own so that one failure does not hide the others.
        for (const std::string_view sql : LibraryStatementTexts()) {
            try {
                // Preparing without stepping is enough to expose a missing table, field or
                // function.
                TSqlStatement prepared(db_, sql);
            } catch (const ESqlError& e) {
                // What SQLite found wrong in the statement is the maintainer's only lead.
                Add("Il programma non può usare la libreria: l'istruzione \"" + Shortened(sql) +
                    "\" non si prepara\n" + e.what());
            }
        }
    }

    // A statement on one line, its runs of blanks packed, cut to a readable length.
    static std::string Shortened(std::string_view sql)
    {
        std::string out;
        for (const char c : sql) {
            // Only a space that follows a space is dropped; for example, "SELECT   ID" becomes
            // "SELECT ID". Newlines and tabs stay as they are.
            if (c == ' ' && !out.empty() && out.back() == ' ') continue;
            out += c;
        }
        // A text longer than kShownStatementLength bytes keeps its first 90 bytes and gains "...".
        if (out.size() > kShownStatementLength)
            out = out.substr(0, kShownStatementLength) + "...";
        return out;
    }

    void CheckOptions()
    {
        if (!Has({"tOptions"})) return;
        long long rows = 0;
        // An empty table reports "0 righe", and the version query below then finds no row, so no
        // version message follows.
        Query("SELECT COUNT(*) FROM tOptions", [&](const TSqlStatement& s) { rows = s.Int64(0); });
        if (rows != 1)
            Add("La tabella tOptions contiene " + std::to_string(rows) + " righe invece di una");
        // LIMIT 1 compares the version of whichever row SQLite returns first, so with several rows
        // only one is checked.
        Query("SELECT Version FROM tOptions LIMIT 1", [&](const TSqlStatement& s) {
            const std::string version = s.Text(0);
            if (version != kLibraryVersion)
                Add("Versione della libreria \"" + version + "\" diversa da \"" +
                    std::string(kLibraryVersion) + "\"");
        });
    }

    void CheckKeys()
    {
        // taValues has no key and is not listed; taSymbols is keyed on IDs.
        const std::pair<const char*, const char*> keys[] = {
            {"taArticles", "ID"}, {"taBands", "ID"}, {"taSymbols", "IDs"},
            {"tfModulations", "ID"}, {"tfChannels", "ID"}, {"tfGroups", "ID"},
        };
        for (const auto& [table, key] : keys) {
            if (!Has({table})) continue;
            const std::string t = table, k = key;
            // One query finds both faults. Null keys group into one row whose count is the number
            // of rows lacking a key. Any other key appears when its group holds more than one row;
            // for example, two rows with ID 5 give "ID 5 ripetuto 2 volte".
            Query("SELECT " + k + ", COUNT(*) FROM " + t + " GROUP BY " + k +
                      " HAVING COUNT(*) > 1 OR " + k + " IS NULL ORDER BY " + k,
                  [&](const TSqlStatement& s) {
                      if (s.IsNull(0)) {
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
        // NOT EXISTS also catches a Null IDArticle, since Null equals no ID.
        Query("SELECT b.ID, b.IDArticle FROM taBands b "
              "WHERE NOT EXISTS (SELECT 1 FROM taArticles a WHERE a.ID = b.IDArticle) "
              "ORDER BY b.ID",
              [&](const TSqlStatement& s) {
                  Add("Banda " + Text(s, 0) + ": l'articolo " + Text(s, 1) + " non esiste");
              });
    }

    void CheckValues()
    {
        if (!Has({"taValues", "taBands"})) return;
        Query("SELECT v.IDBands, v.R, v.C FROM taValues v "
              "WHERE NOT EXISTS (SELECT 1 FROM taBands b WHERE b.ID = v.IDBands) "
              "ORDER BY v.IDBands, v.R, v.C",
              [&](const TSqlStatement& s) {
                  Add("Valore R=" + Text(s, 1) + " C=" + Text(s, 2) + ": la banda " +
                      Text(s, 0) + " non esiste");
              });
        // The pin check below also needs the articles; without them it is skipped silently.
        if (!Has({"taArticles"})) return;
        // The inner joins drop values whose band or article is missing, which the earlier checks
        // already reported. A row appears when N is Null or when R or C lies outside 1..N; for
        // example, N = 2 with R = 3 gives "fuori dai terminali 1..2".
        Query("SELECT a.ID, a.CodeAlt, a.N, v.IDBands, v.R, v.C FROM taValues v "
              "JOIN taBands b ON b.ID = v.IDBands JOIN taArticles a ON a.ID = b.IDArticle "
              "WHERE a.N IS NULL OR v.R < 1 OR v.R > a.N OR v.C < 1 OR v.C > a.N "
              "ORDER BY a.ID, v.IDBands, v.R, v.C",
              [&](const TSqlStatement& s) {
                  std::string line = "Articolo " + Text(s, 0) + " (" + Text(s, 1) + "), banda " +
                                     Text(s, 3) + ": R=" + Text(s, 4) + " C=" + Text(s, 5);
                  if (s.IsNull(2)) {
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
        // Picks rows with a type outside 0..8 or, for any type but 0, a pin count outside 1..255.
        // The callback tells the two cases apart by testing the type again.
        Query("SELECT ID, CodeAlt, IDType, N FROM taArticles "
              "WHERE IDType < 0 OR IDType > 8 OR "
              "(IDType <> 0 AND (N IS NULL OR N < 1 OR N > 255)) ORDER BY ID",
              [&](const TSqlStatement& s) {
                  // A type within 0..8 that reaches here must have failed the pin count.
                  const int type = s.Int(2);
                  if (type < 0 || type > 8) {
                      Add("Articolo " + Text(s, 0) + " (" + Text(s, 1) + "): tipo " + Text(s, 2) +
                          " sconosciuto");
                  } else {
                      Add("Articolo " + Text(s, 0) + " (" + Text(s, 1) +
                          "): numero di terminali " + Text(s, 3) + " non valido (1..255)");
                  }
              });
        // Articles form a tree through IDParent: a parent of 255 is exempt, and any other must be
        // an existing article ID.
        Query("SELECT a.ID, a.IDParent FROM taArticles a WHERE a.IDParent <> 255 AND "
              "NOT EXISTS (SELECT 1 FROM taArticles p WHERE p.ID = a.IDParent) ORDER BY a.ID",
              [&](const TSqlStatement& s) {
                  Add("Articolo " + Text(s, 0) + ": il gruppo " + Text(s, 1) + " non esiste");
              });
        if (!Has({"taValues", "taBands"})) return;
        // Types 6, 7 and 8, reported as cables, need a value with C = 2 and R = 1 in one of their
        // bands. An article is listed once, however many bands it has.
        Query("SELECT a.ID, a.CodeAlt FROM taArticles a WHERE a.IDType IN (6, 7, 8) AND "
              "NOT EXISTS (SELECT 1 FROM taValues v JOIN taBands b ON b.ID = v.IDBands "
              "WHERE b.IDArticle = a.ID AND v.C = 2 AND v.R = 1) ORDER BY a.ID",
              [&](const TSqlStatement& s) {
                  Add("Cavo " + Text(s, 0) + " (" + Text(s, 1) +
                      "): manca la riga di attenuazione C=2 R=1");
              });
    }

    void CheckGroups()
    {
        if (!Has({"tfGroups"})) return;
        // Groups form a tree like the articles, with 255 exempt as a parent.
        Query("SELECT g.ID, g.IDParent FROM tfGroups g WHERE g.IDParent <> 255 AND "
              "NOT EXISTS (SELECT 1 FROM tfGroups p WHERE p.ID = g.IDParent) ORDER BY g.ID",
              [&](const TSqlStatement& s) {
                  Add("Emittente o gruppo " + Text(s, 0) + ": il gruppo " + Text(s, 1) +
                      " non esiste");
              });
        // Only rows of IDType 1, reported as emitters, must point at an existing channel and
        // modulation. Each lookup runs only when its table is usable.
        if (Has({"tfChannels"}))
            Query("SELECT g.ID, g.IDChannel FROM tfGroups g WHERE g.IDType = 1 AND "
                  "NOT EXISTS (SELECT 1 FROM tfChannels c WHERE c.ID = g.IDChannel) ORDER BY g.ID",
                  [&](const TSqlStatement& s) {
                      Add("Emittente " + Text(s, 0) + ": il canale " + Text(s, 1) + " non esiste");
                  });
        if (Has({"tfModulations"}))
            Query("SELECT g.ID, g.IDModulation FROM tfGroups g WHERE g.IDType = 1 AND "
                  "NOT EXISTS (SELECT 1 FROM tfModulations m WHERE m.ID = g.IDModulation) "
                  "ORDER BY g.ID",
                  [&](const TSqlStatement& s) {
                      Add("Emittente " + Text(s, 0) + ": la modulazione " + Text(s, 1) +
                          " non esiste");
                  });
    }

    static constexpr int kIntegrityLines = 10;
    static constexpr size_t kShownStatementLength = 90;

    TSqlDatabase& db_;
    TLibraryCheck& r_;
    std::set<std::string> missing_;     // tables
    std::set<std::string> incomplete_;  // tables lacking a field
};

}  // namespace

// Failures that stop the check go into error and leave readable false; once readable is true,
// every finding is in problems.
TLibraryCheck CheckLibrary(const std::string& file)
{
    TLibraryCheck result;
    std::error_code ec;
    // The error_code keeps a filesystem failure, such as a path that cannot be examined, from
    // throwing; it counts as not found.
    if (!fs::is_regular_file(file, ec)) {
        result.error = "Libreria non trovata: '" + file + "'";
        return result;
    }
    TSqlDatabase db;
    try {
        // Read-only, so checking never alters the file.
        db.Open(file, TSqlOpen::ReadOnly);
    } catch (const ESqlError& e) {
        result.error = "Impossibile aprire la libreria '" + file + "': " + SqlErrorText(e);
        return result;
    }
    // The first read tells whether this is a database at all.
    try {
        db.Exec("SELECT COUNT(*) FROM sqlite_master");
    } catch (const ESqlError& e) {
        result.error = "Il file '" + file + "' non è una libreria valida: " + SqlErrorText(e);
        return result;
    }
    result.readable = true;
    TChecker(db, result).Run();
    return result;
}

}  // namespace cavora
