#pragma once
// An article dragged from the library panel onto a drawing or a part list: carried in the
// drag's MIME data under a type of our own, so that nothing else can be dropped as an article.
#include <optional>

#include <QMimeData>

#include "editor/Placement.h"

namespace cavora {

inline constexpr const char* kArticleMimeType = "application/x-cavora-article";

// The article's "ID", "N" and "IDType" as MIME data.
QMimeData* ArticleMimeData(const TDraggedArticle& article);
// The article a drag carries; nothing when the data is not ours or is damaged.
std::optional<TDraggedArticle> DraggedArticle(const QMimeData* data);

}  // namespace cavora
