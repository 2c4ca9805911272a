#pragma once
// The match controller's storage hooks that every scoring window binds the
// same way: a visit's statistics (alone, or as part of a larger unit), a
// finished leg (inside the unit of its checkout visit), the legs deleted by
// an undo, the credits an undo takes back, and several writes stored as one. A failing write shows its reason and reports false,
// so the controller takes the step back.

class KsmMatchController;

void BindSharedMatchStorage(KsmMatchController& m);
