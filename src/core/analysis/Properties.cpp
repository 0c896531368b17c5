/*
 * Builds what the properties dialog shows for one component or cable from its library article, and
 * packs the user's edits into the answer for "Ok". Open first calls ShowArticle, which sets the
 * caption and either the length row or the regulation rows, and then writes in the element's own
 * length or settings. ShowArticle keeps the last article it found in found_, so Found compares
 * that article's ID with article_. Each setter clamps its value into its row's range, so Answer
 * never has to check them.
 */
#include "analysis/Properties.h"

#include <algorithm>
#include <cmath>

#include "library/ArticleView.h"
#include "text/NumberFormat.h"

namespace cavora {
namespace {

constexpr int kPriceDecimals = 2;
// Between the group number and its bands, and between two bands.
constexpr const char* kGroupGap = "  ";
constexpr const char* kBandGap = ", ";

// The band text without the blanks the library's number-to-text puts before each edge:
// " 47 -  862" is shown "47 - 862".
std::string TidyBand(const std::string& band)
{
    // Blanks are never copied directly. A run of them becomes a single space, and only when
    // another character follows a character already kept, so leading and trailing blanks vanish.
    // For example, " 47 -  862" becomes "47 - 862".
    std::string out;
    bool blank = false;
    for (const char c : band) {
        if (c == ' ') {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

}  // namespace

std::string LengthBoundsWarning(const TLengthRow& row)
{
    if (!row.OutOfBounds()) return std::string();
    return "Lunghezza fuori dai limiti dell'articolo (da " +
           FormatGrouped(row.minimum, kLengthDecimals) + " a " +
           FormatGrouped(row.maximum, kLengthDecimals) + " m)";
}

bool IsCableKind(int idType)
{
    return idType == kArticleCableRf || idType == kArticleCableSkSk ||
           idType == kArticleCableSkFc;
}

std::string RegulationBandCaption(int group, const std::vector<std::string>& bands)
{
    // For group 2 with bands " 40 -  862", "40 - 862" and "950 - 2150", the result is "2  40 -
    // 862, 950 - 2150". Duplicates are compared after tidying.
    std::string caption = std::to_string(group);
    std::vector<std::string> listed;
    for (const std::string& band : bands) {
        const std::string tidy = TidyBand(band);
        if (std::find(listed.begin(), listed.end(), tidy) != listed.end()) continue;
        caption += listed.empty() ? kGroupGap : kBandGap;
        caption += tidy;
        listed.push_back(tidy);
    }
    return caption;
}

std::vector<TRegulationRow> RegulationRows(const std::vector<TAdjustablePathRow>& paths)
{
    std::vector<TRegulationRow> rows;
    // Rows come out in ascending group order whatever order the paths have. Paths whose
    // IDRegulation lies outside 1 to kRegulationGroups match no group and are dropped. Each new
    // row starts with value 0.
    for (int group = 1; group <= kRegulationGroups; ++group) {
        std::vector<std::string> bands;
        for (const TAdjustablePathRow& p : paths)
            if (p.IDRegulation == group) bands.push_back(p.B);
        if (bands.empty()) continue;
        rows.push_back({group, std::to_string(group), RegulationBandCaption(group, bands), 0});
    }
    return rows;
}

void TPropertiesModel::Open(const TPropertiesRequest& request)
{
    ShowArticle(request.article);
    if (request.cable) {
        // Every cable shows its own length: "Ok" without a change must leave the drawing as
        // it was, even where a replacement left a length the article would not take.
        length_.value = request.length;
    } else {
        // row.group comes from RegulationRows and is therefore 1 to kRegulationGroups, so group -
        // 1 indexes the request's array within range.
        for (TRegulationRow& row : regulations_)
            row.value = std::clamp<int>(request.regulation[static_cast<size_t>(row.group - 1)],
                                        kRegulationMin, kRegulationMax);
    }
}

bool TPropertiesModel::ShowArticle(int id)
{
    // A repeated id returns here even when its earlier lookup failed, so the library is not asked
    // again.
    if (id == article_) return false;
    article_ = id;
    std::optional<TArticle> a = library_.FindArticle(id);
    // article_ is already updated while found_ keeps the previous article, so Found() turns false
    // and every row stays as it was.
    if (!a) return true;
    found_ = std::move(a);
    if (IsCableKind(found_->IDType)) {
        caption_ = kCableCaption;
        regulations_.clear();
        const bool bounded = found_->Min && found_->Max;
        length_.minimum = found_->Min.value_or(0);
        // maximum is never below minimum, which keeps the std::clamp calls valid. For example, Min
        // 10 with Max 5 gives bounds 10 to 10.
        length_.maximum = std::max(length_.minimum, found_->Max.value_or(kLengthLimit));
        length_.readOnly = bounded && *found_->Min == *found_->Max;
        // When Open follows, it overwrites this value with the element's own length.
        if (length_.readOnly) length_.value = *found_->Min;
        else length_.value = std::clamp(length_.value, length_.minimum, length_.maximum);
    } else {
        caption_ = kComponentCaption;
        std::vector<TRegulationRow> rows = RegulationRows(library_.AdjustablePaths(id));
        // The groups the new article still uses keep what the user set there.
        for (TRegulationRow& row : rows)
            if (const TRegulationRow* old = Row(row.group)) row.value = old->value;
        regulations_ = std::move(rows);
    }
    return true;
}

std::string TPropertiesModel::PriceText() const
{
    // When the last lookup failed, this is still the price of the previously found article.
    return found_ ? FormatGrouped(found_->Price, kPriceDecimals) : std::string();
}

bool TPropertiesModel::Found() const { return found_ && found_->ID == article_; }

bool TPropertiesModel::LengthShown() const { return found_ && IsCableKind(found_->IDType); }

void TPropertiesModel::SetLength(double value)
{
    // NaN and infinities are ignored rather than clamped.
    if (length_.readOnly || !std::isfinite(value)) return;
    length_.value = std::clamp(value, length_.minimum, length_.maximum);
}

bool TPropertiesModel::SetRegulation(int group, int value)
{
    TRegulationRow* row = Row(group);
    if (!row) return false;
    row->value = std::clamp(value, kRegulationMin, kRegulationMax);
    return true;
}

TRegulationRow* TPropertiesModel::Row(int group)
{
    for (TRegulationRow& row : regulations_)
        if (row.group == group) return &row;
    return nullptr;
}

TPropertiesAnswer TPropertiesModel::Answer() const
{
    TPropertiesAnswer answer;
    answer.article = article_;
    // An article the library lacks shows nothing to confirm.
    answer.articleFound = Found();
    answer.length = length_.value;
    for (const TRegulationRow& row : regulations_) {
        const auto i = static_cast<size_t>(row.group - 1);
        // The cast cannot lose anything because row values are clamped to 0 to 20.
        answer.regulation[i] = static_cast<uint8_t>(row.value);
        answer.regulationShown[i] = true;
    }
    return answer;
}

}  // namespace cavora
