/*
 * Supplies symbol byte code and labels from the library's caches, and keeps the built form of each
 * symbol for one paint. TSymbolCache packs id and flags into one 64-bit key and builds an entry
 * only on its first request.
 */
#include "symbols/SymbolSource.h"

#include "library/Library.h"
#include "symbols/Draw.h"

namespace cavora {

std::optional<std::string> TLibrarySymbolSource::ArticleSchema(int id)
{
    return library_.CachedArticleSchema(id);
}

std::optional<std::string> TLibrarySymbolSource::SharedSchema(int ids)
{
    return library_.CachedSharedSchema(ids);
}

std::optional<std::string> TLibrarySymbolSource::ArticleName(int id)
{
    return library_.CachedArticleName(id);
}

// ---- TSymbolCache ----------------------------------------------------------------------------

const std::string& TSymbolCache::Article(int id, int flags)
{
    // Returned references stay valid across later inserts, since rehashing an unordered_map never
    // moves its elements.
    auto it = articles_.find(Key(id, flags));
    if (it == articles_.end())
        it = articles_.emplace(Key(id, flags), ArticleSymbol(source_, id, flags)).first;
    return it->second;
}

const std::string& TSymbolCache::Shared(int ids, int flags)
{
    auto it = shared_.find(Key(ids, flags));
    if (it == shared_.end())
        it = shared_.emplace(Key(ids, flags), SharedSymbol(source_, ids, flags)).first;
    return it->second;
}

const std::optional<std::string>& TSymbolCache::Name(int id)
{
    auto it = names_.find(id);
    if (it == names_.end())
        it = names_.emplace(id, source_ ? source_->ArticleName(id) : std::nullopt).first;
    return it->second;
}

}  // namespace cavora
