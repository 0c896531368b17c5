/*
 * Keeps up to six whole-graph texts with a position naming the current one; Undo and Redo move the
 * position and read that text back.
 */
#include "model/History.h"

namespace cavora {

void THistory::Push(graph& g)
{
    // Scope 0 records the whole graph; afterwards scope is set to 1, whatever it was.
    g.writeScope = 0;
    std::string text = g.Write();
    g.writeScope = 1;

    if (entries_.empty()) {
        position_ = 0;
        entries_.push_back(std::move(text));
        return;
    }
    if (entries_[static_cast<size_t>(position_)] == text) return;

    // Drops the entries that Redo could reach.
    entries_.resize(static_cast<size_t>(position_) + 1);
    entries_.push_back(std::move(text));
    // Six entries at position 5, one push: seven, the oldest goes, position stays 5.
    if (Count() > kHistoryCapacity) entries_.erase(entries_.begin());  // position now names the last
    else ++position_;
}

bool THistory::Undo(graph& g)
{
    if (!CanUndo()) return false;
    --position_;
    Restore(g);
    return true;
}

bool THistory::Redo(graph& g)
{
    if (!CanRedo()) return false;
    ++position_;
    Restore(g);
    return true;
}

void THistory::Clear()
{
    entries_.clear();
    position_ = 0;
}

void THistory::Restore(graph& g)
{
    // Read adds to the graph without clearing it.
    g.Clear();
    // An entry always goes back where it was, whatever offset a paste left behind.
    const int32_t dx = g.readDx;
    const int32_t dy = g.readDy;
    g.readDx = 0;
    g.readDy = 0;
    try {
        g.Read(entries_[static_cast<size_t>(position_)]);
    } catch (...) {
        g.readDx = dx;
        g.readDy = dy;
        g.selection.Clear();
        throw;
    }
    g.readDx = dx;
    g.readDy = dy;
    g.selection.Clear();
}

}  // namespace cavora
