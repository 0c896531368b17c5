#pragma once
// The network of one document: nodes carrying placed elements and links carrying
// connections, with the editor's selection.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/Elements.h"

namespace cavora {

class graph;

// An ordered list of references that owns nothing.
template <typename T>
class TRefList {
public:
    void Add(T* item) { items_.push_back(item); }
    // Removes the first occurrence; false when the item is not listed.
    bool Remove(const T* item)
    {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return false;
        items_.erase(it);
        return true;
    }
    int IndexOf(const T* item) const
    {
        auto it = std::find(items_.begin(), items_.end(), item);
        return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    }
    bool Contains(const T* item) const { return IndexOf(item) >= 0; }
    T* operator[](int index) const { return items_.at(static_cast<size_t>(index)); }
    int Count() const { return static_cast<int>(items_.size()); }
    void Clear() { items_.clear(); }
    bool Empty() const { return items_.empty(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T*> items_;
};

using TNodeList = TRefList<node>;
using TEdgeList = TRefList<edge>;

class node {
public:
    explicit node(std::unique_ptr<TGDNode> element);
    TGDNode& Element() const { return *element_; }
    int IncidentCount() const { return incident.Count(); }
    edge* IncidentAt(int index) const { return incident[index]; }

    TEdgeList incident;

private:
    std::unique_ptr<TGDNode> element_;
};

class edge {
public:
    edge(node* from, node* to, std::unique_ptr<TGDEdge> element);
    TGDEdge& Element() const { return *element_; }

    node* from;
    node* to;

private:
    std::unique_ptr<TGDEdge> element_;
};

// A selected interior point of a cable: the cable's number and the point's index.
struct TVertexRef {
    int cable = 0;
    int vertex = 0;
    bool operator==(const TVertexRef&) const = default;
};

// The selected-vertex list holds at most this many pairs; further ones are ignored.
constexpr int kMaxSelectedVertices = 2047;

using TGraphReader = std::function<int(graph&, std::string_view)>;

class graph {
public:
    explicit graph(TGraphReader reader = {});
    ~graph();
    graph(const graph&) = delete;
    graph& operator=(const graph&) = delete;

    node* AddNode(std::unique_ptr<TGDNode> element);
    // Creates nothing and returns nullptr when either node is missing.
    edge* AddEdge(node* from, node* to, std::unique_ptr<TGDEdge> element);
    void RemoveEdge(edge* e);
    void RemoveNode(node* v);
    void Clear();

    // By 1-based number; a number outside 1..count throws EListError.
    edge* EdgeAt(int number) const;
    node* NodeAt(int number) const;
    int NodeCount() const { return static_cast<int>(nodes_.size()); }
    int EdgeCount() const { return static_cast<int>(edges_.size()); }
    // 1-based number of a node or link; 0 when it is not in this graph.
    int NodeNumber(const node* v) const;
    int EdgeNumber(const edge* e) const;

    // Reads a text into the graph (without clearing it) and keeps the reader's result.
    // A read stopped by a malformed value throws; what was read stays.
    void Read(std::string_view text);
    int ReadResult() const { return readResult_; }
    // The graph block of the selection (write scope 1) or of the whole graph (scope 0).
    std::string Write() const;

    // Appends a selected vertex unless the list is full.
    void AddSelectedVertex(TVertexRef v);

    TNodeList selection;
    uint8_t writeScope = 1;
    int32_t readDx = 0;
    int32_t readDy = 0;
    std::vector<TVertexRef> selectedVertices;

private:
    std::vector<std::unique_ptr<node>> nodes_;
    std::vector<std::unique_ptr<edge>> edges_;
    TGraphReader reader_;
    int readResult_ = 0;
};

// Swaps the ends of a cable: its nodes, its pins and the order of its points.
void Reverse(edge& e);

}  // namespace cavora
