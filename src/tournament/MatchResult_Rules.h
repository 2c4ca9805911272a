#pragma once
// Whether a typed result can be the score of a match of its format: a
// knock-out match (best of legs, or of sets) and a round-robin match (best
// of legs, drawn at half the legs of an even best of, or every leg played).
// Each answers an empty text for a possible result and otherwise the
// message that names the format. 0-0 is always possible: the match has no
// result (not played yet, or a result taken back).

#include <QString>

// A knock-out box: the winner has exactly the legs (sets when bestOfSets
// is above 0) that win, the loser fewer. A knock-out match is never drawn.
QString KnockoutResultRefusal(int bestOfLegs, int bestOfSets, int legs1, int legs2);

// A round-robin match of `bestOf` legs. Played best of: the winner has
// bestOf div 2 + 1 legs and the loser fewer, within bestOf legs; an even
// best of may end level at half the legs each. Every leg played: the two
// sides' legs add up to bestOf.
QString RoundRobinResultRefusal(int bestOf, bool playBestOf, int legs1, int legs2);
