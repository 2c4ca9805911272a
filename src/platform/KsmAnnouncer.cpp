#include "platform/KsmAnnouncer.h"

#include "platform/KsmSound.h"
#include "platform/KsmSpeech.h"

#include <QPointer>

namespace ksm {

Announcer::Announcer(QObject* parent) : QObject(parent) {}

void Announcer::enqueue(const QList<Announcement>& items) {
    if (items.isEmpty()) return;
    m_queue += items;
    m_busy = true;
    if (!m_playing) next();
}

void Announcer::scheduleNext() {
    // Through the event loop: a player that finishes at once never nests the
    // queue inside itself, and the window repaints between the parts.
    QMetaObject::invokeMethod(this, [this] { next(); }, Qt::QueuedConnection);
}

void Announcer::next() {
    if (m_queue.isEmpty()) {
        m_playing = false;
        if (m_busy) {
            m_busy = false;
            emit finished();
        }
        return;
    }
    m_playing = true;
    const Announcement a = m_queue.takeFirst();
    QPointer<Announcer> self(this);
    if (a.kind == Announcement::Sound) {
        soundPlayer().playThen(a.text, [self] {
            if (self) self->scheduleNext();
        });
        return;
    }
    speaker().speak(a.text, SpeechRate, [self](bool ok) {
        if (!self) return;
        if (!ok) {
            self->m_queue.removeIf([](const Announcement& x) { return x.kind == Announcement::Speech; });
            emit self->speechFailed();
        }
        self->scheduleNext();
    });
}

} // namespace ksm
