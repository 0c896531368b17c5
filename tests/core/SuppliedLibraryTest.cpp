// The library shipped with the program (data/library): what the rest of the program takes
// for granted about its contents, checked on a fresh build of the source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>

#include "app/Settings.h"
#include "library/Library.h"
#include "library/LibraryBuilder.h"
#include "library/Sqlite.h"
#include "symbols/Symbols.h"

using namespace cavora;
namespace fs = std::filesystem;

namespace {

// The source folder of the shipped library; CAVORA_SOURCE_DIR comes from the build.
const fs::path kSource = fs::path(CAVORA_SOURCE_DIR) / "data" / "library";

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Counts lines that start with "<pad" (rfind at position 0). The count matches pins only if each
// pad begins its own line.
int CountPads(const std::string& symbolText)
{
    int n = 0;
    std::istringstream in(symbolText);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("<pad", 0) == 0) ++n;
    }
    return n;
}

// Builds the supplied library once into a temporary folder shared by every test here.
class SuppliedLibrary : public ::testing::Test {
protected:
    // The library is built once for the whole suite. Two random numbers in the folder name keep
    // concurrent runs apart. A failed build is not reported here; SetUp stops every test with the
    // error instead.
    static void SetUpTestSuite()
    {
        std::random_device rd;
        dir_ = new fs::path(fs::temp_directory_path() /
                            ("cavora-supplied-" + std::to_string(rd()) + std::to_string(rd())));
        fs::create_directories(*dir_);
        file_ = new std::string((*dir_ / "library.idb").string());
        std::string error;
        built_ = BuildLibrary(kSource.string(), *file_, error, true);
        buildError_ = new std::string(error);
        library_ = new TLibrary;
        // The library is opened only after a successful build, so Lib() is always a valid object
        // even when there is no file.
        if (built_) library_->Open(*file_);
    }
    static void TearDownTestSuite()
    {
        // The library is deleted before the folder is removed. The error_code form of remove_all
        // reports a failure instead of throwing.
        delete library_;
        std::error_code ec;
        fs::remove_all(*dir_, ec);
        delete dir_;
        delete file_;
        delete buildError_;
    }
    void SetUp() override
    {
        // Each test stops with the build error text if the suite setup failed.
        ASSERT_TRUE(built_) << *buildError_;
        ASSERT_TRUE(library_->IsOpen()) << library_->Error();
    }

    static TLibrary& Lib() { return *library_; }

    // Every article row, hidden ones included, by ID.
    static std::vector<TArticle> AllArticles()
    {
        std::vector<TArticle> out;
        std::vector<int> ids;
        // IDs come straight from the table through a read-only connection, then each is looked up
        // through the library. An ID FindArticle does not return is skipped.
        TSqlDatabase db(*file_, TSqlOpen::ReadOnly);
        TSqlStatement s(db, "SELECT ID FROM taArticles ORDER BY ID");
        while (s.Step()) ids.push_back(s.Int(0));
        for (const int id : ids) {
            if (auto a = Lib().FindArticle(id)) out.push_back(*a);
        }
        return out;
    }

    static TSettings Factory()
    {
        TSettings s;
        // Starts from the settings' defaults and overlays the options stored in the library.
        LoadSettingsFromLibrary(s, Lib().Options());
        return s;
    }

    // Types 1–4 are the placeable kinds and 6–8 the cables; type 0 rows are groups.
    static bool IsPlaceable(const TArticle& a) { return a.IDType >= 1 && a.IDType <= 4; }
    static bool IsCable(const TArticle& a) { return a.IDType >= 6 && a.IDType <= 8; }

private:
    static inline fs::path* dir_ = nullptr;
    static inline std::string* file_ = nullptr;
    static inline std::string* buildError_ = nullptr;
    static inline bool built_ = false;
    static inline TLibrary* library_ = nullptr;
};

