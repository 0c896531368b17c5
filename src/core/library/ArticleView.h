#pragma once
// What the library panel shows of one article besides its place in the tree: the preview of
// its symbol and the rows of its read-only sheet.
#include <string>
#include <vector>

#include "library/Library.h"
#include "symbols/Canvas.h"
#include "text/NumberFormat.h"

namespace cavora {

struct TSettings;
class ISymbolSource;

// The preview below the tree, in pixels: as wide as the page, this high.
inline constexpr int kArticlePreviewHeight = 89;

// Clears the preview to white inside a black frame and, for an article (N not Null), draws
// its symbol at the centre with orientation 0 and no label. A group, or an article without a
// symbol, leaves it blank.
void PaintArticlePreview(Canvas& canvas, const TSettings& settings, ISymbolSource* symbols,
                         TSize size, const TArticle& article);

// One line of the article sheet: its label, the name of its field and the field as shown.
struct TArticleSheetRow {
    std::string label;
    std::string field;
    std::string text;
    bool multiLine = false;
};

// The sheet's rows in order. The output level, noise figure and absorption come as one block,
// only for an article whose LevelOut is not Null.
std::vector<TArticleSheetRow> ArticleSheetRows(const TArticle& article);
bool ArticleSheetHasLevels(const TArticle& article);

// The sheet's height with and without that block.
inline constexpr int kArticleSheetHeight = 360;
inline constexpr int kArticleSheetShortHeight = 280;
int ArticleSheetHeight(const TArticle& article);


}  // namespace cavora
