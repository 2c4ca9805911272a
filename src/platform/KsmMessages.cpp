/*
 * Keeps a process-wide table of living message targets by integer handle and delivers messages
 * through it. Targets enter and leave the table in their constructor and destructor, so a handle
 * is looked up at each delivery and a closed window is simply not found. Sending calls the target
 * directly, while posting queues a later send on the application object. The table has no lock, so
 * its users must share one thread.
 */
#include "platform/KsmMessages.h"

#include <QCoreApplication>
#include <QMap>
#include <QMetaObject>

namespace ksm {
namespace {

struct Registry {
    QMap<WindowHandle, MessageTarget*> windows;  // ordered by handle = creation order
    WindowHandle next = 1;
};

Registry& reg() {
    static Registry r;
    return r;
}

} // namespace

MessageTarget::MessageTarget() {
    // Counting starts at 1, which leaves 0 free to mean no window.
    m_handle = reg().next++;
    reg().windows.insert(m_handle, this);
}

MessageTarget::~MessageTarget() { reg().windows.remove(m_handle); }

namespace WindowRegistry {

MessageTarget* find(WindowHandle h) { return h ? reg().windows.value(h, nullptr) : nullptr; }

QList<WindowHandle> all() { return reg().windows.keys(); }

// Returns handles, not pointers, in creation order, so a caller can go on using the list after
// some of its windows have closed.
template <typename Pred> static QList<WindowHandle> select(Pred p) {
    QList<WindowHandle> out;
    for (auto it = reg().windows.cbegin(); it != reg().windows.cend(); ++it)
        if (p(*it.value())) out << it.key();
    return out;
}

QList<WindowHandle> byClass(const QString& className) {
    return select([&](const MessageTarget& t) { return t.windowClassName() == className; });
}

QList<WindowHandle> byTag(int tag) {
    return select([&](const MessageTarget& t) { return t.windowTag() == tag; });
}

QList<WindowHandle> byCaption(const QString& caption) {
    return select([&](const MessageTarget& t) { return t.windowCaption() == caption; });
}

QList<WindowHandle> childrenOf(WindowHandle parent) {
    return select([&](const MessageTarget& t) { return t.parentWindow() == parent; });
}

WindowHandle findChildByCaption(WindowHandle parent, const QString& caption) {
    const auto l =
        select([&](const MessageTarget& t) { return t.parentWindow() == parent && t.windowCaption() == caption; });
    // The lowest handle comes first, so of several matches the oldest window wins.
    return l.isEmpty() ? 0 : l.first();
}

WindowHandle findWindow(const QString& className, const QString& caption) {
    const auto l = select(
        [&](const MessageTarget& t) { return t.windowClassName() == className && t.windowCaption() == caption; });
    return l.isEmpty() ? 0 : l.first();
}

QList<WindowHandle> childrenByClass(WindowHandle parent, const QString& className) {
    return select(
        [&](const MessageTarget& t) { return t.parentWindow() == parent && t.windowClassName() == className; });
}

QList<WindowHandle> childrenByTag(WindowHandle parent, int tag) {
    return select([&](const MessageTarget& t) { return t.parentWindow() == parent && t.windowTag() == tag; });
}

} // namespace WindowRegistry

MsgParam SendMessage(WindowHandle to, int msg, MsgParam wParam, MsgParam lParam, const QVariant& payload) {
    MessageTarget* t = WindowRegistry::find(to);
    if (!t) return 0;
    WindowMessage m{msg, wParam, lParam, payload, 0, false};
    t->dispatchMessage(m);
    // The answer is read from the local message and the target is not touched again, so a handler
    // may destroy its own window.
    return m.result;
}

bool PostMessage(WindowHandle to, int msg, MsgParam wParam, MsgParam lParam, const QVariant& payload) {
    if (!WindowRegistry::find(to)) return false;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    // The handle is captured instead of the pointer: a window closed before delivery makes the
    // send return 0. The handler's result is dropped.
    QMetaObject::invokeMethod(
        app, [to, msg, wParam, lParam, payload]() { SendMessage(to, msg, wParam, lParam, payload); },
        Qt::QueuedConnection);
    return true;
}

int SendMessageToAll(const QList<WindowHandle>& to, int msg, MsgParam wParam, MsgParam lParam,
                     const QVariant& payload) {
    int reached = 0;
    for (WindowHandle h : to) {
        // Looked up anew for each entry, as an earlier handler may have closed this window. A
        // handle listed twice is delivered and counted twice.
        if (!WindowRegistry::find(h)) continue;
        SendMessage(h, msg, wParam, lParam, payload);
        ++reached;
    }
    return reached;
}

} // namespace ksm
