/*
 * Plays one local file per call and runs the caller's callback when the sound has ended, failed to
 * load or run out of time. Each request gets an effect of its own, which is deleted after it
 * finishes, so sounds may overlap. With no file or no output device the callback runs before the
 * call returns.
 */
#include "platform/ui/KsmDesktopSound.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace ksm {

DesktopSoundPlayer::DesktopSoundPlayer() = default;
DesktopSoundPlayer::~DesktopSoundPlayer() = default;

void DesktopSoundPlayer::play(const QString& fileName) { playThen(fileName, {}); }

void DesktopSoundPlayer::playThen(const QString& fileName, std::function<void()> done) {
    if (fileName.isEmpty() || !QFileInfo::exists(fileName) || QMediaDevices::defaultAudioOutput().isNull()) {
        if (done) done();
        return;
    }
    auto* effect = new QSoundEffect(&m_owner);
    // `done` once, whether the sound ended or failed to load.
    auto finished = std::make_shared<bool>(false);
    auto finish = [effect, finished, done] {
        if (*finished) return;
        *finished = true;
        effect->deleteLater();
        if (done) done();
    };
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect, finish] {
        if (effect->status() == QSoundEffect::Error) finish();
    });
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect, finish] {
        if (!effect->isPlaying() && effect->status() == QSoundEffect::Ready) finish();
    });
    // A device that never reports the end must not hold the queue.
    QTimer::singleShot(30000, effect, finish);
    // Set after the signals are connected, so that a load error reported at once is still heard.
    effect->setSource(QUrl::fromLocalFile(fileName));
    effect->play();
}

} // namespace ksm
