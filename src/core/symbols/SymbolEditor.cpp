#include "symbols/SymbolEditor.h"

#include <algorithm>

#include "symbols/Draw.h"
#include "symbols/Symbols.h"
#include "text/NumberFormat.h"

namespace cavora {

TSymbolEditor::TSymbolEditor(TLibrary& library, Canvas& preview, const TSettings& settings,
                             ISymbolSource* symbols)
    : library_(library),
      preview_(preview),
      // No pad colour callback: the preview's pads are grey.
      draw_(std::make_unique<TDraw>(&preview, settings, symbols))
{
}

TSymbolEditor::~TSymbolEditor() = default;

void TSymbolEditor::Show()
{
    rows_ = library_.SharedSymbols();
    current_ = rows_.empty() ? -1 : 0;
    if (current_ >= 0) {
        stored_ = rows_[0];
        idsText_ = std::to_string(stored_.IDs);
    }
    Edit();
}

TSymbolStoreResult TSymbolEditor::SelectRow(int row)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()) || row == current_) return {};
    TSymbolStoreResult result = Store();
    if (!result.Ok()) return result;
    current_ = row;
    stored_ = rows_[static_cast<size_t>(row)];
    idsText_ = std::to_string(stored_.IDs);
    Edit();
    return result;
}

TSymbolStoreResult TSymbolEditor::Close()
{
    TSymbolStoreResult result = Store();
    if (!result.Ok() && current_ >= 0) {
        rows_[static_cast<size_t>(current_)] = stored_;
        idsText_ = std::to_string(stored_.IDs);
    }
    return result;
}

void TSymbolEditor::Edit()
{
    memo_ = current_ >= 0 ? DecompileSymbol(rows_[static_cast<size_t>(current_)].Schema)
                          : std::string();
    Render();
}

void TSymbolEditor::Render()
{
    // Every preview starts from the same pen and brush, so that what a symbol left set (a
    // clear pen, say) does not change how the next one looks.
    preview_.pen = TPen{};
    preview_.brush = TBrush{};
    preview_.Rectangle(0, 0, kSymbolPreviewWidth, kSymbolPreviewHeight);
    const std::string code = CompileSymbol(memo_);
    draw_->DrawSymbol(code, 0, std::string(), kSymbolPreviewWidth / 2, kSymbolPreviewHeight / 2);
    if (current_ >= 0) rows_[static_cast<size_t>(current_)].Schema = code;
}

void TSymbolEditor::SetIdsText(const std::string& text)
{
    if (current_ < 0) return;
    idsText_ = text;
    if (const auto ids = TryParseInt(text)) rows_[static_cast<size_t>(current_)].IDs = *ids;
}

const std::string& TSymbolEditor::Description() const
{
    static const std::string kNone;
    return current_ >= 0 ? rows_[static_cast<size_t>(current_)].Description : kNone;
}

void TSymbolEditor::SetDescription(const std::string& text)
{
    if (current_ >= 0) rows_[static_cast<size_t>(current_)].Description = text;
}

bool TSymbolEditor::Pending() const
{
    if (current_ < 0) return false;
    const auto ids = TryParseInt(idsText_);
    return !ids || rows_[static_cast<size_t>(current_)] != stored_;
}

TSymbolStoreResult TSymbolEditor::Store()
{
    // An unchanged row is not written again: browsing a read-only library stays silent.
    if (!Pending()) return {};
    TSharedSymbol& row = rows_[static_cast<size_t>(current_)];
    const auto ids = TryParseInt(idsText_);
    if (!ids) return {TSymbolStoreFailure::IdsInvalid, TypedIntegerError(idsText_)};
    row.IDs = *ids;
    const bool renumbered = row.IDs != stored_.IDs;
    if (renumbered) {
        const bool taken = std::any_of(rows_.begin(), rows_.end(), [&](const TSharedSymbol& r) {
            return &r != &row && r.IDs == row.IDs;
        });
        if (taken)
            return {TSymbolStoreFailure::IdsTaken,
                    "Esiste già un simbolo con il numero " + std::to_string(row.IDs)};
    }
    // Both writes empty the library's caches, so the drawing shows the change at its next paint.
    if (!library_.SaveSharedSymbol(row))
        return {TSymbolStoreFailure::WriteFailed, library_.Error()};
    const int oldIds = stored_.IDs;
    // The row is stored under its new number even when the old one cannot be taken away.
    stored_ = row;
    if (renumbered && !library_.DeleteSharedSymbol(oldIds))
        return {TSymbolStoreFailure::WriteFailed, library_.Error()};
    return {};
}

}  // namespace cavora
