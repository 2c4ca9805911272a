#pragma once
// A progress bar moved on by a run that lets no events through: the bar is
// repainted there and then, but not more often than the eye follows. A
// styled bar's paint costs as much as a screenful of rows (the style hands
// its stripes to other threads and waits for them, which on a busy machine
// is a wait of its own), so a run of a few hundred rows that repainted it
// at every tenth spent more time on its bar than on its rows. A run shorter
// than one step never shows its bar move.

#include <QElapsedTimer>

class QProgressBar;

class TKsmProgressSteps {
public:
    static constexpr int kStepMs = 100;

    // Sets the bar to 0 of `maximum`.
    TKsmProgressSteps(QProgressBar* bar, int maximum);
    // Shows `position` when the bar was last painted at least a step ago.
    void Show(int position);

private:
    QProgressBar* m_bar;
    QElapsedTimer m_shown;
};
