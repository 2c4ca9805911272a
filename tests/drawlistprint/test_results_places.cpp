// The placings of a draw count rounds, not lines: an entry stands with the
// round of the last box it stood in, so a walkover, a box left open, a
// removed entry or a bye leaves a group short and moves nobody up. The
// printed list and its preview show the same groups.
#include "DrawListPrintFixture.h"

#include "reports/KsmPreviewPages.h"
#include "reports/drtCanvas.h"
#include "tournament/ByeEntry.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"
#include "tournament/lists/store/DrawListView_DbStore.h"

#include <QMap>

#include <array>
#include <ostream>
#include <string>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>
#include <set>

namespace {

// A draw of 2^k places played box by box: first-round box b holds entries
// 2b + 1 (upper) and 2b + 2; the upper side wins 3-1; a lone entrant walks
// over without legs.
struct DrawShape {
    int drawType = 1;              // 16 places
    std::set<int> byes;            // entry numbers that are byes
    std::set<int> openBoxes;       // boxes never played: nobody goes on
    std::set<int> removedAt;       // boxes whose winner is removed on the way to the next one
    int lastPlayedBox = 1 << 30;   // later boxes get their entrants, no result
};

DrawShape Open(std::set<int> boxes, int drawType = 1) {
    DrawShape s;
    s.drawType = drawType;
    s.openBoxes = std::move(boxes);
    return s;
}
DrawShape RemovedAfter(int box) {
    DrawShape s;
    s.removedAt = {box};
    return s;
}
DrawShape Byes(std::set<int> byes) {
    DrawShape s;
    s.byes = std::move(byes);
    return s;
}
DrawShape PlayedTo(int box) {
    DrawShape s;
    s.lastPlayedBox = box;
    return s;
}

struct PlacesCase {
    const char* what;
    int matchType;  // 0 singles, 1 pairs
    DrawShape shape;
    std::map<std::string, int> counts;   // heading -> names under it
    std::map<int, std::string> placed;   // entry number -> heading
};
void PrintTo(const PlacesCase& c, std::ostream* os) { *os << c.what; }

class ResultsPlaces : public DrawListPrintTest, public ::testing::WithParamInterface<PlacesCase> {
protected:
    // Stores the shape; hands back the printed name of each entry number.
    int store(const PlacesCase& c, QMap<int, QString>& names) {
        const int t = tournament(c.matchType, c.shape.drawType);
        const int places = 8 << c.shape.drawType;
        QMap<int, int> ids;  // entry number -> id
        db.transaction();  // one write of the whole draw: thousands of rows stay quick
        for (int n = 1; n <= places; ++n) {
            if (c.shape.byes.count(n)) {
                ids[n] = kByeId;
                continue;
            }
            const QString last = QStringLiteral("P%1").arg(n);
            if (c.matchType == 0) {
                ids[n] = player(last, QStringLiteral("F"));
                names[n] = QStringLiteral("F ") + last;
            } else {
                ids[n] = pair(player(last, QStringLiteral("F")), player(last, QStringLiteral("G")), last);
                names[n] = QStringLiteral("F %1-G %1").arg(last);
            }
        }
        // side[box][0 upper, 1 lower]: entry number, 0 empty.
        std::vector<std::array<int, 2>> side(size_t(places - 1), {0, 0});
        for (int b = 0; b < places / 2; ++b) side[size_t(b)] = {2 * b + 1, 2 * b + 2};
        for (int b = 0; b <= places - 2; ++b) {
            const auto [up, low] = side[size_t(b)];
            const bool upReal = up && !c.shape.byes.count(up), lowReal = low && !c.shape.byes.count(low);
            const bool played = b <= c.shape.lastPlayedBox && !c.shape.openBoxes.count(b);
            int winner = 0, legsUp = 0, legsLow = 0;
            if (played && upReal && lowReal) {
                winner = up;
                legsUp = 3;
                legsLow = 1;
            } else if (played) {
                winner = upReal ? up : lowReal ? low : 0;
            }
            if (up) draw(t, b, true, ids[up], legsUp);
            if (low) draw(t, b, false, ids[low], legsLow);
            const int next = places / 2 + b / 2;
            if (winner && b < places - 2 && !c.shape.removedAt.count(b)) side[size_t(next)][size_t(b % 2)] = winner;
        }
        db.commit();
        return t;
    }

