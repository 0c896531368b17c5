#pragma once
// Where symbol drawing reads its byte code and labels. The desktop program reads the library;
// tests and previews can hand in symbols from memory.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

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

// The symbols of one paint: each article and shared symbol is read and turned once per
// orientation, then drawn as often as the drawing repeats it. A paint never changes the
// library, so nothing here can go stale within it; the next paint starts a new cache and
// sees whatever was written meanwhile. The answers stay valid while the cache lives.
class TSymbolCache {
public:
    explicit TSymbolCache(ISymbolSource* source) : source_(source) {}
    TSymbolCache(const TSymbolCache&) = delete;
    TSymbolCache& operator=(const TSymbolCache&) = delete;

    ISymbolSource* Source() const { return source_; }
    // As ArticleSymbol and SharedSymbol.
    const std::string& Article(int id, int flags);
    const std::string& Shared(int ids, int flags);
    // As the source's ArticleName; nothing without a source.
    const std::optional<std::string>& Name(int id);

private:
    static uint64_t Key(int id, int flags)
    {
        return static_cast<uint64_t>(static_cast<uint32_t>(id)) << 32 |
               static_cast<uint32_t>(flags);
    }

    ISymbolSource* source_ = nullptr;
    std::unordered_map<uint64_t, std::string> articles_;
    std::unordered_map<uint64_t, std::string> shared_;
    std::unordered_map<int, std::optional<std::string>> names_;
};

}  // namespace cavora
