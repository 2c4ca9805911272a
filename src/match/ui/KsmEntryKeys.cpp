/*
 * Sorts the key presses of a scoring window into actions on the match, edits of the entry box and
 * keys the box may read itself. DispatchEntryKey tests the keys in a fixed order and reports
 * whether the key is used up, while the window's callbacks do the actual entering, undoing and
 * submitting. The F-keys take their scores from the presets in the controller, which
 * LoadMatchFunctionKeys must have filled beforehand.
 */
#include "match/ui/KsmEntryKeys.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtFunctionKeys.h"
#include "data/ui/KsmCommandGuard.h"
#include "match/KsmMatchController.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

void Call(const std::function<void()>& f) {
    if (f) f();
}

// End: the rest of the side to throw, when it is a legal checkout after a
// first visit of the leg.
void EnterRestAsCheckout(const KsmMatchController& m, const TEntryKeyChoices& c) {
    const TScoreGridRules& g = m.Grid(m.ThrowingSide);
    if (g.CurrentPos < 1 || !g.IsLegalOutshot(g.PointsLeft, false)) return;
    if (c.EnterVisit) c.EnterVisit(g.PointsLeft);
}

} // namespace

bool DispatchEntryKey(const QKeyEvent& e, QLineEdit& input, const KsmMatchController& m,
                      const TEntryKeyChoices& c) {
    if (c.Ignored && c.Ignored()) return true;
    const int key = e.key();
    const bool keypad = e.modifiers() & Qt::KeypadModifier;
    // With Num Lock off the keypad's decimal key arrives as Delete, hence the third variant. The
    // key is consumed even when the rest is no checkout and nothing is entered.
    if (key == Qt::Key_End || (keypad && (key == Qt::Key_Period || key == Qt::Key_Comma || key == Qt::Key_Delete))) {
        EnterRestAsCheckout(m, c);
        return true;
    }
    if (keypad && key == Qt::Key_Asterisk) {
        input.cursorBackward(false);
        return true;
    }
    if (key == Qt::Key_Plus || key == Qt::Key_Equal) {
        Call(c.PlusKey);
        return true;
    }
    if (key == Qt::Key_Minus) {
        Call(c.UndoKey);
        return true;
    }
    if (keypad && key == Qt::Key_Slash) {
        input.backspace();
        return true;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        // The Qt codes of F1 to F12 are consecutive, so F5 gives index 4. A key without a usable
        // preset is still consumed.
        const std::optional<int> score = FunctionKeyScore(m, key - Qt::Key_F1, e.modifiers() & Qt::ShiftModifier);
        if (score && c.EnterVisit) c.EnterVisit(*score);
        return true;
    }
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Left: return false;
    case Qt::Key_Return:
    case Qt::Key_Enter: Call(c.SubmitInput); return true;
    case Qt::Key_Space:
        // Space replaces whatever was typed, so a half-entered "4" is submitted as 0.
        input.setText(QStringLiteral("0"));
        Call(c.SubmitInput);
        return true;
    default: break;
    }
    // Digits reach the box (it takes three at most); every other key is consumed.
    return !(key >= Qt::Key_0 && key <= Qt::Key_9);
}

std::optional<int> FunctionKeyScore(const KsmMatchController& m, int index, bool shift) {
    if (index < 0 || index >= 12) return std::nullopt;
    const QString preset = (shift ? m.ShiftFKeyScores : m.FKeyScores)[static_cast<size_t>(index)];
    bool ok = false;
    // Blanks around the number are accepted: " 60 " gives 60, while an empty or non-numeric preset
    // clears ok and gives no score.
    const int score = preset.trimmed().toInt(&ok);
    return ok ? std::optional<int>(score) : std::nullopt;
}

void LoadMatchFunctionKeys(KsmMatchController& m) {
    if (!ReadQuietly([&] { LoadFunctionKeys(SharedDb(), m.FKeyScores, m.ShiftFKeyScores); })) {
        // Both sets are emptied after a failed read, so no preset from before or from a partial
        // load stays in use.
        m.FKeyScores.fill(QString());
        m.ShiftFKeyScores.fill(QString());
    }
}
