/*
 * Works out where a window can sit inside the area it is seen in, and moves or resizes it to
 * match. The arithmetic on rectangles is kept apart from the widgets: callers measure the frame,
 * add the decoration to the least size, and hand the result to one setter. Centring and widening
 * both finish with the fit, which corrects whatever they leave outside. Without a valid area,
 * nothing is moved.
 */
#include "data/ui/KsmWindowPlacement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ksm {

QRect FitRectInside(const QRect& frame, const QSize& minimum, const QRect& area) {
    if (!area.isValid() || !frame.isValid()) return frame;
    QSize size = frame.size();
    // The minimum is applied last and so wins over the area: a frame 1000 wide with a minimum of
    // 900 in an area 800 wide becomes 900.
    size.setWidth(std::max(std::min(size.width(), area.width()), minimum.width()));
    size.setHeight(std::max(std::min(size.height(), area.height()), minimum.height()));
    // Where the window is larger than the area even now, its left or top
    // edge stays on the area's: the title bar and the first controls show.
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - size.width()));
    // QRect::bottom() is top + height - 1, hence the + 1. With an area from 0 to 599, a frame at
    // 500 that is 300 high moves up to 300.
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - size.height()));
    return {QPoint(x, y), size};
}

QRect VisibleAreaOf(const QWidget* w) {
    if (!w) return {};
    if (const auto* sub = qobject_cast<const QMdiSubWindow*>(w)) {
        // A child window's geometry counts from the viewport's corner, so the rectangle starts at
        // 0, 0 and not at a screen position.
        if (QMdiArea* area = sub->mdiArea()) return area->viewport()->rect();
    }
    if (!w->isWindow()) return w->parentWidget() ? w->parentWidget()->rect() : QRect();
    const QScreen* screen = w->screen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize LeastSizeOf(const QWidget* w) {
    QSize least = w->minimumSize();
    const QSize hint = w->minimumSizeHint();
    if (hint.isValid()) least = least.expandedTo(hint);
    // The maximum has the last word, since resize() cannot take the widget beyond it even when the
    // layout hint asks for more.
    return least.boundedTo(w->maximumSize());
}

namespace {

bool LeftAlone(const QWidget* w) {
    return w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
}

// The frame of a top-level window is larger than its geometry by the
// title bar and borders the window system draws.
void SetFrame(QWidget* w, const QRect& frame) {
    const QRect now = w->isWindow() ? w->frameGeometry() : w->geometry();
    if (frame == now) return;
    // resize() takes the size without the decoration, while move() places the frame's corner of a
    // top-level window. For a child widget the difference is zero.
    const QSize decoration = now.size() - w->size();
    if (frame.size() != now.size()) w->resize(frame.size() - decoration);
    w->move(frame.topLeft());
}

} // namespace

void FitIntoVisibleArea(QWidget* w) {
    if (!w || LeftAlone(w)) return;
    const QRect area = VisibleAreaOf(w);
    const QRect frame = w->isWindow() ? w->frameGeometry() : w->geometry();
    const QSize decoration = frame.size() - w->size();
    SetFrame(w, FitRectInside(frame, LeastSizeOf(w) + decoration, area));
}

void CentreInVisibleArea(QWidget* w) {
    if (!w || LeftAlone(w)) return;
    const QRect area = VisibleAreaOf(w);
    if (!area.isValid()) return;
    QRect frame = w->isWindow() ? w->frameGeometry() : w->geometry();
    frame.moveCenter(area.center());
    SetFrame(w, frame);
    // Centring keeps the size, so a frame 1000 wide in an area 800 wide starts about 100 left of
    // it until this call shrinks or shifts it.
    FitIntoVisibleArea(w);
}

void WidenForPart(QWidget* w, const QWidget* part, int width) {
    if (!w || !part || LeftAlone(w)) return;
    int missing = width - part->width();
    if (missing <= 0) return;
    const QRect area = VisibleAreaOf(w);
    const QRect frame = w->isWindow() ? w->frameGeometry() : w->geometry();
    // The room left may be zero or negative when the frame already fills the area; the next check
    // then stops the window from being narrowed.
    if (area.isValid()) missing = std::min(missing, area.width() - frame.width());
    if (missing <= 0) return;
    w->resize(w->width() + missing, w->height());
    FitIntoVisibleArea(w);
}

} // namespace ksm
