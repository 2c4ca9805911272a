#pragma once
// Installs the desktop sound player and speaker, each loaded from the
// media module (KsmMediaModule.h) on its first use: a start plays nothing,
// so it maps none of the sound libraries. When the module cannot be loaded,
// the first sound or phrase says so once, and sound and speech stay quiet
// (each phrase fails at once, as without a speech engine).

namespace ksm {

void installMediaServices();

} // namespace ksm
