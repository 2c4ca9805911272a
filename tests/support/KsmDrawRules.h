#pragma once
// The rules every stored knock-out draw keeps, read from its Draw rows alone
// (not through the program's own loader, so a loader fault cannot hide a
// store fault). KsmTestBase checks them at the end of every test on each
// competition database the test leaves behind: a road that stores an
// unsound draw fails whichever test walks it, with the box named.
//
// The rules:
// - every entrant of a later box stood in the box that feeds it and did not
//   lose it (a bye or a walkover moves an entrant on without legs);
// - nobody stands twice in one round, nor twice on one side of a box;
// - the rows of a box agree on board, time and match;
// - a box linked to a match with stored legs holds that match's entrants.

#include <QSqlDatabase>
#include <QStringList>

// Every broken rule of every draw in `db`, one line each naming the
// tournament and the box; empty when every draw is sound (or there is none).
QStringList DrawRuleFaults(const QSqlDatabase& db);

// For a test that stores an unsound draw on purpose (to show a refusal or a
// repair): the check at its end is skipped. `why` says what the test shows.
void AllowUnsoundDrawInThisTest(const char* why);

// Run by KsmTestBase::TearDown: the faults of the shared database and of
// every other competition file below `folder` fail the test, unless it
// allowed them.
void CheckDrawRulesAtTestEnd(const QString& folder);
