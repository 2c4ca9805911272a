/*
 * Gathers the saved legs of a match, with the names of those who played them, and hands them to
 * the report that prints the chosen layout or writes the workbook. PrepareMatchSheets collects
 * everything into a TMatchSheetJob, which the print and Excel paths then consume, so the database
 * reading for legs and names is done before a report is created. Names come through a NameSource
 * that lives for one call of ReadMatchSheetLegs. The six-nations line-ups take a separate path:
 * NationsCupSheets builds two sheets from the two entries and the playing order, and
 * PrintNationsCupSheets prints them.
 */
#include "reports/drtMatchSheets.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Pairs.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/objects/drtObjects_Util.h"
#include "data/stats/drtMatchStats.h"
#include "data/stats/drtSavedLegs.h"
#include "data/objects/drtObjects_Services.h"
#include "data/objects/drtRecordedPlayers.h"
#include "reports/reports.h"

#include <QHash>
#include <QMap>
#include <memory>
#include <optional>

namespace {

// The register rows the names come from, each read once per match.
class NameSource {
public:
    // The object is kept whatever the load found, so an id without a register row is not queried
    // again for each leg. The returned reference stays valid when the hash grows, because the hash
    // holds pointers; it ends with the NameSource. The two methods below work the same way.
    const TKsmPlayer& player(int id) {
        auto& p = m_players[id];
        if (!p) {
            p = std::make_shared<TKsmPlayer>();
            p->SetConnection(SharedDb());
            p->LoadById(id, 0, true);
        }
        return *p;
    }
    const TKsmPairs& pair(int id) {
        auto& p = m_pairs[id];
        if (!p) {
            p = std::make_shared<TKsmPairs>();
            p->SetConnection(SharedDb());
            p->Load(id);
        }
        return *p;
    }
    const TKsmTeamData& entry(int id) {
        auto& e = m_entries[id];
        if (!e) {
            e = std::make_shared<TKsmTeamData>();
            e->SetConnection(SharedDb());
            e->Load(id, ttFourPersTeam, true);
        }
        return *e;
    }

private:
    QHash<int, std::shared_ptr<TKsmPlayer>> m_players;
    QHash<int, std::shared_ptr<TKsmPairs>> m_pairs;
    QHash<int, std::shared_ptr<TKsmTeamData>> m_entries;
};

// The name of player number n (from 1) of an entry; empty when it has none.
QString playerNoName(const TKsmTeamData& entry, int n) {
    // Numbers count from 1 while GetPlayer counts from 0. A number of 0 or one above FCount gives
    // an empty name.
    const TKsmPlayer* p = n >= 1 && n <= entry.FCount ? entry.GetPlayer(n - 1) : nullptr;
    return p ? p->FName : QString();
}

// The player of a team row's leg on the score sheets; empty when no number is found.
QString teamLegPlayerName(const TBackupRec& row, TGameType gameType, NameSource& names) {
    const TKsmTeamData& entry = names.entry(row.FPlayerId);
    const bool left = row.FScoreside != ssRight;
    TKsmTeamOrder order(SharedDb());
    if (gameType == gtTeam) {
        // Legs after the 16th are not in the fixed playing order, so their players come from the
        // match log. There FPlayer1No and FPlayer2No are used as player ids, whereas after
        // LoadPlayOrder they are positions within the entry, which playerNoName looks up.
        if (row.FLegNum > 16) {
            order.LoadFromMatchLog(row.FMatchId);
            const int id = left ? order.FPlayer1No : order.FPlayer2No;
            return id > 0 ? names.player(id).FName : QString();
        }
        order.LoadPlayOrder(row.FLegNum, 0, TKsmTeamOrder::TeamOfFourOrder);
    } else if (gameType == gtSixNations) {
        // This order also depends on the entry's player type, which the team-of-four order does
        // not use.
        order.LoadPlayOrder(row.FLegNum, entry.FPlayerType, TKsmTeamOrder::SixNationsOrder);
    } else {
        return QString();
    }
    return playerNoName(entry, left ? order.FPlayer1No : order.FPlayer2No);
}

// The record of one row with the names its match type and the layout show.
TStreamRec sheetRecord(const TBackupRec& row, TGameType gameType, TMatchType matchType, int layout,
                       NameSource& names) {
    TStreamRec s = StreamRecordOf(row, gameType, matchType);
    switch (static_cast<int>(row.FMatchType)) {
    case mtSingles: {
        const TKsmPlayer& p = names.player(row.FPlayerId);
        // The second argument tells whether the register gave a row with a positive id; the
        // recorded name is chosen with that knowledge.
        s.PlayerName = RecordedPlayerName(row.FPlayerId, p.FId > 0, p.FName);
        s.TeamName = p.FTeam.FName;
        break;
    }
    case mtDoubles: {
        const TKsmPairs& p = names.pair(row.FPlayerId);
        s.PlayerName = p.FPlayer1.FLastName + QLatin1Char('/') + p.FPlayer2.FLastName;
        s.TeamName = p.FTeam.FName;
        break;
    }
    case mtTeam: {
        s.TeamName = names.entry(row.FPlayerId).FTeam.FDisplayName;
        // Only the score sheets name the single player of a team leg; other layouts skip these
        // lookups and keep the name from StreamRecordOf. The same name also stays when none is
        // found.
        if (layout == mslScoreSheets) {
            const QString name = teamLegPlayerName(row, gameType, names);
            if (!name.isEmpty()) s.PlayerName = name;
        }
        break;
    }
    default: break;
    }
    return s;
}

} // namespace

