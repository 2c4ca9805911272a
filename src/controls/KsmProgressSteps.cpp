#include "controls/KsmProgressSteps.h"

#include <QProgressBar>

TKsmProgressSteps::TKsmProgressSteps(QProgressBar* bar, int maximum) : m_bar(bar) {
    m_bar->setRange(0, maximum);
    m_bar->setValue(0);
    m_shown.start();
}

void TKsmProgressSteps::Show(int position) {
    if (m_shown.elapsed() < kStepMs) return;
    m_bar->setValue(position);
    m_bar->repaint();
    m_shown.restart();
}
