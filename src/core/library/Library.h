#pragma once
// The component library: one SQLite file (Data/library.idb) holding the article catalogue,
// the per-band transfer values, the shared symbols, the signal plan and the factory settings.
// TLibrary owns the connection and every statement the program issues against it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "library/LibraryQuery.h"
#include "library/Sqlite.h"

namespace cavora {

// The one library format this program reads.
inline constexpr std::string_view kLibraryVersion = "1.50";
// Root value of the article tree and of the emitter-group tree.
inline constexpr int kTreeRoot = 255;

// Kinds of article row (taArticles.IDType).
enum : int {
    kArticleGroup = 0,
    kArticleLoad = 5,
    kArticleCableRf = 6,
    kArticleCableSkSk = 7,
    kArticleCableSkFc = 8,
};

// Looks for Data/library.idb under the working folder, then beside the executable, then in
// the installed data folder (<exeDir>/../share/cavora). Empty when none exists.
std::string FindLibraryFile(const std::string& executableDir);

// Every statement TLibrary prepares when it opens a file, the version row's first, so that
// the checker can try them on a file.
std::vector<std::string_view> LibraryStatementTexts();

// Jet's str(): a leading blank for a non-negative number, a minus for a negative one, at
// most 15 significant digits, no leading zero before the point (" .5"), exponent form
// ("1E+15", "1E-05") for very large or very small magnitudes.
std::string JetStr(double value);

// One taArticles row without its symbol.
struct TArticle {
    int ID = 0;
    int IDParent = kTreeRoot;
    int IDType = 0;
    int Hide = 0;
    std::string CodeAlt;
    std::string Code;
    std::string DescShort;
    std::string DescLong;
    double Price = 0;
    double PriceBase = 0;
    std::optional<int> N;
    std::optional<double> LevelOut;
    std::optional<double> NoiseFigure;
    std::optional<double> DCIn;
    std::optional<double> Min;
    std::optional<double> Max;

    bool operator==(const TArticle&) const = default;
};

// Statement 1: transfer rows of one output pin, ascending F1.
struct TResponseRow {
    double F1 = 0;
    double F2 = 0;
    int R = 0;
    int C = 0;
    double V1 = 0;
    std::optional<double> V2;
    int IDRegulation = 0;

    bool operator==(const TResponseRow&) const = default;
};

// Statement 2: attenuation rows (C = 2, R = 1) of a cable, ascending F1; the first is used.
struct TAttenuationRow {
    double F1 = 0;
    double V1 = 0;

    bool operator==(const TAttenuationRow&) const = default;
};

// Statement 3: optical rows (F1 = -1, R = 1) of every article, for the fibre auto-design.
struct TDesignCandidateRow {
    int ID = 0;
    std::optional<int> N;
    int C = 0;
    double V1 = 0;

    bool operator==(const TDesignCandidateRow&) const = default;
};

// Statement 4: adjustable paths of a component.
struct TAdjustablePathRow {
    std::string B;  // "<str(F1)> - <str(F2)>", e.g. " 47 -  862"
    int R = 0;
    int C = 0;
    double Reg = 0;  // V1 - V2
    int IDRegulation = 0;

    bool operator==(const TAdjustablePathRow&) const = default;
};

// Statements 5 and 6: an ID with its name.
struct TIdName {
    int ID = 0;
    std::string Name;

    bool operator==(const TIdName&) const = default;
};

// A tfModulations row (statement 7 and the modulation grid).
struct TModulation {
    int ID = 0;
    std::string Name;
    std::optional<double> BW;
    double SN = 0;
    double L = 0;
    std::optional<double> SNmin;
    double Lmin = 0;
    double Lmax = 0;
    double Lmin2 = 0;
    double Lmax2 = 0;

    bool operator==(const TModulation&) const = default;
};

struct TChannel {
    int ID = 0;
    std::string Name;
    double F = 0;
    int Sort = 0;

