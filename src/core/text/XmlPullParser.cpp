#include "text/XmlPullParser.h"

#include "text/CodePage.h"

#include <algorithm>

namespace cavora {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || u >= 0x80;
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool StartsWith(std::string_view s, size_t pos, std::string_view prefix)
{
    return s.compare(pos, prefix.size(), prefix) == 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Trims and packs every run of white space into one blank.
std::string PackSpaces(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    bool pending = false;
    for (const char c : s) {
        if (IsSpace(c)) {
            pending = !out.empty();
            continue;
        }
        if (pending) out += ' ';
        pending = false;
        out += c;
    }
    return out;
}

// The most characters a reference takes, its '&' and ';' included: room for the longest
// ("&#x10FFFF;", "&#1114111;") with a few leading zeros. A ';' further on ends none.
constexpr size_t kMaxReferenceLength = 13;

}  // namespace

std::string ResolveReferences(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // The first ';' after the '&' at hand, found again only once the reading has passed it:
    // a text of many '&' and few ';' is searched once, not once for every '&'.
    size_t semi = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            // Up to the next reference in one piece.
            const size_t amp = std::min(text.find('&', i), text.size());
            out.append(text.substr(i, amp - i));
            i = amp;
            continue;
        }
        if (semi != std::string_view::npos && semi <= i) semi = text.find(';', i + 1);
        if (semi == std::string_view::npos || semi - i >= kMaxReferenceLength) {
            out += text[i++];
            continue;
        }
        const std::string_view ref = text.substr(i + 1, semi - i - 1);
        bool resolved = true;
        if (ref == "lt") out += '<';
        else if (ref == "gt") out += '>';
        else if (ref == "amp") out += '&';
        else if (ref == "apos") out += '\'';
        else if (ref == "quot") out += '"';
        else if (ref.size() > 1 && ref[0] == '#') {
            const bool hex = ref[1] == 'x' || ref[1] == 'X';
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            char32_t code = 0;
            resolved = !digits.empty();
            for (const char c : digits) {
                int d;
                if (c >= '0' && c <= '9') d = c - '0';
                else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
                else { resolved = false; break; }
                code = code * (hex ? 16 : 10) + static_cast<char32_t>(d);
                if (code > 0x10FFFF) { resolved = false; break; }
            }
            if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) resolved = false;
            if (resolved) AppendUtf8(out, code);
        } else {
            resolved = false;
        }
        if (resolved) {
            i = semi + 1;
        } else {
            out += text[i++];
        }
    }
    return out;
}

void TXmlParser::LoadFromBuffer(std::string_view text)
{
    // A character 0 ends the text, as it would end a C string.
    buffer_.assign(text.substr(0, text.find('\0')));
    StartScan();
}

void TXmlParser::StartScan()
{
    pos_ = 0;
    partType_ = ptNone;
    name_.clear();
    lastTagName_.clear();
    content_.clear();
    attributeCount_ = 0;
}

bool TXmlParser::Scan()
{
    const std::string_view s = buffer_;
    while (pos_ < s.size()) {
        attributeCount_ = 0;
        tagCut_ = false;
        content_.clear();
        if (s[pos_] == '<' && ScanTag()) return true;

        // Content runs to the next '<' that opens something we can read as a tag.
        size_t end = pos_ + 1;
        for (;;) {
            end = s.find('<', end);
            if (end == std::string_view::npos) { end = s.size(); break; }
            const char next = end + 1 < s.size() ? s[end + 1] : '\0';
            if (IsNameStart(next) || next == '/' || next == '!' || next == '?') break;
            ++end;
        }
        const std::string packed = PackSpaces(s.substr(pos_, end - pos_));
        pos_ = end;
        if (packed.empty()) continue;
        partType_ = ptContent;
        name_ = lastTagName_;
        content_ = ResolveReferences(packed);
        return true;
    }
    partType_ = ptNone;
    return false;
}

// At a '<': reads one markup part. False when the '<' does not open markup (it is then
// read as content); at an unterminated markup the rest of the text is consumed.
bool TXmlParser::ScanTag()
{
    const std::string_view s = buffer_;
    const size_t start = pos_;
    auto finish = [&](std::string_view closer, TPartType type) {
        const size_t close = s.find(closer, start);
        const size_t bodyEnd = close == std::string_view::npos ? s.size() : close;
        pos_ = close == std::string_view::npos ? s.size() : close + closer.size();
        partType_ = type;
        return bodyEnd;
    };

    if (StartsWith(s, start, "<!--")) {
        finish("-->", ptComment);
        name_.clear();
        return true;
    }
    if (StartsWith(s, start, "<![CDATA[")) {
        const size_t bodyEnd = finish("]]>", ptCData);
        content_.assign(s.substr(start + 9, bodyEnd > start + 9 ? bodyEnd - start - 9 : 0));
        name_.clear();
        return true;
    }
    if (StartsWith(s, start, "<!")) {
        // Document type, possibly with an internal subset in brackets.
        size_t p = start + 2;
        int depth = 0;
        while (p < s.size() && !(s[p] == '>' && depth == 0)) {
            if (s[p] == '[') ++depth;
            else if (s[p] == ']' && depth > 0) --depth;
            ++p;
        }
        pos_ = p < s.size() ? p + 1 : s.size();
        partType_ = ptDocumentType;
        name_ = "DOCTYPE";
        return true;
    }
    if (StartsWith(s, start, "<?")) {
        size_t p = start + 2;
        const size_t nameStart = p;
        while (p < s.size() && IsNameChar(s[p])) ++p;
        name_.assign(s.substr(nameStart, p - nameStart));
        const size_t bodyEnd = finish("?>", EqualsNoCase(name_, "xml") ? ptDeclaration
                                                                        : ptProcessingInstruction);
        if (partType_ == ptDeclaration && bodyEnd > p) ParseAttributes(s.substr(p, bodyEnd - p));
        return true;
    }

    const bool endTag = start + 1 < s.size() && s[start + 1] == '/';
    size_t p = start + (endTag ? 2 : 1);
    if (p >= s.size() || !IsNameStart(s[p])) {
        if (!endTag) return false;
    }
    const size_t nameStart = p;
    while (p < s.size() && IsNameChar(s[p])) ++p;
    name_.assign(s.substr(nameStart, p - nameStart));

    // The tag ends at the first '>' outside a quoted attribute value; a value may span line
    // ends (older files hold multi-line texts with raw CR LF). A value cut short by an
    // unescaped apostrophe (as older files hold them too) leaves the quotes paired wrongly:
    // then the tag ends at its first '>' instead, and the tag is marked as cut.
    size_t q = 0;
    tagCut_ = false;
    if (!FindTagEnd(s, p, q)) {
        const size_t gt = s.find('>', p);
        if (gt == std::string_view::npos) {
            pos_ = s.size();
            partType_ = ptNone;
            return false;
        }
        q = gt;
        tagCut_ = true;
    }
    pos_ = q + 1;
    lastTagName_ = name_;
    if (endTag) {
        partType_ = ptEndTag;
        return true;
    }
    size_t bodyEnd = q;
    if (bodyEnd > p && s[bodyEnd - 1] == '/') {
        partType_ = ptEmptyTag;
        --bodyEnd;
    } else {
        partType_ = ptStartTag;
    }
    ParseAttributes(s.substr(p, bodyEnd - p));
    return true;
}

