/*
 * Keeps a document's network of nodes and links. The graph owns both through vectors of unique
 * pointers, and each element's carrier points back at the node or link that owns it. A link is
 * listed in the incident list of both of its end nodes, so every removal takes it out of those
 * lists before destroying it. Numbers are 1-based positions in the owning vectors. Reading goes
 * through the reader given to the constructor, and writing goes through WriteGraphBlock.
 */
#include "model/Graph.h"

#include "model/DocumentText.h"
#include "text/NumberFormat.h"

namespace cavora {
namespace {

// Linear scan returning the 1-based position, so the third item gives 3; 0 when the item is not
// listed.
template <typename T>
int NumberOf(const std::vector<std::unique_ptr<T>>& list, const T* item)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == item) return static_cast<int>(i) + 1;
    return 0;
}

// Erases the first owner of the item, which destroys it; does nothing when the item is absent.
template <typename T>
void EraseOwned(std::vector<std::unique_ptr<T>>& list, const T* item)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == item) {
            list.erase(it);
            return;
        }
    }
}

}  // namespace

node::node(std::unique_ptr<TGDNode> element) : element_(std::move(element))
{
    element_->carrier = this;
}

edge::edge(node* from_, node* to_, std::unique_ptr<TGDEdge> element)
    : from(from_), to(to_), element_(std::move(element))
{
    element_->carrier = this;
}

graph::graph(TGraphReader reader) : reader_(std::move(reader)) {}

graph::~graph() { Clear(); }

node* graph::AddNode(std::unique_ptr<TGDNode> element)
{
    nodes_.push_back(std::make_unique<node>(std::move(element)));
    return nodes_.back().get();
}

edge* graph::AddEdge(node* from, node* to, std::unique_ptr<TGDEdge> element)
{
    if (from == nullptr || to == nullptr) return nullptr;
    edges_.push_back(std::make_unique<edge>(from, to, std::move(element)));
    edge* e = edges_.back().get();
    // For a loop (from == to) both lines add to one list, so that node lists the link twice.
    from->incident.Add(e);
    to->incident.Add(e);
    return e;
}

void graph::RemoveEdge(edge* e)
{
    // Detach before erasing: EraseOwned destroys e, and the lists must not keep its address.
    e->from->incident.Remove(e);
    e->to->incident.Remove(e);
    EraseOwned(edges_, e);
}

void graph::RemoveNode(node* v)
{
    // A link from the node to itself is listed twice: detach each link once.
    std::vector<edge*> links;
    for (edge* e : v->incident)
        if (std::find(links.begin(), links.end(), e) == links.end()) links.push_back(e);
    for (edge* e : links) {
        // Only the other end's list is edited here, because v's own list is cleared whole just
        // after; a loop hits v's list, which the clear covers.
        if (e->from == v) e->to->incident.Remove(e);
        else e->from->incident.Remove(e);
        EraseOwned(edges_, e);
    }
    v->incident.Clear();
    // A removed node must not stay reachable through the selection.
    while (selection.Remove(v)) {}
    // Last step, since it destroys v itself.
    EraseOwned(nodes_, v);
}

void graph::Clear()
{
    // Links go first so that none outlives the nodes it points at; the selection is emptied
    // because its pointers now dangle.
    edges_.clear();
    nodes_.clear();
    selection.Clear();
}

edge* graph::EdgeAt(int number) const
{
    // The error carries the 0-based index, so number 0 throws EListError(-1).
    if (number < 1 || number > EdgeCount()) throw EListError(number - 1);
    return edges_[static_cast<size_t>(number - 1)].get();
}

node* graph::NodeAt(int number) const
{
    if (number < 1 || number > NodeCount()) throw EListError(number - 1);
    return nodes_[static_cast<size_t>(number - 1)].get();
}

int graph::NodeNumber(const node* v) const { return NumberOf(nodes_, v); }
int graph::EdgeNumber(const edge* e) const { return NumberOf(edges_, e); }

void graph::Read(std::string_view text)
{
    // With no reader the graph is left as it is and the result is 0.
    readResult_ = reader_ ? reader_(*this, text) : 0;
}

std::string graph::Write() const { return WriteGraphBlock(*this, writeScope == 0); }

void graph::AddSelectedVertex(TVertexRef v)
{
    // At 2047 entries the call is ignored, so the 2048th pair is lost.
    if (static_cast<int>(selectedVertices.size()) < kMaxSelectedVertices)
        selectedVertices.push_back(v);
}

void Reverse(edge& e)
{
    std::swap(e.from, e.to);
    TGDEdge& el = e.Element();
    std::swap(el.fromPin, el.toPin);
    // Only the first pointCount points are reversed: A,B,C with pointCount 3 become C,B,A, and
    // later slots stay.
    std::reverse(el.points.begin(), el.points.begin() + el.pointCount);
}

}  // namespace cavora