    bool operator==(const TChannel&) const = default;
};

// A tfGroups row: a group (IDType 0) or an emitter (IDType 1).
struct TSignalGroup {
    int ID = 0;
    std::string Name;
    int IDParent = kTreeRoot;
    int IDType = 0;
    int IDChannel = 0;
    int IDModulation = 0;
    double L = 0;
    double SN = 0;

    bool operator==(const TSignalGroup&) const = default;
};

struct TSharedSymbol {
    int IDs = 0;
    std::string Description;
    std::string Schema;  // byte code, one char per byte

    bool operator==(const TSharedSymbol&) const = default;
};

// Lookup "LevelOut;DCIn;IDType" of the analysis.
struct TArticleRating {
    std::optional<double> LevelOut;
    std::optional<double> DCIn;
    int IDType = 0;

    bool operator==(const TArticleRating&) const = default;
};

// Lookup "Min;Max": length bounds of a cable article.
struct TLengthBounds {
    std::optional<double> Min;
    std::optional<double> Max;

    bool operator==(const TLengthBounds&) const = default;
};

// Lookup "Lmin; Lmax" (rule 0) or "Lmin2; Lmax2" (any other rule).
struct TLevelLimits {
    double Lower = 0;
    double Upper = 0;

    bool operator==(const TLevelLimits&) const = default;
};

// Why Open failed; the Italian message is in Error().
enum class TLibraryFailure {
    None,
    Missing,     // no file at the path
    Unreadable,  // not a file, not a database, or a table or a field is missing
    Refused,     // another version: Version(), Date() and Options() were read all the same
};

class TLibrary {
public:
    TLibrary();
    ~TLibrary();
    TLibrary(const TLibrary&) = delete;
    TLibrary& operator=(const TLibrary&) = delete;

    // Opens an existing library (never creates one). False leaves the library closed, the
    // reason in OpenFailure() and an Italian message in Error(): "versione libreria
    // incompatibile" when the version is not "1.50" (empty included), otherwise a message
    // naming the file. Version(), Date() and Options() keep what tOptions held even when the
    // version was refused.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return db_.IsOpen(); }
    const std::string& Path() const { return path_; }
    // The last failure of Open, of a statement or of a write.
    const std::string& Error() const { return error_; }
    // Why the last Open failed; None after one that succeeded.
    TLibraryFailure OpenFailure() const { return failure_; }

    const std::string& Version() const { return version_; }
    const std::string& Date() const { return date_; }
    const std::string& Options() const { return options_; }

    // ---- Statements ---------------------------------------------------------------------
    std::vector<TResponseRow> ComponentResponse(int idArticle, int c);       // 1
    std::vector<TAttenuationRow> CableAttenuation(int idArticle);            // 2
    std::vector<TDesignCandidateRow> DesignCandidates();                     // 3
    std::vector<TAdjustablePathRow> AdjustablePaths(int idArticle);          // 4
    std::vector<TIdName> ModulationList();                                   // 5
    std::vector<TIdName> CableList(int idType);                              // 6
    std::optional<TModulation> FindModulation(int id);                       // 7

    // ---- Keyed lookups (nullopt = not found, never an error) -------------------------------
    // Lookups on taArticles also find hidden rows: documents may refer to them. The field
    // sets "CodeAlt;DescShort", the properties dialog's, the part list's, the print's and the
    // replace dialog's are all read from FindArticle.
    std::optional<TArticle> FindArticle(int id);
    std::optional<std::string> ArticleName(int id);          // "CodeAlt"
    std::optional<TArticleRating> ArticleRating(int id);     // "LevelOut;DCIn;IDType"
    std::optional<TLengthBounds> ArticleLengthBounds(int id);  // "Min;Max"
    // "N": nullopt when the article is missing or its N is Null (a group).
    std::optional<int> PinCount(int id);
    std::optional<std::string> ArticleSchema(int id);        // "Schema"
    std::optional<std::string> SharedSchema(int ids);        // taSymbols "Schema"
    std::optional<std::string> ModulationName(int id);       // "Name"
    std::optional<TLevelLimits> LevelLimits(int idModulation, int rule);
    std::optional<double> ChannelFrequency(int id);          // "F"
    // Several channels with the same Name or frequency: the one with the lowest ID.
    std::optional<int> ChannelIdByName(std::string_view name);
    // The frequency is compared as text with two decimals and a point: 471.254 finds 471.25.
    std::optional<int> ChannelIdByFrequency(double f);
    std::optional<std::string> ChannelNameByFrequency(double f);

