#pragma once
// What the replace dialog "Sostituisci..." offers for a given article: by default the
// visible articles of the same library group, all visible rows on request; which row it
// starts on; and which rows may take the given article's place.
#include <optional>
#include <string>
#include <vector>

#include "library/ArticleTree.h"
#include "library/Library.h"

namespace cavora {

inline constexpr const char* kReplaceCaption = "Sostituisci...";
// The scope list of the editor's replace command.
inline constexpr int kScopeSelection = 0;  // "Selezione"
inline constexpr int kScopeDocument = 1;   // "Intero documento"
// The kind of an article the library lacks: no row has it.
inline constexpr int kNoKind = -1;

class TReplaceFilter {
public:
    TReplaceFilter(TLibrary& library, int givenArticle);

    int Given() const { return given_; }
    // The given article's "CodeAlt" (empty when the library lacks it) and "IDType" (kNoKind).
    const std::string& Code() const { return code_; }
    int Kind() const { return kind_; }
    // "   Sostituisci <code> con..." for an article the library holds, else "Sostituisci...".
    const std::string& Caption() const { return caption_; }

    // The rows offered: every visible row with `showAll`, otherwise the visible articles of
    // the given article's group (all visible rows when the library lacks it).
    std::vector<TArticle> Rows(bool showAll) const;
    // The row the view starts on: the first in tree order whose code holds the given code.
    std::optional<int> StartRow(const TArticleTree& tree) const;
    // Whether a row may take the given article's place: an article of the same kind, never a
    // group.
    bool Accepts(const TArticle* row) const;

private:
    TLibrary& library_;
    int given_ = 0;
    std::optional<int> parent_;
    std::string code_;
    int kind_ = kNoKind;
    std::string caption_ = kReplaceCaption;
};

}  // namespace cavora
