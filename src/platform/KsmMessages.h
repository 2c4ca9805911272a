#pragma once
// The message layer between windows. Every window that takes part gets an
// integer handle from the registry of open windows; a message carries its
// KM_ number, WParam, LParam and, where a text or record is passed, a value
// payload (never a raw pointer). "Sent" messages are delivered at once,
// "posted" ones through the event queue. Handles are never reused.

#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace ksm {

using WindowHandle = int;  // 0: no window
using MsgParam = qint64;

// First number of the private messages.
constexpr int WM_USER = 0x0400;

struct WindowMessage {
    int msg = 0;
    MsgParam wParam = 0;
    MsgParam lParam = 0;
    QVariant payload;     // a text or record passed by value
    MsgParam result = 0;  // what a sent message answers
    bool handled = false;
};

// A window that can receive messages. Registers itself on construction and
// leaves the registry on destruction.
class MessageTarget {
public:
    MessageTarget();
    virtual ~MessageTarget();
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;

    WindowHandle handle() const { return m_handle; }

    // The window's class name ("TfrmDraw"), caption and Tag, used to find it.
    virtual QString windowClassName() const = 0;
    virtual QString windowCaption() const { return {}; }
    int windowTag() const { return m_tag; }
    void setWindowTag(int tag) { m_tag = tag; }
    // The frame window this one is a child of (0 for none).
    WindowHandle parentWindow() const { return m_parent; }
    void setParentWindow(WindowHandle h) { m_parent = h; }

    // The one dispatch method: set `handled` and `result` as needed.
    virtual void dispatchMessage(WindowMessage& m) = 0;

private:
    WindowHandle m_handle = 0;
    WindowHandle m_parent = 0;
    int m_tag = 0;
};

namespace WindowRegistry {
MessageTarget* find(WindowHandle h);
// Open windows in the order they were created.
QList<WindowHandle> all();
QList<WindowHandle> byClass(const QString& className);
QList<WindowHandle> byTag(int tag);
QList<WindowHandle> byCaption(const QString& caption);
QList<WindowHandle> childrenOf(WindowHandle parent);
// The first child window of `parent` with this caption (0 when none).
WindowHandle findChildByCaption(WindowHandle parent, const QString& caption);
// The first window of this class and caption (0 when none).
WindowHandle findWindow(const QString& className, const QString& caption);
// The child windows of `parent` of one class, or with one Tag.
QList<WindowHandle> childrenByClass(WindowHandle parent, const QString& className);
QList<WindowHandle> childrenByTag(WindowHandle parent, int tag);
} // namespace WindowRegistry

// Delivers at once; returns the handler's result (0 when no such window).
MsgParam SendMessage(WindowHandle to, int msg, MsgParam wParam = 0, MsgParam lParam = 0,
                     const QVariant& payload = {});
// Queues the message; it is delivered after the current event, when the
// window still exists. Returns false when there is no such window now.
bool PostMessage(WindowHandle to, int msg, MsgParam wParam = 0, MsgParam lParam = 0, const QVariant& payload = {});

// The same message to each of `to` (a window closed by an earlier handler is
// skipped). Returns the number of windows reached.
int SendMessageToAll(const QList<WindowHandle>& to, int msg, MsgParam wParam = 0, MsgParam lParam = 0,
                     const QVariant& payload = {});

// The two 16-bit halves of a 32-bit parameter, unsigned.
constexpr MsgParam MakeLParam(quint16 high, quint16 low) {
    return static_cast<MsgParam>((static_cast<quint32>(high) << 16) | low);
}
constexpr quint16 HiWord(MsgParam v) { return static_cast<quint16>((static_cast<quint32>(v) >> 16) & 0xFFFF); }
constexpr quint16 LoWord(MsgParam v) { return static_cast<quint16>(static_cast<quint32>(v) & 0xFFFF); }

} // namespace ksm
