/*
 * Works out group numbers, positions and wording for the play of a knock-out draw from plain
 * values handed in; it keeps no state and changes nothing in the draw. The questions are built as
 * lists of lines joined with "\r\n", and the later matches a change clears go through one shared
 * formatter, so they read alike in each of them. WithScoredMatches takes a finished question apart
 * again at those line breaks and inserts more lines before the last one. A question meant to pass
 * through it must therefore keep that separator and end with the line that asks.
 */
#include "tournament/knockout/DrawPlay_Rules.h"

#include "tournament/knockout/DrawSheet_Model.h"
#include "tournament/knockout/DrawSheet_Rules.h"

#include <QStringList>

#include <algorithm>

// Gives the group of each match, in match order, with 0 for matches that belong to no group. With
// 16 places and 4 groups the eight first-round matches get 1,1,2,2,3,3,4,4 and matches 9 to 15
// stay 0. With 32 places the second round is numbered too, two matches a group. Numbers stay
// within 1 to `groups` when both arguments are powers of two; no groups, or more groups than
// first-round matches, gives all zeros.
std::vector<int> DrawGroupNumbers(int places, int groups) {
    std::vector<int> numbers(static_cast<size_t>(std::max(0, places - 1)), 0);
    const int r1 = places / 2;
    if (groups < 1 || r1 < 1) return numbers;
    // `boundary` is the last match of the current round, `step` the size of the round after it,
    // `per` the matches a group has in this round and `base` the matches before it.
    int boundary = r1, step = r1 / 2, per = r1 / groups, base = 0;
    if (per < 1) return numbers;
    for (int i = 1; i <= places - 1; ++i) {
        numbers[static_cast<size_t>(i - 1)] = (i - base - 1) / per + 1;
        // The round is complete: the next one has half the matches, so half as many a group. For
        // 32 places and 4 groups the boundary goes from 16 to 24 and `per` from 4 to 2. The break
        // also keeps `per` from reaching 0 as a divisor when the first round already had one match
        // a group.
        if (i == boundary) {
            per /= 2;
            base = i;
            boundary += step;
            step /= 2;
            if (per <= 1) break;  // one match per group: the group finals
        }
    }
    return numbers;
}

// Zero-based index of the first of the draw's last FinalsBoxes matches: a draw of `places` has
// places - 1 matches, so its final has index places - 2. The result is negative for a draw with
// fewer matches than FinalsBoxes.
int FinalsOffset(int places) { return places - 2 - (FinalsBoxes - 1); }

// An empty text means the match may start. Id 0 is an empty side and is tested before the byes, so
// a bye opposite an empty side is reported as a missing player.
QString StartRefusal(int matchtype, int playerId1, int playerId2) {
    if (matchtype == 5) return QStringLiteral("Sorry, no support for triples matches yet !");
    if (playerId1 == 0 || playerId2 == 0) return QStringLiteral("Sorry, match not playable. One player is missing");
    if (IsBye(playerId1) || IsBye(playerId2))
        return QStringLiteral("Sorry, a \"bye\" match is not playable :)");
    return {};
}

// Group 1 and anything below it give a fixed position; from group 2 on each further group adds
// topB - top0. With topA 100, topB 120, top0 20 and height0 18, group 2 gives 100 + 20 - 18 = 102
// and group 3 gives 202.
int GroupScrollTop(int group, int topA, int topB, int top0, int height0) {
    if (group <= 1) return 40;
    return (topB - top0) * (group - 1) + topB - topA - height0;
}

// A linked match is named ahead of a score. Without one the legs are quoted as they come, even
// 0-0, so the caller must pass a decided box when `matchId` is 0.
QString ImportNotLinkedReason(const QString& title, int index, int drawType, const QString& text1,
                              const QString& text2, int legs1, int legs2, int matchId) {
    const QString why = matchId > 0 ? QStringLiteral("it holds match %1 already").arg(matchId)
                                    : QStringLiteral("it is decided already, %1-%2").arg(legs1).arg(legs2);
    return ImportNotLinkedBecause(title, index, drawType, text1, text2, why);
}

QString ImportNotLinkedBecause(const QString& title, int index, int drawType, const QString& text1,
                               const QString& text2, const QString& why) {
    // `index` is zero-based while the round lookup and the shown number count from 1. Both names
    // go in last and in one call, so a "%1" inside a name is not taken for a placeholder.
    const QString box = QStringLiteral("%1, match %2: %3 v %4")
                            .arg(GetRoundShortName(index + 1, static_cast<TDrawType>(drawType)))
                            .arg(index + 1)
                            .arg(text1, text2);
    // The reason lands in mid-sentence, before a semicolon, so one closing full stop is dropped.
    QString reason = why;
    if (reason.endsWith(QLatin1Char('.'))) reason.chop(1);
    return QStringLiteral("not linked to the draw \"%1\" (%2): %3; the box was left as it is.").arg(title, box, reason);
}

