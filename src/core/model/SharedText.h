#pragma once
// A text that many records may hold at once. The analysis gives every row it creates the
// alias of the source the row comes from: with a shared text that costs a reference, not a
// copy, so that memory stays proportional to the document plus the rows however long the
// alias. The text never changes once made; assigning gives the holder a new one.
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace cavora {

class TSharedText {
public:
    TSharedText() = default;
    TSharedText(std::string text)
        : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text)))
    {
    }
    TSharedText(const char* text) : TSharedText(std::string(text)) {}

    const std::string& str() const { return text_ ? *text_ : Empty(); }
    operator const std::string&() const { return str(); }
    bool empty() const { return !text_; }
    size_t size() const { return str().size(); }
    // Whether two holders share one text (not merely equal ones).
    bool SharesWith(const TSharedText& other) const { return text_ == other.text_; }

    friend bool operator==(const TSharedText& a, std::string_view b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& out, const TSharedText& t) { return out << t.str(); }

private:
    static const std::string& Empty()
    {
        static const std::string empty;
        return empty;
    }
    std::shared_ptr<const std::string> text_;
};

}  // namespace cavora
