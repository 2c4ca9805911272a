/*
 * Holds the process's one sound player in a function-local static that starts out silent and is
 * replaced by swapping.
 */
#include "platform/KsmSound.h"

namespace ksm {
namespace {

class QuietSoundPlayer : public SoundPlayer {
public:
    void play(const QString&) override {}
};

std::unique_ptr<SoundPlayer>& currentSoundPlayer() {
    static std::unique_ptr<SoundPlayer> p = std::make_unique<QuietSoundPlayer>();
    return p;
}

} // namespace

SoundPlayer& soundPlayer() { return *currentSoundPlayer(); }

std::unique_ptr<SoundPlayer> setSoundPlayer(std::unique_ptr<SoundPlayer> p) {
    // Null installs a silent player, so soundPlayer() always has an object to dereference.
    if (!p) p = std::make_unique<QuietSoundPlayer>();
    std::swap(currentSoundPlayer(), p);
    return p;
}

} // namespace ksm
