// The draw's player list and result list.

#include "reports/reports_DrawLists.h"

#include "data/base/KsmNameOrder.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Util.h"
#include "reports/KsmReportPicture.h"
#include "reports/drtCanvas.h"
#include "reports/reports.h"
#include "tournament/ByeEntry.h"
#include "tournament/lists/store/DrawPlayerList_DbStore.h"

namespace {

// The letter group of a last name, as the user's language files it (empty
// for an empty name).
QString InitialOf(const QString& lastname) { return NameLetterGroup(lastname); }

// The row rectangle of a list: moved down by one row of Step.
void MoveDown(KsmRect& r, int Step) {
    // Top must take the old Bottom before Bottom is set anew. The height of the old row does not
    // matter: 100 to 160 with a step of 37 becomes 160 to 197, so a tall letter line can be
    // followed by a normal row.
    r.Top = r.Bottom;
    r.Bottom = r.Top + Step;
}

} // namespace

// Type 3 is listed as pairs here, while DrawResultsKind has no list for it. None makes the callers
// stop before they start a job.
TDrawListKind DrawPlayerListKind(int MatchType) {
    switch (MatchType) {
    case 0: return TDrawListKind::Singles;
    case 1:
    case 3: return TDrawListKind::Pairs;
    default: return TDrawListKind::None;
    }
}

TDrawListKind DrawResultsKind(int MatchType) {
    switch (MatchType) {
    case 0: return TDrawListKind::Singles;
    case 1: return TDrawListKind::Pairs;
    default: return TDrawListKind::None;
    }
}

int DrawListGroupOf(int MatchNum, int DrawSize, int Groups) {
    // The matches of the first round in one group, two players to a match: a draw of 64 in 4
    // groups has 8, so matches 0 to 7 are group 1 and match 8 opens group 2. The lower limits of 1
    // keep a missing group count, or more groups than matches, from dividing by zero.
    const int perGroup = qMax(1, (DrawSize / qMax(1, Groups)) / 2);
    return 1 + MatchNum / perGroup;
}

// ---- player list ------------------------------------------------------------------------------

