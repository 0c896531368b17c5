#pragma once
// Where symbol drawing reads its byte code and labels. The desktop program reads the library;
// tests and previews can hand in symbols from memory.
#include <optional>
#include <string>

namespace cavora {

class TLibrary;

class ISymbolSource {
public:
    virtual ~ISymbolSource() = default;
    // The "Schema" of an article (byte code without the end byte); nothing when the article
    // is missing.
    virtual std::optional<std::string> ArticleSchema(int id) = 0;
    // The "Schema" of a shared symbol by its "IDs"; nothing when there is none.
    virtual std::optional<std::string> SharedSchema(int ids) = 0;
    // The article's "CodeAlt", its label on the drawing.
    virtual std::optional<std::string> ArticleName(int id) = 0;
};

// Reads symbols through the library's cache, which a write to the library empties.
class TLibrarySymbolSource : public ISymbolSource {
public:
    explicit TLibrarySymbolSource(TLibrary& library) : library_(library) {}

    std::optional<std::string> ArticleSchema(int id) override;
    std::optional<std::string> SharedSchema(int ids) override;
    std::optional<std::string> ArticleName(int id) override;

private:
    TLibrary& library_;
};

}  // namespace cavora