QString GameFormatText(int bestOfSets, int bestOfLegs) {
    return QStringLiteral("Best of sets: %1\r\nBest of legs: %2").arg(bestOfSets).arg(bestOfLegs);
}

namespace {

// Each cleared match by round, number and both sides as shown, with its
// score when it had one.
QStringList ClearedMatchLines(const std::vector<TClearedMatch>& cleared, int drawType) {
    const auto shown = [](const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; };
    QStringList lines;
    for (const TClearedMatch& c : cleared) {
        // A full line reads like "<round>, match 9: A v -, 3-1 (A leaves it; B takes the place)".
        // The later parts are filled in before they are appended, so the names already in the line
        // are not searched for placeholders.
        QString line = QStringLiteral("%1, match %2: %3 v %4")
                           .arg(GetRoundShortName(c.Index + 1, static_cast<TDrawType>(drawType)))
                           .arg(c.Index + 1)
                           .arg(shown(c.Text1), shown(c.Text2));
        if (c.Legs1 > 0 || c.Legs2 > 0) line += QStringLiteral(", %1-%2").arg(c.Legs1).arg(c.Legs2);
        // Who loses his place there, and who takes it.
        if (c.EntryId != 0 && !c.LeaverText().isEmpty()) {
            line += QStringLiteral(" (%1 leaves it").arg(c.LeaverText());
            if (!c.NewText.isEmpty()) line += QStringLiteral("; %1 takes the place").arg(c.NewText);
            line += QLatin1Char(')');
        }
        lines << line;
    }
    return lines;
}

} // namespace

// Meant for a non-empty `cleared`, since the heading and the closing question are added
// regardless. `winnerText` is the winner under the new result, empty when it gives none; the
// caller must have found that the winner changes, as the two winners are not compared here.
QString ClearedMatchesQuestion(const std::vector<TClearedMatch>& cleared, int drawType, bool hadWinner,
                               const QString& winnerText) {
    QString first;
    if (hadWinner && !winnerText.isEmpty())
        first = QStringLiteral("The new result changes the winner of this match: %1 goes on instead.").arg(winnerText);
    else if (hadWinner)
        first = QStringLiteral("The new result leaves this match without a winner.");
    else if (!winnerText.isEmpty() && !cleared.empty())
        first = QStringLiteral("The new result sends %1 on to the next match, where %2 stands now.")
                    .arg(winnerText, cleared.front().LeaverText());
    else
        first = QStringLiteral("The new result changes who stands in the later matches.");
    QStringList lines{first + QStringLiteral(" These later matches are cleared:")};
    lines << ClearedMatchLines(cleared, drawType);
    lines << QStringLiteral("Store the new result and clear them ?");
    return lines.join(QStringLiteral("\r\n"));
}

// `reached` is announced as cleared later, at the first leg stored by the restarted match, so
// agreeing to the restart is not worded as clearing anything at once.
QString RestartQuestion(const std::vector<TClearedMatch>& reached, int drawType) {
    QStringList lines{QStringLiteral("This match is in progress or has been played.")};
    if (!reached.empty()) {
        lines << QStringLiteral("When the restarted match stores its first leg, the old result no longer stands "
                                "and these later matches are cleared:");
        lines << ClearedMatchLines(reached, drawType);
    }
    lines << QStringLiteral("Do you want to restart this match ?");
    return lines.join(QStringLiteral("\r\n"));
}

QString MoveCorrectionQuestion(const QString& entryText, int legs1, int legs2,
                               const std::vector<TClearedMatch>& cleared, int drawType) {
    // The legs are filled in before the name, so a "%" sequence in the name cannot swallow one of
    // them.
    QStringList lines{QStringLiteral("This match has been decided (%1-%2). Moving %3 to the next match takes its "
                                     "result back.")
                          .arg(legs1)
                          .arg(legs2)
                          .arg(entryText)};
    if (!cleared.empty()) {
        lines << QStringLiteral("These later matches are cleared:");
        lines << ClearedMatchLines(cleared, drawType);
    }
    lines << QStringLiteral("Move the player on ?");
    return lines.join(QStringLiteral("\r\n"));
}

