#include "platform/ui/KsmDesktopSound.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace ksm {

DesktopSoundPlayer::DesktopSoundPlayer() = default;
DesktopSoundPlayer::~DesktopSoundPlayer() = default;

void DesktopSoundPlayer::play(const QString& fileName) {
    if (fileName.isEmpty() || !QFileInfo::exists(fileName)) return;
    auto* effect = new QSoundEffect(&m_owner);
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error) effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying() && effect->status() == QSoundEffect::Ready) effect->deleteLater();
    });
    effect->setSource(QUrl::fromLocalFile(fileName));
    effect->play();
}

} // namespace ksm
