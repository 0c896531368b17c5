#pragma once
// The symbol editor's behaviour: the shared symbols of the library as a list of rows, the
// current row's number and description, its symbol as text, the preview, and the pending edit
// of the current row that is stored in the library when the list moves on or the editor closes.
// The dialog only shows this state and forwards the user's edits.
#include <memory>
#include <string>
#include <vector>

#include "library/Library.h"
#include "symbols/Canvas.h"

namespace cavora {

struct TSettings;
class ISymbolSource;
class TDraw;

// The preview image, in pixels.
constexpr int kSymbolPreviewWidth = 217;
constexpr int kSymbolPreviewHeight = 121;

// Why a pending edit was not stored.
enum class TSymbolStoreFailure {
    None,
    IdsInvalid,   // the number field does not hold an integer
    IdsTaken,     // another row already has that number
    WriteFailed,  // the library refused the write (read-only file, say)
};

struct TSymbolStoreResult {
    TSymbolStoreFailure failure = TSymbolStoreFailure::None;
    std::string message;  // Italian, for the user
    bool Ok() const { return failure == TSymbolStoreFailure::None; }
};

class TSymbolEditor {
public:
    // The preview canvas is the dialog's image, kSymbolPreviewWidth x kSymbolPreviewHeight.
    // Nested shared symbols are read through `symbols`, which may be null (drawn empty).
    TSymbolEditor(TLibrary& library, Canvas& preview, const TSettings& settings,
                  ISymbolSource* symbols);
    ~TSymbolEditor();
    TSymbolEditor(const TSymbolEditor&) = delete;
    TSymbolEditor& operator=(const TSymbolEditor&) = delete;

    // Reads the rows and makes the first one current, as the dialog shows.
    void Show();
    // Stores the pending edit, then makes another row current and shows its symbol; an edit
    // of the text that was not previewed is dropped. When the store fails the current row
    // stays, its edit still pending.
    TSymbolStoreResult SelectRow(int row);
    // Stores the pending edit as the dialog closes. A failure drops the edit: the dialog is
    // going away and the library keeps what it had.
    TSymbolStoreResult Close();

    // "Anteprima": clears the preview, draws the compiled text centred in it and puts the
    // code into the current row (pending, not yet stored).
    void Render();

    const std::vector<TSharedSymbol>& Rows() const { return rows_; }
    // -1 when the library holds no shared symbol.
    int Current() const { return current_; }

    // The two bound fields of the current row.
    const std::string& IdsText() const { return idsText_; }
    void SetIdsText(const std::string& text);
    const std::string& Description() const;
    void SetDescription(const std::string& text);

    // The text form of the current symbol, as the user edits it.
    const std::string& Memo() const { return memo_; }
    void SetMemo(const std::string& text) { memo_ = text; }

    // The current row differs from what the library holds.
    bool Pending() const;

private:
    // Loads the current row's text and previews it (which also puts it back compiled).
    void Edit();
    // Writes the pending edit of the current row into the library.
    TSymbolStoreResult Store();

    TLibrary& library_;
    Canvas& preview_;
    std::unique_ptr<TDraw> draw_;
    std::vector<TSharedSymbol> rows_;
    int current_ = -1;
    TSharedSymbol stored_;  // the current row as the library holds it
    std::string idsText_;
    std::string memo_;
};

}  // namespace cavora
