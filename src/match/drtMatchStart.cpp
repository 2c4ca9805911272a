/*
 * Turns set-up values into the texts and choices that surround the start of a match. The long
 * DescribeSetup picks a head and a tail by game type; the short overload looks up the two type
 * texts for it, and ConfirmationText builds its question on the result. The remaining functions
 * are independent rules that depend on their arguments alone, so no order of calls is needed
 * between them.
 */
#include "match/drtMatchStart.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Text.h"

#include <QStringList>

namespace {

// "unlimited sets", "1 set", "3 sets".
QString BestOfSetsText(int sets) { return sets == 0 ? QStringLiteral("unlimited sets") : SetsText(sets); }

} // namespace

QString PlayerTypeText(int playerType) {
    // The position in the list is the player type number, so the entries must keep their order; an
    // unknown number gives an empty text.
    static const QStringList texts{QStringLiteral("Mens"),  QStringLiteral("Women"),       QStringLiteral("Boys"),
                                   QStringLiteral("Girls"), QStringLiteral("Mixed Youth"), QStringLiteral("Mixed Pairs")};
    return playerType >= 0 && playerType < texts.size() ? texts[playerType] : QString();
}

QString MatchTypeText(int matchType) {
    static const QStringList texts{QStringLiteral("Singles"), QStringLiteral("Pairs"), QStringLiteral("Team of 4")};
    return matchType >= 0 && matchType < texts.size() ? texts[matchType] : QString();
}

QString DescribeSetup(const QString& playerTypeText, const QString& matchTypeText, const TSetupValues& s,
                      bool shortForm) {
    // The default head; game types with their own wording replace it below.
    QString head = QStringLiteral("%1: %2 %3").arg(playerTypeText, matchTypeText).arg(s.FStartScore);
    QString tail;
    // Shared by leg matches, cricket and unknown game types. The unlimited text ends at its full
    // stop without a space, which ConfirmationText makes up for.
    const auto legMatchTail = [&] {
        if (s.FBestOfLegs == 0) return QStringLiteral(". Best of unlimited legs.");
        return QStringLiteral(". Best of %1. ").arg(LegsText(s.FBestOfLegs));
    };
    switch (s.FGameType) {
    case gtLegMatch: tail = legMatchTail(); break;
    case gtSetMatch:
        tail = QStringLiteral(". Best of %1, %2. ").arg(BestOfSetsText(s.FBestOfSets), LegsText(s.FBestOfLegs));
        break;
    case gtTeam: tail = QStringLiteral(". Best of %1. ").arg(LegsText(s.FBestOfLegs)); break;
    case gtCounty:
        head = QStringLiteral("%1: County singles %2").arg(playerTypeText).arg(s.FStartScore);
        tail = QStringLiteral(". %1, %2. ").arg(SetsText(s.FBestOfSets), LegsText(s.FBestOfLegs));
        break;
    case gtSixNations: {
        // Even player types play with five a side, odd ones with three. Without a leg count
        // everyone meets everyone, so the text names 25 or 9 legs.
        const int players = s.FPlayerType % 2 == 0 ? 5 : 3;
        head = QStringLiteral("%1: %2 players team Six Nations %3").arg(playerTypeText).arg(players).arg(s.FStartScore);
        tail = s.FBestOfLegs != 0 ? QStringLiteral(". Best of %1. ").arg(LegsText(s.FBestOfLegs))
                                  : QStringLiteral(". Playing all %1 legs. ").arg(players * players);
        break;
    }
    case gtSuperLeague:
        head = QStringLiteral("%1: Super League %2").arg(playerTypeText).arg(s.FStartScore);
        tail = QStringLiteral(". %1, best of %2. ")
                   .arg(CountText(s.FBestOfSets, QStringLiteral("player"), QStringLiteral("players")), LegsText(s.FBestOfLegs));
        break;
    case gtCelticCup:
        head = QStringLiteral("%1: Celtic Cup %2").arg(playerTypeText).arg(s.FStartScore);
        tail = QStringLiteral(". %1, %2. ").arg(SetsText(s.FBestOfSets), LegsText(s.FBestOfLegs));
        break;
    case gtPremier:
        head = QStringLiteral("%1: Premier League %2").arg(playerTypeText).arg(s.FStartScore);
        // The integer division gives the winning count: 14 legs are won by the first to reach 8.
        tail = QStringLiteral(". %1, or first to %2.").arg(LegsText(s.FBestOfLegs), LegsText(s.FBestOfLegs / 2 + 1));
        break;
    case kCricketGameType:
        head = QStringLiteral("%1: Cricket").arg(playerTypeText);
        tail = legMatchTail();
        break;
    default: tail = legMatchTail(); break;
    }
    if (!shortForm) return head + tail;
    // The first remove takes the leading and the closing ". "; the second takes the full stop of
    // tails that end without a space, such as "Best of unlimited legs.".
    return tail.remove(QStringLiteral(". ")).remove(QLatin1Char('.'));
}

