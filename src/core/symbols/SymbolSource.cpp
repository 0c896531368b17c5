#include "symbols/SymbolSource.h"

#include "library/Library.h"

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

}  // namespace cavora
