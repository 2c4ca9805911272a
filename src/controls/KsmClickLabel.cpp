/*
 * Turns mouse events into signals once QLabel has handled them, and paints a long text shortened
 * in the middle. A positive m_longTextWidth switches the long-text handling on in both sizeHint()
 * and paintEvent().
 */
#include "controls/KsmClickLabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

void KsmClickLabel::mousePressEvent(QMouseEvent* e) {
    QLabel::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) emit clicked();
}

void KsmClickLabel::mouseDoubleClickEvent(QMouseEvent* e) {
    QLabel::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) emit doubleClicked();
}

void KsmClickLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    // The label holds the mouse while a button is down, so a release can arrive from outside it;
    // that one is not reported.
    if (rect().contains(e->position().toPoint())) emit buttonReleased(e->button());
}

void KsmClickLabel::setLongTextWidth(int width) {
    m_longTextWidth = width;
    updateGeometry();
}

QSize KsmClickLabel::sizeHint() const {
    const QSize hint = QLabel::sizeHint();
    if (m_longTextWidth <= 0) return hint;
    return {std::max(m_longTextWidth, hint.width()), hint.height()};
}

void KsmClickLabel::paintEvent(QPaintEvent* e) {
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (m_longTextWidth <= 0 || fontMetrics().horizontalAdvance(text()) <= room.width()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width());
    // The shortened text goes straight to the style, because setText() would change text() and the
    // size hint.
    style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}