TEST_F(SuppliedLibrary, CatalogueIsCompleteAndConsistent)
{
    EXPECT_EQ(Lib().Version(), "1.50");
    EXPECT_FALSE(Lib().Date().empty());

    const std::vector<TArticle> all = AllArticles();
    std::set<int> groups;
    for (const auto& a : all)
        if (a.IDType == 0) groups.insert(a.ID);
    int articles = 0, hidden = 0;
    std::map<int, int> perKind;
    for (const auto& a : all) {
        SCOPED_TRACE("articolo " + std::to_string(a.ID) + " " + a.CodeAlt);
        EXPECT_TRUE(a.IDParent == kTreeRoot || groups.count(a.IDParent));
        if (a.IDType == 0) {
            EXPECT_FALSE(a.N.has_value());
            continue;
        }
        ++articles;
        ++perKind[a.IDType];
        hidden += a.Hide;
        EXPECT_NE(a.IDParent, kTreeRoot) << "articles sit inside a group";
        EXPECT_FALSE(a.CodeAlt.empty());
        EXPECT_FALSE(a.Code.empty());
        EXPECT_FALSE(a.DescShort.empty());
        EXPECT_FALSE(a.DescLong.empty());
        EXPECT_GT(a.Price, 0);
        EXPECT_GT(a.PriceBase, 0);
        // The base price may not exceed the list price.
        EXPECT_LE(a.PriceBase, a.Price);
        ASSERT_TRUE(a.N.has_value());
        if (IsCable(a)) {
            // Cables need both length bounds, in order.
            ASSERT_TRUE(a.Min && a.Max);
            EXPECT_LE(*a.Min, *a.Max);
        }
    }
    EXPECT_GE(articles, 80);
    EXPECT_GE(hidden, 3);
    for (const int kind : {5, 6, 7, 8}) EXPECT_GE(perKind[kind], 1) << "kind " << kind;
    // Kinds 5 to 8 need one article each, while the placeable kinds 1 to 4 need at least 60
    // together.
    EXPECT_GE(perKind[1] + perKind[2] + perKind[3] + perKind[4], 60);
}

// The fibre auto-design names these splitters and taps by ID with these losses and pins.
TEST_F(SuppliedLibrary, FibreDesignSplittersAndTaps)
{
    const struct {
        int id;
        int pins;
        std::map<int, double> optical;  // output pin -> loss from pin 1
    } expected[] = {
        {792, 3, {{2, -3.6}, {3, -3.6}}},
        {797, 4, {{2, -6.2}, {3, -6.2}, {4, -6.2}}},
        {796, 5, {{2, -7.5}, {3, -7.5}, {4, -7.5}, {5, -7.5}}},
        {794, 3, {{2, -0.75}, {3, -11.2}}},
        {799, 3, {{2, -1.3}, {3, -7.9}}},
        {800, 3, {{2, -1.9}, {3, -6.9}}},
        {801, 3, {{2, -2.7}, {3, -4.7}}},
    };
    const auto rows = Lib().DesignCandidates();
    for (const auto& e : expected) {
        SCOPED_TRACE("articolo " + std::to_string(e.id));
        std::map<int, double> got;
        for (const auto& r : rows) {
            if (r.ID != e.id) continue;
            EXPECT_EQ(r.N, e.pins);
            // C is the output pin and V1 its loss. emplace fails on a second row for the same pin,
            // which would hide a duplicate.
            EXPECT_TRUE(got.emplace(r.C, r.V1).second) << "two optical rows for pin " << r.C;
        }
        // Checking the size as well as the values rejects pins the table does not expect.
        ASSERT_EQ(got.size(), e.optical.size());
        for (const auto& [c, v] : e.optical) {
            ASSERT_TRUE(got.count(c)) << "pin " << c;
            EXPECT_NEAR(got[c], v, 1e-9) << "pin " << c;
        }
        const auto article = Lib().FindArticle(e.id);
        ASSERT_TRUE(article);
        EXPECT_TRUE(IsPlaceable(*article));
        EXPECT_EQ(article->Hide, 0);
    }
}

