/*
 * Works out the boards and times of a knock-out draw from plain numbers, keeping no state between
 * calls. BuildPlan lays out the rows of one board group; PlanSave takes such time cells and
 * repeats them, group after group, over the matches SessionRange picks, reading the sheet only
 * through its two callbacks. Match numbers count from 1 through the whole draw, so a match's box
 * is its number minus one.
 */
#include "tournament/knockout/BoardTime_Rules.h"
#include "data/base/drtUtils_Text.h"

#include <algorithm>
#include <map>

namespace {

const char* const kRoundNames[] = {"Last 2048", "Last 1024",      "Last 512",    "Last 256",
                                   "Last 128",  "Last 64",        "Last 32",     "Last 16",
                                   "Quarter-finals", "Semi-finals", "Final"};
constexpr int kMaxGroups = 512, kMinGroups = 2;

} // namespace

std::vector<TPlanRound> PlanRounds(TDrawType t) {
    std::vector<TPlanRound> rounds;
    const int places = DrawPlaces(t);
    for (int r = 1; r <= DrawRounds(t); ++r) {
        // Smaller draws start further down the names: for t = 0, round 1 gets number 9 and so
        // Quarter-finals. The number must stay within 1 to 11, the length of kRoundNames.
        const int number = 8 - static_cast<int>(t) + r;
        const int matches = RoundMatchCount(places, r);
        rounds.push_back({QStringLiteral("R%1 - %2 - %3")
                              .arg(number)
                              .arg(CountText(matches, QStringLiteral("match"), QStringLiteral("matches")),
                                   QString::fromLatin1(kRoundNames[number - 1])),
                          matches});
    }
    return rounds;
}

int DefaultBoardGroups(int places) { return places <= 16 ? kMinGroups : places / 16; }

int SessionStartHour(int session) { return session == 2 || session == 4 ? 15 : 11; }

int StepGroups(int groups, bool up) {
    const int next = up ? groups * 2 : groups / 2;
    return std::clamp(next, kMinGroups, kMaxGroups);
}

// The value arrives already moved: 2 stepped up comes in as 3 and leaves as 4, 4 stepped down
// comes in as 3 and leaves as 2.
int SessionsAfterStep(int stepped, bool up) {
    if (stepped == 3) return up ? 4 : 2;
    return std::clamp(stepped, 1, 4);
}

QTime StepTime(const QTime& time, bool forward, int interval) {
    return time.addSecs((forward ? 1 : -1) * interval * 60);
}

QString TimeText(const QTime& time) { return time.toString(QStringLiteral("hh:mm")); }

std::vector<TPlanRow> BuildPlan(int matches, int groups, int boards, const QTime& start, int interval) {
    std::vector<TPlanRow> rows;
    if (groups < 1 || boards < 1 || matches < groups) return rows;
    QTime time = start;
    int board = 1;
    // The division drops a remainder. Eight rows on three boards from 11:00 at 20 minutes give
    // rows 1-3 at 11:00, 4-6 at 11:20 and 7-8 at 11:40.
    for (int j = 1; j <= matches / groups; ++j) {
        rows.push_back({j, board, TimeText(time)});
        if (board == boards) {
            time = StepTime(time, true, interval);
            board = 1;
        } else {
            ++board;
        }
    }
    return rows;
}

TMatchRange SessionRange(int places, int round, int sessions, int session) {
    int base = 0;
    // Skips the matches of earlier rounds: with eight before this round and four in it, two
    // sessions get 9-10 and 11-12.
    for (int r = 1; r < round; ++r) base += RoundMatchCount(places, r);
    const int m = RoundMatchCount(places, round);
    const int h = m / 2, q = m / 4;
    if (sessions == 2) return session == 1 ? TMatchRange{base + 1, base + h} : TMatchRange{base + h + 1, base + m};
    if (sessions == 4) {
        switch (session) {
        case 1: return {base + 1, base + q};
        case 2: return {base + q + 1, base + h};
        case 3: return {base + h + 1, base + 3 * q};
        default: return {base + 3 * q + 1, base + m};
        }
    }
    return {base + 1, base + m};
}

std::vector<TMatchPlan> PlanSave(const TSaveRequest& r, const std::function<bool(int box)>& isBye,
                                 const std::function<QString(int box)>& boxTime) {
    std::vector<TMatchPlan> plan;
    const int rows = static_cast<int>(r.GridTimes.size());
    if (rows == 0 || r.Boards < 1) return plan;
    const TMatchRange range = SessionRange(r.Places, r.Round, r.Sessions, r.Session);
    const int lastBox = r.Places - 2;
    std::map<int, QString> planned;  // box -> time set earlier in this save
    const auto timeOf = [&](int box) {
        const auto it = planned.find(box);
        return it != planned.end() ? it->second : boxTime(box);
    };
    int b = r.FirstBoard, offset = 0, f = 1, row = 1, n = 0;
    for (int i = range.First; i <= range.Last; ++i) {
        ++n;
        TMatchPlan p;
        p.Match = i;
        p.Bye = isBye(i - 1);
        // A bye counts towards its group but uses up no board and no time cell: with two boards
        // and match 2 a bye, matches 1 to 4 get boards 1, -, 2, 1 and time cells 1, -, 2, 3.
        if (p.Bye) {
            p.Board = p.Time = QStringLiteral("-");
        } else {
            p.Board = QString::number(b + offset);
            ++b;
            if (++f > r.Boards) {
                b = r.FirstBoard;
                f = 1;
            }
            QString time = r.GridTimes.at(row - 1);
            if (r.Round == 2) {
                const int m1 = r.Places / 2;
                const int p1 = m1 / std::max(1, r.SheetGroups);
                const int o = p1 / 2;
                const int d = i - m1;
                int k = p1;
                // With 32 places in 4 groups, m1 = 16, p1 = 4 and o = 2. Match 20 has d = 4, so k
                // = 6 and box 11 is looked up; if that box has the first grid time, match 20 moves
                // one interval later.
                if (o > 0 && o < d) k = i < range.Last ? o * (d / o + 1) : o * (d / o);
                // The box of match 2k lies past the draw's last box for a draw
                // in one group: then no time moves on.
                const int box = 2 * k - 1;
                if (box >= 0 && box <= lastBox && timeOf(box) == r.GridTimes.first()) {
                    const QTime t = QTime::fromString(time, QStringLiteral("hh:mm"));
                    if (t.isValid()) time = TimeText(StepTime(t, true, r.Interval));
                }
            }
            p.Time = time;
            planned[i - 1] = time;
            if (++row > rows) row = 1;
        }
        plan.push_back(p);
        // The group is full after as many matches as the grid has rows. The next one starts again
        // at the first time cell, on the following boards: 1 and 2, then 3 and 4.
        if (n % rows == 0) {
            b = r.FirstBoard;
            offset += r.Boards;
            n = 0;
            f = 1;
            row = 1;
        }
    }
    return plan;
}
