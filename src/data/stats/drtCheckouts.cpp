/*
 * Reads the checkouts stored in DartsOut for rankings and match lists, builds the board shown at
 * the end of a match, and loads a recorded match with its players. The board starts from the texts
 * of the match window; LoadCheckouts and CheckoutSummaryText add the running text, and for county
 * types some values are then replaced by totals from the stored match. Showing it is left to a
 * function registered through SetMatchEndBoardShow, which ShowMatchEndStats calls, so this code
 * needs no knowledge of the board's window.
 */
#include "data/stats/drtCheckouts.h"

#include "data/objects/drtObjects_Counties.h"
#include "data/objects/drtObjects_Pairs.h"
#include "data/objects/drtObjects_Util.h"
#include "data/db/drtUtils.h"
#include "data/stats/drtSavedLegs.h"
#include "match/ScGridTypes.h"

#include <QSet>
#include <optional>

namespace {
// The statistics board's way of showing a record, once it has registered.
TMatchEndBoardShow& boardShow() {
    // Being local to the function, the object is created at the first call, so it is ready however
    // early a registration comes. It stays empty until then.
    static TMatchEndBoardShow show;
    return show;
}

// A side's match totals: each player once, however many games he played
// (his stored figures already cover the whole match).
TKsmPlayerStats sideTotals(const TKsmTeamData& side) {
    TKsmPlayerStats total;
    QSet<int> counted;
    for (int i = 0; i < TKsmTeamData::MaxPlayers; ++i) {
        const TKsmPlayer* p = side.GetPlayer(i);
        // Empty slots and players without an id are passed over. A player with 5 tons who stands
        // in two slots adds 5, not 10.
        if (!p || p->FId <= 0 || counted.contains(p->FId)) continue;
        counted.insert(p->FId);
        const TKsmPlayerStats& s = p->FStats;
        total.FPoints += s.FPoints;
        total.FDarts += s.FDarts;
        total.FTons += s.FTons;
        total.FTonPlus += s.FTonPlus;
        total.FMaxs += s.FMaxs;
    }
    return total;
}
} // namespace

// ---- rankings --------------------------------------------------------------------

void FillDartsOutRanking(int legFormat, int playerType, int kind, TKsmGridModel& grid, const QSqlDatabase& db) {
    grid.Reset(rcColumnCount);
    // An unknown kind ends here, after the reset, so the grid has its columns but no rows.
    if (kind != rkFewestDarts && kind != rkHighestCheckout) return;
    const bool fewest = kind == rkFewestDarts;
    const QString value = fewest ? QStringLiteral("Deror") : QStringLiteral("Outshot");
    const QString formatClause = fewest ? QStringLiteral(" AND D.LegFormat = ?") : QString();
    const QString common = QStringLiteral("D.MatchType AS MatchType, D.TheDate AS TheDate, D.LegFormat AS LegFormat, "
                                          "D.ID AS DartsOutId, D.MatchId AS MatchId, D.LegNum AS LegNum");
    // The test for a value above 0 keeps rows without a figure of this kind out of the ranking; in
    // the ascending order they would otherwise come first.
    const QString where = QStringLiteral("D.%1 > 0 AND D.PlayerType = ?%2").arg(value, formatClause);
    // One select finds names through Players, the other through Pairs, because PlayerId holds a
    // pair's id in pairs matches. The left joins with COALESCE keep a checkout whose player, pair
    // or team row is gone, with empty text for the name. The ORDER BY after the union sorts both
    // parts together, with equal values by date and then by id. The texts go in through a single
    // arg call, which doesn't search inserted text for further place markers.
    const QString sql =
        QStringLiteral(
            "SELECT D.%1 AS V, COALESCE(P.Name, '') AS Name, COALESCE(T.Name, '') AS TeamName, %2 "
            "FROM DartsOut AS D LEFT JOIN Players AS P ON P.ID = D.PlayerId LEFT JOIN Teams AS T ON T.ID = P.Team "
            "WHERE D.MatchType IN (?, ?) AND %3 "
            "UNION ALL "
            "SELECT D.%1 AS V, COALESCE(P1.Name, '') || '-' || COALESCE(P2.Name, '') AS Name, "
            "COALESCE(R.TeamName, '') AS TeamName, %2 "
            "FROM DartsOut AS D LEFT JOIN Pairs AS R ON R.ID = D.PlayerId "
            "LEFT JOIN Players AS P1 ON P1.ID = R.Player1 LEFT JOIN Players AS P2 ON P2.ID = R.Player2 "
            "WHERE D.MatchType = ? AND %3 "
            "ORDER BY V %4, TheDate, DartsOutId")
            .arg(value, common, where, fewest ? QStringLiteral("ASC") : QStringLiteral("DESC"));
    // The values must follow the question marks of both selects in order. Fewest darts binds
    // seven: singles, team, player type, leg format, doubles, player type, leg format. Highest
    // checkout has no format clause and binds five.
    QVariantList side{playerType};
    if (fewest) side << legFormat;
    // Singles and team checkouts name a player, pairs' name the pair.
    const QVariantList values = QVariantList{mtSingles, mtTeam} + side + QVariantList{mtDoubles} + side;

    TKsmUtil::WaitCursor wait;
    KsmQuery q(db);
    q.run(sql, values);
    int n = 0;
    while (q.next())
        grid.AppendRow({++n, q.asInt(QStringLiteral("V")), q.asString(QStringLiteral("Name")),
                        q.asString(QStringLiteral("TeamName")),
                        MatchTypeNames.value(q.asInt(QStringLiteral("MatchType"), -1)),
                        q.asString(QStringLiteral("TheDate")), q.asInt(QStringLiteral("LegFormat")),
                        q.asInt(QStringLiteral("DartsOutId")), q.asInt(QStringLiteral("MatchId")),
                        q.asInt(QStringLiteral("LegNum"))});
}