TEST_F(SuppliedLibrary, CablesCarryTheirAttenuationLaw)
{
    int coax = 0, fibre = 0;
    for (const auto& a : AllArticles()) {
        if (!IsCable(a)) continue;
        SCOPED_TRACE("cavo " + std::to_string(a.ID) + " " + a.CodeAlt);
        const auto rows = Lib().CableAttenuation(a.ID);
        ASSERT_FALSE(rows.empty());
        // Only the first attenuation row is checked.
        EXPECT_LT(rows.front().V1, 0) << "a loss is negative";
        EXPECT_EQ(a.N, 2);
        if (a.IDType == kArticleCableRf) {
            ++coax;
            // dB per 100 m at a reference frequency in the TV bands
            EXPECT_GE(rows.front().F1, 47);
            // Coax loss is read as dB per 100 m, so it must lie above -40.
            EXPECT_GT(rows.front().V1, -40);
        } else {
            ++fibre;
            // Fibre loss is read as dB per km on the optical carrier, marked by F1 = -1, and must
            // lie above -1.
            EXPECT_EQ(rows.front().F1, -1);  // dB per km on the optical carrier
            EXPECT_GT(rows.front().V1, -1);
        }
    }
    EXPECT_GE(coax, 3);
    EXPECT_GE(fibre, 3);

    // The part list leaves out the patch cords 795 and 821: fibre cords of fixed length.
    for (const int id : {795, 821}) {
        const auto a = Lib().FindArticle(id);
        ASSERT_TRUE(a) << id;
        EXPECT_TRUE(a->IDType == kArticleCableSkSk || a->IDType == kArticleCableSkFc) << id;
        ASSERT_TRUE(a->Min && a->Max) << id;
        // Equal bounds mark the cord as a fixed length.
        EXPECT_EQ(*a->Min, *a->Max) << id;
    }
}

TEST_F(SuppliedLibrary, EveryPlaceableArticleHasTransferValuesAndAMatchingSymbol)
{
    for (const auto& a : AllArticles()) {
        if (a.IDType == 0) continue;
        SCOPED_TRACE("articolo " + std::to_string(a.ID) + " " + a.CodeAlt);
        const auto schema = Lib().ArticleSchema(a.ID);
        // Loads are not placeable but still need a symbol.
        if (IsPlaceable(a) || a.IDType == kArticleLoad) {
            ASSERT_TRUE(schema && !schema->empty()) << "no symbol";
            // pin k is the k-th pad, and every pin has one
            EXPECT_EQ(CountPads(DecompileSymbol(*schema)), *a.N);
        }
        if (!IsPlaceable(a)) continue;
        int rows = 0;
        // Pins run from 1 to N. Each response row must span a rising frequency range. A row with
        // V2 is an adjustable path, which needs V2 below V1 and a regulation ID from 1 to 8.
        for (int c = 1; c <= *a.N; ++c) {
            for (const auto& r : Lib().ComponentResponse(a.ID, c)) {
                ++rows;
                EXPECT_LT(r.F1, r.F2);
                if (r.V2) {
                    EXPECT_LT(*r.V2, r.V1) << "adjustable path " << r.R << "->" << r.C;
                    EXPECT_GE(r.IDRegulation, 1);
                    EXPECT_LE(r.IDRegulation, 8);
                }
            }
        }
        EXPECT_GT(rows, 0);
    }
}

TEST_F(SuppliedLibrary, SymbolSourcesRoundTrip)
{
    int files = 0;
    std::set<int> named;
    for (const auto& entry : fs::directory_iterator(kSource / "symbols")) {
        if (entry.path().extension() != ".sym") continue;
        ++files;
        const std::string text = ReadAll(entry.path());
        EXPECT_EQ(DecompileSymbol(CompileSymbol(text)), text) << entry.path().filename();
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            // The ID is read by stoi from the digits right after " id='", which stops at the
            // closing quote. Only lines that open a symbol are read.
            const size_t at = line.find(" id='");
            if (line.rfind("<symbol", 0) == 0 && at != std::string::npos)
                named.insert(std::stoi(line.substr(at + 5)));
        }
    }
    EXPECT_GE(files, 80);
    // Shared symbols are drawn by several articles, and every one named exists.
    EXPECT_GE(named.size(), 3u);
    for (const int ids : named) {
        // Each ID named in a symbol line must resolve to a shared symbol with a non-empty schema.
        const auto shared = Lib().FindSharedSymbol(ids);
        ASSERT_TRUE(shared) << ids;
        EXPECT_FALSE(shared->Schema.empty()) << ids;
    }
}

