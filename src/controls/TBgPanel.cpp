#include "controls/TBgPanel.h"

#include <QPainter>
#include <QRegion>

TBgPanel::TBgPanel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBgPanel::SetColor(const QColor& c) {
    if (c == m_color) return;
    m_color = c;
    // The colour shows only where no child covers the panel: a child that
    // fills its own background keeps its picture (a score grid framed by the
    // colour of the side to throw is not painted again for the frame).
    QRegion shown(rect());
    for (QObject* o : children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (w && w->isVisible() && !w->isWindow() &&
            (w->autoFillBackground() || w->testAttribute(Qt::WA_OpaquePaintEvent)))
            shown -= w->geometry();
    }
    update(shown);
}

void TBgPanel::SetPicture(const QPixmap& pm) {
    m_picture = pm;
    update();
}

void TBgPanel::SetPictureMode(int mode) {
    const TBgPictureMode m = mode == pmCentred ? pmCentred : mode == pmStretched ? pmStretched : pmTiled;
    if (m == m_mode) return;
    m_mode = m;
    update();
}

void TBgPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_color);
    if (m_picture.isNull()) return;
    switch (m_mode) {
    case pmTiled: p.drawTiledPixmap(rect(), m_picture); break;
    case pmCentred:
        p.drawPixmap((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2, m_picture);
        break;
    case pmStretched: p.drawPixmap(rect(), m_picture); break;
    }
}
