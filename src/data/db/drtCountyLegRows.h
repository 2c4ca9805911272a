#pragma once
// What a stored leg row of a county-type match holds (county, Super League
// and Celtic Cup, singles): the one meaning every writer and reader of such
// a row keeps to.
//
// A county side fields one player per set, and the scoring window may show
// each set's figures only ("Individual stats in SL and County") or the
// side's figures over the match. Whatever the window showed, a row stores:
//
// - the leg's own figures: FTotalInLeg, FDartsUsed, GridText, FPointsLeft
//   (and FPlayerId / FPlayerName, the set's player);
// - the SIDE's running match figures up to and including this leg:
//   FTotalPoints and FTotalDarts (sums of the side's legs), FTons,
//   FTonPlus and FMaximums (the classes of the side's visits so far),
//   FHighestOutshot (the best checkout so far) and FBestLeg (the fewest
//   darts of a leg the side won so far, 0 for none).
//
// Readers that show the side (the match log, the BDO-style sheet, the
// statistics rebuild) take the running figures as they stand. Readers that
// show one player under his name (the saved-match viewer, the per-leg
// score sheets) show that player's own figures, made from the leg figures
// of his rows (CountyPlayerFigures in data/stats/drtSavedLegs.h). The leg
// end makes the running figures from the side's stored legs
// (MakeRunningMatchFigures), never from the last row alone, so a match
// begun under an older meaning goes on right.
//
// Files of an older release kept the running figures per set when the
// window showed each set's only (they started again with each set);
// ConvertPerSetCountyRows brings such rows to this meaning once, in the
// upgrade.

#include <QSqlDatabase>

// The game types whose rows keep to this meaning (TGameType gtCounty,
// gtSuperLeague, gtCelticCup; the store checks they agree) and the match
// type of their rows (mtSingles).
inline constexpr int kCountyRowGameTypes[] = {3, 5, 6};
inline constexpr int kCountyRowMatchType = 0;

// Rewrites the figure columns of every county-type side whose rows keep
// their figures per set (each set's rows sum that set's legs only, and a
// later set's do not sum the match's) into the side's running match
// figures: the sums of the earlier sets' last rows added to the additive
// columns, the best checkout and leg carried on. A side whose rows already
// run over the match, or whose rows agree with neither reading, is left as
// it is. A set is a side's run of rows of one player (each set fields the
// next player of the side). Joins an open transaction; throws DbError.
void ConvertPerSetCountyRows(const QSqlDatabase& db);
