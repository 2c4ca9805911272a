#pragma once
// A label that reports clicks and double clicks (status-bar panels, pictures
// that act as buttons), and which button was released over it (cells that
// count up on the left button and down on the right).

#include <QLabel>

class KsmClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit KsmClickLabel(QWidget* parent = nullptr) : QLabel(parent) {}

    // For a long text such as a file's path: the label asks for at least
    // `width` and for as much as its whole text needs, so that a window with
    // room shows the text whole (a long path was cut at a fixed width); where
    // the window gives it less, the middle of the text is left out, so that
    // its start and its end (the file's name) stay in sight. text() stays
    // the whole text.
    void setLongTextWidth(int width);
    QSize sizeHint() const override;

signals:
    void clicked();
    void doubleClicked();
    void buttonReleased(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int m_longTextWidth = 0;  // 0: a plain label
};
