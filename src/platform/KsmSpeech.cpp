/*
 * Holds the process's one speaker, built on first use as one that only reports failure.
 */
#include "platform/KsmSpeech.h"

namespace ksm {
namespace {

class MuteSpeaker : public Speaker {
public:
    void speak(const QString&, double, std::function<void(bool)> done) override {
        // Runs inside speak(), before it returns to the caller.
        if (done) done(false);
    }
};

std::unique_ptr<Speaker>& currentSpeaker() {
    static std::unique_ptr<Speaker> s = std::make_unique<MuteSpeaker>();
    return s;
}

} // namespace

Speaker& speaker() { return *currentSpeaker(); }

std::unique_ptr<Speaker> setSpeaker(std::unique_ptr<Speaker> s) {
    if (!s) s = std::make_unique<MuteSpeaker>();
    // The old speaker moves into s; references to it last only while the caller keeps the result.
    std::swap(currentSpeaker(), s);
    return s;
}

} // namespace ksm
