#pragma once
// Spoken phrases. The desktop speaker uses the text-to-speech engine; before
// one is installed (and where none can speak) the speaker reports failure at
// once, so callers never wait for a voice that is not there. Tests install a
// recording speaker.

#include <QString>
#include <functional>
#include <memory>

namespace ksm {

class Speaker {
public:
    virtual ~Speaker() = default;
    // Starts speaking `text` at `rate` (-1 slow .. 1 fast) and returns;
    // `done(true)` follows once it is spoken, `done(false)` when it cannot be
    // (no engine, no voice, no audio device).
    virtual void speak(const QString& text, double rate, std::function<void(bool ok)> done) = 0;
};

// The installed speaker; a mute one (always failing) until one is installed.
Speaker& speaker();
// Installs a speaker (ownership taken); returns the previous one.
std::unique_ptr<Speaker> setSpeaker(std::unique_ptr<Speaker> s);

} // namespace ksm
