#include "symbols/SymbolSource.h"

#include "library/Library.h"

namespace cavora {

std::optional<std::string> TLibrarySymbolSource::ArticleSchema(int id)
{
    return library_.ArticleSchema(id);
}

std::optional<std::string> TLibrarySymbolSource::SharedSchema(int ids)
{
    return library_.SharedSchema(ids);
}

std::optional<std::string> TLibrarySymbolSource::ArticleName(int id)
{
    return library_.ArticleName(id);
}

}  // namespace cavora
