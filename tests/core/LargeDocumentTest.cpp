// A document of 200,000 components, written here by hand in the file format, opened, analysed
// and saved again: every byte comes back, and the levels at the far end of the tree agree with
// a count of the splitters in between.
#include <gtest/gtest.h>

#include <bit>
#include <map>

#include "TestFiles.h"
#include "analysis/AnalysisRun.h"
#include "model/Document.h"

using namespace cavora;

namespace {

constexpr int kComponents = 200000;
constexpr int kAmplifier = 10;  // in 1, out 2: +20 dB
constexpr int kSplitter = 11;   // in 1, out 2 and 3: -4 dB each
constexpr double kSourceLevel = 80;
constexpr double kGain = 20;
constexpr double kSplitLoss = -4;
const double kChannels[] = {471.25, 479.25};

// Only what this network needs: an amplifier, a splitter and a cable without losses.
struct TreeLibrary : IAnalysisLibrary {
    std::map<std::pair<int, int>, std::vector<TResponseRow>> rows;
    TreeLibrary()
    {
        Row(kAmplifier, 1, 2, kGain);
        Row(kSplitter, 1, 2, kSplitLoss);
        Row(kSplitter, 1, 3, kSplitLoss);
    }
    void Row(int article, int r, int c, double gain)
    {
        TResponseRow row;
        row.F1 = 40;
        row.F2 = 3000;
        row.R = r;
        row.C = c;
        row.V1 = gain;
        rows[{article, c}].push_back(row);
    }
    const std::vector<TResponseRow>& Response(int id, int c) override
    {
        static const std::vector<TResponseRow> none;
        auto it = rows.find({id, c});
        return it == rows.end() ? none : it->second;
    }
    std::optional<TAttenuationRow> Attenuation(int) override { return std::nullopt; }
    std::optional<TArticleRating> Rating(int) override { return TArticleRating{{}, {}, 1}; }
    std::optional<TLevelLimits> Limits(int, int) override { return std::nullopt; }
};

// Component 0 is the amplifier fed on pin 1; component k >= 1 is a splitter whose input hangs
// on output 2 + k % 2 of component k / 2 (the amplifier's pin 2 for k = 1): a breadth-first
// binary tree, as the file lists it.
std::string TreeDocumentText()
{
    std::string s = "<project>\r\n<customer>Cliente</customer>\r\n<description>Torre "
                    "200.000</description>\r\n<graph version='1.0'>\r\n<nodes>\r\n";
    for (int k = 0; k < kComponents; ++k) {
        s += "<node i='" + std::to_string(k) + "' x='" + std::to_string(48 * (k % 500)) +
             "' y='" + std::to_string(64 * (k / 500)) + "' r='0' regulation='0;0;0;0;0;0;0;0' id='" +
             std::to_string(k == 0 ? kAmplifier : kSplitter) + "'>";
        if (k == 0) {
            s += "\r\n      <source pad='0' alias='Rai 1' f='471,25' m='3' l='80' sn='40'/>";
            s += "\r\n      <source pad='0' alias='Rai 2' f='479,25' m='3' l='80' sn='40'/>";
        }
        s += "</node>\r\n";
    }
    s += "</nodes>\r\n<edges>\r\n";
    for (int k = 1; k < kComponents; ++k) {
        const int parent = k / 2;
        const int pin = k == 1 ? 2 : 2 + k % 2;
        s += "<edge link='" + std::to_string(parent) + ";" + std::to_string(k) + "' pad='" +
             std::to_string(pin) + ";1' points='1;" + std::to_string(k % 97) + ";" +
             std::to_string(k % 89) + "' length='12,5' id='100'/>\r\n";
    }
    s += "</edges>\r\n</graph>\r\n</project>\r\n";
    return s;
}

}  // namespace

TEST(LargeDocument, TwoHundredThousandComponentsReadAnalyseAndWriteBackByteForByte)
{
    test::TTempDir dir("cavora-large");
    const std::string text = TreeDocumentText();
    const auto in = dir.Path() / "torre.kvx";
    const auto out = dir.Path() / "torre-salvata.kvx";
    test::WriteBytes(in, text);

    TDocument document({[](int id) -> std::optional<int> {
                            if (id == kAmplifier) return 2;
                            if (id == kSplitter) return 3;
                            return std::nullopt;
                        },
                        {}});
    const TOpenReport report = document.Open(in.string());
    ASSERT_EQ(report.status, TOpenStatus::Read) << report.error;
    EXPECT_EQ(report.problems, 0);
    ASSERT_EQ(document.Graph().NodeCount(), kComponents);
    ASSERT_EQ(document.Graph().EdgeCount(), kComponents - 1);

    TreeLibrary library;
    const TAnalysisResult result = document.analysis.Run(document.Graph(), library, {});
    ASSERT_TRUE(result.ran);
    EXPECT_EQ(result.figures.components, kComponents);
    EXPECT_EQ(result.figures.connections, kComponents - 1);
    EXPECT_DOUBLE_EQ(result.figures.length, 12.5 * (kComponents - 1));
    EXPECT_EQ(result.clashes, 0);
    // Every splitter k sits bit_width(k) splitters below the amplifier, its own included.
    for (const int k : {1, 2, 3, 1000, 65535, 65536, kComponents - 1}) {
        const TGDNode& splitter = document.Graph().NodeAt(k + 1)->Element();
        const double expected = kSourceLevel + kGain + kSplitLoss * std::bit_width(unsigned(k));
        for (const int pin : {2, 3}) {
            const auto& rows = splitter.pins[static_cast<size_t>(pin - 1)].signals;
            ASSERT_EQ(rows.size(), std::size(kChannels)) << k << " pin " << pin;
            for (size_t c = 0; c < rows.size(); ++c) {
                EXPECT_EQ(rows[c].f, kChannels[c]) << k;
                EXPECT_DOUBLE_EQ(rows[c].l, expected) << k << " pin " << pin;
            }
        }
    }

    document.SaveFile(out.string());
    EXPECT_TRUE(test::ReadBytes(out) == text) << "the saved document differs from the one read";
}
