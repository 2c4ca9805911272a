#pragma once
// The keys both scoring windows see before their entry box reads them: End
// enters a checkout of the rest, keypad "*" and "/" edit the box, "-" undoes,
// F1..F12 enter their presets, Return and Space submit, digits and the
// editing keys reach the box and every other key is consumed. What differs
// between the windows is passed in.

#include <functional>
#include <optional>

class KsmMatchController;
class QKeyEvent;
class QLineEdit;

struct TEntryKeyChoices {
    // While true every key is consumed (a computer opponent throws now).
    std::function<bool()> Ignored;
    // "+" and "=": the window's own use of them.
    std::function<void()> PlusKey;
    // "-": KM_UNDO to the window.
    std::function<void()> UndoKey;
    // Return, and Space once the box holds "0".
    std::function<void()> SubmitInput;
    // End and the F-keys: one visit of this score for the side to throw.
    std::function<void(int score)> EnterVisit;
};

// True when the key is consumed, false when the entry box takes it.
bool DispatchEntryKey(const QKeyEvent& e, QLineEdit& input, const KsmMatchController& m,
                      const TEntryKeyChoices& choices);

// The score of F-key `index` (0..11), with or without Shift; none for a key
// without a whole-number preset.
std::optional<int> FunctionKeyScore(const KsmMatchController& m, int index, bool shift);

// The 24 F-key presets from table FKeys of the shared connection; a
// database without them leaves every key without a score.
void LoadMatchFunctionKeys(KsmMatchController& m);
