#include "controls/KsmProgressBar.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionProgressBar>

namespace {

// Everything the style's picture of an empty bar depends on: the style, the
// size and pixel ratio, the state and direction, and every colour of the
// palette's group in use (a palette's own key changes with each window that
// sets one, though its colours are the same).
QString EmptyBarKey(const QStyleOptionProgressBar& opt, const QStyle* style, qreal ratio) {
    QString key = QStringLiteral("ksm-empty-progress:%1:%2x%3@%4:%5:%6:%7")
                      .arg(style->name())
                      .arg(opt.rect.width())
                      .arg(opt.rect.height())
                      .arg(ratio)
                      .arg(int(opt.state))
                      .arg(int(opt.direction))
                      .arg(opt.invertedAppearance ? 1 : 0);
    const QPalette::ColorGroup group = opt.palette.currentColorGroup();
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        key += QLatin1Char(':') + QString::number(opt.palette.color(group, QPalette::ColorRole(role)).rgba(), 16);
    return key;
}

} // namespace

void KsmProgressBar::paintEvent(QPaintEvent* event) {
    QStyleOptionProgressBar opt;
    initStyleOption(&opt);
    // A busy bar (no range) moves; a bar with progress or text changes often.
    const bool empty = opt.minimum < opt.maximum && opt.progress <= opt.minimum && !opt.textVisible;
    if (!empty || opt.rect.isEmpty()) {
        QProgressBar::paintEvent(event);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QString key = EmptyBarKey(opt, style(), ratio);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(opt.rect.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        style()->drawControl(QStyle::CE_ProgressBar, &opt, &painter, this);
        painter.end();
        QPixmapCache::insert(key, picture);
    }
    QPainter p(this);
    p.drawPixmap(opt.rect.topLeft(), picture);
}
