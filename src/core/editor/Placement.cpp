#include "editor/Placement.h"

#include <algorithm>
#include <vector>

#include "editor/CommandRules.h"

namespace cavora {
namespace {

TPin* PinOf(node* v, int number)
{
    std::vector<TPin>& pins = v->Element().pins;
    if (number < 1 || number > static_cast<int>(pins.size())) return nullptr;
    return &pins[static_cast<size_t>(number - 1)];
}

// Whether a cable other than `except` still ends on that pin of the node.
bool PinCarriesOtherCable(const node* v, int pin, const edge* except)
{
    for (const edge* e : v->incident) {
        if (e == except || e->Element().IsTestPointLink()) continue;
        if ((e->from == v && e->Element().fromPin == pin) ||
            (e->to == v && e->Element().toPin == pin))
            return true;
    }
    return false;
}

void FreePin(node* v, int pin, const edge* leaving)
{
    TPin* p = PinOf(v, pin);
    // Only a pin the cable connected is freed: a source keeps its rows (a document may join a
    // cable to a source pin), and a pin that another cable still reaches stays connected.
    if (p == nullptr || p->state != kPinConnected || PinCarriesOtherCable(v, pin, leaving)) return;
    p->state = kPinFree;
}

// The selected vertices name cables by number: those of the removed cable go, later cables
// move down one number.
void ForgetSelectedVertices(graph& g, int cable)
{
    std::vector<TVertexRef>& list = g.selectedVertices;
    std::erase_if(list, [cable](const TVertexRef& v) { return v.cable == cable; });
    for (TVertexRef& v : list)
        if (v.cable > cable) --v.cable;
}

bool InsideRect(TPoint p, const TRect& r)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// Which side of the line through a and b the point lies on: -1, 0 or 1.
int Side(TPoint a, TPoint b, TPoint p)
{
    const long long cross = static_cast<long long>(b.x - a.x) * (p.y - a.y) -
                            static_cast<long long>(b.y - a.y) * (p.x - a.x);
    return (cross > 0) - (cross < 0);
}

bool SegmentsCross(TPoint a, TPoint b, TPoint c, TPoint d)
{
    return Side(a, b, c) * Side(a, b, d) <= 0 && Side(c, d, a) * Side(c, d, b) <= 0;
}

bool SegmentTouchesRect(TPoint a, TPoint b, const TRect& r)
{
    if (InsideRect(a, r) || InsideRect(b, r)) return true;
    const TPoint corners[4]{{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom},
                            {r.left, r.bottom}};
    for (int i = 0; i < 4; ++i) {
        if (SegmentsCross(a, b, corners[i], corners[(i + 1) % 4])) return true;
    }
    return false;
}

bool CircleTouchesRect(TPoint centre, int radius, const TRect& r)
{
    const long long dx = centre.x - std::clamp(centre.x, r.left, r.right);
    const long long dy = centre.y - std::clamp(centre.y, r.top, r.bottom);
    return dx * dx + dy * dy < static_cast<long long>(radius) * radius;
}

}  // namespace

TPoint TestPointAnchor(const TTestPointSurroundings& around, TSize box)
{
    const TPoint p = around.pin;
    const TPoint candidates[4]{
        {p.x + kTestPointGap, p.y - kTestPointGap - box.cy},
        {p.x + kTestPointGap, p.y + kTestPointGap},
        {p.x - kTestPointGap - box.cx, p.y - kTestPointGap - box.cy},
        {p.x - kTestPointGap - box.cx, p.y + kTestPointGap},
    };
    // A cable crossed hides the box's link more than the component's outline does.
    constexpr int kCableWeight = 2;
    int best = 0;
    int bestScore = -1;
    for (int i = 0; i < 4; ++i) {
        const TPoint& a = candidates[i];
        const TRect r{a.x, a.y, a.x + box.cx, a.y + box.cy};
        int score = CircleTouchesRect(around.body, around.bodyRadius, r) ? 1 : 0;
        for (const std::vector<TPoint>& path : around.cables) {
            for (size_t k = 1; k < path.size(); ++k) {
                if (SegmentTouchesRect(path[k - 1], path[k], r)) {
                    score += kCableWeight;
                    break;
                }
            }
        }
        if (bestScore < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
        if (score == 0) break;
    }
    return candidates[best];
}

bool PlaceableOnDrawing(int idType)
{
    return idType >= kArticleKindFirstComponent && idType <= kArticleKindLastComponent;
}

bool PlaceableOnPartList(int idType) { return idType > kArticleKindGroup; }

int TArticlePinCache::PinCount(int article)
{
    if (article != article_) {
        if (lookup_)
            if (const std::optional<int> n = lookup_(article)) pinCount_ = *n;
        article_ = article;
    }
    return pinCount_;
}

void DeleteEdge(graph& g, edge* e)
{
    const TGDEdge& el = e->Element();
    if (!el.IsTestPointLink()) {
        FreePin(e->from, el.fromPin, e);
        FreePin(e->to, el.toPin, e);
    }
    ForgetSelectedVertices(g, g.EdgeNumber(e));
    g.RemoveEdge(e);
}

void DeleteNode(graph& g, node* v)
{
    while (v->IncidentCount() > 0) DeleteEdge(g, v->IncidentAt(v->IncidentCount() - 1));
    g.RemoveNode(v);
}

void AssignArticle(graph& g, node* v, int article, int pinCount)
{
    pinCount = std::max(pinCount, 0);
    TGDNode& el = v->Element();
    const int current = static_cast<int>(el.pins.size());
    if (pinCount < current) {
        // The cables to cut, last of the node's list first. A cable from the node to itself
        // is listed twice and is cut when either of its ends loses its pin.
        std::vector<edge*> cut;
        for (int i = v->IncidentCount() - 1; i >= 0; --i) {
            edge* e = v->IncidentAt(i);
            const TGDEdge& c = e->Element();
            const bool fromHere = e->from == v && c.fromPin > pinCount;
            const bool toHere = e->to == v && c.toPin > pinCount;
            if ((fromHere || toHere) && std::find(cut.begin(), cut.end(), e) == cut.end())
                cut.push_back(e);
        }
        for (edge* e : cut) DeleteEdge(g, e);
    }
    // Surplus pins go with their signal rows; missing ones come free.
    el.pins.resize(static_cast<size_t>(pinCount));
    el.id = article;
}

node* AddComponent(graph& g, TArticlePinCache& cache, int x, int y, int article, int r)
{
    const int pins = cache.PinCount(article);
    node* v = g.AddNode(std::make_unique<TGDNode>(kNodeComponent, x, y, 0, std::string()));
    AssignArticle(g, v, article, pins);
    v->Element().SetR(r);
    return v;
}

edge* AddCable(graph& g, node* from, node* to, int fromPin, int toPin, int article,
               double length)
{
    // A cable only ever joins pins that exist; anything else would name a pin in vain.
    if (from == nullptr || to == nullptr) return nullptr;
    TPin* a = PinOf(from, fromPin);
    TPin* b = PinOf(to, toPin);
    if (a == nullptr || b == nullptr) return nullptr;
    const TPoint ends[2]{};
    edge* e = g.AddEdge(from, to, std::make_unique<TGDEdge>(fromPin, toPin, 2, ends, length,
                                                            article));
    if (e == nullptr) return nullptr;
    e->Element().penWidth = EdgePenWidthSetting();
    a->state = kPinConnected;
    b->state = kPinConnected;
    return e;
}

}  // namespace cavora
