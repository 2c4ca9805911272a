#pragma once
// A group box that draws the Fusion style's frame from solid fills. The
// style lays a translucent picture over the whole box; Qt blends it in
// pieces handed to worker threads, and on a virtual machine that cost more
// than a millisecond on every show of a window: the player pool's first
// paint took longer than its list. Drawn here only where the colour under
// the box is known (its parent fills its own background, or is the
// window); anywhere else, and in other styles, the style draws it.

#include <QGroupBox>

class KsmGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};
