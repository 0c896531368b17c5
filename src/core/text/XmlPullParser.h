#pragma once
// A lenient pull parser for the XML-like texts of documents and symbols. It never rejects a
// text: what it cannot make sense of becomes content or ends the scan.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cavora {

enum TPartType {
    ptNone,
    ptStartTag,
    ptEmptyTag,
    ptEndTag,
    ptContent,
    ptDeclaration,            // <?xml ... ?>
    ptComment,                // <!-- ... -->
    ptProcessingInstruction,  // <?target ... ?>
    ptDocumentType,           // <!DOCTYPE ... >
    ptCData,                  // <![CDATA[ ... ]]>
};

// Replaces the predefined entity references and numeric character references; anything
// else that starts with '&' stays as it is.
std::string ResolveReferences(std::string_view text);

class TXmlParser {
public:
    // The parser keeps its own copy of the buffer.
    void LoadFromBuffer(std::string_view text);
    void StartScan();
    // Moves to the next part; false at the end of the text.
    bool Scan();

    TPartType CurPartType() const { return partType_; }
    // Tag name; for content, the name of the tag that came last before it.
    const std::string& CurName() const { return name_; }
    // Trimmed content with white-space runs packed, references resolved.
    const std::string& CurContent() const { return content_; }
    // The value of a named attribute of the current tag; empty when absent.
    const std::string& Value(std::string_view attribute) const;
    // Whether the current tag's quotes could not be paired (an unescaped apostrophe in a
    // value): it was ended at its first '>', and a value may have been cut there.
    bool CurTagCut() const { return tagCut_; }
    bool HasAttribute(std::string_view attribute) const;

private:
    bool ScanTag();
    void ParseAttributes(std::string_view body);
    // The '>' that ends the tag whose attributes start at `from`; false when the quotes
    // cannot be paired.
    bool FindTagEnd(std::string_view s, size_t from, size_t& end) const;

    std::string buffer_;
    size_t pos_ = 0;
    TPartType partType_ = ptNone;
    std::string name_;
    std::string lastTagName_;
    std::string content_;
    // The first attributeCount_ entries are the current tag's; the rest keep their storage.
    std::vector<std::pair<std::string, std::string>> attributes_;
    size_t attributeCount_ = 0;
    bool tagCut_ = false;
};

}  // namespace cavora
