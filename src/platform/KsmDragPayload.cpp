/*
 * Turns a dragged item into bytes under its kind's MIME type and back again on the drop; the kind
 * travels only as that type, so writer and reader must agree on field order, integer widths and
 * stream version.
 */
#include "platform/KsmDragPayload.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace ksm {

QString DragMimeType(DragKind kind) {
    switch (kind) {
    case DragKind::PoolEntry:
        return QStringLiteral("application/x-kestrum-pool-entry");
    case DragKind::PlayedMatch:
        return QStringLiteral("application/x-kestrum-played-match");
    case DragKind::RoundRobinEntry:
        return QStringLiteral("application/x-kestrum-roundrobin-entry");
    case DragKind::RegisterPlayer:
        return QStringLiteral("application/x-kestrum-register-player");
    case DragKind::TeamName:
        return QStringLiteral("application/x-kestrum-team-name");
    case DragKind::WdfCountry:
        return QStringLiteral("application/x-kestrum-wdf-country");
    }
    return {};
}

QMimeData* MakeDragMimeData(const DragPayload& payload) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << qint32(payload.Id) << qint32(payload.Extra) << payload.Text;
    // Made without a parent, so the caller owns it until something else takes it over.
    auto* data = new QMimeData;
    data->setData(DragMimeType(payload.Kind), bytes);
    return data;
}

std::optional<DragPayload> ReadDragPayload(const QMimeData* data, DragKind kind) {
    if (!data || !data->hasFormat(DragMimeType(kind))) return std::nullopt;
    QDataStream in(data->data(DragMimeType(kind)));
    in.setVersion(QDataStream::Qt_6_0);
    qint32 id = 0, extra = 0;
    QString text;
    in >> id >> extra >> text;
    // Data cut short fails here: with 6 bytes, id takes 4 and extra runs past the end. Bytes left
    // over after the text go unnoticed.
    if (in.status() != QDataStream::Ok) return std::nullopt;
    return DragPayload{kind, id, extra, text};
}

} // namespace ksm