// With nothing to clear only the last line remains, a plain confirmation.
QString AssignMatchQuestion(const QString& matchText, const std::vector<TClearedMatch>& cleared, int drawType) {
    QStringList lines;
    if (!cleared.empty()) {
        lines << QStringLiteral("The result of \"%1\" changes the winner of this match. These later matches are "
                                "cleared:")
                     .arg(matchText);
        lines << ClearedMatchLines(cleared, drawType);
    }
    lines << QStringLiteral("Assign \"%1\" to this match ?").arg(matchText);
    return lines.join(QStringLiteral("\r\n"));
}

// The parameters come as replaced, then placed, but the first line needs them the other way round
// and the last line as given. Both are strings, so a swap would compile and name the wrong entry
// as leaving.
QString ReplaceEntryQuestion(const QString& replaced, const QString& placed, const QString& text1,
                             const QString& text2, int legs1, int legs2, const std::vector<TClearedMatch>& cleared,
                             int drawType) {
    QStringList lines{QStringLiteral("%1 takes the place of %2 in this match (%3 v %4).").arg(placed, replaced, text1, text2)};
    if (legs1 > 0 || legs2 > 0)
        lines << QStringLiteral("Its result, %1-%2, no longer stands and is cleared.").arg(legs1).arg(legs2);
    if (!cleared.empty()) {
        lines << QStringLiteral("These later matches are cleared:");
        lines << ClearedMatchLines(cleared, drawType);
    }
    lines << QStringLiteral("Replace %1 by %2 ?").arg(replaced, placed);
    return lines.join(QStringLiteral("\r\n"));
}

// The result, the match link and the later matches are tested separately, so a box linked to a
// match at 0-0 still gets the line about the link. An empty side is shown as a dash, since an
// entry can be removed while his opponent is not yet known.
QString RemoveEntryQuestion(const QString& removed, const QString& text1, const QString& text2, int legs1, int legs2,
                            int matchId, const std::vector<TClearedMatch>& cleared, int drawType) {
    const auto shown = [](const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; };
    QStringList lines{
        QStringLiteral("%1 is taken off this match (%2 v %3).").arg(removed, shown(text1), shown(text2))};
    if (legs1 > 0 || legs2 > 0)
        lines << QStringLiteral("Its result, %1-%2, no longer stands and is cleared.").arg(legs1).arg(legs2);
    if (matchId > 0)
        lines << QStringLiteral("The match started from this box is unlinked from it: its result stays in the match "
                                "log but is not placed in the draw.");
    if (!cleared.empty()) {
        lines << QStringLiteral("These later matches are cleared:");
        lines << ClearedMatchLines(cleared, drawType);
    }
    lines << QStringLiteral("Remove %1 from the draw ?").arg(removed);
    return lines.join(QStringLiteral("\r\n"));
}

QString ClearDrawQuestion() {
    return QStringLiteral("Delete all players from the draw in this tournament ?\r\n(The tournament will not be "
                          "deleted)");
}

QString RandomDrawQuestion() { return QStringLiteral("This operation can not be undone. Insert new draw ?"); }

QString MoveFromScoredMatchQuestion(const QString& entryText) {
    return QStringLiteral("%1 goes on to the next match without a result of this match.\r\nMove the player on ?")
        .arg(entryText);
}

// The scored matches are placed above the last line so that the text still ends by asking. A
// one-line question such as RandomDrawQuestion moves below the list as a whole; with nothing being
// scored the question comes back unchanged.
QString WithScoredMatches(const QString& question, const std::vector<TClearedMatch>& scored, int drawType) {
    if (scored.empty()) return question;
    QStringList lines = question.split(QStringLiteral("\r\n"));
    const QString last = lines.isEmpty() ? QString() : lines.takeLast();
    lines << QStringLiteral("These matches are being scored in an open scoring window now. Their results will be "
                            "stored in the match log but not placed in the draw:");
    lines << ClearedMatchLines(scored, drawType);
    lines << last;
    return lines.join(QStringLiteral("\r\n"));
}

QString MatchNotPlacedInDraw(const QString& title) {
    return QStringLiteral("The match is stored in the match log, but its result was not placed in the draw \"%1\": "
                          "its box was cleared or given other players at the desk while the match was played.")
        .arg(title);
}

// Ends with the list and asks nothing, so the caller has to add its own question. Passed to
// WithScoredMatches as it stands, its last cleared match would be taken for the question and split
// from the others.
QString DeletedMatchClears(const QString& title, const std::vector<TClearedMatch>& cleared, int drawType) {
    QStringList lines{QStringLiteral("The match decided a box of the draw \"%1\": deleting it takes that result "
                                     "back, and these later matches are cleared:")
                          .arg(title)};
    lines << ClearedMatchLines(cleared, drawType);
    return lines.join(QStringLiteral("\r\n"));
}
