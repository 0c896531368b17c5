#pragma once
// The one text form of a network: document file, clipboard and undo snapshots.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/Graph.h"

namespace cavora {

// What the reader needs from the owner of the graph.
struct TReadContext {
    // Pin count ("N") of an article; nothing when the article is unknown or has none.
    std::function<std::optional<int>(int articleId)> pinCount;
    // The customer and description found in a document text.
    std::function<void(const std::string&)> setCustomer;
    std::function<void(const std::string&)> setDescription;
    // Shown once for every part of a kind the reader does not decode.
    std::function<void(const std::string&)> message;
};

// A text that holds no element of the document format at all (an empty file, another
// program's file): nothing is read from it.
class ENotADocument : public std::runtime_error {
public:
    ENotADocument();
};

// Reads a text into the graph without clearing it first; the nodes read become the selection.
// Returns the number of problems counted: among them an article the library lacks, a pin the
// article does not have, a pin that is both a source and a cable end, a cable naming more
// interior vertices than a cable holds (the rest are not read), and a text that ends before
// the closing tag of its project or graph. A malformed number or reference throws
// EConvertError or EListError; everything read before the failing element stays. A text with
// no element of the format throws ENotADocument.
int ReadGraphText(graph& g, std::string_view text, const TReadContext& context);
// A reader for a graph, bound to its context.
TGraphReader MakeGraphReader(TReadContext context);

// The graph block of the whole graph or of the selection.
std::string WriteGraphBlock(const graph& g, bool wholeGraph);
// The whole document: project, customer, description and the graph written with scope 0;
// the write scope is 1 afterwards.
std::string DocumentText(graph& g, const std::string& customer, const std::string& description);
// The graph block of the selection (scope 1), for the clipboard.
std::string SelectionText(graph& g);

// Escaping that lets every text read back intact. The line feed of a node's text is written
// as a vertical tab, as the format has always done.
std::string EscapeNodeText(std::string_view text);
std::string EscapeAttribute(std::string_view text);
std::string EscapeContent(std::string_view text);

}  // namespace cavora