TEST_F(SuppliedLibrary, SignalPlan)
{
    const auto analogue = Lib().FindModulation(1);
    const auto cofdm = Lib().FindModulation(3);
    ASSERT_TRUE(analogue && cofdm);
    EXPECT_EQ(analogue->Name, "TV analogica");
    EXPECT_EQ(cofdm->Name, "COFDM");

    std::set<std::string> names;
    for (const auto& m : Lib().Modulations()) {
        SCOPED_TRACE(m.Name);
        names.insert(m.Name);
        EXPECT_LT(m.Lmin, m.Lmax);
        // the maker's window lies inside the standard's
        EXPECT_GE(m.Lmin2, m.Lmin);
        EXPECT_LE(m.Lmax2, m.Lmax);
        EXPECT_LT(m.Lmin2, m.Lmax2);
        EXPECT_GT(m.SN, 0);
    }
    for (const char* n : {"FM stereo", "DVB-T2", "DAB", "QPSK", "DVB-S2", "DVB-C 256QAM"})
        EXPECT_TRUE(names.count(n)) << n;

    const struct {
        const char* name;
        double f;
    } channels[] = {{"E5", 177.5}, {"21", 474}, {"48", 690}, {"D", 177.5}, {"12A", 223.936}};
    for (const auto& c : channels) {
        const auto id = Lib().ChannelIdByName(c.name);
        ASSERT_TRUE(id) << c.name;
        EXPECT_DOUBLE_EQ(Lib().ChannelFrequency(*id).value_or(0), c.f) << c.name;
    }
    // The reverse lookup must find channel 21 from its own frequency.
    EXPECT_EQ(Lib().ChannelNameByFrequency(474.0), "21");

    int emitters = 0;
    // The bool comparison adds 1 for each emitter row (type 1).
    for (const auto& g : Lib().SignalGroups()) emitters += g.IDType == 1;
    EXPECT_GE(emitters, 10);
}

TEST_F(SuppliedLibrary, FactorySettingsNameArticlesOfTheRightKind)
{
    const TSettings s = Factory();
    // A missing article gives -1, so the comparisons below fail instead of dereferencing nothing.
    const auto kindOf = [](int id) {
        const auto a = Lib().FindArticle(id);
        return a ? a->IDType : -1;
    };
    EXPECT_EQ(kindOf(s.cable), kArticleCableRf);
    EXPECT_EQ(kindOf(s.cableSKSK), kArticleCableSkSk);
    EXPECT_EQ(kindOf(s.cableSKFC), kArticleCableSkFc);
    EXPECT_TRUE(Lib().FindModulation(s.modulation));

    const auto optical = Lib().DesignCandidates();
    const auto sources = SettingsIdList(s.idsSource);
    ASSERT_FALSE(sources.empty());
    for (const int id : sources) {
        // a source brings the carrier from its source pin 1 to a positive power
        int outputs = 0;
        for (const auto& r : optical) {
            if (r.ID != id) continue;
            ++outputs;
            // Every design row of a source must give a positive power.
            EXPECT_GT(r.V1, 0) << id;
        }
        EXPECT_GE(outputs, 1) << id;
    }
    const auto converters = SettingsIdList(s.idsConverter);
    ASSERT_FALSE(converters.empty());
    for (const int id : converters) {
        const auto a = Lib().FindArticle(id);
        ASSERT_TRUE(a) << id;
        // without a rating the analysis checks the optical input window instead
        EXPECT_FALSE(a->LevelOut.has_value()) << id;
    }
    const auto cables = SettingsIdList(s.idsCable);
    ASSERT_GE(cables.size(), 2u);
    for (const int id : cables) {
        const int kind = kindOf(id);
        EXPECT_TRUE(kind == kArticleCableSkSk || kind == kArticleCableSkFc) << id;
    }
    for (const auto* list : {&s.idsDivisor, &s.idsDerivator}) {
        // Kind >= 1 rejects both groups (0) and missing articles (-1).
        for (const int id : SettingsIdList(*list)) EXPECT_GE(kindOf(id), 1) << id;
    }
}

}  // namespace