QString MatchSheetJobTitle(const QString& Title) {
    return TKsmUtil::RemoveSubstrings(Title, QStringLiteral(" vs , v ,-,&,+, ,1,2,3,4,5,6,7,8,9,0"));
}

QVector<TStreamRec> ReadMatchSheetLegs(int MatchId, int Layout) {
    const QList<TBackupRec> rows = SavedLegsOfMatch(SharedDb(), MatchId);
    QVector<TStreamRec> legs;
    if (rows.isEmpty()) return legs;
    const TGameType gameType = rows.first().FGameType;
    // Match type 3 (doubles of another kind) prints as doubles.
    const int stored = static_cast<int>(rows.first().FMatchType);
    // The type and the game type of the first row are applied to the records of the whole match.
    const TMatchType matchType = stored == 3 ? mtDoubles : static_cast<TMatchType>(stored);

    // Each leg's sides by leg number and side: the first row of each.
    struct Sides {
        std::optional<TBackupRec> Left, Right;
    };
    // QMap iterates in ascending key order, so the legs come out by leg number whatever the order
    // of the rows.
    QMap<int, Sides> byLeg;
    for (const TBackupRec& r : rows) {
        Sides& s = byLeg[r.FLegNum];
        std::optional<TBackupRec>& side = r.FScoreside == ssRight ? s.Right : s.Left;
        if (!side) side = r;
    }
    NameSource names;
    legs.reserve(byLeg.size() * 2);
    // Each leg yields exactly two records, left then right, so the left side of the k-th leg (from
    // 0) is at 2k and the right side at 2k + 1. Rows for leg 1 left, leg 1 right and leg 3 right
    // give four records, the third being an empty one for leg 3. A leg number without rows leaves
    // no gap.
    for (auto it = byLeg.cbegin(); it != byLeg.cend(); ++it)
        for (const std::optional<TBackupRec>& side : {it->Left, it->Right}) {
            if (side) {
                legs << sheetRecord(*side, gameType, matchType, Layout, names);
                continue;
            }
            // Holds the place of the missing side; without it the sides of the following legs
            // would be swapped.
            TStreamRec empty;
            empty.LegNum = it.key();
            empty.GameType = gameType;
            empty.MatchType = matchType;
            legs << empty;
        }
    return legs;
}

bool PrepareMatchSheets(int MatchId, const QString& Title, const QString& Subtitle, int Layout,
                        TMatchSheetJob& Job) {
    // Reset first, so that a match that is not found leaves an empty job and nothing from an
    // earlier one.
    Job = TMatchSheetJob();
    const QList<TBackupRec> first = FirstLegSides(SharedDb(), MatchId);
    if (first.isEmpty()) {
        ShowMessage(QStringLiteral("Match not found in database !"));
        return false;
    }
    Job.MatchId = MatchId;
    Job.Layout = Layout;
    // The stored type as it is: a 3 stays 3 here, while the records in Legs carry it as doubles.
    Job.FirstMatchType = static_cast<int>(first.first().FMatchType);
    Job.GameType = first.first().FGameType;
    Job.Legs = ReadMatchSheetLegs(MatchId, Layout);
    Job.Footer = ProductLine();
    Job.Title = Title + QLatin1Char(' ') + Subtitle;
    Job.JobTitle = MatchSheetJobTitle(Title);
    return true;
}

bool PrintMatchSheets(int MatchId, const QString& Title, const QString& Subtitle, int Layout,
                      KsmReportDevice& Printer, KsmReportCanvas* Canvas) {
    TMatchSheetJob job;
    if (!PrepareMatchSheets(MatchId, Title, Subtitle, Layout, job)) return false;
    // Decided before a report is made for the printer, so the workbook layout touches neither
    // Printer nor Canvas.
    if (Layout == mslExcel) {
        SendMatchSheetsToExcel(job);  // a file that cannot be written throws to the print job
        return true;
    }
    TDartsReport report(&Printer);
    // Without a canvas of the caller's the report keeps the one it sets up itself.
    if (Canvas) report.SetCanvas(Canvas);
    report.FFooter = job.Footer;
    report.FTitle = job.Title;
    report.FJobTitle = job.JobTitle;
    const QImage logo = KsmResourceImage(QStringLiteral("BITMAP"), QStringLiteral("WATERMARK"));
    switch (Layout) {
    case mslScoreSheets: report.PrintMatchScoresheets(job.Legs, job.MatchId, job.FirstMatchType, logo); break;
    case mslDetailed: report.PrintDetailedMatch(job.MatchId, job.Legs, logo); break;
    case mslBdoStyle: report.PrintBdoStyleSheet(job.MatchId, job.Legs, job.JobTitle); break;
    default: break;  // the workbook was written above
    }
    return true;
}

