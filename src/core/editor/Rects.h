#pragma once
// Rectangles of client pixels as the editor repaints them; left and top inclusive, right and
// bottom exclusive, as TRect counts.
#include <algorithm>

#include "symbols/Canvas.h"

namespace cavora {

inline bool IsEmptyRect(const TRect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

inline TRect InflateRect(const TRect& r, int by)
{
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

inline TRect IntersectRects(const TRect& a, const TRect& b)
{
    const TRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
    return IsEmptyRect(r) ? TRect{} : r;
}

// The rectangle spanned by two corner pixels, both included, whichever way it was dragged.
inline TRect SpannedRect(int x1, int y1, int x2, int y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
}

}  // namespace cavora