    // Heading -> names under it, read from the page texts by their places:
    // a heading shares the row of its first name, later names stand below.
    static std::map<std::string, QStringList> groups(const KsmRecordedPages& pages, const QSet<QString>& names) {
        static const QRegularExpression heading(QStringLiteral("^\\d+(-\\d+)?$"));
        std::map<std::string, QStringList> out;
        std::string current;
        for (int p = 0; p < pages.pages(); ++p) {
            QList<const KsmDrawOp*> ops;
            for (const KsmDrawOp* op : pages.ops(p, KsmDrawOp::Text)) {
                const bool isHeading = op->font.Bold && op->font.PointSize == 11 && heading.match(op->text).hasMatch();
                if (isHeading || names.contains(op->text)) ops << op;
            }
            std::stable_sort(ops.begin(), ops.end(), [](const KsmDrawOp* a, const KsmDrawOp* b) {
                if (a->rect.Top != b->rect.Top) return a->rect.Top < b->rect.Top;
                return a->font.Bold && !b->font.Bold;
            });
            for (const KsmDrawOp* op : ops) {
                if (op->font.Bold) current = op->text.toStdString();
                else out[current] << op->text;
            }
        }
        return out;
    }
};

// The printed group that the round the list view names stands for; empty
// for the final (1, 2, or 1-2 while it is undecided).
std::string GroupOfListRound(const QString& round) {
    if (round == QLatin1String("Semi-finals")) return "3-4";
    if (round == QLatin1String("Quarter-finals")) return "5-8";
    static const QRegularExpression last(QStringLiteral("^Last (\\d+)$"));
    const QRegularExpressionMatch m = last.match(round);
    if (!m.hasMatch()) return {};
    const int n = m.captured(1).toInt();
    return QStringLiteral("%1-%2").arg(n / 2 + 1).arg(n).toStdString();
}

} // namespace

TEST_P(ResultsPlaces, GroupsFollowTheRoundOfTheLastBox) {
    const PlacesCase& c = GetParam();
    QMap<int, QString> names;
    const int t = store(c, names);
    const QSet<QString> all(names.begin(), names.end());

    TDartsReport report(&printer);
    report.PrintDrawResults(t);
    ASSERT_EQ(printer.state(), KsmRecordingDevice::Ended);
    KsmPreviewPages preview;
    preview.setMarginsMm(6, 6, 6, 6);
    TKsmCanvas canvas;
    canvas.AttachPreview(&preview);
    canvas.DrawDrawResults(t);

    const auto printed = groups(printer, all);
    EXPECT_EQ(groups(preview, all), printed) << "the preview shows other groups than the print";
    std::map<std::string, int> counts;
    for (const auto& [head, list] : printed) counts[head] = int(list.size());
    EXPECT_EQ(counts, c.counts);
    // The list view agrees: each entry's last row there is in the round its group counts.
    TDrawSheetDbStore store(db);
    const std::vector<TListViewRow> listed =
        ReadListViewRows(db, store, t, c.matchType, 8 << c.shape.drawType, 0, 0);
    static const QRegularExpression entryNo(QStringLiteral("\\bP(\\d+)\\b"));
    std::map<int, QString> lastRound;
    for (const TListViewRow& row : listed)
        for (const QString& text : {row.Left, row.Right})
            if (const QRegularExpressionMatch m = entryNo.match(text); m.hasMatch())
                lastRound[m.captured(1).toInt()] = row.Round;
    ASSERT_EQ(int(lastRound.size()), int(names.size()));
    for (const auto& [head, list] : printed)
        for (const QString& name : list) {
            const int entry = names.key(name);
            const std::string expected = GroupOfListRound(lastRound[entry]);
            if (expected.empty())
                EXPECT_TRUE(head == "1" || head == "2" || head == "1-2") << name.toStdString() << " " << head;
            else
                EXPECT_EQ(head, expected) << name.toStdString() << " stands in the "
                                          << lastRound[entry].toStdString() << " of the list view";
        }
    for (const auto& [entry, head] : c.placed) {
        const auto it = printed.find(head);
        EXPECT_TRUE(it != printed.end() && it->second.contains(names[entry]))
            << names[entry].toStdString() << " is not under " << head;
    }
}

