#include "platform/KsmSound.h"

namespace ksm {
namespace {

class QuietSoundPlayer : public SoundPlayer {
public:
    void play(const QString&) override {}
};

std::unique_ptr<SoundPlayer>& installed() {
    static std::unique_ptr<SoundPlayer> p = std::make_unique<QuietSoundPlayer>();
    return p;
}

} // namespace

SoundPlayer& soundPlayer() { return *installed(); }

std::unique_ptr<SoundPlayer> setSoundPlayer(std::unique_ptr<SoundPlayer> p) {
    if (!p) p = std::make_unique<QuietSoundPlayer>();
    std::swap(installed(), p);
    return p;
}

} // namespace ksm
