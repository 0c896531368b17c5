#pragma once
// The articles of the fibre design as the supplied library holds them, in memory: the built-in
// splitters and taps with their optical rows, two sources, the converter and the two fibre
// cables, with the library's settings. For the tests that design without opening a library;
// FibreDesignLibrary checks this copy against the library itself.
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include "design/FibreDesign.h"

namespace cavora::test {

inline constexpr int kSplitter2 = 792;
inline constexpr int kSplitter3 = 797;
inline constexpr int kSplitter4 = 796;
inline constexpr int kTap10 = 794;
inline constexpr int kTap20 = 799;
inline constexpr int kTap25 = 800;
inline constexpr int kTap40 = 801;
inline constexpr int kFibreConverter = 810;
inline constexpr int kFibreSource = 780;      // one optical output, +7 dBm
inline constexpr int kFibreSource2Out = 782;  // two optical outputs, +4 dBm
inline constexpr int kCableSkSk = 820;
inline constexpr int kCableSkFc = 822;
inline constexpr const char* kIdsSource = "780,781,782";
inline constexpr const char* kIdsConverter = "810,811";
inline constexpr const char* kIdsCable = "820,822";

struct TFibreArticles {
    std::vector<TDesignCandidateRow> rows;  // statement 3: ID, N, C, V1
    std::map<int, int> pins;                // "N"

    TFibreArticles()
    {
        auto add = [this](int id, int n, std::vector<std::pair<int, double>> values) {
            pins[id] = n;
            for (const auto& [c, v] : values) rows.push_back({id, n, c, v});
        };
        add(kFibreSource, 2, {{2, 7}});
        add(kFibreSource2Out, 3, {{2, 4}, {3, 4}});
        add(kTap10, 3, {{2, -0.75}, {3, -11.2}});
        add(kSplitter2, 3, {{2, -3.6}, {3, -3.6}});
        add(kSplitter4, 5, {{2, -7.5}, {3, -7.5}, {4, -7.5}, {5, -7.5}});
        add(kSplitter3, 4, {{2, -6.2}, {3, -6.2}, {4, -6.2}});
        add(kTap20, 3, {{2, -1.3}, {3, -7.9}});
        add(kTap25, 3, {{2, -1.9}, {3, -6.9}});
        add(kTap40, 3, {{2, -2.7}, {3, -4.7}});
        add(kFibreConverter, 2, {});
        add(kCableSkSk, 2, {{2, -0.4}});
        add(kCableSkFc, 2, {{2, -0.4}});
    }

    // Takes the article out of the library.
    void Remove(int id)
    {
        pins.erase(id);
        std::erase_if(rows, [id](const TDesignCandidateRow& r) { return r.ID == id; });
    }
    void RemoveValue(int id, int c)
    {
        std::erase_if(rows, [&](const TDesignCandidateRow& r) { return r.ID == id && r.C == c; });
    }

    std::optional<int> PinCount(int id) const
    {
        const auto it = pins.find(id);
        return it == pins.end() ? std::nullopt : std::optional<int>(it->second);
    }

    // The design's view of this library, with copies of its rows; drawn anyway on request.
    TDesignContext Context(bool drawAnyway = true) const
    {
        TDesignContext context;
        context.rows = [rows = rows] { return rows; };
        context.pinCount = [pins = pins](int id) {
            const auto it = pins.find(id);
            return it == pins.end() ? std::nullopt : std::optional<int>(it->second);
        };
        context.idsSource = kIdsSource;
        context.idsConverter = kIdsConverter;
        context.idsCable = kIdsCable;
        context.drawAnyway = [drawAnyway] { return drawAnyway; };
        return context;
    }

    // The gains of every splitter size and tap, as the preparation reads them.
    TOpticalGains Gains() const
    {
        TDesignInput every;
        every.counts = {4, 5, -2};  // 4 = one four-way splitter, 5 = 2 [3, 2], taps
        every.converter = kFibreConverter;
        const auto prepared = PrepareFibreDesign(every, {0, 0}, Context());
        return std::get<TDesignParameters>(prepared).gains;
    }
};

}  // namespace cavora::test
