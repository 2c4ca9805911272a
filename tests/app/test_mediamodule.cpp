// Sound and speech come from their module, loaded on the first sound: until
// then the process maps none of the sound libraries, and the module is found
// beside the program's libraries.
#include "platform/KsmSound.h"
#include "platform/KsmSpeech.h"
#include "platform/ui/KsmMediaServices.h"
#include "support/TestEnv.h"

#include <QFile>

namespace {

bool Mapped(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

TEST_F(KsmTestBase, TheSoundModuleIsLoadedAtTheFirstSoundAndPlays) {
    ksm::installMediaServices();
    EXPECT_FALSE(Mapped("libQt6Multimedia.so"));
    EXPECT_FALSE(Mapped("libkestrum_media.so"));
    // A file that is not there is skipped at once, as the desktop player does.
    bool done = false;
    ksm::soundPlayer().playThen(tempPath(QStringLiteral("missing.wav")), [&done] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(Mapped("libkestrum_media.so"));
    EXPECT_TRUE(Mapped("libQt6Multimedia.so"));
    EXPECT_TRUE(prompts().records().isEmpty()) << "the module was not found";
    ksm::setSoundPlayer(nullptr);
    ksm::setSpeaker(nullptr);
}