    // ---- Row sets for the tree views and grids (tree key ID, parent IDParent, root 255) ----
    std::vector<TArticle> VisibleArticles();                  // filter "Hide<>1", by ID
    // Replace dialog: "Hide <> 1 AND IDType <> 0 AND IDParent = <idParent>", by ID.
    std::vector<TArticle> ReplacementCandidates(int idParent);
    std::vector<TSignalGroup> SignalGroups();                 // by ID
    std::vector<TChannel> Channels();                         // by Sort, then F
    std::vector<TModulation> Modulations();                   // by ID

    // ---- Queries composed at run time (the lists of the data-bound controls) -------------
    // Every row of one query (LibraryQuery.cpp). Throws EQueryRefused for a statement other
    // than SELECT, which never runs, and ESqlError when the text does not compile or the
    // library is closed.
    std::vector<TQueryRow> QueryRows(std::string_view sql);

    // ---- Shared symbols: the only table the program writes ------------------------------
    std::vector<TSharedSymbol> SharedSymbols();               // by IDs
    std::optional<TSharedSymbol> FindSharedSymbol(int ids);
    // Inserts or replaces the row of the given IDs. False with Error() on failure (for
    // example a library file that is read-only).
    bool SaveSharedSymbol(const TSharedSymbol& symbol);
    bool DeleteSharedSymbol(int ids);

    // ---- Cached answers for the analysis ------------------------------------------------
    // Equal to the statements above; emptied when the library is opened, closed or written.
    // The references stay valid until then.
    const std::vector<TResponseRow>& CachedComponentResponse(int idArticle, int c);
    const std::vector<TAttenuationRow>& CachedCableAttenuation(int idArticle);
    const std::optional<TArticleRating>& CachedArticleRating(int id);
    const std::optional<TLevelLimits>& CachedLevelLimits(int idModulation, int rule);

    // ---- Cached answers for painting: every paint asks them of every component ----------
    const std::optional<std::string>& CachedArticleSchema(int id);
    const std::optional<std::string>& CachedSharedSchema(int ids);
    const std::optional<std::string>& CachedArticleName(int id);

    // ---- Cached answer for reading documents: every component read asks it ---------------
    std::optional<int> CachedPinCount(int id);

private:
    using TBinder = std::function<void(TSqlStatement&)>;
    using TRowReader = std::function<void(const TSqlStatement&)>;
    // Runs one of the prepared statements to its end; a failure keeps the rows read so far
    // and leaves its message in Error().
    void Read(int which, const TBinder& bind, const TRowReader& onRow);
    TSqlStatement& Stmt(int which);
    bool Fail(const std::string& message);
    bool FailOpen(TLibraryFailure failure, const std::string& message);
    void ClearCaches();
    std::optional<int> ChannelByFrequency(double f, std::string* name);

    // Declared before the statements, which must go first.
    TSqlDatabase db_;
    std::string path_;
    std::string error_;
    TLibraryFailure failure_ = TLibraryFailure::None;
    std::string version_;
    std::string date_;
    std::string options_;
    std::vector<TSqlStatement> statements_;

    std::map<std::pair<int, int>, std::vector<TResponseRow>> responseCache_;
    std::unordered_map<int, std::vector<TAttenuationRow>> attenuationCache_;
    std::unordered_map<int, std::optional<TArticleRating>> ratingCache_;
    std::map<std::pair<int, int>, std::optional<TLevelLimits>> limitsCache_;
    std::unordered_map<int, std::optional<std::string>> articleSchemaCache_;
    std::unordered_map<int, std::optional<std::string>> sharedSchemaCache_;
    std::unordered_map<int, std::optional<std::string>> articleNameCache_;
    std::unordered_map<int, std::optional<int>> pinCountCache_;
};

}  // namespace cavora
