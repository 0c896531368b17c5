#pragma once
// The operations that put components and cables into a drawing and take them out again:
// dropping a library article, giving a node another article, the automatic design's
// placement, and deleting. None records an undo snapshot; the command that calls them does.
#include <functional>
#include <optional>

#include "model/Graph.h"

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

}  // namespace cavora
