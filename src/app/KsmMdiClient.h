#pragma once
// The main window's client area: the MDI area with a background painted over
// its colour. The painting stays in place while the area scrolls. Every child
// window opens inside the area, whatever size and place it gave itself.

#include <QMdiArea>
#include <functional>

class QPainter;

class KsmMdiClient : public QMdiArea {
    Q_OBJECT
public:
    // Child windows partly outside the area can be scrolled into view.
    explicit KsmMdiClient(QWidget* parent = nullptr) : QMdiArea(parent) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }

    // Draws over the background colour, in viewport coordinates.
    std::function<void(QPainter&)> OnPaintBackground;

protected:
    void paintEvent(QPaintEvent* e) override;
    // Scrolling moves the children only: the whole background is painted again.
    void scrollContentsBy(int dx, int dy) override;
    // A child window's first show: it is fitted into the area.
    bool eventFilter(QObject* object, QEvent* event) override;
};
