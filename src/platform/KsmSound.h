#pragma once
// Short sound effects (".wav" files) played without blocking the window. The
// desktop player uses the sound device; before one is installed, and in
// tests, a quiet or recording player stands in. A missing file or device is
// skipped at once.

#include <QString>
#include <functional>
#include <memory>

namespace ksm {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts playing the file and returns at once.
    virtual void play(const QString& fileName) = 0;
    // Starts playing the file and returns at once; `done` follows once it
    // has played, or at once when it cannot be played. The plain player
    // calls `done` straight after starting it.
    virtual void playThen(const QString& fileName, std::function<void()> done) {
        play(fileName);
        if (done) done();
    }
};

// The installed player; a quiet one until one is installed.
SoundPlayer& soundPlayer();
// Installs a player (ownership taken); returns the previous one.
std::unique_ptr<SoundPlayer> setSoundPlayer(std::unique_ptr<SoundPlayer> p);

} // namespace ksm
