#pragma once
// Darts rules shared by the score grids and the scoring windows: which values
// a visit can score, which can be finished on a double, the checkout
// suggestion for a value, the classes of high visits,
// who opens a leg or throws next, and the packing of small numbers into one
// 32-bit value.

#include <QString>
#include <QtGlobal>

// The suggested finish for the points left, 1..170 ("T20-T20-BULL"; "NO
// OUTSHOT" where three darts cannot finish); empty for 0, negatives and
// values above 170.
QString CheckoutHint(int PointsLeft);

// Scores no three darts can make, up to 180: 163, 166, 169, 172, 173, 175,
// 176, 178 and 179. Quiet.
bool ImpossibleVisit(int v);

// A possible visit score: 0..180 except 163, 166, 169, 172, 173, 175, 176, 178
// and 179; 0 only with AllowZero. Any other value shows "%d is not a legal
// score !" and gives false.
bool IsValidScore(int Value, bool AllowZero);

// A value three darts can finish on a double (or the bull): 2..158, 160, 161,
// 164, 167 and 170. With ShowMessage, 1, 159, 162, 163, 165, 166, 168, 169 and
// 171..180 show "%d is not a legal outshot !"; 0, negatives and values above
// 180 never show anything.
bool IsValidOutshot(int Value, bool ShowMessage);

// The class of a visit: a ton from tonValue, a ton-plus from tonPlusValue, a
// maximum when equal to maximumValue (100, 140 and 180 unless a grid says
// otherwise).
enum TVisitClass { vcNone, vcTon, vcTonPlus, vcMaximum };
TVisitClass VisitClassOf(int score, int tonValue = 100, int tonPlusValue = 140, int maximumValue = 180);

// True when the left side throws first in leg LegNo (from 1, counted in the
// current set) of set SetNo (from 1; 0 in a match without sets).
bool LeftStartsLeg(int LegNo, int SetNo, bool LeftStartedMatch);
// True when the left side throws the next visit.
bool LeftThrowsNext(int LegNo, int SetNo, int LeftVisits, int RightVisits, bool LeftStartedMatch);

// ---- packing ------------------------------------------------------------------
// Two 16-bit values and four 8-bit values read out of one packed value.
struct TPackedValues {
    quint16 Word1 = 0; // high half
    quint16 Word2 = 0; // low half
    quint8 Byte1 = 0;  // bits 24..31
    quint8 Byte2 = 0;  // bits 16..23
    quint8 Byte3 = 0;  // bits 8..15
    quint8 Byte4 = 0;  // bits 0..7

    friend bool operator==(const TPackedValues&, const TPackedValues&) = default;
};

// High in the upper 16 bits, Low in the lower, each taken modulo 65536.
quint32 PackWords(int High, int Low);
// Word1 := Value shr 16, Word2 := Value and $FFFF; the bytes are left alone.
void UnpackWords(quint32 Value, TPackedValues& Rec);
// B1 in the highest byte .. B4 in the lowest, each taken as its low 8 bits.
quint32 PackBytes(int B1, int B2, int B3, int B4);
// Byte1..Byte4 := bits 24..31, 16..23, 8..15, 0..7; the words are left alone.
void UnpackBytes(quint32 Value, TPackedValues& Rec);
