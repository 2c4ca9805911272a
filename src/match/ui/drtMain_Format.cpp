// The X01 window's format change of a running leg or set match, the swap
// of the sides before the first visit and the deciding leg of a team match.
#include "match/ui/drtMain.h"

#include "controls/TBgPanel.h"
#include "controls/THLabel.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Pairs.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/stats/drtRestore.h"
#include "data/stats/drtSavedLegs.h"
#include "data/stats/drtSingleStats.h"
#include "match/KsmFormatChange.h"
#include "match/drtScoreObjects.h"
#include "match/ui/drtChangeF.h"
#include "match/ui/drtFinalTeamLeg.h"
#include "data/ui/KsmCommandGuard.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// A change refused by its rule: the transaction is rolled back and the
// message shown.
struct FormatRefused {
    QString message;
};

// The new format of both grids.
struct TNewFormat {
    bool setActive = false;
    TGameType gameType = gtLegMatch;
    // The length of one set in set play, or of the whole match in a leg match, where 0 means
    // unlimited.
    int bestOfLegs = 0;
    // 0 for unlimited sets, and also in every leg match.
    int bestOfSets = 0;
    bool counted = false;  // legs and sets below come from a recount
    TLegSetCounts counts;
};

// Puts the new format into one side's snapshot record. The won legs and sets are replaced only
// after a recount; otherwise f.counts was never filled, and copying it would wipe the record's
// running score.
void ApplyToBackup(TBackupRec& r, const TNewFormat& f, bool left) {
    r.FIsSetActive = f.setActive;
    r.FGameType = f.gameType;
    r.FBestOfLegs = f.bestOfLegs;
    r.FBestOfSets = f.bestOfSets;
    if (!f.counted) return;
    r.FLegsWon = left ? f.counts.LegsLeft : f.counts.LegsRight;
    r.FSetsWon = left ? f.counts.SetsLeft : f.counts.SetsRight;
}

} // namespace

void TfrmMain::CreateFormatCommands() {
    connect(cmdChangeF, &QPushButton::clicked, this, &TfrmMain::ChangeFormat);
    connect(cmdSwitch, &QPushButton::clicked, this, &TfrmMain::SwapSides);
    for (TScoreGrid* g : {strScore1, strScore2})
        g->OnTeamTieBreak = [this](TScoreGridRules&) { TeamTieBreak(); };
    // "Edit format" comes up while the pointer is at the foot of the middle
    // panel and goes when the focus leaves the panel (EntryFocusOut).
    panMiddle->setMouseTracking(true);
    // With mouse tracking on, Qt reports moves even when no button is held, and the filter brings
    // the panel's events to this window.
    panMiddle->installEventFilter(this);
}

void TfrmMain::EntryFocusOut() {
    // The focus is already where it went.
    QWidget* now = QApplication::focusWidget();
    // The button also goes when nothing has the focus, or when the panel itself has it, since a
    // widget is not its own ancestor.
    if (!(now && panMiddle->isAncestorOf(now))) cmdChangeF->hide();
}

void TfrmMain::MiddlePanelMouseMove(int y) {
    // The strip is the button's height plus 5 pixels: in a panel 600 high with a button of 25, it
    // starts below y = 570. In a team match, whose format ChangeFormat refuses to alter, the
    // button is not brought up.
    if (strScore1->GameType != gtTeam && y > panMiddle->height() - cmdChangeF->height() - 5) {
        cmdChangeF->show();
        cmdChangeF->raise();
    }
}

void TfrmMain::ChangeFormat() {
    // Runs on every way out, including the refusals below, so the next score can be typed at once.
    const auto refocus = qScopeGuard([this] { FocusEntryBox(); });
    const TGameType type = strScore1->GameType;
    if (type == gtTeam) {
        ShowError(kTeamFormatFixed);
        return;
    }
    if (type == gtSixNations) {
        ShowError(kSixNationsFormatFixed);
        return;
    }
    if (type != gtLegMatch && type != gtSetMatch) return;
    cmdTieOn->hide();
    TfrmChangeF dialog(this);
    dialog.labFormat->setText(labBestOf->text());
    if (type == gtLegMatch)
        dialog.ShowLegMatch(strScore1->BestOfLegs);
    else
        dialog.ShowSetMatch(strScore1->BestOfLegs, strScore1->BestOfSets);
    // The label takes the dialog's text only after the change has been accepted and stored. After
    // a cancel or a refusal the line below shows the old text again.
    if (dialog.Run() == 1 && ApplyFormatChange(dialog.Choice())) labBestOf->setText(dialog.labFormat->text());
    ShowMatchFormat(labBestOf->text());
}

