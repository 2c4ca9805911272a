#pragma once
// A label that reports clicks and double clicks (status-bar panels, pictures
// that act as buttons).

#include <QLabel>

class KsmClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit KsmClickLabel(QWidget* parent = nullptr) : QLabel(parent) {}

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};
