#include "platform/ui/KsmDesktopSpeech.h"

#include <QTextToSpeech>
#include <QTimer>

namespace ksm {

DesktopSpeaker::DesktopSpeaker() = default;
DesktopSpeaker::~DesktopSpeaker() = default;

bool DesktopSpeaker::ensureEngine() {
    if (m_failed) return false;
    if (m_tts) return true;
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.isEmpty()) {
        m_failed = true;
        return false;
    }
    const QString engine = engines.contains(QStringLiteral("flite")) ? QStringLiteral("flite") : engines.first();
    m_tts = new QTextToSpeech(engine, &m_owner);
    if (m_tts->state() == QTextToSpeech::Error) {
        delete m_tts;
        m_failed = true;
        return false;
    }
    return true;
}

void DesktopSpeaker::speak(const QString& text, double rate, std::function<void(bool ok)> done) {
    if (text.trimmed().isEmpty()) {
        if (done) done(true);
        return;
    }
    if (!ensureEngine()) {
        if (done) done(false);
        return;
    }
    QTextToSpeech* tts = m_tts;
    // One phrase at a time: the callback goes with the next state change
    // away from speaking.
    auto* guard = new QObject(&m_owner);
    auto finished = std::make_shared<bool>(false);
    auto finish = [guard, finished, done](bool ok) {
        if (*finished) return;
        *finished = true;
        guard->deleteLater();
        if (done) done(ok);
    };
    QObject::connect(tts, &QTextToSpeech::stateChanged, guard, [this, finish](QTextToSpeech::State s) {
        if (s == QTextToSpeech::Error) {
            m_failed = true;
            finish(false);
        } else if (s == QTextToSpeech::Ready) {
            finish(true);
        }
    });
    // An engine that never reports back must not hold the queue (and the
    // entry box behind it): a phrase gets ample time, then counts as failed.
    QTimer::singleShot(5000 + 200 * static_cast<int>(text.size()), guard, [this, finish] {
        m_failed = true;
        if (m_tts) m_tts->stop();
        finish(false);
    });
    tts->setRate(rate);
    tts->say(text);
    if (tts->state() == QTextToSpeech::Error) {
        m_failed = true;
        finish(false);
    }
}

} // namespace ksm
