#include "platform/KsmSpeech.h"

namespace ksm {
namespace {

class MuteSpeaker : public Speaker {
public:
    void speak(const QString&, double, std::function<void(bool)> done) override {
        if (done) done(false);
    }
};

std::unique_ptr<Speaker>& installed() {
    static std::unique_ptr<Speaker> s = std::make_unique<MuteSpeaker>();
    return s;
}

} // namespace

Speaker& speaker() { return *installed(); }

std::unique_ptr<Speaker> setSpeaker(std::unique_ptr<Speaker> s) {
    if (!s) s = std::make_unique<MuteSpeaker>();
    std::swap(installed(), s);
    return s;
}

} // namespace ksm
