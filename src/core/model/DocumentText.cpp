#include "model/DocumentText.h"

#include <unordered_map>
#include <unordered_set>

#include "text/CodePage.h"
#include "text/NumberFormat.h"
#include "text/XmlPullParser.h"

namespace cavora {
namespace {

constexpr const char* kCrLf = "\r\n";
constexpr char kVerticalTab = '\x0B';

void AppendReference(std::string& out, char32_t c)
{
    out += "&#" + std::to_string(static_cast<uint32_t>(c)) + ";";
}

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Shared by attribute and content escaping: '&' and '<' always, characters the file's
// code page lacks as references, the character 0 (which would end the file) dropped.
bool EscapeCommon(std::string& out, std::string_view text, size_t& pos)
{
    const char ch = text[pos];
    if (ch == '&') { out += "&amp;"; ++pos; return true; }
    if (ch == '<') { out += "&lt;"; ++pos; return true; }
    if (ch == '\0') { ++pos; return true; }
    if (static_cast<unsigned char>(ch) >= 0x80) {
        const size_t start = pos;
        const char32_t c = DecodeUtf8(text, pos);
        if (c == 0xFFFD || Cp1252FromUnicode(c) < 0) AppendReference(out, c);
        else out.append(text.substr(start, pos - start));
        return true;
    }
    return false;
}

std::string EscapeAttributeValue(std::string_view text, bool lineFeedAsVerticalTab)
{
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        if (EscapeCommon(out, text, pos)) continue;
        const char ch = text[pos++];
        switch (ch) {
        case '\'': out += "&apos;"; break;
        case '\r': out += "&#13;"; break;
        case '\t': out += "&#9;"; break;
        case '\n':
            if (lineFeedAsVerticalTab) out += kVerticalTab;
            else out += "&#10;";
            break;
        default: out += ch;
        }
    }
    return out;
}

// Item k of a value list; the default 0 when the list is shorter.
using TItems = std::vector<std::string_view>;

int IntItem(const TItems& items, size_t k) { return k < items.size() ? ParseInt(items[k]) : 0; }

double RealItem(const TItems& items, size_t k)
{
    return k < items.size() ? ParseReal(items[k]) : 0;
}

int IntAttribute(const TXmlParser& p, std::string_view name)
{
    return TryParseInt(p.Value(name)).value_or(0);
}

int32_t Offset(int32_t value, int32_t delta)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(delta));
}

}  // namespace

std::string EscapeNodeText(std::string_view text) { return EscapeAttributeValue(text, true); }
std::string EscapeAttribute(std::string_view text) { return EscapeAttributeValue(text, false); }

std::string EscapeContent(std::string_view text)
{
    // The reader trims content and packs white space, so only a single blank between two
    // other characters may stay as it is.
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        if (EscapeCommon(out, text, pos)) continue;
        const char ch = text[pos];
        if (ch == ' ') {
            const bool inner = pos > 0 && pos + 1 < text.size() && !IsWhite(text[pos - 1]) &&
                               !IsWhite(text[pos + 1]);
            out += inner ? " " : "&#32;";
        } else if (ch == '\t' || ch == '\r' || ch == '\n') {
            AppendReference(out, static_cast<unsigned char>(ch));
        } else {
            out += ch;
        }
        ++pos;
    }
    return out;
}

std::string WriteGraphBlock(const graph& g, bool wholeGraph)
{
    std::vector<node*> written;
    if (wholeGraph) {
        for (int n = 1; n <= g.NodeCount(); ++n) written.push_back(g.NodeAt(n));
    } else {
        for (node* v : g.selection) written.push_back(v);
    }
    std::unordered_map<const node*, int> index;
    index.reserve(written.size());
    for (size_t i = 0; i < written.size(); ++i)
        index.emplace(written[i], static_cast<int>(i));

    std::string s = "<graph version='1.0'>\r\n<nodes>\r\n";
    for (size_t i = 0; i < written.size(); ++i) {
        const TGDNode& el = written[i]->Element();
        s += "<node i='" + std::to_string(i) + "' " + el.WriteAttributes() + ">";
        for (size_t p = 0; p < el.pins.size(); ++p) {
            const TPin& pin = el.pins[p];
            if (pin.state != kPinSource) continue;
            for (const TXS& xs : pin.signals) {
                if (xs.user != 1) continue;
                s += kCrLf;
                s += "      <source pad='" + std::to_string(p) + "' alias='" +
                     EscapeAttribute(xs.alias.str()) + "' f='" + FormatReal(xs.f) + "' m='" +
                     FormatReal(xs.m) + "' l='" + FormatReal(xs.l) + "' sn='" +
                     FormatReal(xs.sn) + "'/>";
            }
        }
        s += "</node>\r\n";
    }
    s += "</nodes>\r\n<edges>\r\n";
    for (int n = 1; n <= g.EdgeCount(); ++n) {
        const edge* e = g.EdgeAt(n);
        const auto a = index.find(e->from);
        const auto b = index.find(e->to);
        if (a == index.end() || b == index.end()) continue;
        s += "<edge link='" + std::to_string(a->second) + ";" + std::to_string(b->second) +
             "' " + e->Element().WriteAttributes() + "/>\r\n";
    }
    s += "</edges>\r\n</graph>\r\n";
    return s;
}

