#include "app/KsmMdiClient.h"

#include "data/ui/KsmWindowPlacement.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTimer>

namespace {
const char* const kPlaced = "ksmPlacedInArea";
}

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

bool KsmMdiClient::eventFilter(QObject* object, QEvent* event) {
    const bool handled = QMdiArea::eventFilter(object, event);
    auto* sub = qobject_cast<QMdiSubWindow*>(object);
    if (event->type() != QEvent::Show || !sub || sub->mdiArea() != this || sub->property(kPlaced).toBool())
        return handled;
    sub->setProperty(kPlaced, true);
    // Windows size and place themselves after they were added (or when they
    // show, or just after): the area's own placing saw an older size. They
    // are fitted now and once more when the show has run its course.
    ksm::FitIntoVisibleArea(sub);
    QTimer::singleShot(0, sub, [sub] { ksm::FitIntoVisibleArea(sub); });
    return handled;
}
