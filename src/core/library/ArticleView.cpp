/*
 * Prepares what the library panel shows for one article: a preview drawn on a canvas and the
 * labelled rows of its sheet. The sheet's height and its extra rows both hinge on
 * ArticleSheetHasLevels, so the two stay in step.
 */
#include "library/ArticleView.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "symbols/Draw.h"

namespace cavora {
namespace {

constexpr int kPriceDecimals = 4;
constexpr int kRatingDecimals = 4;

std::string Rating(const std::optional<double>& value)
{
    // A Null rating shows as an empty cell rather than a number.
    return value ? FormatGrouped(*value, kRatingDecimals) : std::string();
}

}  // namespace

void PaintArticlePreview(Canvas& canvas, const TSettings& settings, ISymbolSource* symbols,
                         TSize size, const TArticle& article)
{
    // Default pen and brush are set before the rectangle so that the frame and fill do not depend
    // on what the canvas last drew.
    canvas.pen = TPen{};
    canvas.brush = TBrush{};
    canvas.Rectangle(0, 0, size.cx, size.cy);
    // A group has no N and keeps the cleared preview with no symbol.
    if (!article.N) return;
    TDraw draw(&canvas, settings, symbols);
    draw.DrawSymbol(ArticleSymbol(symbols, article.ID, 0), 0, std::string(), size.cx / 2,
                    size.cy / 2);
}

bool ArticleSheetHasLevels(const TArticle& article) { return article.LevelOut.has_value(); }

int ArticleSheetHeight(const TArticle& article)
{
    return ArticleSheetHasLevels(article) ? kArticleSheetHeight : kArticleSheetShortHeight;
}

std::vector<TArticleSheetRow> ArticleSheetRows(const TArticle& a)
{
    // Row order here is the sheet's display order; the field names match the column names read
    // from taArticles.
    std::vector<TArticleSheetRow> rows = {
        {"Articolo", "CodeAlt", a.CodeAlt},
        {"Codice", "Code", a.Code},
        {"Descrizione sintetica", "DescShort", a.DescShort},
        {"Descrizione estesa", "DescLong", a.DescLong, true},
        {"Prezzo di listino", "Price", FormatGrouped(a.Price, kPriceDecimals)},
        {"Numero di terminali", "N", a.N ? std::to_string(*a.N) : std::string()},
    };
    // Only LevelOut decides the block; a Null noise figure or absorption inside it still gets its
    // row, left empty by Rating.
    if (ArticleSheetHasLevels(a)) {
        rows.push_back({"Livello di uscita (dBuV)", "LevelOut", Rating(a.LevelOut)});
        rows.push_back({"Figura di rumore (dB)", "NoiseFigure", Rating(a.NoiseFigure)});
        rows.push_back({"Assorbimento (mA)", "DCIn", Rating(a.DCIn)});
    }
    return rows;
}

}  // namespace cavora
