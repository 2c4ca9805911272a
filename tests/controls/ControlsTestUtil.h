#pragma once
// Helpers for driving the edit controls offscreen.

#include "support/KsmPrintTo.h"
#include "controls/KsmCustomEdit.h"
#include "support/TestEnv.h"

#include <QLocale>
#include <QTest>
#include <QWidget>
#include <functional>
#include <ostream>

// Sets the default locale for one test and puts the old one back.
class LocaleScope {
public:
    explicit LocaleScope(QLocale::Language language) { QLocale::setDefault(QLocale(language)); }
    ~LocaleScope() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

// Counts the beeps of the edit controls while it lives.
class BeepCounter {
public:
    BeepCounter() { m_old = TKsmCustomEdit::setBeepHook([this] { ++count; }); }
    ~BeepCounter() { TKsmCustomEdit::setBeepHook(m_old); }
    int count = 0;

private:
    std::function<void()> m_old;
};

// Shows a top-level widget and waits until it is the active window.
inline bool ShowActive(QWidget& w) {
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Replaces the text of a line edit and puts the caret at `caret`.
inline void SetTextAt(QLineEdit& e, const QString& text, int caret) {
    e.setText(text);
    e.setCursorPosition(caret);
}
