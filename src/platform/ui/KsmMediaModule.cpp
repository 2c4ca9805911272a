/*
 * Hands out new sound players and speakers through C-named functions that a loader can find by
 * symbol.
 */
#include "platform/ui/KsmMediaModule.h"

#include "platform/ui/KsmDesktopSound.h"
#include "platform/ui/KsmDesktopSpeech.h"

extern "C" Q_DECL_EXPORT ksm::SoundPlayer* ksm_media_make_sound_player() {
    return new ksm::DesktopSoundPlayer;
}

extern "C" Q_DECL_EXPORT ksm::Speaker* ksm_media_make_speaker() {
    return new ksm::DesktopSpeaker;
}
