#include "report/PartList.h"

#include <algorithm>
#include <cmath>

#include "library/Library.h"
#include "report/PartListGrid.h"

namespace cavora {

bool CountedInPartList(int cableArticle)
{
    if (cableArticle == kNoCableArticle) return false;
    return std::find(std::begin(kDirectLinkArticles), std::end(kDirectLinkArticles),
                     cableArticle) == std::end(kDirectLinkArticles);
}

bool CountedByLength(const std::optional<TLengthBounds>& bounds)
{
    if (!bounds || !bounds->Min || !bounds->Max) return true;
    return *bounds->Min != *bounds->Max;
}

bool CodeBefore(std::string_view a, std::string_view b)
{
    // char_traits<char> compares as unsigned bytes, so accented letters sort after 'z'.
    return a.compare(b) < 0;
}

double LineAmount(double price, double quantity)
{
    // A product such as 2,675 may land a hair below the half in binary: the cents are taken
    // from the product first rounded to a millionth of a cent, which only such noise moves.
    constexpr double kCents = 100;
    constexpr double kNoise = 1e6;
    constexpr double kExact = 1e9;  // beyond this many cents the noise step would lose digits
    double cents = price * quantity * kCents;
    if (std::fabs(cents) < kExact) cents = std::round(cents * kNoise) / kNoise;
    return std::round(cents) / kCents;
}

TPartLine& MyList::FindOrCreate(int article, TLibrary& library)
{
    for (TPartLine& line : lines_)
        if (line.article == article) return line;
    TPartLine line;
    line.article = article;
    line.code = library.ArticleName(article).value_or(std::string());
    // Before the first line whose code is not smaller: the newest of equal codes comes first.
    auto at = std::find_if(lines_.begin(), lines_.end(), [&line](const TPartLine& l) {
        return !CodeBefore(l.code, line.code);
    });
    return *lines_.insert(at, std::move(line));
}

void BuildPartList(const graph& g, TLibrary& library, MyList& list)
{
    for (int n = 1; n <= g.EdgeCount(); ++n) {
        const TGDEdge& cable = g.EdgeAt(n)->Element();
        if (!CountedInPartList(cable.id)) continue;
        TPartLine& line = list.FindOrCreate(cable.id, library);
        line.schema += CountedByLength(library.ArticleLengthBounds(cable.id)) ? cable.length : 1;
    }
    for (int n = 1; n <= g.NodeCount(); ++n) {
        const TGDNode& el = g.NodeAt(n)->Element();
        if (el.type == kNodeComponent) list.FindOrCreate(el.id, library).schema += 1;
        else if (el.type == kNodePartList) list.FindOrCreate(el.id, library).manual += el.q;
    }
}

void BuildPartList(const TPartListGrid& grid, TLibrary& library, MyList& list)
{
    for (const TPartListRow& row : grid.Rows()) {
        TPartLine& line = list.FindOrCreate(row.id, library);
        line.schema = row.schema.value_or(0);
        line.manual = row.manual.value_or(0);
        line.ticked = row.ticked;
    }
}

}  // namespace cavora
