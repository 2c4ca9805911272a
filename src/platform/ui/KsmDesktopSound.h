#pragma once
// The sound player of the desktop: QSoundEffect on the default device. A
// missing file is skipped; a sound that fails to load is dropped.

#include "platform/KsmSound.h"

#include <QObject>

namespace ksm {

class DesktopSoundPlayer : public SoundPlayer {
public:
    DesktopSoundPlayer();
    ~DesktopSoundPlayer() override;
    void play(const QString& fileName) override;
    void playThen(const QString& fileName, std::function<void()> done) override;

private:
    QObject m_owner;  // parent of the effects that play
};

} // namespace ksm
