/*
 * Draws the turn arrow into an image, always pointing right, and mirrors it for the left side, so
 * one set of coordinates serves both.
 */
#include "match/ui/KsmTurnArrow.h"

#include "match/KsmMatchController.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

QPixmap KsmTurnArrow(int n, int side, const QColor& background, const QColor& fill) {
    // Rounded down to a multiple of 4 so that the quarter points are whole pixels: n = 30 gives w
    // = 28 and c = 7, leaving a strip of background at the right and bottom.
    const int w = n / 4 * 4;
    const int c = w / 4;
    QImage img(n, n, QImage::Format_ARGB32);
    img.fill(background);
    {
        // The painter's own block ends its work on the image before the image is mirrored and
        // converted.
        QPainter p(&img);
        const QPolygon outline{QPoint(0, c),     QPoint(2 * c, c), QPoint(2 * c, 0),    QPoint(w, 2 * c),
                               QPoint(2 * c, w), QPoint(2 * c, 3 * c), QPoint(0, 3 * c)};
        p.setPen(QColor(192, 192, 192));
        p.setBrush(fill);
        p.drawPolygon(outline);
        // A black line inside the outline shades the arrow.
        p.setBrush(Qt::NoBrush);
        p.setPen(Qt::black);
        const QPolygon inner{QPoint(1, c + 1),     QPoint(2 * c + 1, c + 1), QPoint(2 * c + 1, 2),
                             QPoint(w - 2, 2 * c), QPoint(2 * c + 1, w - 2), QPoint(2 * c + 1, 3 * c - 1),
                             QPoint(1, 3 * c - 1)};
        p.drawPolygon(inner);
    }
    // The left arrow points left.
    if (side == msLeft) img = img.mirrored(true, false);
    return QPixmap::fromImage(img);
}
