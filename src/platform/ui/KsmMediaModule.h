#pragma once
// The module of sound and speech (libkestrum_media.so): the desktop sound
// player and speaker with Qt Multimedia and Qt TextToSpeech, which the
// program loads when it first plays or speaks instead of at its start. The
// module holds nothing of the program but these two; it hands them over
// through the two functions below, each making a new one owned by the
// caller.

namespace ksm {
class SoundPlayer;
class Speaker;
} // namespace ksm

// The names the program looks up in the module.
inline constexpr const char* kMediaModuleName = "kestrum_media";
inline constexpr const char* kMakeSoundPlayerSymbol = "ksm_media_make_sound_player";
inline constexpr const char* kMakeSpeakerSymbol = "ksm_media_make_speaker";

using KsmMakeSoundPlayer = ksm::SoundPlayer* (*)();
using KsmMakeSpeaker = ksm::Speaker* (*)();
