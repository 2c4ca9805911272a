#include "tournament/roundrobin/RRschedRules.h"

#include <QVector>
#include <algorithm>

void MakeRoundRobinPairings(int N, TPairingTable& Table) {
    for (auto& round : Table) round.fill({0, 0});
    if (N < 2 || N > RRPairingMaxLines) return;
    QVector<int> ring(N);
    for (int i = 0; i < N; ++i) ring[i] = i + 1;
    const bool odd = (N % 2) != 0;
    const int half = (N - 1) / 2;
    const int rounds = odd ? N : N - 1;
    const int turning = odd ? N : N - 1;  // line N stays put when N is even
    const int k = odd ? N - 1 : N - 2;
    for (int r = 0; r < rounds; ++r) {
        auto& round = Table[r];
        for (int i = 1; i <= half; ++i) round[i - 1] = {ring[i - 1], ring[k - i]};
        if (odd)
            round[half] = {ring[N - 1], RRPairingBye};
        else if (r % 2 == 0)  // round r + 1 is odd
            round[half] = {N, ring[N - 2]};
        else
            round[half] = {ring[N - 2], N};
        const int last = ring[turning - 1];
        for (int i = turning - 1; i > 0; --i) ring[i] = ring[i - 1];
        ring[0] = last;
    }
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

QList<TRRschedRow> DealScheduleRows(const TPairingTable& Table, const TRRschedGroup& Group) {
    QList<TRRschedRow> rows;
    for (const auto& round : Table) {
        if (round[0].first == 0) break;
        for (const auto& [a, b] : round) {
            if (a == 0) break;
            TRRschedRow row;
            row.FirstLine = a;
            row.SecondLine = b;
            row.FirstId = Group.IdOfLine(a);
            row.FirstName = Group.NameOfLine(a);
            if (b == RRPairingBye) {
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
    QVector<int> starts(AEntrantCount + 1, 0);
    auto lineOf = [&](int id) {
        const int line = ALineOf(id);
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
    const int drawn = (AEntrantCount + 1) / 2;
    for (int r = 0; r < Rows.size(); ++r) {
        TRRschedRow& row = Rows[r];
        if (row.IsBye()) continue;
        if (r < drawn) {
            draw(row);
            continue;
        }
        const int a = lineOf(row.FirstId);
        const int b = lineOf(row.SecondId);
        if (a == 0 || b == 0) continue;
        if (starts[a] < starts[b])
            give(row, rtLeft, a);
        else if (starts[b] < starts[a])
            give(row, rtRight, b);
        else
            draw(row);
    }
}