std::string DocumentText(graph& g, const std::string& customer, const std::string& description)
{
    g.writeScope = 0;
    std::string s = "<project>\r\n<customer>" + EscapeContent(customer) +
                    "</customer>\r\n<description>" + EscapeContent(description) +
                    "</description>\r\n";
    s += g.Write();
    s += "</project>\r\n";
    g.writeScope = 1;
    return s;
}

std::string SelectionText(graph& g)
{
    g.writeScope = 1;
    return g.Write();
}

namespace {

// A pin number of a cable or a source position names pin `number`; components whose pins
// come from the document grow to hold it.
constexpr int kMaxPins = 255;
// The value lists the reader takes items from: `link` and `pad` are pairs; `points` is the
// count of interior vertices followed by x and y of each, the two ends being left out.
constexpr size_t kPairItems = 2;
constexpr int kMaxInteriorPoints = kMaxCablePoints - 2;
constexpr size_t kPointsItems = 1 + 2 * static_cast<size_t>(kMaxInteriorPoints);

class TGraphTextReader {
public:
    TGraphTextReader(graph& g, const TReadContext& context) : g_(g), context_(context) {}

    int Read(std::string_view text);

private:
    void ReadNode(const TXmlParser& p);
    void ReadEdge(const TXmlParser& p);
    void ReadSource(const TXmlParser& p);
    node* NodeAtPosition(int position) const;
    // Whether the component has at least `number` pins, growing one whose pins come from the
    // document.
    bool HasPin(node* v, int number);
    // A pin that is both a cable end and a source stays a source, so that its rows are kept;
    // the conflict is counted as a problem.
    void Connect(TPin& pin);
    // Splits an attribute's value list into the given item list, which stays valid until the
    // next part is scanned. Only the first `used` items are taken, the ones the reader looks
    // at, so that a list of millions of items is never held; `cut` tells whether there were
    // more.
    static const TItems& Split(const TXmlParser& p, std::string_view attribute, TItems& items,
                               size_t used, bool* cut = nullptr)
    {
        const bool more = SplitValueList(p.Value(attribute), items, used);
        if (cut) *cut = more;
        return items;
    }
    // Item 0 of a single value: the reader treats single values as lists of one item.
    int FirstInt(const TXmlParser& p, std::string_view a)
    {
        return IntItem(Split(p, a, scratch_, 1), 0);
    }
    double FirstReal(const TXmlParser& p, std::string_view a)
    {
        return RealItem(Split(p, a, scratch_, 1), 0);
    }

    graph& g_;
    const TReadContext& context_;
    int32_t dx_ = 0;
    int32_t dy_ = 0;
    int problems_ = 0;
    node* last_ = nullptr;
    std::vector<TVertexRef> vertices_;
    // Item lists kept from element to element so that splitting allocates nothing.
    TItems link_, points_, pad_, scratch_;
    // Components whose pin count the library does not give: their pins are the ones the
    // document names.
    std::unordered_set<const node*> pinsFromDocument_;

