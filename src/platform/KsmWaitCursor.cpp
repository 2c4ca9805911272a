/*
 * Pushes a busy cursor on Qt's override stack and pops it at scope end.
 */
#include "platform/KsmWaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace ksm {

WaitCursor::WaitCursor() {
    // The cast yields null without a GUI application, so m_set stays false and nothing is popped.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_set = true;
    }
}

WaitCursor::~WaitCursor() {
    if (m_set) QGuiApplication::restoreOverrideCursor();
}

} // namespace ksm