// Stores first and shows afterwards. The stored legs, the match log and the snapshot change in one
// transaction, and the grids are touched only once it has succeeded, so a refusal or a database
// error leaves the window in the old format. Returns true only when both have been changed.
bool TfrmMain::ApplyFormatChange(const TFormatChoice& c) {
    const int matchId = strScore1->MatchId;
    // Read now, because the grids' GameType is overwritten further down and the label layout at
    // the end still needs the old kind.
    const bool wasSets = strScore1->GameType == gtSetMatch;
    TNewFormat f;
    bool stored = false;
    // A refusal is the format change's own outcome; a database or other
    // error is the guard's.
    try {
        stored = GuardCommand([&] {
            InTransaction(SharedDb(), [&] {
                if (c.setMatch) {
                    // Legs to sets, or other best-ofs of a set match: the stored
                    // legs are counted again in sets of the new length.
                    f.setActive = true;
                    f.gameType = gtSetMatch;
                    f.bestOfLegs = c.legsPerSet;
                    f.bestOfSets = c.unlimitedSets ? 0 : c.sets;
                    // The recount comes before the refusal test because the sets won depend on the
                    // new set length. Throwing inside the transaction takes back what has been
                    // written up to then.
                    RecountLegsAndSets(matchId, f.bestOfLegs, f.counts);
                    f.counted = true;
                    if (RefusesSetFormat(f.bestOfSets, f.counts.SetsLeft, f.counts.SetsRight))
                        throw FormatRefused{kSetsTooHigh};
                    SetMatchLogFormat(matchId, gtSetMatch, f.counts.SetsLeft, f.counts.SetsRight);
                    MakeSavedLegsSetPlay(SharedDb(), matchId, f.bestOfLegs, f.bestOfSets);
                } else {
                    // setActive and gameType keep their defaults, which already describe a leg
                    // match.
                    f.bestOfLegs = c.unlimitedLegs ? 0 : c.legs;
                    if (wasSets) {
                        // Leaving set play needs the legs of the whole match, not those of the
                        // current set, so the counts come from the conversion and not from the
                        // grids.
                        ConvertMatchToLegs(matchId, f.bestOfLegs, f.counts);
                        f.counted = true;
                        if (RefusesLegFormat(f.bestOfLegs, f.counts.LegsLeft, f.counts.LegsRight))
                            throw FormatRefused{kLegsTooHigh};
                        SetMatchLogFormat(matchId, gtLegMatch, f.counts.LegsLeft, f.counts.LegsRight);
                    } else {
                        // A leg match that stays one needs no recount: the grids' own leg counts
                        // are tested, and counted stays false so that they are kept.
                        if (RefusesLegFormat(f.bestOfLegs, strScore1->LegsWon, strScore2->LegsWon))
                            throw FormatRefused{kLegsTooHigh};
                        SetMatchBestOfLegs(matchId, f.bestOfLegs);
                    }
                }
                // The snapshot follows at once: a crash before the next visit
                // resumes the new format.
                TRestorePoint p = CurrentRestorePoint();
                // The grids still hold the old format at this point, so the new one is written
                // into both sides of the snapshot by hand.
                ApplyToBackup(p.Left, f, true);
                ApplyToBackup(p.Right, f, false);
                // A match without a positive id gets no snapshot.
                if (matchId > 0) WriteRestorePoint(SharedDb(), p);
            });
        });
    } catch (const FormatRefused& r) {
        ShowError(r.message);
        return false;
    }
    if (!stored) return false;
    for (TScoreGrid* g : {strScore1, strScore2}) {
        const bool left = g == strScore1;
        g->SetActive = f.setActive;
        g->GameType = f.gameType;
        g->BestOfLegs = f.bestOfLegs;
        g->BestOfSets = f.bestOfSets;
        if (f.counted) {
            g->LegsWon = left ? f.counts.LegsLeft : f.counts.LegsRight;
            g->SetsWon = left ? f.counts.SetsLeft : f.counts.SetsRight;
        }
    }
    // A loop of its own, so that neither grid is rechecked while the other still has the old
    // format and counts.
    for (TScoreGrid* g : {strScore1, strScore2}) g->RecheckMatchOver();
    // The sets and legs boxes move only when set play begins, goes on or ends; a leg match that
    // stays one keeps its layout.
    if (c.setMatch || wasSets) ShowSetsLabels(c.setMatch, false);
    for (TScoreGrid* g : {strScore1, strScore2}) g->UpdateLabels();
    return true;
}

