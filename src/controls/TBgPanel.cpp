#include "controls/TBgPanel.h"

#include <QPainter>

TBgPanel::TBgPanel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBgPanel::SetColor(const QColor& c) {
    if (c == m_color) return;
    m_color = c;
    update();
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
