#pragma once
// The small boxes a scoring window shows over its centre while a computer
// opponent throws: "Throwing..." for the score-list opponent, the dart
// window with one text per dart for the replay opponent. They never take
// the focus from the window.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

class QLabel;

class KsmOpponentBoxes {
public:
    explicit KsmOpponentBoxes(QWidget* window) : m_window(window) {}

    // Opens or closes "Throwing..."; true when it has just been opened.
    bool ShowThrowing(bool on);
    QWidget* Throwing() const { return m_throwing.data(); }

    // Opens (empty) or closes the dart window.
    void ShowDarts(bool on);
    // Dart `index` (0..2) of the open dart window shows `text`.
    void SetDartText(int index, const QString& text);
    QWidget* Darts() const { return m_darts.data(); }
    // The text of dart `index`; empty while the dart window is closed.
    QString DartText(int index) const;

private:
    QWidget* NewBox(const char* name, QSize size, const QColor& colour);
    void Close(QPointer<QWidget>& box);

    QWidget* m_window;
    QPointer<QWidget> m_throwing, m_darts;
    std::array<QLabel*, 3> m_labels{};
};
