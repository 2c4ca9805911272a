#pragma once
// The rules of "Set board and time": the round list, the default board
// groups, the plan of one board group, the start-time steps, the sessions
// and which board and time each match of a round gets when the plan is
// saved. Pure rules: no database, no widgets.

#include "tournament/knockout/DrawSheet_Rules.h"

#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <vector>

// One round of the list: "R%d - %d matches - %s" and its match count.
struct TPlanRound {
    QString Text;
    int Matches = 0;
};
// The rounds of a draw, the first round first.
std::vector<TPlanRound> PlanRounds(TDrawType t);
// Board groups a draw starts with: 2 up to 16 places, else places / 16.
int DefaultBoardGroups(int places);
// 11 for sessions 1 and 3, 15 for 2 and 4.
int SessionStartHour(int session);
// The groups arrows: double up to 512, halve down to 2.
int StepGroups(int groups, bool up);
// The sessions after the edit's own step: 3 is skipped (2 down, 4 up).
int SessionsAfterStep(int stepped, bool up);
// The time moved by `interval` minutes (wraps past midnight).
QTime StepTime(const QTime& time, bool forward, int interval);
QString TimeText(const QTime& time);  // "hh:mm"

// One row of the plan of a board group.
struct TPlanRow {
    int Match = 0;
    int Board = 0;
    QString Time;
};
// The plan of one board group: matches / groups rows with board indexes
// 1 .. boards and the time moving on after each full set of boards. Empty
// when the round has fewer matches than groups.
std::vector<TPlanRow> BuildPlan(int matches, int groups, int boards, const QTime& start, int interval);

// The match numbers (1-based) of round `round` written for a session.
struct TMatchRange {
    int First = 0, Last = -1;
};
TMatchRange SessionRange(int places, int round, int sessions, int session);

// What saving writes for one match: a bye match gets "-" in its rows and
// keeps its box; any other its board number and time.
struct TMatchPlan {
    int Match = 0;  // 1-based; box Match - 1
    bool Bye = false;
    QString Board;
    QString Time;
};
struct TSaveRequest {
    int Places = 0;
    int Round = 1;  // 1-based, the first round first
    int Sessions = 1, Session = 1;
    int FirstBoard = 1;
    int Boards = 1;        // boards per group
    int SheetGroups = 1;   // the draw's own groups
    int Interval = 20;
    QStringList GridTimes;  // the "Time" cells of the plan, row 1 first
};
// The boards and times of the session's matches, in match order. `isBye`
// and `boxTime` read the sheet's boxes (0-based); a time planned earlier in
// the same save is seen by the second-round rule.
std::vector<TMatchPlan> PlanSave(const TSaveRequest& r, const std::function<bool(int box)>& isBye,
                                 const std::function<QString(int box)>& boxTime);