// Exchanges the players or teams between the sides. Only identities move: points, legs, sets and
// format stay with the grids, which is why this belongs before the first visit.
void TfrmMain::SwapSides() {
    const auto refocus = qScopeGuard([this] { FocusEntryBox(); });
    if (AskYesNo(QStringLiteral("Yes"), QStringLiteral("Cancel"), QStringLiteral("Swap side ?")) != mrYes) return;
    // What the labels and grids show.
    const QString caption = labPlayerL->Caption(), header = labPlayerL->Header();
    const QVariant tag = labPlayerL->property("Tag");
    labPlayerL->SetCaption(labPlayerR->Caption());
    labPlayerL->SetHeader(labPlayerR->Header());
    labPlayerL->setProperty("Tag", labPlayerR->property("Tag"));
    labPlayerR->SetCaption(caption);
    labPlayerR->SetHeader(header);
    labPlayerR->setProperty("Tag", tag);
    const QString name = strScore1->PlayerName();
    strScore1->SetPlayerName(strScore2->PlayerName());
    strScore2->SetPlayerName(name);
    std::swap(strScore1->PlayerCountry, strScore2->PlayerCountry);
    std::swap(strScore1->PlayerId, strScore2->PlayerId);
    std::swap(strScore1->TeamId, strScore2->TeamId);
    // The names that announce and show each side follow their players.
    KsmMatchController& m = *m_match;
    std::swap(m.LeftSoundName, m.RightSoundName);
    std::swap(m.LeftFullName, m.RightFullName);

    // Built after the swaps above, so the new left side is named first in each of the cases below.
    QString title;
    const TMatchType type = strScore1->MatchType;
    if (type == mtDoubles) {
        std::swap(strScore1->PairPlayer1, strScore2->PairPlayer1);
        std::swap(strScore1->PairPlayer2, strScore2->PairPlayer2);
        // The headers hold each pair's shortened names.
        title = QStringLiteral("%1 v %2").arg(labPlayerL->Header(), labPlayerR->Header());
    } else if (type == mtTeam) {
        std::swap(strScore1->TeamPlayer1, strScore2->TeamPlayer1);
        std::swap(strScore1->TeamPlayer2, strScore2->TeamPlayer2);
        std::swap(strScore1->TeamPlayer3, strScore2->TeamPlayer3);
        std::swap(strScore1->TeamPlayer4, strScore2->TeamPlayer4);
        std::swap(strScore1->TeamPlayer5, strScore2->TeamPlayer5);
        std::swap(m.LeftTeam, m.RightTeam);
        // A side without team data gives an empty name instead of a null access.
        const auto display = [](const std::shared_ptr<TKsmTeamData>& t) {
            return t ? t->FTeam.FDisplayName : QString();
        };
        title = QStringLiteral("%1 v %2").arg(display(m.LeftTeam), display(m.RightTeam));
    } else if (IsCountyType(strScore1->GameType)) {
        std::swap(m.LeftCountyTeam, m.RightCountyTeam);
        title = QStringLiteral("%1 v %2").arg(strScore1->PlayerName(), strScore2->PlayerName());
    } else {
        // The names are loaded by the ids just swapped, not taken from the labels, because
        // FitPlayerName turns those captions into capitals.
        QStringList names;
        for (TScoreGrid* g : {strScore1, strScore2}) {
            TKsmPlayer p;
            p.SetConnection(SharedDb());
            p.LoadById(g->PlayerId);
            names << p.FName;
        }
        title = QStringLiteral("%1 v %2").arg(names[0], names[1]);
    }
    m.MatchTitle = title;
    ShowMatchTitle();
    m.RememberSetStart();
    if (type == mtTeam) ShowTeamLegPlayers();
    // The captions have changed places and may differ in length, so their font sizes are fitted
    // again.
    LayoutPlayerLabels();
    // The write comes last, so an error in it leaves a complete swap on screen. A match without a
    // positive id has no title stored.
    GuardCommand([&] {
        if (strScore1->MatchId > 0) SetMatchTitle(strScore1->MatchId, m.MatchTitle);
    });
}

