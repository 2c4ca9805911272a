#pragma once
// Driving the round-robin grids offscreen: clicks into cells, keys, drops
// of payloads and pictures of what they paint.

#include "platform/KsmDragPayload.h"
#include "support/KsmDialogScript.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace rrui {

inline QPoint centre(const QTableView& v, int col, int row) {
    return v.visualRect(v.model()->index(row, col)).center();
}

inline void click(QTableView& v, int col, int row, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseClick(v.viewport(), b, Qt::NoModifier, centre(v, col, row));
}

// Offers the data over a cell: whether the grid accepts the drag there.
inline bool dragOver(QTableView& v, const QMimeData& data, int col, int row) {
    const QPoint at = centre(v, col, row);
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v.viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v.viewport(), &move);
    return move.isAccepted();
}

// Drops the data on a cell. Qt hands a drop to the widget that took the
// drag's enter event, so the drag enters first.
inline void drop(QTableView& v, const QMimeData& data, int col, int row) {
    QDragEnterEvent enter(centre(v, col, row), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(v.viewport(), &enter);
    QDropEvent ev(centre(v, col, row), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v.viewport(), &ev);
}

inline std::unique_ptr<QMimeData> payload(ksm::DragKind kind, int id, int extra = 0) {
    return std::unique_ptr<QMimeData>(ksm::MakeDragMimeData({kind, id, extra, {}}));
}

// The answer to the next dialog, a D: `act` gets it on screen; a dialog it
// leaves open is cancelled.
template <class D>
void whenDialogShows(std::function<void(D&)> act) {
    WhenDialogShows<D>(std::move(act));
}

// Grabs the widget; with KSM_GRAB_DIR set the picture is also saved there.
inline QImage grab(QWidget& w, const QString& name) {
    const QImage img = w.grab().toImage();
    const QString dir = qEnvironmentVariable("KSM_GRAB_DIR");
    if (!dir.isEmpty()) img.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    return img;
}

}  // namespace rrui
