/*
 * Watches the application's events and writes a line to standard error the first time a top-level
 * widget is shown.
 */
#include "platform/ui/KsmWindowTrace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <cstdio>

namespace ksm {

namespace {

class WindowTrace : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && !m_seen.contains(w)) {
                m_seen.insert(w);
                std::fprintf(stderr, "window shown: %s\n", w->metaObject()->className());
                // Flushed at once, so whoever reads the stream sees the line while the window is
                // up.
                std::fflush(stderr);
            }
        }
        // False passes the event on, so the window still gets it.
        return false;
    }

private:
    QSet<const QObject*> m_seen;
};

} // namespace

void installWindowTrace(QCoreApplication& app) { app.installEventFilter(new WindowTrace(&app)); }

} // namespace ksm