// ---- checkouts of one match ----------------------------------------------------------

TShotDartsArr MatchCheckoutRows(int matchId, const QSqlDatabase& db) {
    // The winner's name stays empty in these rows; LoadCheckouts is the one that looks names up.
    TShotDartsArr rows;
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT Deror, Outshot, PlayerId, LegNum FROM DartsOut WHERE MatchId = ? "
                         "ORDER BY LegNum, ID"),
          {matchId});
    while (q.next())
        rows.push_back({q.asInt(QStringLiteral("Deror")), q.asInt(QStringLiteral("Outshot")),
                        q.asInt(QStringLiteral("PlayerId")), QString(), q.asInt(QStringLiteral("LegNum"))});
    return rows;
}

void LoadCheckouts(int matchId, TShotDartsArr& checkouts, const QSqlDatabase& db) {
    checkouts.clear();
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT Deror, Outshot, PlayerId, MatchType FROM DartsOut WHERE MatchId = ? "
                         "ORDER BY LegNum, ID"),
          {matchId});
    // Remembers the last name so that a run of legs won by the same side costs one load. Winners
    // 4, 4, 9, 4 of one match type build three names.
    std::optional<std::pair<int, int>> previous;  // (winner, match type) of the last name built
    QString name;
    while (q.next()) {
        TShotDarts shot;
        shot.Darts = q.asInt(QStringLiteral("Deror"));
        shot.Checkout = q.asInt(QStringLiteral("Outshot"));
        shot.WinnerId = q.asInt(QStringLiteral("PlayerId"));
        const int matchType = q.asInt(QStringLiteral("MatchType"));
        // The match type is part of the key because a pair and a player can have the same id
        // number in their separate tables.
        if (!previous || previous->first != shot.WinnerId || previous->second != matchType) {
            previous = {shot.WinnerId, matchType};
            if (matchType == mtDoubles) {
                TKsmPairs pair;
                pair.SetConnection(db);
                pair.Load(shot.WinnerId);
                const QString shortName = pair.FTeam.FShortName;
                name = pair.FPlayer1.FName + QLatin1Char('/') + pair.FPlayer2.FName +
                       (shortName.isEmpty() ? QString() : QLatin1Char('(') + shortName + QLatin1Char(')'));
            } else {
                TKsmPlayer player;
                player.SetConnection(db);
                player.LoadById(shot.WinnerId, 0, true);
                name = player.FName + QStringLiteral(" (") + player.FTeam.FShortName + QLatin1Char(')');
            }
        }
        shot.WinnerName = name.left(MaxWinnerNameLength);
        checkouts.push_back(shot);
    }
}

QString OrdinalSuffix(int n) {
    // 11, 12 and 13 are caught by the last two digits before the last digit decides: 112 gives
    // "th", 22 gives "nd".
    const int lastTwo = std::abs(n) % 100;
    if (lastTwo >= 11 && lastTwo <= 13) return QStringLiteral("th");
    switch (std::abs(n) % 10) {
    case 1:
        return QStringLiteral("st");
    case 2:
        return QStringLiteral("nd");
    case 3:
        return QStringLiteral("rd");
    default:
        return QStringLiteral("th");
    }
}

