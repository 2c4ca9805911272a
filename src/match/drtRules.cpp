/*
 * Answers darts questions from the numbers passed in and keeps no state between calls. The score
 * check combines its range test with the list of impossible visits, while the outshot check has
 * its own list, which has to agree with the "NO OUTSHOT" entries of the checkout table. The next
 * thrower is worked out from the visit counts and falls back on the leg's opener when they are
 * level. The packing pairs are inverses for values that fit their field.
 */
#include "match/drtRules.h"

#include "data/base/drtUtils_Boxes.h"

#include <cstdlib>
#include <iterator>

// Knows only the gaps below 180: a negative value or 200 also gives false, so a caller has to test
// the range itself, as IsValidScore does.
bool ImpossibleVisit(int v) {
    // clang-format off
    switch (v) {
    case 163: case 166: case 169: case 172: case 173: case 175: case 176: case 178: case 179: return true;
    default: return false;
    }
    // clang-format on
}

namespace {

// The finish suggested for 1..170 points left, by value - 1 (the number in
// front of a line is the value of its first entry).
// clang-format off
const char* const kCheckouts[] = {
    /*   1 */ "NO OUTSHOT", "D1", "1-D1", "D2", "1-D2", "D3 or 2-D2", "3-D2", "D4", "1-D4", "D5 or 2-D4",
    /*  11 */ "3-D4", "D6", "5-D4", "D7 or 6-D4", "7-D4", "D8", "1-D8", "D9 or 2-D8", "3-D8", "D10", "5-D8",
    /*  22 */ "D11 or 6-D8", "7-D8 or 3-D10", "D12", "9-D8 or 1-D12", "D13 or 10-D8", "11-D8 or 3-D12", "D14",
    /*  29 */ "5-D12 or 13-D8", "D15 or 14-D8", "15-D8", "D16", "1-D16", "D17 or 2-D16", "3-D16", "D18",
    /*  37 */ "5-D16", "D19 or 6-D16", "7-D16", "D20", "9-D16", "10-D16", "11-D16", "12-D16", "13-D16",
    /*  46 */ "14-D16", "15-D16", "16-D16", "17-D16", "18-D16", "19-D16 or 11-D20", "12-D20 or 20-D16",
    /*  53 */ "13-D20 or 17-D18", "14-D20 or 18-D18", "15-D20", "16-D20", "17-D20", "18-D20", "19-D20",
    /*  60 */ "20-D20", "T15-D8 or 25-D18", "T10-D16 or T14-D10", "T13-D12 or T17-D6", "T16-D8",
    /*  65 */ "T19-D4 or 25-D20", "T10-D18 or T14-D12", "T17-D8", "T20-D4", "T19-D6", "T18-D8",
    /*  71 */ "T13-D16 or T17-D10", "T20-D6 or T12-D18", "T19-D8", "T14-D16 or T18-D10", "T17-D12 or T13-D18",
    /*  76 */ "T20-D8", "T19-D10", "T18-D12", "T19-D11 or T13-D20", "T20-D10", "T19-D12 or T15-D18",
    /*  82 */ "T14-D20 or BULL-D16", "T17-D16", "T20-D12 or T16-D18", "T15-D20 or T19-D14", "T18-D16",
    /*  87 */ "T17-D18", "T20-D14 or T16-D20", "T19-D16", "T18-D18 or BULL-D20", "T17-D20", "T20-D16",
    /*  93 */ "T19-D18", "T18-D20", "T19-D19 or T19-6-D16", "T20-D18", "T19-D20", "T20-D19 or T20-6-D16",
    /*  99 */ "T19-10-D16", "T-20-D20", "T20-9-D16 or T17-18-D16", "T20-10-D16", "T20-11-D16 or T20-3-D20",
    /* 104 */ "T18-18-D16 or T20-12-D16", "T19-16-D16 or T20-13-D16", "T20-14-D16",
    /* 107 */ "T19-18-D16 or T20-15-D16", "T20-16-D16", "T20-17-D16", "T20-18-D16 or T20-10-D20",
    /* 111 */ "T20-19-D16 or T20-15-D18", "T20-12-D20 or T20-20-D16", "T20-13-D20 or T20-17-D18",
    /* 114 */ "T20-14-D20 or T20-18-D18", "T20-15-D20 or T19-18-D20", "T20-16-D20", "T20-17-D20",
    /* 118 */ "T20-18-D20", "T19-T12-D13", "T20-20-D20", "T20-25-D18", "T18-T18-D7", "T19-T10-D18",
    /* 124 */ "T20-T16-D8", "BULL-T17-D12 or T18-T17-D10", "T19-T19-D6", "T20-T17-D8", "T18-T18-D10",
    /* 129 */ "T19-T12-D18", "T20-T10-D20", "T20-T17-D10 or T20-T13-D16", "T20-T12-D18", "T20-T19-D8",
    /* 134 */ "T20-T14-D16", "T20-T17-D12", "T20-T20-D8", "T20-T19-D10", "T20-T18-D12",
    /* 139 */ "T20-T13-D20 or T19-BULL-D16", "T20-T20-D10", "T20-T19-D12 or T20-T15-D18",
    /* 142 */ "T20-T14-D20 or T20-BULL-D16", "T20-T17-D16", "T20-T20-D12 or T20-T16-D18", "T20-T15-D20",
    /* 146 */ "T20-T18-D16", "T20-T17-D18", "T20-T20-D14 or T20-T16-D20", "T20-T19-D16", "T20-T18-D18",
    /* 151 */ "T20-T17-D20", "T20-T20-D16", "T20-T19-D18", "T20-T18-D20", "T20-T19-D19", "T20-T20-D18",
    /* 157 */ "T20-T19-D20", "T20-T20-D19", "NO OUTSHOT", "T20-T20-D20", "T20-T17-BULL", "NO OUTSHOT",
    /* 163 */ "NO OUTSHOT", "T20-T18-BULL", "NO OUTSHOT", "NO OUTSHOT", "T20-T19-BULL", "NO OUTSHOT",
    /* 169 */ "NO OUTSHOT", "T20-T20-BULL",
};
// clang-format on
static_assert(std::size(kCheckouts) == 170);

} // namespace

