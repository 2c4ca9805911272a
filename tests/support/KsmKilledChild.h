#pragma once
// A copy of this test program that runs one of its own cases and is killed
// at an instant that case chooses, for the tests of what a program that dies
// leaves for the next start: the parent starts the child on a case, the
// child plays up to its instant and says so with a line on its standard
// output, the parent kills it there (SIGKILL: nothing of the program runs
// on) and goes on with what the child left on disk.

#include <QSqlDatabase>
#include <QString>

#include <string>

namespace ksmtest {

// In the child: which instant the parent asked for (empty in a run of the
// program's own, where the child's case skips).
QString KillPoint();

// In the child: tells the parent where it stands (`report`, one line: the
// database or folder the parent goes on with) and waits to be killed.
[[noreturn]] void WaitToBeKilled(const QString& report);

// In the parent: runs the case `testCase` ("Suite.Case") of this program
// with KillPoint() `killAt`, its temp folders below `folder`, kills it once
// it has reported and hands back its report. Empty, with a test failure
// added, when the child ended or never reported.
QString RunChildUntilKilled(const QString& testCase, const QString& killAt, const QString& folder);

// Every row a match's storage writes (SingleStats, DartsOut, SavedLegs,
// Matchlog, Restore, Hits), by table and id, without the times of day they
// were written at; one line each: what a run killed and resumed must leave
// as the run without a kill left it.
std::string StoredMatchRows(const QSqlDatabase& db);

} // namespace ksmtest