QString CheckoutSummaryText(const TShotDartsArr& checkouts) {
    QString text;
    for (size_t i = 0; i < checkouts.size(); ++i) {
        const TShotDarts& s = checkouts[i];
        // The leg number is the position in the list, so the list must come in leg order, as
        // LoadCheckouts gives it. A first entry of 15 darts and a checkout of 40 reads " @ 1st leg
        // NAME 15 darts - outshot 40 ".
        const int leg = static_cast<int>(i) + 1;
        text += QStringLiteral(" @ ") + QString::number(leg) + OrdinalSuffix(leg) + QStringLiteral(" leg ") +
                s.WinnerName + QLatin1Char(' ') + QString::number(s.Darts) + QStringLiteral(" darts - outshot ") +
                QString::number(s.Checkout) + QLatin1Char(' ');
    }
    return text;
}

// ---- legs won against the throw -----------------------------------------------------------

int SideLegsWonAgainstThrow(int matchId, int playerId, const TKsmTeamData* countyTeam, bool perSet,
                            const QSqlDatabase& db) {
    // The county team does the counting only when statistics run over the whole match. With
    // statistics per set, or without a team, the single player's stored legs are counted instead.
    if (countyTeam && !perSet) return countyTeam->CountLegsWonAgainstThrow(matchId, 0);
    return CountLegsWonAgainstThrow(matchId, playerId, 0, db);
}

// ---- end-of-match summary -----------------------------------------------------------------

TMatchEndBoard BuildMatchEndStats(const TMatchEndSource& w, const QSqlDatabase& db) {
    // Works in layers: the window's texts are copied first, and the later steps overwrite some of
    // them, so those steps must stay after the copies.
    TMatchEndBoard b;
    LoadCheckouts(w.MatchId, b.Checkouts, db);
    b.vrScroll = CheckoutSummaryText(b.Checkouts);
    b.txtTon1 = w.txtVTons;
    b.txtTon2 = w.txtHtons;
    b.txtTonPl1 = w.txtVTonPlus;
    b.txtTonpl2 = w.txtHtonplus;
    b.txtMax1 = w.txtVMax;
    b.txtMax2 = w.txtHmax;
    b.labLW1 = w.txtLwatL;
    b.labLw2 = w.txtLwatR;
    b.LwatVisible = true;
    b.blAve1 = w.VSnitt;
    b.blAve2 = w.HSnitt;
    b.labLegs = w.txtVlegs + QLatin1Char('-') + w.txtHlegs;
    QString name1 = w.labPlayerL;
    QString name2 = w.labPlayerR;

    const bool countyType = IsCountyType(w.GameType);
    if (countyType) {
        name1 = w.PlayerCountryL;
        name2 = w.PlayerCountryR;
        if (w.PerSetStats) {
            // The window's labels hold the last set only: the match totals
            // come from the stored match.
            TKsmUtil::WaitCursor wait;
            TKsmCounties sides;
            sides.SetConnection(db);
            sides.LoadMatch(w.MatchId);
            const int factor = AverageFactor();
            // Writes straight into the board's fields through the references, once for each side,
            // so the order of the arguments decides which field gets which total.
            const auto fill = [&](const TKsmTeamData& side, QString& tons, QString& tonPlus, QString& maxs,
                                  QString& lwat, QString& average) {
                const TKsmPlayerStats t = sideTotals(side);
                tons = QString::number(t.FTons);
                tonPlus = QString::number(t.FTonPlus);
                maxs = QString::number(t.FMaxs);
                lwat = QString::number(side.CountLegsWonAgainstThrow(w.MatchId, 0));
                // Divides the side's summed points by its summed darts, so a player with more
                // darts weighs more. At factor 1, 300 points in 9 darts and 100 in 6 give 400 / 15
                // = 26.67, not the 25.00 between the two players' averages.
                const double avg = AverageOf(t.FPoints, t.FDarts, factor);
                // Without a positive average the text copied from the window stays.
                if (avg > 0) average = AverageText(avg);
            };
            fill(*sides.FSide1, b.txtTon1, b.txtTonPl1, b.txtMax1, b.labLW1, b.blAve1);
            fill(*sides.FSide2, b.txtTon2, b.txtTonpl2, b.txtMax2, b.labLw2, b.blAve2);
        }
        if (w.GameType == gtCounty && (w.PlayerType == ptMen || w.PlayerType == ptWomen)) {
            // A side without a county team counts as 0, so the text always has both numbers.
            const int left = w.LeftCountyTeam ? w.LeftCountyTeam->SumCountySets() : 0;
            const int right = w.RightCountyTeam ? w.RightCountyTeam->SumCountySets() : 0;
            b.txtCountylegs = QString::number(left) + QLatin1Char('-') + QString::number(right);
            b.txtCountylegsVisible = true;
            b.txtCountylegsHeaderVisible = false;
        }
    }
    b.blPlayers = (name1 + QStringLiteral(" * ") + name2).toUpper();
    // Comes after labLegs was filled with legs, and replaces them with the sets when the window
    // shows sets.
    if (w.VsetsVisible) {
        b.labLegs = w.Vsets + QLatin1Char('-') + w.Hsets;
        b.labLegsHeader = countyType ? QStringLiteral("RESULT") : w.VsetsHeader;
    }
    return b;
}

