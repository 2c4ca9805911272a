#pragma once
// Where a window opens: inside the part of the screen a person can see. A
// child window of the main window opens inside the main window's client
// area (its viewport), any other window inside the free part of its
// screen. A window larger than that area is shrunk to it as far as its
// minimum size allows; what still does not fit sticks out on the right and
// at the bottom, so its title bar and its top left stay in sight.

#include <QRect>

class QWidget;

namespace ksm {

// The geometry `frame` takes inside `area`: shrunk to the area where
// `minimum` allows, then moved in. A frame that already lies inside is
// returned as it is.
QRect FitRectInside(const QRect& frame, const QSize& minimum, const QRect& area);

// The area `w` is seen in, in the coordinates of its frame geometry: the
// viewport of its MDI area for a child window, the available geometry of
// its screen for a top-level window. Empty when there is none.
QRect VisibleAreaOf(const QWidget* w);

// The least size `w` can take without its layout giving way.
QSize LeastSizeOf(const QWidget* w);

// Moves `w` into its visible area, shrinking it where it allows.
// Minimised, maximised and full-screen windows stay as they are.
void FitIntoVisibleArea(QWidget* w);

// Centres `w` in its visible area, then fits it there.
void CentreInVisibleArea(QWidget* w);

// Widens `w` by what `part` (a control inside it, a list) lacks of `width`,
// as far as its visible area allows; it never narrows. Minimised,
// maximised and full-screen windows stay as they are.
void WidenForPart(QWidget* w, const QWidget* part, int width);

} // namespace ksm
