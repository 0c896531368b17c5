#pragma once
// What the properties dialog "Proprietà..." shows of the article of one component or one
// cable, and the answer it gives: the article, a cable's length, a component's regulations.
// The window only shows these rows and forwards what the user changes.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditorHost.h"
#include "library/Library.h"

namespace cavora {

inline constexpr const char* kPropertiesCaption = "Proprietà...";
inline constexpr const char* kCableCaption = "   Proprietà collegamento...";
inline constexpr const char* kComponentCaption = "   Proprietà componenti...";

// A regulation setting, in dB subtracted from the gain of the group's paths.
inline constexpr int kRegulationMin = 0;
inline constexpr int kRegulationMax = 20;
// The length a cable article without a "Max" still accepts, in metres.
inline constexpr double kLengthLimit = 99999.99;
// Lengths are shown and typed with two decimals.
inline constexpr int kLengthDecimals = 2;

// A regulation group's row: shown for each group 1 to 8 the article has an adjustable path in.
struct TRegulationRow {
    int group = 0;            // 1 to 8
    std::string caption;      // the group number: "2"
    std::string bandCaption;  // the group followed by its bands: "2  40 - 862, 950 - 2150"
    int value = 0;            // kRegulationMin to kRegulationMax

    bool operator==(const TRegulationRow&) const = default;
};

// The "Lunghezza" row of a cable.
struct TLengthRow {
    double value = 0;
    double minimum = 0;
    double maximum = kLengthLimit;
    bool readOnly = false;  // a fixed-length cable: "Min" equals "Max"

    // The cable's own length may lie outside the article's bounds (a replacement keeps the
    // length of the cable it replaced): it is shown as it is, and marked.
    bool OutOfBounds() const { return value < minimum || value > maximum; }

    bool operator==(const TLengthRow&) const = default;
};

// What the "Lunghezza" row says of a length outside its article's bounds; empty within them.
std::string LengthBoundsWarning(const TLengthRow& row);

// Whether an article kind is a cable (RF or fibre).
bool IsCableKind(int idType);

// The caption of a regulation group followed by the bands of its adjustable paths, from the
// rows of the adjustable-paths statement for that group. A band met twice (two paths of the
// same band) is listed once.
std::string RegulationBandCaption(int group, const std::vector<std::string>& bands);

// The regulation rows an article shows, from its adjustable-paths rows (ordered by group,
// then lower band edge); groups outside 1 to 8 are not adjustable.
std::vector<TRegulationRow> RegulationRows(const std::vector<TAdjustablePathRow>& paths);

class TPropertiesModel {
public:
    explicit TPropertiesModel(TLibrary& library) : library_(library) {}

    // Shows the element's article with the element's own values: a cable's length as it is
    // (the bounds apply to what the user types), or a component's settings in each
    // regulation row shown.
    void Open(const TPropertiesRequest& request);
    // Shows another article (chosen through "..."). False, and nothing changes, when it is
    // the article already shown. A missing article is remembered but leaves the rows as they
    // were. A fixed-length cable takes its length; regulation rows of groups the new article
    // still uses keep their values, others start at 0.
    bool ShowArticle(int id);

    int Article() const { return article_; }
    // Whether the library holds the article shown.
    bool Found() const;
    // The article the rows show: nothing until one was found.
    const std::optional<TArticle>& Shown() const { return found_; }
    const std::string& Caption() const { return caption_; }
    // The "Oggetto..." rows as shown: the price with two decimals and the comma.
    std::string PriceText() const;

    // "Aspetto" and "Lunghezza": only for a cable article.
    bool LengthShown() const;
    const TLengthRow& Length() const { return length_; }
    // A typed length, kept within the row's bounds; a read-only row keeps its value.
    void SetLength(double value);

    // "Regolazioni..." and its rows: only for a component with adjustable paths.
    const std::vector<TRegulationRow>& Regulations() const { return regulations_; }
    bool RegulationsShown() const { return !regulations_.empty(); }
    // Moves a shown group's setting, kept within 0 to 20; false for a group not shown.
    bool SetRegulation(int group, int value);

    // What "Ok" answers.
    TPropertiesAnswer Answer() const;

private:
    TRegulationRow* Row(int group);

    TLibrary& library_;
    int article_ = -1;  // none shown yet
    std::optional<TArticle> found_;
    std::string caption_ = kPropertiesCaption;
    TLengthRow length_;
    std::vector<TRegulationRow> regulations_;
};

}  // namespace cavora
