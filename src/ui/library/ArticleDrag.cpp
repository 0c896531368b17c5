/*
 * Packs a dragged article's id, pin count and type as three 32-bit integers under the program's
 * own MIME type, and reads them back on the drop side. Writer and reader must keep the same order;
 * an absent pin count travels as -1 and comes back absent.
 */
#include "ui/library/ArticleDrag.h"

#include <QDataStream>
#include <QIODevice>

namespace cavora {

namespace {
// An absent "N" (a group) travels as this.
constexpr qint32 kNoPinCount = -1;
}

QMimeData* ArticleMimeData(const TDraggedArticle& article)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(article.id) << qint32(article.n.value_or(kNoPinCount))
        << qint32(article.idType);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kArticleMimeType), bytes);
    return data;
}

std::optional<TDraggedArticle> DraggedArticle(const QMimeData* data)
{
    if (!data || !data->hasFormat(QString::fromLatin1(kArticleMimeType))) return std::nullopt;
    const QByteArray bytes = data->data(QString::fromLatin1(kArticleMimeType));
    QDataStream in(bytes);
    qint32 id = 0, n = 0, idType = 0;
    in >> id >> n >> idType;
    // A payload too short for three integers leaves the stream failed, so the drop carries no
    // article.
    if (in.status() != QDataStream::Ok) return std::nullopt;
    TDraggedArticle article;
    article.id = id;
    // Any negative count, not only -1, reads back as a group.
    if (n >= 0) article.n = n;
    article.idType = idType;
    return article;
}

}  // namespace cavora
