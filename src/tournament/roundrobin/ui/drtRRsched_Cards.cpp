/*
 * Turns match rows into card entries or team-of-four sheets, with the names read from the register
 * through SharedDb(). AddRRCardEntry turns away rows that take no card and picks the singles or
 * pairs builder by type; RRCardEntries runs it over a list, so one card and a whole set follow the
 * same rule. RRTeamSheets picks the sides from the toss and has Sheet load both teams and their
 * playing order.
 */
#include "tournament/roundrobin/ui/drtRRsched_Cards.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Pairs.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/objects/drtObjects_Util.h"
#include "tournament/lists/store/DrawListCards.h"
#include "tournament/lists/ui/DrawListCards_Print.h"

namespace {

int StartCode(int tossval) { return tossval == rtLeft ? 1 : tossval == rtRight ? 2 : 0; }

void AddSingles(TCardList& cards, const TRRschedRow& row, const TRRCardTexts& texts) {
    TCardRowInput in;
    in.PlayerId = row.FirstId;
    in.OpponentId = row.SecondId;
    TSinglesCardData d = LoadSinglesCardData(SharedDb(), in, 0, 0);
    d.Board = row.Board;
    d.Time = row.Time;
    d.Format = texts.Format;
    d.Group = texts.Group;
    d.Session = 0;
    d.Toss = StartCode(row.Tossval);
    AppendSinglesCard(cards, d);
}

struct TCardPairSide {
    bool Found = false;
    QString Name1, Name2, Team, Entry;
};

TCardPairSide LoadCardPairSide(int id) {
    TCardPairSide s;
    TKsmPairs p;
    p.SetConnection(SharedDb());
    // A pair counts as found when at least one player has a name. An id of 0 or below is turned
    // away before any read, and the early return leaves the texts empty.
    if (id <= 0 || !p.Load(id) || (p.FPlayer1.FName.isEmpty() && p.FPlayer2.FName.isEmpty())) return s;
    s.Found = true;
    s.Team = p.FTeam.FName;
    s.Name1 = p.FPlayer1.FName + QStringLiteral(", ") + s.Team;
    s.Name2 = p.FPlayer2.FName + QStringLiteral(", ") + s.Team;
    s.Entry = QString::number(p.FEntry);
    return s;
}

void AddPairs(TCardList& cards, const TRRschedRow& row, const TRRCardTexts& texts) {
    const TCardPairSide a = LoadCardPairSide(row.FirstId);
    TCardPairSide b = LoadCardPairSide(row.SecondId);
    // Just the names are replaced: team and entry stay empty. AddRRCardEntry does not check
    // SecondId, so this covers a second line with no pair behind it.
    if (!b.Found) b.Name1 = b.Name2 = QStringLiteral("N/A");
    TPairsCardData d;
    d.Pair1Player1 = a.Name1;
    d.Pair1Player2 = a.Name2;
    d.Pair2Player1 = b.Name1;
    d.Pair2Player2 = b.Name2;
    d.Pair1Team = a.Team;
    d.Pair2Team = b.Team;
    d.Pair1Entry = a.Entry;
    d.Pair2Entry = b.Entry;
    d.Board = row.Board;
    d.Time = row.Time;
    d.Format = texts.Format;
    d.Group = texts.Group;
    d.Toss = StartCode(row.Tossval);
    AppendPairsCard(cards, d);
}

TRRTeamSheet Sheet(int left, int right) {
    TRRTeamSheet sheet;
    TKsmTeamData a, b;
    a.SetConnection(SharedDb());
    b.SetConnection(SharedDb());
    a.Load(left, ttFourPersTeam, true);
    b.Load(right, ttFourPersTeam, true);
    sheet.Team.Team1 = a.FTeam.FName;
    sheet.Team.Team2 = b.FTeam.FName;
    for (int i = 0; i < 4; ++i) {
        if (const TKsmPlayer* p = a.GetPlayer(i)) sheet.Team.Players1[size_t(i)] = p->FName;
        if (const TKsmPlayer* p = b.GetPlayer(i)) sheet.Team.Players2[size_t(i)] = p->FName;
    }
    TKsmTeamOrder order(SharedDb());
    for (int game = 1; game <= 16; ++game) {
        order.LoadPlayOrder(game, a.FPlayerType, TKsmTeamOrder::TeamOfFourOrder);
        const size_t g = size_t(game - 1);
        // Player numbers count from 1, the arrays from 0: in game 3 an FPlayer1No of 2 puts
        // Players1[1] into Order1[2]. A number outside 1 to 4 is skipped, which keeps the index
        // inside the array.
        if (order.FPlayer1No >= 1 && order.FPlayer1No <= 4) sheet.Team.Order1[g] = sheet.Team.Players1[size_t(order.FPlayer1No - 1)];
        if (order.FPlayer2No >= 1 && order.FPlayer2No <= 4) sheet.Team.Order2[g] = sheet.Team.Players2[size_t(order.FPlayer2No - 1)];
    }
    sheet.JobTitle = RRJobTitle(sheet.Team.Team1 + sheet.Team.Team2);
    return sheet;
}

} // namespace

bool AddRRCardEntry(TCardList& cards, int type, const TRRschedRow& row, const TRRCardTexts& texts) {
    // Every path that answers false leaves cards untouched.
    if (row.IsBye() || row.FirstId <= 0) return false;
    if (type == 0) AddSingles(cards, row, texts);
    else if (type == 1 || type == 2) AddPairs(cards, row, texts);
    else return false;
    return true;
}

TCardList RRCardEntries(int type, const QList<TRRschedRow>& rows, const TRRCardTexts& texts) {
    TCardList cards;
    for (const TRRschedRow& r : rows) AddRRCardEntry(cards, type, r, texts);
    return cards;
}

QString RRSheetBoardText(const QString& board, const QString& time) {
    if (!board.isEmpty() && !time.isEmpty()) return board + QStringLiteral("  Time: ") + time;
    if (board.isEmpty() && !time.isEmpty()) return QStringLiteral("    Time: ") + time;
    return board;
}

QList<TRRTeamSheet> RRTeamSheets(const TRRschedRow& row) {
    QList<TRRTeamSheet> out;
    // A sheet needs both teams, so unlike a card it is also refused when SecondId is missing.
    if (row.IsBye() || row.FirstId <= 0 || row.SecondId <= 0) return out;
    const QString extra = RRSheetBoardText(row.Board, row.Time);
    // The two tests overlap on purpose: rtLeft passes this one alone, rtRight the next one alone,
    // and any other toss passes both and gives two sheets with the sides swapped.
    if (row.Tossval != rtRight) out << Sheet(row.FirstId, row.SecondId);
    if (row.Tossval != rtLeft) out << Sheet(row.SecondId, row.FirstId);
    for (TRRTeamSheet& s : out) s.Extra = extra;
    return out;
}

QString RRJobTitle(const QString& text) { return TKsmUtil::RemoveSubstrings(text, QStringLiteral(" ,',&")); }