void TDartsReport::PrintDrawPlayerList(int TournamentId, int Groups, int DrawSize, int Sessions) {
    // Both lists are read before the job starts, so a draw without players prints nothing at all.
    // In the job, row always marks the line being filled, and newPage and drawLetter work on that
    // same rectangle.
    TMatchlogdata types;
    LoadTournamentTypes(TournamentId, types);
    // Without a given size the draw type doubles it from 8 upwards: type 0 is 8, type 2 is 32.
    const int N = DrawSize > 0 ? DrawSize : (8 << types.DrawType);
    const TDrawListKind kind = DrawPlayerListKind(types.MatchType);
    if (kind == TDrawListKind::None) return;
    const QSqlDatabase db = ReportDatabase();
    const QList<TDrawFirstRoundEntry> firstRound = ReadDrawFirstRound(db, TournamentId, N);
    const QList<TDrawListPlayer> players = ReadDrawListPlayers(db, TournamentId, N, kind == TDrawListKind::Pairs);
    if (players.isEmpty()) return;

    const int L = MmToDotsX(20) - FOffsetX;
    const int R = L + MmToDotsX(180);
    const int rowHeight = MmToDotsY(3.7);
    KsmRect row(L, FContentTop - FOffsetY, R, FContentTop - FOffsetY + MmToDotsY(6));
    // Taken from the first player, whose letter is drawn before the loop; the loop then sees no
    // change at that player.
    QString letter = InitialOf(players.first().Lastname);
    auto drawLetter = [&] {
        SetCanvasFont(15, fsBold);
        DrawCellText(row, letter, kAlignLeft, true);
        // Goes back to the font of the player rows, which do not set one themselves.
        SetCanvasFont(9, fsRegular);
    };
    // Repeats the current letter on the new page and leaves row on the first line below it, so the
    // caller can write its player straight away.
    auto newPage = [&] {
        DrawPageFooter();
        NewPage();
        ++FPageNo;
        DrawPageHeader();
        row = KsmRect(L, FContentTop - FOffsetY - MmToDotsY(2), R, FContentTop - FOffsetY - MmToDotsY(2) + MmToDotsY(6));
        drawLetter();
        MoveDown(row, rowHeight);
    };
    auto text = [&](double x, const QString& t) {
        DrawCellText(KsmRect(L + MmToDotsX(x), row.Top, R, row.Bottom), t, kAlignLeft, false);
    };

    FPageNo = 1;
    RunJob([&] {
        DrawPageHeader();
        drawLetter();
        for (const TDrawListPlayer& p : players) {
            MoveDown(row, rowHeight);
            const QString initial = InitialOf(p.Lastname);
            if (initial != letter) {
                // Must be set before newPage is called, since that draws whatever letter is
                // current.
                letter = initial;
                row.Bottom = row.Top + MmToDotsY(6);
                // A letter is not left alone at the foot of a page: it stays only if its own 6 mm
                // and one player row fit under it.
                if (row.Bottom + rowHeight >= FContentBottom) {
                    newPage();
                } else {
                    drawLetter();
                    MoveDown(row, rowHeight);
                }
            }
            // Catches the rows within a letter. After a break for a new letter row is already at
            // the top, so no second page is turned.
            if (FContentBottom <= row.Bottom) newPage();

            DrawBox(L, row.Top + MmToDotsY(0.5), L + MmToDotsX(3), row.Top + MmToDotsY(3.5), 2, Qt::black);
            // The entry number is filled up to four digits: entry 7 starts the line with "0007-".
            text(3.8, QString::asprintf("%.4d", p.Entry) + QLatin1Char('-') + p.Lastname + QLatin1Char(',') +
                          p.Firstname);
            // Stays 0 for pairs and for a player without a first-round entry; the line then ends
            // with the team.
            int group = 0;
            QString board, time;
            if (kind == TDrawListKind::Singles) {
                for (const TDrawFirstRoundEntry& e : firstRound) {
                    if (e.PlayerId != p.Id) continue;
                    group = DrawListGroupOf(e.MatchNum, N, Groups);
                    board = QStringLiteral("Board %1").arg(e.Board);
                    time = QStringLiteral("Time: %1").arg(e.BTime);
                    // A player with a bye is shown the board and time of the next match. BYE stays
                    // in both places unless a match with a higher number is found.
                    if (IsBye(e.Opp)) {
                        board = time = QStringLiteral("BYE");
                        const TPdat next = ReadNextMatch(db, p.Id, e.MatchNum, TournamentId);
                        if (next.Matchnum > e.MatchNum) {
                            board = QStringLiteral("Board %1").arg(next.Board);
                            time = QStringLiteral("Time: %1").arg(next.Btime);
                        }
                    }
                    break;
                }
            }
            text(58.8, p.Team);
            if (group > 0) {
                text(93.8, QStringLiteral("Group %1").arg(group));
                text(118.8, board);
                // With sessions the time moves 5 mm to the left to make room for the session
                // column. A group that yields no session number leaves that column empty.
                if (Sessions >= 1) {
                    text(138.8, time);
                    const int n = TKsmUtil::SessionOfGroup(Groups, group, Sessions);
                    if (n > 0) text(161.8, QStringLiteral("Session %1").arg(n));
                } else {
                    text(143.8, time);
                }
            }
        }
        DrawPageFooter();
    });
}

// ---- results list --------------------------------------------------------------------------------
// The groups come from DrawPlacings through ReadDrawResults: places by
// round, so a group may hold fewer names than places.