QString DescribeSetup(const TSetupValues& setup, bool shortForm) {
    return DescribeSetup(PlayerTypeText(setup.FPlayerType), MatchTypeText(setup.FMatchType), setup, shortForm);
}

QString ConfirmationText(const TSetupValues& setup) {
    QString text = DescribeSetup(setup, false);
    if (setup.FAutoplayTemplateId > 0 || setup.FStartMode == 5)
        text.prepend(QStringLiteral("PLAYING AGINST THE COMPUTER\r\n"));
    // Some summaries end at their full stop ("Best of unlimited legs.",
    // the premier league's): the question still starts a sentence of its own.
    if (!text.endsWith(QLatin1Char(' ')) && !text.endsWith(QLatin1Char('\n'))) text += QLatin1Char(' ');
    return text + QStringLiteral("Is this correct ?");
}

QString ReplayLegsFileName(const QString& folder, const QDateTime& when) {
    // MM is the month and mm the minutes, so the case matters. Seconds are left out, so two calls
    // within the same minute give the same name.
    return folder + QLatin1Char('/') + when.toString(QStringLiteral("yyyyMMddhhmm")) + QStringLiteral(".mpl");
}

bool StartModeAsks(int startMode) { return startMode == 1 || startMode == 5; }

int StartingSideOf(int answer) { return answer == mrYes ? ssLeft : ssRight; }

bool RightSideIsDefault(int gameType) { return gameType == gtCounty; }

QString SidesTitle(const QString& left, const QString& right) { return QStringLiteral("%1 v %2").arg(left, right); }

bool OffersTieBreak(int gameType, int bestOfLegs, bool tieBreakSetting) {
    // Zero legs means unlimited, which leaves no last leg for a tie-break to decide.
    return gameType == gtLegMatch && bestOfLegs > 0 && tieBreakSetting;
}

// The comparison relies on the mixed categories having the highest player type numbers.
bool ShowsCountyCounters(int playerType, bool showSetting) { return playerType < ptMixedYouth && showSetting; }

TFixtureFormat FixtureFormat(int kind, int bestOfLegs, int bestOfSets) {
    TFixtureFormat f;
    // A kind outside 0..4 falls through to singles, but it cannot become premier league, which
    // needs kind 0 exactly.
    f.matchType = kind >= 1 && kind <= 3 ? mtDoubles : kind == 4 ? mtTeam : mtSingles;
    f.gameType = bestOfSets > 0 ? gtSetMatch : gtLegMatch;
    // This overrides the leg match chosen above: singles over 14 legs become premier league, over
    // 15 they stay a leg match.
    if (bestOfLegs > 0 && bestOfLegs % 2 == 0 && bestOfSets == 0 && kind == 0) f.gameType = gtPremier;
    return f;
}

TFixtureStarter FixtureStarter(int whoStarts) {
    return whoStarts == 0 ? fsAsk : whoStarts == 1 ? fsLeft : fsRight;
}
