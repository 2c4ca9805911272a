#pragma once
// The desktop speaker: QTextToSpeech, preferring the offline flite engine.
// The engine is made on first use; without one, or when it reports an error,
// each phrase fails at once.

#include "platform/KsmSpeech.h"

#include <QObject>
#include <QPointer>

class QTextToSpeech;

namespace ksm {

class DesktopSpeaker : public Speaker {
public:
    DesktopSpeaker();
    ~DesktopSpeaker() override;
    void speak(const QString& text, double rate, std::function<void(bool ok)> done) override;

private:
    bool ensureEngine();
    QObject m_owner;
    QPointer<QTextToSpeech> m_tts;
    bool m_failed = false;
};

} // namespace ksm