TWorkbookOutcome SendMatchSheetsToExcel(const TMatchSheetJob& Job) {
    TDartsReport report;  // no device: the workbook needs no printer
    report.FFooter = Job.Footer;
    report.FTitle = Job.Title;
    report.FJobTitle = Job.JobTitle;
    return report.SendMatchToExcel(Job.MatchId, Job.Legs);
}

TWorkbookOutcome SendMatchSheetsToExcel(int MatchId, const QString& Title) {
    TMatchSheetJob job;
    // An unknown match has already been reported to the user by then, and the caller gets a
    // default outcome.
    if (!PrepareMatchSheets(MatchId, Title, QString(), mslExcel, job)) return {};
    return SendMatchSheetsToExcel(job);
}

QString MatchResumeJobTitle(const QString& Title) {
    return TKsmUtil::RemoveSubstrings(Title, QStringLiteral(" vs , ,&,\\,/"));
}

void PrintMatchResume(int MatchId, const QString& Title, KsmReportDevice& Printer) {
    TDartsReport report(&Printer);
    // The page shows the title unchanged; only the job title is stripped of separators.
    report.FTitle = Title;
    report.FJobTitle = MatchResumeJobTitle(Title);
    report.FFooter = ProductLine();
    report.PrintMatchTotals(MatchId);
}

// ---- six-nations line-ups -------------------------------------------------------------

std::array<TNationsCupSheet, 2> NationsCupSheets(const QString& Title, int PlayerType, int HomeEntryId,
                                                 int AwayEntryId) {
    const int perSide = NationPlayersPerSide(PlayerType);
    // Everyone meets everyone: five a side make 5 x 5 = 25 games, and any other size is laid out
    // with 9, as for 3 x 3.
    const int games = perSide == 5 ? 25 : 9;
    TKsmTeamData teams[2];
    for (int i : {0, 1}) {
        teams[i].SetConnection(SharedDb());
        teams[i].Load(i == 0 ? HomeEntryId : AwayEntryId, ttFourPersTeam, true);
    }
    QString bare = Title;
    bare.remove(QLatin1Char(' '));
    TKsmTeamOrder order(SharedDb());
    std::array<TNationsCupSheet, 2> sheets;
    for (int sheet : {0, 1}) {
        // The second sheet is the first with the sides exchanged: for sheet 1, home is teams[1],
        // the away entry, and away is teams[0].
        const TKsmTeamData& home = teams[sheet];
        const TKsmTeamData& away = teams[1 - sheet];
        TSixTeam& t = sheets[sheet].Team;
        t.Team1 = home.FTeam.FDisplayName;
        t.Team2 = away.FTeam.FDisplayName;
        for (int n = 1; n <= perSide; ++n) {
            // A side with fewer players than perSide leaves empty names in the remaining places.
            t.Players1[n - 1] = playerNoName(home, n);
            t.Players2[n - 1] = playerNoName(away, n);
        }
        for (int k = 1; k <= games; ++k) {
            // One load gives the positions of both players of game k. Both sheets use the same
            // order, so exchanging the teams also exchanges which team takes the first position.
            order.LoadPlayOrder(k, PlayerType, TKsmTeamOrder::SixNationsOrder);
            t.Order1[k - 1] = playerNoName(home, order.FPlayer1No);
            t.Order2[k - 1] = playerNoName(away, order.FPlayer2No);
        }
        // Spaces are removed and the sheet number is added, so "Nations Cup" gives the jobs
        // "NationsCup1" and "NationsCup2".
        sheets[sheet].JobTitle = bare + QString::number(sheet + 1);
    }
    return sheets;
}

void PrintNationsCupSheets(KsmReportDevice& Printer, const QString& Title, const QString& BoardText, int PlayerType,
                           int HomeEntryId, int AwayEntryId) {
    const auto sheets = NationsCupSheets(Title, PlayerType, HomeEntryId, AwayEntryId);
    auto report = CreateDartsReport(&Printer, false);
    report->FFooter = ProductLine();
    report->FTitle = NationsCupTitle;
    for (const TNationsCupSheet& sheet : sheets) {
        // One report prints both sheets, so the job title has to be replaced before each print.
        // Title goes into these job names only; the page title is the fixed NationsCupTitle.
        report->FJobTitle = sheet.JobTitle;
        report->PrintSixTeamSheet(sheet.Team, PlayerType, BoardText, 1);
    }
}
