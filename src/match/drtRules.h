#pragma once
// Darts rules shared by the score grids and the scoring windows: which values
// a visit can score, which can be finished on a double, the classes of high
// visits and who opens a leg or throws next.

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
