#pragma once
// The rules every stored match and the register keep, checked at the end of
// each test that stores matches (KsmTestBase checks its database before it
// closes it):
//   - a full statistics rebuild of every stored match changes no row of
//     SavedLegs, SingleStats, DartsOut, Players, Pairs, Triples,
//     FourPersTeam, CountyTeam or TeamMatchLog: whatever road stored a match
//     (a leg end, an undo, a resume, an import, the editor) stored what its
//     legs say;
//   - no two register players share name (any case), suffix, team and type.
// The rebuild runs inside a transaction that is rolled back, and the rows
// are compared in memory; a database without matches is not checked.
// Besides the test's own database, the shared connection a window opened
// and every competition file the test left closed in its folder (an
// import's source or target, another window's file) are checked.
//
// The check runs in every run of the suite (KSM_RECORDS_RULES=0 turns it
// off, to see whether a failure comes from it). A test that stands on
// hand-made leg, statistics or register rows that no road stores says so
// where it makes them (SkipRecordsRulesCheck).

#include <QString>

class KsmConnection;

namespace ksmtest {

// Whether this run checks the rules (unless KSM_RECORDS_RULES is 0).
bool RecordsRulesChecked();

// The running test stores rows the rules forbid on purpose (a damaged row
// a repair must mend, a duplicate a dialog must refuse): its database is
// not checked. `why` says what the test plants.
void SkipRecordsRulesCheck(const char* why);

// Checks the database of `conn` (the shared connection meanwhile), unless
// the running test opted out; each break is a test failure naming the
// table and the rows that differ.
void CheckRecordsRules(KsmConnection& conn);

// Run by KsmTestBase::TearDown before it closes its own database `own`:
// checks the shared connection when it is another one, and every
// competition file below `folder` that is neither and that nothing holds.
void CheckRecordsRulesAtTestEnd(const QString& folder, const KsmConnection* own);

// The running test has ended: the next one is checked again.
void RecordsRulesTestEnded();

} // namespace ksmtest