namespace {

// Whether the text between a tag's name and its '>' is a run of attributes, each a name
// with '=' and a quoted or bare value, separated by white space, with a '/' at most at the end.
bool WellFormedAttributes(std::string_view body)
{
    size_t p = 0;
    const size_t n = body.size();
    for (;;) {
        const size_t before = p;
        while (p < n && IsSpace(body[p])) ++p;
        if (p == n) return true;
        if (body[p] == '/') return p + 1 == n;
        if (p == before && before != 0) return false;  // attributes are apart
        if (!IsNameStart(body[p])) return false;
        while (p < n && IsNameChar(body[p])) ++p;
        while (p < n && IsSpace(body[p])) ++p;
        if (p == n || body[p] != '=') return false;
        ++p;
        while (p < n && IsSpace(body[p])) ++p;
        if (p == n) return false;
        if (body[p] == '\'' || body[p] == '"') {
            const size_t close = body.find(body[p], p + 1);
            if (close == std::string_view::npos) return false;
            p = close + 1;
        } else {
            while (p < n && !IsSpace(body[p]) && body[p] != '/') ++p;
        }
    }
}

}  // namespace

bool TXmlParser::FindTagEnd(std::string_view s, size_t from, size_t& end) const
{
    char quote = 0;
    bool spanned = false;
    for (size_t q = from; q < s.size(); ++q) {
        const char c = s[q];
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else if (c == '\n' || c == '\r') {
                spanned = true;
                // A value never runs on into a line that opens another tag: the quotes are
                // paired wrongly.
                if (q + 2 < s.size() && s[q + 1] == '<' &&
                    (IsNameStart(s[q + 2]) || s[q + 2] == '/'))
                    return false;
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '>') {
            end = q;
            if (!spanned) return true;
            // Across lines only a well-formed run of attributes is believed.
            return WellFormedAttributes(s.substr(from, q - from));
        }
    }
    return false;
}

void TXmlParser::ParseAttributes(std::string_view body)
{
    size_t p = 0;
    const size_t n = body.size();
    while (p < n) {
        while (p < n && !IsNameStart(body[p])) ++p;
        const size_t nameStart = p;
        while (p < n && IsNameChar(body[p])) ++p;
        if (p == nameStart) break;
        const std::string_view name = body.substr(nameStart, p - nameStart);
        while (p < n && IsSpace(body[p])) ++p;
        std::string_view raw;
        if (p < n && body[p] == '=') {
            ++p;
            while (p < n && IsSpace(body[p])) ++p;
            if (p < n && (body[p] == '\'' || body[p] == '"')) {
                const char quote = body[p++];
                const size_t close = body.find(quote, p);
                const size_t end = close == std::string_view::npos ? n : close;
                raw = body.substr(p, end - p);
                p = close == std::string_view::npos ? n : close + 1;
            } else {
                const size_t start = p;
                while (p < n && !IsSpace(body[p])) ++p;
                raw = body.substr(start, p - start);
            }
        }
        // The strings of earlier tags are reused: a document has millions of attributes.
        if (attributeCount_ == attributes_.size()) attributes_.emplace_back();
        auto& [storedName, value] = attributes_[attributeCount_++];
        storedName.assign(name);
        // Literal tabs and line ends become blanks before references are resolved, so a
        // line break written as a character reference survives.
        value.assign(raw);
        for (char& c : value)
            if (c == '\t' || c == '\r' || c == '\n') c = ' ';
        if (value.find('&') != std::string::npos) value = ResolveReferences(value);
    }
}

const std::string& TXmlParser::Value(std::string_view attribute) const
{
    static const std::string kAbsent;
    for (size_t i = 0; i < attributeCount_; ++i)
        if (attributes_[i].first == attribute) return attributes_[i].second;
    return kAbsent;
}

bool TXmlParser::HasAttribute(std::string_view attribute) const
{
    for (size_t i = 0; i < attributeCount_; ++i)
        if (attributes_[i].first == attribute) return true;
    return false;
}

}  // namespace cavora
