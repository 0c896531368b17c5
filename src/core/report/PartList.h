#pragma once
// The bill of materials of a document: one line per library article used, with the quantity
// the schema implies and the quantity added by hand. The part-list grid of a document window,
// the printed part list and the command-line tool all aggregate through here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Graph.h"

namespace cavora {

class TLibrary;
class TPartListGrid;
struct TLengthBounds;

// Links that are not ordered as cable and never enter the part list: 0 is a link without an
// article (a test point's); 795 and 821 are the supplied library's fixed fibre patch cords,
// which are not listed as cables.
inline constexpr int kNoCableArticle = 0;
inline constexpr int kDirectLinkArticles[] = {795, 821};
bool CountedInPartList(int cableArticle);

// Whether a cable article is counted in metres rather than in pieces: it is unless the library
// gives it a fixed length, that is a Min and a Max that are both present and equal. A bound
// left empty means the length is free, as does an article the library lacks.
bool CountedByLength(const std::optional<TLengthBounds>& bounds);

// The order of part-list codes: ascending byte order, letter case counting.
bool CodeBefore(std::string_view a, std::string_view b);

// The amount of a line, price times quantity, in whole cents (halves away from zero): the
// amounts shown with two decimals then add up to the total shown, on screen and on paper.
double LineAmount(double price, double quantity);

struct TPartLine {
    int article = 0;      // taArticles.ID
    double schema = 0;    // pieces or metres implied by the schema
    double manual = 0;    // entered by hand
    std::string code;     // CodeAlt; empty when the library lacks the article
    bool ticked = true;   // the line's tick in the grid
};

// Lines sorted by code in byte order; among equal codes the newest comes first. One line per
// article.
class MyList {
public:
    const std::vector<TPartLine>& Lines() const { return lines_; }
    int Count() const { return static_cast<int>(lines_.size()); }
    // The line of the article, created (quantities 0, ticked, code looked up) when missing.
    // The reference holds until the next line is created.
    TPartLine& FindOrCreate(int article, TLibrary& library);

private:
    std::vector<TPartLine> lines_;
};

// From the schema: cables by length or by pieces, components by pieces, part-list entry nodes
// as manual quantities. Adds to what the list already holds.
void BuildPartList(const graph& g, TLibrary& library, MyList& list);
// From the rows of a shown part-list grid: quantities and ticks as the user left them.
void BuildPartList(const TPartListGrid& grid, TLibrary& library, MyList& list);

}  // namespace cavora
