#pragma once
// A queue of announcements (sound files and spoken phrases) played one after
// another without blocking the window. A phrase that cannot be spoken drops
// every phrase still waiting and reports it once per failure.

#include <QList>
#include <QObject>
#include <QString>

namespace ksm {

struct Announcement {
    enum Kind { Sound, Speech } kind = Sound;
    QString text;  // the sound file's path, or the phrase
    bool operator==(const Announcement&) const = default;
};

class Announcer : public QObject {
    Q_OBJECT
public:
    explicit Announcer(QObject* parent = nullptr);
    // The speaking rate of phrases (-1 .. 1).
    double SpeechRate = 0.4;
    // Appends to the queue and starts it when idle. An empty list does nothing.
    void enqueue(const QList<Announcement>& items);
    // True from the first enqueue until the queue has played.
    bool busy() const { return m_busy; }

signals:
    // The queue has played out.
    void finished();
    // A phrase could not be spoken; the phrases still waiting were dropped.
    void speechFailed();

private:
    void next();
    void scheduleNext();
    QList<Announcement> m_queue;
    bool m_busy = false;
    bool m_playing = false;
};

} // namespace ksm