// Draws of 16 unless said: entries 1..16, box b (0-7) holds 2b+1 v 2b+2,
// quarter-finals 8-11, semi-finals 12-13, final 14. Played through, entry 1
// wins, entry 9 is runner-up, 5 and 13 lose the semi-finals.
INSTANTIATE_TEST_SUITE_P(
    Draws, ResultsPlaces,
    ::testing::Values(
        PlacesCase{"complete draw of 16", 0, {}, {{"1", 1}, {"2", 1}, {"3-4", 2}, {"5-8", 4}, {"9-16", 8}},
                   {{1, "1"}, {9, "2"}, {5, "3-4"}, {13, "3-4"}, {3, "5-8"}, {2, "9-16"}}},
        // First-round box 1 (3 v 4) never played: 1 walks over in the
        // quarter-final; 3 and 4 stay with the first round.
        PlacesCase{"quarter-final walkover", 0, Open({1}),
                   {{"1", 1}, {"2", 1}, {"3-4", 2}, {"5-8", 3}, {"9-16", 9}},
                   {{3, "9-16"}, {4, "9-16"}, {7, "5-8"}, {2, "9-16"}}},
        // Quarter-final 9 (5 v 7) left open: 1 walks over in the semi-final;
        // both of them are quarter-finalists, the semi-final losers one.
        PlacesCase{"box left open", 0, Open({9}),
                   {{"1", 1}, {"2", 1}, {"3-4", 1}, {"5-8", 5}, {"9-16", 8}},
                   {{13, "3-4"}, {5, "5-8"}, {7, "5-8"}, {3, "5-8"}, {2, "9-16"}}},
        // 7 won box 3 and was removed before his quarter-final: 5 walks over.
        PlacesCase{"removed player", 0, RemovedAfter(3),
                   {{"1", 1}, {"2", 1}, {"3-4", 2}, {"5-8", 3}, {"9-16", 9}},
                   {{7, "9-16"}, {8, "9-16"}, {5, "3-4"}, {3, "5-8"}}},
        // Eight entries: 1, 3 .. 11 against byes, 13 v 14, box 7 bye v bye.
        // 3 beat a bye and lost his quarter-final: 5-8, not 9-16.
        PlacesCase{"byes", 0, Byes({2, 4, 6, 8, 10, 12, 15, 16}),
                   {{"1", 1}, {"2", 1}, {"3-4", 2}, {"5-8", 3}, {"9-16", 1}},
                   {{3, "5-8"}, {7, "5-8"}, {11, "5-8"}, {13, "3-4"}, {14, "9-16"}}},
        // Played to the quarter-finals: who has not lost yet stands with the
        // round he is in.
        PlacesCase{"draw still running", 0, PlayedTo(7),
                   {{"5-8", 8}, {"9-16", 8}},
                   {{1, "5-8"}, {15, "5-8"}, {2, "9-16"}}},
        // A final not played yet decides no winner: both finalists share 1-2.
        PlacesCase{"final not played", 0, PlayedTo(13),
                   {{"1-2", 2}, {"3-4", 2}, {"5-8", 4}, {"9-16", 8}},
                   {{1, "1-2"}, {9, "1-2"}}},
        // Pairs draw of 8: box 1 (3 v 4) never played, 1 walks over in the semi-final.
        PlacesCase{"pairs, walkover", 1, Open({1}, 0),
                   {{"1", 1}, {"2", 1}, {"3-4", 1}, {"5-8", 5}},
                   {{1, "1"}, {5, "2"}, {7, "3-4"}, {3, "5-8"}, {4, "5-8"}}},
        // 2048 places, first-round box 0 never played: 3 walks over in the
        // second round (and, always on the upper side, wins the draw).
        PlacesCase{"2048 with one box open", 0, Open({0}, 8),
                   {{"1", 1},      {"2", 1},       {"3-4", 2},      {"5-8", 4},       {"9-16", 8},   {"17-32", 16},
                    {"33-64", 32}, {"65-128", 64}, {"129-256", 128}, {"257-512", 256}, {"513-1024", 511},
                    {"1025-2048", 1025}},
                   {{1, "1025-2048"}, {2, "1025-2048"}, {3, "1"}, {4, "1025-2048"}}}),
    [](const ::testing::TestParamInfo<PlacesCase>& info) {
        QString name = QString::fromLatin1(info.param.what);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        return name.toStdString();
    });
