#pragma once
// A ring of segments with one lit segment running round it, for work of
// unknown length. It stands still until it is enabled with setRunning(true).

#include <QColor>
#include <QTimer>
#include <QWidget>

class KsmCircularProgress : public QWidget {
    Q_OBJECT
public:
    explicit KsmCircularProgress(QWidget* parent = nullptr);

    QColor activeColor{159, 159, 255};
    QColor inactiveColor{Qt::lightGray};
    QColor transitionColor{0, 0, 160};
    QColor progressColor{128, 0, 64};
    static constexpr int kSegments = 12;

    void setRunning(bool on);
    bool isRunning() const { return m_timer.isActive(); }
    void setStepInterval(int ms) { m_timer.setInterval(ms); }
    int stepInterval() const { return m_timer.interval(); }
    // The lit segment (0 at the top, clockwise).
    int position() const { return m_position; }
    // Moves the lit segment one place on (the timer calls this).
    void step();
    // The colour segment `i` is drawn in.
    QColor segmentColor(int i) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QTimer m_timer;
    int m_position = 0;
};
