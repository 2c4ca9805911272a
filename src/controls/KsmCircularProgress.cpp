/*
 * Draws a ring of segments and moves the lit one clockwise round it. Each timer tick calls step(),
 * which advances m_position and asks for a repaint; paintEvent() then takes every colour from
 * segmentColor(), so the position alone decides the picture.
 */
#include "controls/KsmCircularProgress.h"

#include <QPainter>
#include <QPainterPath>

KsmCircularProgress::KsmCircularProgress(QWidget* parent) : QWidget(parent) {
    m_timer.setInterval(200);
    connect(&m_timer, &QTimer::timeout, this, &KsmCircularProgress::step);
}

void KsmCircularProgress::setRunning(bool on) {
    if (on) m_timer.start();
    else m_timer.stop();
}

void KsmCircularProgress::step() {
    m_position = (m_position + 1) % kSegments;
    update();
}

QColor KsmCircularProgress::segmentColor(int i) const {
    // Adding kSegments keeps the dividend from going negative: at position 0, segment 11 gives (0
    // - 11 + 12) % 12 = 1, the one just left.
    const int behind = (m_position - i + kSegments) % kSegments;
    if (behind == 0) return activeColor;
    if (behind == 1) return transitionColor;
    if (behind == 2) return progressColor;
    return inactiveColor;
}

void KsmCircularProgress::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int side = qMin(width(), height()) - 4;
    const QRectF outer((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    const QRectF inner = outer.adjusted(side / 4.0, side / 4.0, -side / 4.0, -side / 4.0);
    const double span = 360.0 / kSegments;
    for (int i = 0; i < kSegments; ++i) {
        // Qt's angles run anticlockwise from three o'clock; segment 0 sits at the top.
        const double start = 90.0 - i * span - 2.0;
        // Twelve segments span 30 degrees each; sweeping 26 leaves gaps of 4.
        const double sweep = -(span - 4.0);
        QPainterPath path;
        path.arcMoveTo(outer, start);
        path.arcTo(outer, start, sweep);
        path.arcTo(inner, start + sweep, -sweep);
        path.closeSubpath();
        p.fillPath(path, segmentColor(i));
    }
}
