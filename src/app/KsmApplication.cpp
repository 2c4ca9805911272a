#include "app/KsmApplication.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/ui/KsmCommandGuard.h"

#include <QEvent>
#include <QScopeGuard>
#include <cstdio>
#include <exception>

KsmApplication::KsmApplication(int& argc, char** argv) : QApplication(argc, argv) {}

QString UnknownEscapedErrorText() { return QStringLiteral("An unknown error occurred."); }

bool KsmApplication::notify(QObject* receiver, QEvent* event) {
    // Read before the handler runs: it may delete the receiver.
    const char* receiverClass = receiver ? receiver->metaObject()->className() : "";
    const int eventType = event ? static_cast<int>(event->type()) : 0;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportEscaped(receiverClass, eventType, CommandErrorText(e));
    } catch (...) {
        reportEscaped(receiverClass, eventType, UnknownEscapedErrorText());
    }
    return false;
}

void KsmApplication::reportEscaped(const char* receiverClass, int eventType, const QString& text) {
    std::fprintf(stderr, "Kestrum: an error escaped the handler of event %d of %s: %s\n", eventType, receiverClass,
                 text.toLocal8Bit().constData());
    std::fflush(stderr);
    // The error box runs its own event loop: an event that fails again
    // while it is open (a paint, a timer) goes to standard error only, so
    // the boxes cannot pile up.
    if (m_reporting) return;
    m_reporting = true;
    const auto done = qScopeGuard([this] { m_reporting = false; });
    ShowError(text);
}
