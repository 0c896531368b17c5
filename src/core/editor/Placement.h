#pragma once
// The operations that put components and cables into a drawing and take them out again:
// dropping a library article, giving a node another article, the automatic design's
// placement, and deleting. None records an undo snapshot; the command that calls them does.
#include <functional>
#include <optional>
#include <vector>

#include "model/Graph.h"
#include "symbols/Canvas.h"

namespace cavora {

// The library's "N" of an article; nothing when the article is missing or has no pins.
using TPinCountLookup = std::function<std::optional<int>(int article)>;

// An article dragged from the library tree: the "ID", "N" and "IDType" of its row.
struct TDraggedArticle {
    int id = 0;
    std::optional<int> n;
    int idType = 0;
};

// Kinds of article a drawing accepts; loads (kind 5) are refused with kLoadRefusedMessage.
bool PlaceableOnDrawing(int idType);
// Kinds of article a part list accepts: every kind above the group.
bool PlaceableOnPartList(int idType);
inline constexpr const char* kLoadRefusedMessage =
    "Articolo non inseribile nello schema\n"
    "I carichi vengono automaticamente inseriti sulle terminazioni";
// Shown in the status bar when a cable article is dragged onto the drawing.
inline constexpr const char* kCableDropHint =
    "I cavi si disegnano da pin a pin: scegli il cavo nelle proprietà del collegamento";

// The one-entry cache of AddComponent, shared by the whole program: consecutive components of
// the same article look the library up once.
class TArticlePinCache {
public:
    explicit TArticlePinCache(TPinCountLookup lookup = {}) : lookup_(std::move(lookup)) {}
    void SetLookup(TPinCountLookup lookup) { lookup_ = std::move(lookup); }
    // The pin count of the article: looked up when it differs from the cached one. An article
    // not found keeps the previous count, as the cache always has.
    int PinCount(int article);

private:
    TPinCountLookup lookup_;
    int article_ = 0;
    int pinCount_ = 0;
};

// Frees the pins the cable occupies (a test-point link occupies none) and removes it.
void DeleteEdge(graph& g, edge* e);
// Deletes each of the node's cables, then the node.
void DeleteNode(graph& g, node* v);
// Gives the node the article and pinCount pins: cables on pins beyond the new count are
// deleted (last cable of the node first), surplus pins dropped with their signals, missing
// pins added free. Regulation, position, orientation and the other cables stay.
void AssignArticle(graph& g, node* v, int article, int pinCount);
// A new component at world (x, y) with the article, its pins and orientation r.
node* AddComponent(graph& g, TArticlePinCache& cache, int x, int y, int article, int r);
// A new cable between two pins with two points (placed by the next paint), the given article
// and length, and the Edge_PenWidth pen. Both pins become connected when the graph takes it;
// nullptr when it does not.
edge* AddCable(graph& g, node* from, node* to, int fromPin, int toPin, int article,
               double length);

// What a new test point's box must keep clear of: the pin it measures, the paths of the
// cables on that pin, and the body of the pin's component (a circle).
struct TTestPointSurroundings {
    TPoint pin;
    std::vector<std::vector<TPoint>> cables;
    TPoint body;
    int bodyRadius = 0;
};
// The world gap between a pin and the box of its new test point.
inline constexpr int kTestPointGap = 16;
// The top-left corner of a new test point's box of the given world size: beside the pin, on
// the first side (above right, below right, above left, below left) clear of the pin's
// cables and of its component, or failing that the side crossing the fewest of them.
TPoint TestPointAnchor(const TTestPointSurroundings& around, TSize box);

}  // namespace cavora
