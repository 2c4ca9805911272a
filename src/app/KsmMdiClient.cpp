#include "app/KsmMdiClient.h"

#include <QPainter>

void KsmMdiClient::paintEvent(QPaintEvent* e) {
    QMdiArea::paintEvent(e);
    if (!OnPaintBackground) return;
    QPainter p(viewport());
    OnPaintBackground(p);
}

void KsmMdiClient::scrollContentsBy(int dx, int dy) {
    QMdiArea::scrollContentsBy(dx, dy);
    viewport()->update();
}
