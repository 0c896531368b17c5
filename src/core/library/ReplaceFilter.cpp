/*
 * Looks up the given article once, at construction, and keeps copies of its parent, alternative
 * code and type. `Rows`, `StartRow` and `Accepts` answer from those copies. When the lookup fails,
 * `parent_` stays empty, `code_` stays empty and `kind_` stays `kNoKind`.
 */
#include "library/ReplaceFilter.h"

namespace cavora {

TReplaceFilter::TReplaceFilter(TLibrary& library, int givenArticle)
    : library_(library), given_(givenArticle)
{
    if (const std::optional<TArticle> a = library_.FindArticle(givenArticle)) {
        parent_ = a->IDParent;
        code_ = a->CodeAlt;
        kind_ = a->IDType;
        caption_ = "   Sostituisci " + code_ + " con...";
    }
}

std::vector<TArticle> TReplaceFilter::Rows(bool showAll) const
{
    // An empty `parent_` means the article was not found, so the full visible list is offered
    // instead.
    if (showAll || !parent_) return library_.VisibleArticles();
    return library_.ReplacementCandidates(*parent_);
}

std::optional<int> TReplaceFilter::StartRow(const TArticleTree& tree) const
{
    return tree.FindCode(code_);
}

bool TReplaceFilter::Accepts(const TArticle* row) const
{
    // A group row is no article: a component given one would lose every pin.
    return row && row->IDType != kArticleGroup && row->IDType == kind_;
}

}  // namespace cavora
