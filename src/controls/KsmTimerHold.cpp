/*
 * Sees the application's events before their receivers do: a timer event is swallowed unless its
 * receiver is the active modal window or lies below it in the object tree; other events pass.
 */
#include "controls/KsmTimerHold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

TKsmTimerHold::TKsmTimerHold() { QCoreApplication::instance()->installEventFilter(this); }

TKsmTimerHold::~TKsmTimerHold() { QCoreApplication::instance()->removeEventFilter(this); }

bool TKsmTimerHold::eventFilter(QObject* receiver, QEvent* e) {
    if (e->type() != QEvent::Timer) return false;
    // The question's own timers (its buttons, its look) keep running.
    if (QWidget* asking = QApplication::activeModalWidget())
        for (QObject* o = receiver; o; o = o->parent())
            if (o == asking) return false;
    return true;
}
