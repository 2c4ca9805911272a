#pragma once
// A label that reports clicks and double clicks (status-bar panels, pictures
// that act as buttons), and which button was released over it (cells that
// count up on the left button and down on the right).

#include <QLabel>

class KsmClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit KsmClickLabel(QWidget* parent = nullptr) : QLabel(parent) {}

signals:
    void clicked();
    void doubleClicked();
    void buttonReleased(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};