QString CheckoutHint(int PointsLeft) {
    // The bounds keep the index inside the table, whose length the static_assert fixes at 170; 170
    // reads entry 169, "T20-T20-BULL".
    if (PointsLeft < 1 || PointsLeft > 170) return {};
    return QString::fromLatin1(kCheckouts[PointsLeft - 1]);
}

bool IsValidScore(int Value, bool AllowZero) {
    // Zero passes the range test and is not an impossible visit, so the last condition alone
    // decides it.
    const bool ok = Value >= 0 && Value <= 180 && !ImpossibleVisit(Value) && (Value != 0 || AllowZero);
    if (!ok) ShowInfo(QStringLiteral("%1 is not a legal score !").arg(Value));
    return ok;
}

bool IsValidOutshot(int Value, bool ShowMessage) {
    // Leaves before the message can be shown, so out-of-range input is refused silently even with
    // ShowMessage set.
    if (Value <= 0 || Value > 180) return false;
    // Must match the checkout table: a value accepted here needs a finish there, and 159, for
    // example, is refused here and reads "NO OUTSHOT" there.
    const bool ok = (Value >= 2 && Value <= 158) || Value == 160 || Value == 161 || Value == 164 ||
                    Value == 167 || Value == 170;
    // The leading :: is needed because the bool parameter hides the function of the same name.
    if (!ok && ShowMessage) ::ShowMessage(QStringLiteral("%1 is not a legal outshot !").arg(Value));
    return ok;
}

// The maximum is tested first and by equality, so a score above maximumValue is never a maximum or
// a ton-plus. With the defaults 139 is a ton, 140 and 179 are ton-pluses and 180 is the maximum.
TVisitClass VisitClassOf(int score, int tonValue, int tonPlusValue, int maximumValue) {
    if (score == maximumValue) return vcMaximum;
    if (score >= tonPlusValue && score < maximumValue) return vcTonPlus;
    if (score >= tonValue && score < tonPlusValue) return vcTon;
    return vcNone;
}

bool LeftStartsLeg(int LegNo, int SetNo, bool LeftStartedMatch) {
    const bool odd = LegNo % 2 != 0;
    // Odd sets and matches without sets give odd legs to the side that opened the match; even sets
    // swap this. Leg 1 of set 2 therefore goes to the other side, however many legs set 1 took.
    bool left = (SetNo == 0 || SetNo % 2 != 0) ? odd : !odd;
    if (!LeftStartedMatch) left = !left;
    return left;
}

bool LeftThrowsNext(int LegNo, int SetNo, int LeftVisits, int RightVisits, bool LeftStartedMatch) {
    // The side with fewer visits is due. At 3 visits each in leg 2 without sets, with left having
    // started the match, right throws; at 3 to 4 left is due.
    if (RightVisits > LeftVisits) return true;
    if (RightVisits < LeftVisits) return false;
    return LeftStartsLeg(LegNo, SetNo, LeftStartedMatch);
}

// ---- packing ------------------------------------------------------------------

quint32 PackWords(int High, int Low) {
    // The mask on Low stops a negative value from spilling into the upper half: PackWords(1, -1)
    // gives 0x0001FFFF, and the low word unpacks as 65535, not -1.
    return ((static_cast<quint32>(High) & 0xFFFFu) << 16) | (static_cast<quint32>(Low) & 0xFFFFu);
}

void UnpackWords(quint32 Value, TPackedValues& Rec) {
    Rec.Word1 = static_cast<quint16>(Value >> 16);
    Rec.Word2 = static_cast<quint16>(Value & 0xFFFFu);
}

// Byte order follows PackWords, so PackBytes(1, 2, 3, 4) equals PackWords(0x0102, 0x0304). A value
// above 255 loses its high bits: 300 is stored as 44.
quint32 PackBytes(int B1, int B2, int B3, int B4) {
    return ((static_cast<quint32>(B1) & 0xFFu) << 24) | ((static_cast<quint32>(B2) & 0xFFu) << 16) |
           ((static_cast<quint32>(B3) & 0xFFu) << 8) | (static_cast<quint32>(B4) & 0xFFu);
}

void UnpackBytes(quint32 Value, TPackedValues& Rec) {
    Rec.Byte1 = static_cast<quint8>(Value >> 24);
    Rec.Byte2 = static_cast<quint8>((Value >> 16) & 0xFFu);
    Rec.Byte3 = static_cast<quint8>((Value >> 8) & 0xFFu);
    Rec.Byte4 = static_cast<quint8>(Value & 0xFFu);
}
