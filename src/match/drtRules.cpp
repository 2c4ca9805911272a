#include "match/drtRules.h"

#include "data/drtUtils.h"

#include <QString>

namespace {

// Scores no three darts can make, up to 180.
bool ImpossibleVisit(int v) {
    switch (v) {
    case 163: case 166: case 169: case 172: case 173: case 175: case 176: case 178: case 179: return true;
    default: return false;
    }
}

} // namespace

bool IsValidScore(int Value, bool AllowZero) {
    const bool ok = Value >= 0 && Value <= 180 && !ImpossibleVisit(Value) && (Value != 0 || AllowZero);
    if (!ok) ShowInfo(QStringLiteral("%1 is not a legal score !").arg(Value));
    return ok;
}

bool IsValidOutshot(int Value, bool ShowMessage) {
    if (Value <= 0 || Value > 180) return false;
    const bool ok = (Value >= 2 && Value <= 158) || Value == 160 || Value == 161 || Value == 164 || Value == 167 ||
                    Value == 170;
    if (!ok && ShowMessage) ::ShowMessage(QStringLiteral("%1 is not a legal outshot !").arg(Value));
    return ok;
}

TVisitClass VisitClassOf(int score, int tonValue, int tonPlusValue, int maximumValue) {
    if (score == maximumValue) return vcMaximum;
    if (score >= tonPlusValue && score < maximumValue) return vcTonPlus;
    if (score >= tonValue && score < tonPlusValue) return vcTon;
    return vcNone;
}

bool LeftStartsLeg(int LegNo, int SetNo, bool LeftStartedMatch) {
    const bool odd = LegNo % 2 != 0;
    bool left = (SetNo == 0 || SetNo % 2 != 0) ? odd : !odd;
    if (!LeftStartedMatch) left = !left;
    return left;
}

bool LeftThrowsNext(int LegNo, int SetNo, int LeftVisits, int RightVisits, bool LeftStartedMatch) {
    if (RightVisits > LeftVisits) return true;
    if (RightVisits < LeftVisits) return false;
    return LeftStartsLeg(LegNo, SetNo, LeftStartedMatch);
}