// A new registration replaces the earlier one, and an empty function takes it away, after which
// ShowMatchEndStats returns false.
void SetMatchEndBoardShow(TMatchEndBoardShow show) {
    boardShow() = std::move(show);
}

bool ShowMatchEndStats(const TMatchEndSource& window) {
    // The board is built before the registration is looked at, so the database is read, and a
    // DbError can be thrown, even when nothing will be shown.
    const TMatchEndBoard board = BuildMatchEndStats(window);
    if (!boardShow()) return false;
    boardShow()(board);
    return true;
}

// ---- recorded matches ------------------------------------------------------------------

std::unique_ptr<TKsmMatchlog> LoadMatchlog(int matchId) {
    // The pointer is never null, and the result of Load is not passed on, so a returned object
    // alone doesn't tell that the match was found.
    auto log = std::make_unique<TKsmMatchlog>(SharedDb());
    log->Load(matchId, false);
    return log;
}

void LoadMatchPlayers(int matchId, const QSqlDatabase& db, TMatchPlayers& players) {
    // Clears what an earlier call left. Matchlog is set on every normal return, while MatchId and
    // the players are filled only for a singles match with stored legs.
    players = TMatchPlayers();
    players.Matchlog = std::make_unique<TKsmMatchlog>(db);
    if (!players.Matchlog->Load(matchId, true)) return;
    QList<int> ids;
    for (const TBackupRec& leg : LatestSavedLegRows(db, matchId)) ids << leg.FPlayerId;
    if (ids.isEmpty() || players.Matchlog->FMatchType != mtSingles) return;
    players.MatchId = matchId;
    // Two databases are in play: db holds the recorded match and its players, main is the shared
    // one in which the team is looked up.
    const QSqlDatabase main = SharedDb();
    const auto load = [&](int id) -> std::unique_ptr<TKsmPlayer> {
        auto p = std::make_unique<TKsmPlayer>();
        // The player must be read through db before the connection is switched to main below, as
        // his id belongs to the recorded database.
        p->SetConnection(db);
        if (!p->LoadById(id)) return nullptr;
        // The recorded opponent's team must exist where the new match is
        // played; a team already there keeps its division and class.
        const QString teamName = p->FTeam.FName;
        // Both names are copied because the save calls below work on the same FTeam they are taken
        // from.
        const QString shortName = p->FTeam.FShortName;
        p->SetConnection(main);
        if (!teamName.trimmed().isEmpty()) {
            if (TTeam::FindIdByName(main, teamName) > 0) {
                p->FTeam.SaveFromImport(teamName, shortName);
            } else {
                p->FTeam.Save(0, teamName, shortName, true);
            }
        } else {
            p->FTeam.Clear();  // no team of the other database stands for one here
        }
        return p;
    };
    players.Player1 = load(ids[0]);
    // The id is set only together with its player, so one that could not be loaded leaves no id
    // behind. The sides follow the order of the latest leg's rows.
    if (players.Player1) players.Player1Id = ids[0];
    if (ids.size() > 1) {
        players.Player2 = load(ids[1]);
        if (players.Player2) players.Player2Id = ids[1];
    }
}

QList<int> NewestCheckoutDarts(const QSqlDatabase& db, int matchId, int count) {
    QList<int> darts;
    KsmQuery q(db);
    // Descending order with the limit picks the newest rows, and prepending turns them back to
    // oldest first. With 15, 18, 12, 21 stored and a count of 2, the query gives 21, 12 and the
    // list is 12, 21.
    q.run(QStringLiteral("SELECT Deror FROM DartsOut WHERE MatchId=? ORDER BY ID DESC LIMIT ?"), {matchId, count});
    while (q.next()) darts.prepend(q.asInt(QStringLiteral("Deror")));
    return darts;
}