// Reached through the grids' OnTeamTieBreak hook, set in CreateFormatCommands. It asks who plays
// the deciding leg and gives the answer to the grids, the headers, the controller's names and the
// database; leaving the dialog without confirming changes none of them.
void TfrmMain::TeamTieBreak() {
    const auto refocus = qScopeGuard([this] { FocusEntryBox(); });
    ShowMessage(scoreboard::DecidingLegText(strScore1->LegsWon));
    TfrmFinalTeamLeg dialog(this);
    // Team names, not mnemonics: an "&" in them is shown as it is.
    dialog.grpLeft->setTitle(DoubleAmpersands(labPlayerL->Caption()));
    dialog.grpRight->setTitle(DoubleAmpersands(labPlayerR->Caption()));
    for (bool left : {true, false}) {
        const std::shared_ptr<TKsmTeamData>& team = left ? m_match->LeftTeam : m_match->RightTeam;
        // At most four players a side are offered. The dialog numbers them from 1 and GetPlayer
        // from 0; a missing team offers nobody.
        for (int i = 0; team && i < 4 && i < team->FCount; ++i)
            if (const TKsmPlayer* p = team->GetPlayer(i)) dialog.SetPlayer(left, i + 1, p->FName, p->FId);
    }
    if (dialog.Run() != 1) return;
    const int leftId = dialog.ChosenId(true), rightId = dialog.ChosenId(false);
    // Every visit of the deciding leg goes to each side's first pair player.
    strScore1->PairPlayer1 = leftId;
    // The second place holds the opponent: with ids 12 on the left and 34 on the right, the left
    // grid gets 12 and 34, the right grid 34 and 12.
    strScore1->PairPlayer2 = rightId;
    strScore2->PairPlayer2 = leftId;
    strScore2->PairPlayer1 = rightId;
    if (m_match->PlayOrder) m_match->PlayOrder->FPlayer1No = m_match->PlayOrder->FPlayer2No = 0;
    labPlayerL->SetHeader(QStringLiteral("(%1) %2").arg(dialog.ChosenNumber(true)).arg(dialog.ChosenName(true)));
    labPlayerR->SetHeader(QStringLiteral("(%1) %2").arg(dialog.ChosenNumber(false)).arg(dialog.ChosenName(false)));
    for (bool left : {true, false}) {
        const std::shared_ptr<TKsmTeamData>& team = left ? m_match->LeftTeam : m_match->RightTeam;
        const int n = dialog.ChosenNumber(left);
        // The chosen number goes back to an index, so 3 reads player 2. A number outside 1 to
        // FCount, or a missing team, gives null, and that side's name then stays as it was.
        const TKsmPlayer* p = team && n >= 1 && n <= team->FCount ? team->GetPlayer(n - 1) : nullptr;
        // UpdateFloat takes the floating board's names from these fields, so the board shows the
        // chosen player at its next update.
        if (p) (left ? m_match->LeftFullName : m_match->RightFullName) = p->FLastName;
    }
    // Stored last: the grids and headers already carry the choice, so it stands in the window even
    // if the write fails.
    GuardCommand([&] {
        SaveTieBreakPlayers(leftId, rightId, strScore1->MatchId, strScore1->PlayerId, strScore2->PlayerId);
    });
}
