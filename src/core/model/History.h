#pragma once
// Undo history: a short list of texts of the whole graph. Undoing reads an older text back
// into the graph; the customer and description are not part of it.
#include <string>
#include <vector>

#include "model/Graph.h"

namespace cavora {

// The current drawing and five steps back.
inline constexpr int kHistoryCapacity = 6;

class THistory {
public:
    // Records the drawing unless it equals the entry at the position. Steps that could have
    // been redone are dropped; beyond the capacity the oldest entry goes.
    void Push(graph& g);
    // Replace the drawing by the previous or next entry; false (nothing changes) at the ends.
    bool Undo(graph& g);
    bool Redo(graph& g);
    bool CanUndo() const { return position_ != 0; }
    bool CanRedo() const { return position_ < Count() - 1; }
    void Clear();

    int Position() const { return position_; }
    int Count() const { return static_cast<int>(entries_.size()); }
    const std::string& Entry(int index) const { return entries_.at(static_cast<size_t>(index)); }

private:
    void Restore(graph& g);

    std::vector<std::string> entries_;
    int position_ = 0;
};

}  // namespace cavora
