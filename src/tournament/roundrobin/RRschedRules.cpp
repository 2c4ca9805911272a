/*
 * Deals the rows of an order of play, rearranges them and decides who starts, all on lists the
 * caller holds. DealScheduleRows() makes rows from the pairings, RowOrder() records their
 * positions and ApplyStoredOrder() restores them. RandomToss() balances the starts from the top
 * row down, so a stored order has to be applied before it.
 */
#include "tournament/roundrobin/RRschedRules.h"

#include <QVector>
#include <algorithm>

std::vector<TFixtureRound> OrderOfPlayPairings(int N) {
    if (N > RRPairingMaxLines) return {};
    return RoundRobinPairings(N);
}

QString TossText(int ATossval) {
    switch (ATossval) {
    case rtLeft: return QStringLiteral("L");
    case rtRight: return QStringLiteral("R");
    default: return QStringLiteral("N");
    }
}

int TossFromText(const QString& AText) {
    if (AText == QLatin1String("N")) return rtNone;
    if (AText == QLatin1String("L")) return rtLeft;
    if (AText == QLatin1String("R")) return rtRight;
    return -1;
}

QList<TRRschedRow> DealScheduleRows(const std::vector<TFixtureRound>& Rounds, const TRRschedGroup& Group) {
    QList<TRRschedRow> rows;
    for (const auto& round : Rounds) {
        for (const auto& [a, b] : round) {
            TRRschedRow row;
            row.FirstLine = a;
            row.SecondLine = b;
            row.FirstId = Group.IdOfLine(a);
            row.FirstName = Group.NameOfLine(a);
            // The group is not asked about the resting line; the second id and both leg counts
            // stay 0.
            if (b == RRRestingPlayer) {
                row.SecondName = QStringLiteral("bye");
            } else {
                row.SecondId = Group.IdOfLine(b);
                row.SecondName = Group.NameOfLine(b);
                row.LegsFirst = Group.LegsOf(a, b);
                row.LegsSecond = Group.LegsOf(b, a);
            }
            rows.append(row);
        }
    }
    return rows;
}

bool MoveScheduleRow(QList<TRRschedRow>& Rows, int AFrom, int ATo) {
    if (AFrom == ATo || AFrom < 0 || ATo < 0 || AFrom >= Rows.size() || ATo >= Rows.size()) return false;
    Rows.move(AFrom, ATo);
    return true;
}

void ApplyStoredOrder(QList<TRRschedRow>& Rows, QList<TRRposEntry> AStored) {
    std::stable_sort(AStored.begin(), AStored.end(),
                     [](const TRRposEntry& x, const TRRposEntry& y) { return x.Line < y.Line; });
    for (const TRRposEntry& e : AStored) {
        if (e.Line < 1 || e.Line > Rows.size()) continue;
        for (int r = 0; r < Rows.size(); ++r) {
            if (Rows[r].FirstId == e.Player && Rows[r].SecondId == e.Opponent) {
                // A row already on its line makes this return false, which is harmless here.
                MoveScheduleRow(Rows, r, e.Line - 1);
                break;
            }
        }
    }
}

QList<TRRposEntry> RowOrder(const QList<TRRschedRow>& Rows) {
    QList<TRRposEntry> out;
    for (int r = 0; r < Rows.size(); ++r) out.append({r + 1, Rows[r].FirstId, Rows[r].SecondId});
    return out;
}

bool TossDone(const QList<TRRschedRow>& Rows) {
    for (const TRRschedRow& row : Rows)
        if (!row.IsBye() && row.Tossval != rtNone) return true;
    return false;
}

void RandomToss(QList<TRRschedRow>& Rows, int AEntrantCount, const std::function<int(int AId)>& ALineOf,
                const std::function<int()>& ADraw) {
    if (AEntrantCount <= 0) return;
    // Starts given per line, with index 0 unused. Counting begins at zero, so tosses already in
    // the rows do not weigh in.
    QVector<int> starts(AEntrantCount + 1, 0);
    auto lineOf = [&](int id) {
        const int line = ALineOf(id);
        // A line outside the group becomes 0, which keeps it from indexing past the counts.
        return line >= 1 && line <= AEntrantCount ? line : 0;
    };
    auto give = [&](TRRschedRow& row, int toss, int line) {
        row.Tossval = toss;
        if (line > 0) ++starts[line];
    };
    auto draw = [&](TRRschedRow& row) {
        if (ADraw() % 2 != 0)
            give(row, rtRight, lineOf(row.SecondId));
        else
            give(row, rtLeft, lineOf(row.FirstId));
    };
    // Rounds up: 5 entrants give 3 drawn rows, 4 give 2.
    const int drawn = (AEntrantCount + 1) / 2;
    for (int r = 0; r < Rows.size(); ++r) {
        TRRschedRow& row = Rows[r];
        if (row.IsBye()) continue;
        // Counts list positions, so a bye among the first rows uses up a drawn place.
        if (r < drawn) {
            draw(row);
            continue;
        }
        const int a = lineOf(row.FirstId);
        const int b = lineOf(row.SecondId);
        if (a == 0 || b == 0) continue;
        // With 1 start against 2 the first entrant starts, and both then stand at 2.
        if (starts[a] < starts[b])
            give(row, rtLeft, a);
        else if (starts[b] < starts[a])
            give(row, rtRight, b);
        else
            draw(row);
    }
}