void DrawDrawResultsPages(KsmReportEngine& E, const QList<TDrawResultEntry>& Rows, bool Pairs) {
    // Used by both the printed list and the preview, so it touches nothing but the engine. The
    // caller draws the first page's header; this function draws the later headers and each footer,
    // the last one included.
    const int L = E.MmX(50) - E.OffsetX();
    const int R = L + E.MmX(100);
    const int top = E.FContentTop - E.OffsetY();
    const int step = E.MmY(3.3);
    const KsmRect first(L, top, R, top + E.MmY(5));
    KsmRect row = first;
    if (Rows.isEmpty()) {
        E.DrawPageFooter();
        return;
    }
    auto heading = [&](const KsmRect& at, const TPlaceGroup& group) {
        E.SetCanvasFont(11, fsBold);
        E.DrawCellText(at, PlaceGroupText(group), kAlignLeft, true);
        // The names below rely on this size, as they set no font of their own.
        E.SetCanvasFont(8, fsRegular);
    };
    // Each heading shares the row of its group's first name, a blank row
    // between the groups. The winner's and the runner-up's headings go
    // down before any name, two rows apart.
    heading(row, Rows.first().Group);
    const bool runnerUpAhead = Rows.size() > 1 && Rows.first().Group == TPlaceGroup{1, 1} &&
                               Rows.at(1).Group == TPlaceGroup{2, 2};
    if (runnerUpAhead) {
        MoveDown(row, step);
        MoveDown(row, step);
        heading(row, Rows.at(1).Group);
        row = first;
    }
    for (int i = 0; i < Rows.size(); ++i) {
        const TDrawResultEntry& r = Rows.at(i);
        if (row.Bottom + step >= E.FContentBottom) {
            E.DrawPageFooter();
            E.NewPage();
            ++E.FPageNo;
            E.DrawPageHeader();
            row = first;
            E.SetCanvasFont(8, fsRegular);
        }
        // The winner's row has already moved down once; this second step brings the runner-up to
        // the row where the heading was placed ahead.
        if (i == 1 && runnerUpAhead) MoveDown(row, step);
        // Pairs need longer names, so the team moves 10 mm to the right and ends 10 mm beyond the
        // list. It stays 30 mm wide either way, while the name gets 59 mm instead of 49.
        const KsmRect team = Pairs ? KsmRect(L + E.MmX(80), row.Top, R + E.MmX(10), row.Bottom)
                                   : KsmRect(L + E.MmX(70), row.Top, R, row.Bottom);
        // A long name ends a millimetre before its team: it is fitted or cut to its own cell.
        E.DrawCutCellText(KsmRect(L + E.MmX(20), row.Top, team.Left - E.MmX(1), row.Bottom), r.Name, kAlignLeft,
                             false);
        E.DrawCutCellText(team, r.Team, kAlignLeft, false);
        MoveDown(row, step);
        // The next group's heading, unless it went down already; when the
        // page breaks before its first name, that name continues on the
        // next page without it.
        const bool nextGroup = i + 1 < Rows.size() && Rows.at(i + 1).Group != r.Group;
        if (nextGroup && !(i == 0 && runnerUpAhead)) {
            // This extra step is the blank row. The heading then shares its row with the name that
            // the next turn of the loop draws.
            MoveDown(row, step);
            heading(row, Rows.at(i + 1).Group);
        }
    }
    E.DrawPageFooter();
}

// A database error while reading the rows goes to the caller before a job exists, unlike in the
// preview below. No footer is drawn here, because DrawDrawResultsPages ends with one.
void TDartsReport::PrintDrawResults(int TournamentId) {
    TMatchlogdata types;
    LoadTournamentTypes(TournamentId, types);
    const TDrawListKind kind = DrawResultsKind(types.MatchType);
    if (kind == TDrawListKind::None) return;
    const QList<TDrawResultEntry> rows = ReadDrawResults(ReportDatabase(), TournamentId, kind == TDrawListKind::Pairs);
    if (rows.isEmpty()) return;
    FPageNo = 1;
    RunJob([&] {
        DrawPageHeader();
        DrawDrawResultsPages(*this, rows, kind == TDrawListKind::Pairs);
    });
}

void TKsmCanvas::DrawDrawResults(int TournamentId) {
    if (!FPreview) return;
    TMatchlogdata types;
    LoadTournamentTypes(TournamentId, types);
    const TDrawListKind kind = DrawResultsKind(types.MatchType);
    if (kind == TDrawListKind::None) return;
    QList<TDrawResultEntry> rows;
    try {
        rows = ReadDrawResults(ReportDatabase(), TournamentId, kind == TDrawListKind::Pairs);
    } catch (const DbError&) {
        return;  // the preview shows no page; the window stays usable
    }
    if (rows.isEmpty()) return;
    // The page size and the content top have to be set before the pages run, as
    // DrawDrawResultsPages takes its first row from FContentTop.
    ReadPageSize();
    SetContentTop(20);
    RunPages([&] {
        DrawPageHeader();
        SetCanvasFont(10, fsRegular);
        // A failure while drawing ends the page that was being drawn with
        // its footer; the pages so far stay in the preview.
        try {
            DrawDrawResultsPages(*this, rows, kind == TDrawListKind::Pairs);
        } catch (...) {
            DrawPageFooter();
        }
    });
}