    // The enclosing elements, whose end tags show that the text was read to its end.
    enum TTagKind { kTagStart, kTagEmpty, kTagEnd };
    struct TBlock {
        std::string_view name;
        bool opened = false;
        bool closed = false;
    };
    TBlock blocks_[2] = {{"project"}, {"graph"}};
    bool recognised_ = false;  // some element of the format was seen
    void NoteTag(std::string_view name, TTagKind kind);
};

bool IsDocumentElement(std::string_view name)
{
    for (const char* known : {"project", "customer", "description", "graph", "nodes", "node",
                              "edges", "edge", "source"})
        if (name == known) return true;
    return false;
}

void TGraphTextReader::NoteTag(std::string_view name, TTagKind kind)
{
    if (!recognised_ && IsDocumentElement(name)) recognised_ = true;
    for (TBlock& b : blocks_) {
        if (name != b.name) continue;
        if (kind == kTagStart) b.opened = true;
        else if (kind == kTagEnd) b.closed = true;
    }
}

node* TGraphTextReader::NodeAtPosition(int position) const
{
    if (position < 0 || position >= g_.selection.Count()) throw EListError(position);
    return g_.selection[position];
}

bool TGraphTextReader::HasPin(node* v, int number)
{
    TGDNode& el = v->Element();
    if (number <= static_cast<int>(el.pins.size())) return true;
    // Only a component has pins, and no more than a pin number can name.
    if (el.type != kNodeComponent || number > kMaxPins) {
        ++problems_;
        return false;
    }
    // The document knows more pins than the library's article (a document made with another
    // version of the library): they are kept, so that saving loses nothing, and counted.
    if (!pinsFromDocument_.contains(v)) ++problems_;
    el.pins.resize(static_cast<size_t>(number));
    return true;
}

void TGraphTextReader::Connect(TPin& pin)
{
    if (pin.state == kPinSource) {
        ++problems_;
        return;
    }
    pin.state = kPinConnected;
}

void TGraphTextReader::ReadNode(const TXmlParser& p)
{
    const int32_t id = IntAttribute(p, "id");
    std::string nodeText = p.Value("text");
    for (char& c : nodeText)
        if (c == kVerticalTab) c = '\n';
    const int32_t y = Offset(IntAttribute(p, "y"), dy_);
    const int32_t x = Offset(IntAttribute(p, "x"), dx_);
    const int32_t type = IntAttribute(p, "type");
    auto el = std::make_unique<TGDNode>(type, x, y, id, std::move(nodeText));
    el->SetR(IntAttribute(p, "r"));
    el->pins.clear();
    bool fromDocument = false;
    if (type == kNodeComponent) {
        if (context_.pinCount) {
            if (const std::optional<int> n = context_.pinCount(id)) {
                el->ResetPins(std::min(*n, kMaxPins));
            } else {
                // An article the library lacks: its cables and sources are kept on the pins
                // the document names, and the unknown article is counted.
                fromDocument = true;
                ++problems_;
            }
        } else {
            // Without a library every component has the pins its cables and sources name.
            fromDocument = true;
        }
        const TItems& items = Split(p, "regulation", scratch_, kRegulationGroups);
        for (size_t k = 0; k < kRegulationGroups; ++k)
            el->regulation[k] = static_cast<uint8_t>(IntItem(items, k) & 0xFF);
    } else if (type == kNodePartList || type == kNodePage) {
        el->q = FirstReal(p, "q");
    }
    last_ = g_.AddNode(std::move(el));
    if (fromDocument) pinsFromDocument_.insert(last_);
    g_.selection.Add(last_);
}

void TGraphTextReader::ReadEdge(const TXmlParser& p)
{
    const TItems& link = Split(p, "link", link_, kPairItems);
    node* a = NodeAtPosition(IntItem(link, 0));
    node* b = NodeAtPosition(IntItem(link, 1));
    const int32_t id = IntAttribute(p, "id");
    bool pointsCut = false;
    const TItems& points = Split(p, "points", points_, kPointsItems, &pointsCut);
    // Interior vertices beyond what a cable can hold are not read; a cable that names more,
    // by its count or by the length of its list, has lost them, which is counted.
    const int named = IntItem(points, 0);
    const int n = std::clamp(named, 0, kMaxInteriorPoints);
    const bool pointsLost = pointsCut || named > kMaxInteriorPoints;
    const TItems& pad = Split(p, "pad", pad_, kPairItems);
    const int32_t fromPin = IntItem(pad, 0);
    const int32_t toPin = IntItem(pad, 1);
    TPoint pts[kMaxCablePoints]{};
    for (int i = 0; i < n; ++i) {
        pts[i + 1].x = Offset(IntItem(points, 2 * i + 1), dx_);
        pts[i + 1].y = Offset(IntItem(points, 2 * i + 2), dy_);
    }
    if (!HasPin(a, fromPin) || !HasPin(b, toPin)) return;
    const double length = FirstReal(p, "length");
    if (toPin != 0) {
        // A cable joins two pins; a pin number below 1 names no pin. The index is reported
        // in 64 bits so that the most negative pin number cannot overflow.
        if (fromPin < 1) throw EListError(static_cast<long long>(fromPin) - 1);
        if (toPin < 1) throw EListError(static_cast<long long>(toPin) - 1);
    }
    if (pointsLost) ++problems_;
    g_.AddEdge(a, b, std::make_unique<TGDEdge>(fromPin, toPin, n + 2, pts, length, id));
    if (toPin != 0) {
        Connect(a->Element().pins[static_cast<size_t>(fromPin - 1)]);
        Connect(b->Element().pins[static_cast<size_t>(toPin - 1)]);
        // The new cable is the last one.
        const int cable = g_.EdgeCount();
        for (int i = 1; i <= n; ++i)
            if (static_cast<int>(vertices_.size()) < kMaxSelectedVertices)
                vertices_.push_back({cable, i});
    }
}

void TGraphTextReader::ReadSource(const TXmlParser& p)
{
    if (last_ == nullptr) {
        ++problems_;
        return;
    }
    const int position = FirstInt(p, "pad");
    // A component grows to the pin its source names, as it does for a cable (counted when
    // the pin is beyond its article): the writer puts a node's sources before the cables, so
    // a pin that a cable added must take its source again when the saved text is read.
    // Anything else has no such pin.
    const bool component = last_->Element().type == kNodeComponent;
    if (position < 0 || position >= kMaxPins ||
        (!component && position >= static_cast<int>(last_->Element().pins.size())))
        throw EListError(position);
    HasPin(last_, position + 1);
    TXS xs;
    xs.user = 1;
    xs.alias = p.Value("alias");
    xs.f = FirstReal(p, "f");
    xs.m = FirstInt(p, "m");
    xs.l = FirstReal(p, "l");
    xs.sn = FirstReal(p, "sn");
    TPin& pin = last_->Element().pins[static_cast<size_t>(position)];
    if (pin.state == kPinConnected) ++problems_;
    pin.state = kPinSource;
    pin.signals.push_back(std::move(xs));
}

int TGraphTextReader::Read(std::string_view text)
{
    dx_ = g_.readDx;
    dy_ = g_.readDy;
    g_.selection.Clear();

    TXmlParser p;
    p.LoadFromBuffer(text);
    try {
        while (p.Scan()) {
            const TPartType kind = p.CurPartType();
            if (kind == ptStartTag || kind == ptEmptyTag) {
                const std::string& name = p.CurName();
                // A value cut at an unescaped apostrophe has lost the rest of its text.
                if (p.CurTagCut() && IsDocumentElement(name)) ++problems_;
                if (name == "node") ReadNode(p);
                else if (name == "edge") ReadEdge(p);
                else if (name == "source") ReadSource(p);
                NoteTag(name, kind == ptEmptyTag ? kTagEmpty : kTagStart);
            } else if (kind == ptEndTag) {
                NoteTag(p.CurName(), kTagEnd);
            } else if (kind == ptContent) {
                if (p.CurName() == "customer") {
                    if (context_.setCustomer) context_.setCustomer(p.CurContent());
                } else if (p.CurName() == "description") {
                    if (context_.setDescription) context_.setDescription(p.CurContent());
                }
            } else if (kind != ptEndTag) {
                if (context_.message) context_.message("* DEFAULT DECODE *");
            }
        }
    } catch (...) {
        g_.selectedVertices = std::move(vertices_);
        throw;
    }
    g_.selectedVertices = std::move(vertices_);
    if (!recognised_) throw ENotADocument();
    // A text cut short before its closing tags has lost whatever followed.
    for (const TBlock& b : blocks_)
        if (b.opened && !b.closed) ++problems_;
    return problems_;
}

}  // namespace

int ReadGraphText(graph& g, std::string_view text, const TReadContext& context)
{
    return TGraphTextReader(g, context).Read(text);
}

ENotADocument::ENotADocument() : std::runtime_error("non è un documento Cavora") {}

TGraphReader MakeGraphReader(TReadContext context)
{
    return [context = std::move(context)](graph& g, std::string_view text) {
        return ReadGraphText(g, text, context);
    };
}

}  // namespace cavora
