/*
 * Collects the settings of a knock-out tournament and keeps the fields in step with one another
 * while the user edits them. The constructor builds the controls and fills in defaults, PresetNew
 * or PresetEdit can replace these, and Values gathers the outcome. The combo boxes are connected
 * through `activated`, which only a user's choice emits, so code that sets an index must also call
 * the updates that depend on it. ApplyDrawSize is the centre: round boxes, point rows, bye limit
 * and group list follow from the draw size. m_groupsTag holds the group count beside its combo
 * box, and both must change together.
 */
#include "tournament/knockout/ui/drtConfigDraw.h"

#include "controls/valuespin.h"
#include "data/base/drtUtils_Dates.h"
#include "data/base/drtUtils_Text.h"
#include "data/objects/drtObjects_Tournament.h"
#include "settings/keys/TournamentSettings.h"
#include "tournament/knockout/NewTournament_Rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr quint32 kDialogColour = 13616833;

// Player types and match types by item index; they are also the stored values.
enum { dptMens = 0, dptLadies = 1, dptBoys = 2, dptGirls = 3, dptMixedYouth = 4, dptMixedPairs = 5, dptMixedTriples = 6 };
// Mixed Youth and Mixed Pairs are 2 and 3 here but 4 and 5 among the player types;
// cmbPlayerTypeChange relies on that distance of two. The order must also match the item lists in
// CreateControls.
enum { dmtSingles = 0, dmtPairs = 1, dmtMixedYouth = 2, dmtMixedPairs = 3, dmtFourTeam = 4, dmtTriples = 5 };

// Serves as a mark as well: cmdMatchtypeChange takes 17 legs in round 1 as left over from a team
// match.
constexpr int kTeamLegs = 17;
constexpr int kDefaultLegs = 5;
constexpr int kDefaultSets = 5;
// Applies while a round's sets switch is on; with the switch off the minimum is 0.
constexpr int kSetsMinimum = 3;

// The limits go in before the value, so the value is set under its own range and not under the
// control's initial one.
TValueSpinEdit* NewSpin(QWidget* parent, const QString& name, int min, int max, int step, int value, bool typing) {
    auto* sp = new TValueSpinEdit(parent);
    sp->setObjectName(name);
    sp->setMinValue(min);
    sp->setMaxValue(max);
    sp->setIncrement(step);
    sp->setValue(value);
    sp->setEditorEnabled(typing);
    return sp;
}

QComboBox* NewList(QWidget* parent, const QString& name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    return c;
}

// Sets an item index as the caller does: none of the dialog's handlers runs
// (they answer the user's choices, `activated`, only).
void SetIndexQuietly(QComboBox* c, int index) { c->setCurrentIndex(index); }

} // namespace

TfrmNewTournament::TfrmNewTournament(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmNewTournament"));
    setWindowTitle(QStringLiteral("Create a new tournament"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorFromTColor(kDialogColour));
    setPalette(pal);
    setAutoFillBackground(true);
    // Must come before the defaults below, which write into these controls. The signals are
    // connected from here on, so setting a text already runs its handler.
    CreateControls();

    // FormCreate.
    SetIndexQuietly(cmbPlayerType, dptMens);
    SetIndexQuietly(cmbNumPlayers, dr32);
    // Called by hand, since setting the index above runs no handler.
    ApplyDrawSize(dr32);
    const QDate today = CurrentDateTime().date();
    // Both texts set off txtTournameChange. After this one the description is still empty and OK
    // is disabled; the next one enables it.
    txtTourname->setText(QStringLiteral("Ksm Open %1").arg(today.toString(QStringLiteral("yyyy"))));
    txtDesc->setText(QStringLiteral("Singles ") + ShortDateText(today));
    SetIndexQuietly(cmdMatchtype, dmtSingles);
    UpdateGroupChoice();
    // setChecked does not emit `clicked`, so loading the two settings does not write them back.
    chkEvenly->setChecked(ksm::setting::ByesEvenly.read());
    chkOnTop->setChecked(ksm::setting::ByesOnTop.read());
}

// ---- controls -----------------------------------------------------------------------

void TfrmNewTournament::CreateControls() {
    // CreateRoundBoxes and CreatePoints fetch this layout through layout() and cast it to
    // QVBoxLayout, so it must be of that type and exist before they run.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(4);

    advBar = new QToolBar(this);
    advBar->setObjectName(QStringLiteral("advBar"));
    cmdOk = new QToolButton(advBar);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setText(QStringLiteral("OK"));
    cmdOk->setToolTip(QStringLiteral("Ok and close"));
    cmdCancel = new QToolButton(advBar);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setText(QStringLiteral("Cancel"));
    cmdCancel->setToolTip(QStringLiteral("Cancel and close"));
    advBar->addWidget(cmdOk);
    advBar->addWidget(cmdCancel);
    advBar->addSeparator();
    advBar->addWidget(new QLabel(QStringLiteral("Playertype"), advBar));
    cmbPlayerType = NewList(advBar, QStringLiteral("cmbPlayerType"),
                            {QStringLiteral("Mens"), QStringLiteral("Ladies"), QStringLiteral("Boys"),
                             QStringLiteral("Girls"), QStringLiteral("Mixed Youth"), QStringLiteral("Mixed Pairs"),
                             QStringLiteral("Mixed Triples")});
    advBar->addWidget(cmbPlayerType);
    advBar->addWidget(new QLabel(QStringLiteral("Matchtype"), advBar));
    cmdMatchtype = NewList(advBar, QStringLiteral("cmdMatchtype"),
                           {QStringLiteral("Singles"), QStringLiteral("Pairs"), QStringLiteral("Mixed Youth"),
                            QStringLiteral("Mixed Pairs"), QStringLiteral("4 Players Team"),
                            QStringLiteral("Triples")});
    advBar->addWidget(cmdMatchtype);
    // Limits and default lie on one grid of hundreds: 201, 301, 401, 501 and so on up to 2001.
    spStartfrom = NewSpin(advBar, QStringLiteral("spStartfrom"), 201, 2001, 100, 501, false);
    advBar->addWidget(spStartfrom);
    root->addWidget(advBar);

    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(8, 0, 8, 0);
    txtTourname = new QLineEdit(body);
    txtTourname->setObjectName(QStringLiteral("txtTourname"));
    txtTourname->setMaxLength(TKsmTournaments::MaxNameLength);
    txtDesc = new QLineEdit(body);
    txtDesc->setObjectName(QStringLiteral("txtDesc"));
    txtDesc->setMaxLength(TKsmTournaments::MaxDescriptionLength);
    cmbNumPlayers = NewList(body, QStringLiteral("cmbNumPlayers"), {});
    // One entry for each draw type in rising order, because DrawType returns the item index itself
    // as the type. A gap or another order here would shift every size.
    for (int t = dr8; t <= dr2048; ++t) cmbNumPlayers->addItem(QString::number(DrawSize(t)));
    txtNumPlayers = new QLabel(body);
    txtNumPlayers->setObjectName(QStringLiteral("txtNumPlayers"));
    // The 16 is only a first limit; SetByeLimit replaces it with the one for the draw size.
    spBye = NewSpin(body, QStringLiteral("spBye"), 0, 16, 1, 0, true);
    spBye->setToolTip(QStringLiteral("The byes are subtracted from the players of the draw"));
    chkEvenly = new QCheckBox(QStringLiteral("Place byes evenly in the groups"), body);
    chkEvenly->setObjectName(QStringLiteral("chkEvenly"));
    chkOnTop = new QCheckBox(QStringLiteral("Place byes on top of each group"), body);
    chkOnTop->setObjectName(QStringLiteral("chkOnTop"));
    spSessions = NewSpin(body, QStringLiteral("spSessions"), 1, 4, 1, 1, false);
    cmbGroups = NewList(body, QStringLiteral("cmbGroups"), {});
    chkSameFormat = new QCheckBox(QStringLiteral("All matches same format"), body);
    chkSameFormat->setObjectName(QStringLiteral("chkSameFormat"));

    grid->addWidget(new QLabel(QStringLiteral("Tournament"), body), 0, 0);
    grid->addWidget(txtTourname, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Description"), body), 1, 0);
    grid->addWidget(txtDesc, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("No. of players"), body), 2, 0);
    grid->addWidget(cmbNumPlayers, 2, 1);
    grid->addWidget(txtNumPlayers, 2, 2);
    grid->addWidget(cmbGroups, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("\"bye\" players"), body), 3, 0);
    grid->addWidget(spBye, 3, 1);
    grid->addWidget(chkEvenly, 3, 2);
    grid->addWidget(chkOnTop, 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("Sessions"), body), 4, 0);
    grid->addWidget(spSessions, 4, 1);
    grid->addWidget(chkSameFormat, 4, 2, 1, 2);
    root->addWidget(body);

    // Both calls append to the root layout, so their order puts the rounds above the points and
    // the status bar below them.
    CreateRoundBoxes(this);
    CreatePoints(this);

    stBar = new QStatusBar(this);
    stBar->setObjectName(QStringLiteral("stBar"));
    stBar->setSizeGripEnabled(false);
    root->addWidget(stBar);
    resize(487, 375);

    // Nothing is checked on closing: txtTournameChange keeps the button disabled while the name or
    // the description is empty.
    connect(cmdOk, &QToolButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(cmdCancel, &QToolButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(cmbNumPlayers, &QComboBox::activated, this, &TfrmNewTournament::cmbNumPlayersSelect);
    connect(cmdMatchtype, &QComboBox::activated, this, [this] { cmdMatchtypeChange(); });
    connect(cmbPlayerType, &QComboBox::activated, this, [this] { cmbPlayerTypeChange(); });
    connect(cmbGroups, &QComboBox::activated, this, [this] { cmbGroupsChange(); });
    // Typing and both arrows lead to the same update. It computes the count afresh, so running
    // twice for one change does no harm.
    connect(spBye, &QLineEdit::textChanged, this, [this] { UpdatePlayerCount(); });
    connect(spBye, &TValueSpinEdit::OnTopClick, this, [this] { UpdatePlayerCount(); });
    connect(spBye, &TValueSpinEdit::OnBottomClick, this, [this] { UpdatePlayerCount(); });
    connect(spSessions, &TValueSpinEdit::OnTopClick, this, [this] { spSessionsArrow(true); });
    connect(spSessions, &TValueSpinEdit::OnBottomClick, this, [this] { spSessionsArrow(false); });
    // With `clicked`, each handler can clear the other check box without setting off that box's
    // handler, because setChecked does not emit it.
    connect(chkEvenly, &QCheckBox::clicked, this, [this] { chkEvenlyMouseUp(); });
    connect(chkOnTop, &QCheckBox::clicked, this, [this] { chkOnTopMouseUp(); });
    for (QLineEdit* e : {txtTourname, txtDesc}) {
        connect(e, &QLineEdit::textChanged, this, [this, e] { txtTournameChange(e); });
        e->installEventFilter(this);
    }
}

void TfrmNewTournament::CreateRoundBoxes(QWidget* host) {
    auto* rounds = new QWidget(host);
    auto* grid = new QGridLayout(rounds);
    grid->setContentsMargins(8, 0, 8, 0);
    for (int i = 0; i < RoundBoxes; ++i) {
        const int round = i + 1;
        auto* box = new QGroupBox(QStringLiteral("Round %1").arg(round), rounds);
        box->setObjectName(QStringLiteral("grpR%1").arg(round));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(4, 2, 4, 2);
        // From the default of 5, steps of 2 stay on odd numbers, so a match cannot end level: 3, 1
        // downwards and 7, 9 upwards to 99.
        lR[i] = NewSpin(box, QStringLiteral("lR%1").arg(round), 1, 99, 2, kDefaultLegs, false);
        // 0 sets stands for a round played in legs alone; chkSMouseUp enables the box once the
        // switch is on.
        sR[i] = NewSpin(box, QStringLiteral("sR%1").arg(round), 0, 99, 2, 0, false);
        sR[i]->setEnabled(false);
        chkS[i] = new QCheckBox(box);
        chkS[i]->setObjectName(QStringLiteral("chkS%1").arg(round));
        for (QWidget* w : {static_cast<QWidget*>(lR[i]), static_cast<QWidget*>(sR[i]), static_cast<QWidget*>(chkS[i])})
            w->setProperty("Tag", round);
        row->addWidget(lR[i]);
        row->addWidget(new QLabel(QStringLiteral("legs"), box));
        row->addWidget(chkS[i]);
        row->addWidget(sR[i]);
        row->addWidget(new QLabel(QStringLiteral("sets"), box));
        // Only a first state: ApplyDrawSize, called later in the constructor, hides all the boxes
        // and shows those of the draw's rounds.
        box->setEnabled(round <= 3);
        box->setVisible(round < RoundBoxes);
        grpR[i] = box;
        grid->addWidget(box, i / 3, i % 3);
        // `round` is captured by value, since the loop is long finished when a click arrives.
        connect(chkS[i], &QCheckBox::clicked, this, [this, round] { chkSMouseUp(round); });
        for (TValueSpinEdit* sp : {lR[i], sR[i]}) {
            connect(sp, &TValueSpinEdit::OnTopClick, this, [this, round] { ApplySameFormat(round); });
            connect(sp, &TValueSpinEdit::OnBottomClick, this, [this, round] { ApplySameFormat(round); });
        }
    }
    static_cast<QVBoxLayout*>(layout())->addWidget(rounds);
}

void TfrmNewTournament::CreatePoints(QWidget* host) {
    // The order is that of the points array: row 0 holds the winner's points, in PresetEdit and
    // Values as well.
    static const char* const kPlaces[PointRows] = {"Winner",  "Runner up", "Semi finals", "Quarter finals",
                                                   "Last 16", "Last 32",   "Last 64",     "Last 128",
                                                   "Last 256", "Last 512"};
    grpPoints = new QGroupBox(QStringLiteral("Ranking points"), host);
    grpPoints->setObjectName(QStringLiteral("grpPoints"));
    auto* grid = new QGridLayout(grpPoints);
    grid->setContentsMargins(4, 2, 4, 2);
    for (int i = 0; i < PointRows; ++i) {
        lp[i] = new QLabel(QString::fromLatin1(kPlaces[i]), grpPoints);
        lp[i]->setObjectName(QStringLiteral("lp%1").arg(i + 1));
        spP[i] = NewSpin(grpPoints, QStringLiteral("spP%1").arg(i + 1), 0, 99, 1, 0, false);
        spP[i]->setMaxLength(2);
        // Five places share a row, each label above its number. Index 7, "Last 128", gets its
        // label in grid row 2, column 2, and its number in row 3.
        grid->addWidget(lp[i], (i / 5) * 2, i % 5);
        grid->addWidget(spP[i], (i / 5) * 2 + 1, i % 5);
    }
    static_cast<QVBoxLayout*>(layout())->addWidget(grpPoints);
}

bool TfrmNewTournament::eventFilter(QObject* watched, QEvent* e) {
    // Entering a name field selects its whole text (after the focus click
    // has placed the cursor).
    if (e->type() == QEvent::FocusIn)
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    // The event is passed on, so the field still handles its focus as usual. The timer is bound to
    // the field and does not fire once that is gone.
    return QDialog::eventFilter(watched, e);
}

// ---- presets and values ---------------------------------------------------------------

int TfrmNewTournament::DrawType() const { return cmbNumPlayers->currentIndex(); }

void TfrmNewTournament::PresetNew(int playerType, int matchType, int drawType) {
    // The three indices are set first, because ApplyDrawSize reads them back: the size for the bye
    // limit and the groups, the match type for enabling the round boxes.
    SetIndexQuietly(cmbPlayerType, playerType);
    SetIndexQuietly(cmdMatchtype, matchType);
    SetIndexQuietly(cmbNumPlayers, drawType);
    txtNumPlayers->setText(QString::number(DrawSize(drawType)));
    ApplyDrawSize(drawType);
    SetByeLimit();
}

void TfrmNewTournament::PresetEdit(int playerType, int matchType, int drawType, const TEditTournamentPreset& stored) {
    m_tag = stored.Id;
    // Comes before the stored values: it resets the byes and fills the group list searched below,
    // and would otherwise put the default group count over the stored one.
    PresetNew(playerType, matchType, drawType);
    // Size, types and byes can be seen but not changed in a stored tournament.
    cmbPlayerType->setEnabled(false);
    cmbNumPlayers->setEnabled(false);
    cmdMatchtype->setEnabled(false);
    spBye->setEnabled(false);
    txtDesc->setText(stored.Description);
    txtTourname->setText(stored.Name);
    spStartfrom->setValue(stored.Startfrom);
    spSessions->setValue(stored.Sessions);
    for (int n = 1; n <= stored.Formats.RowCount && n <= RoundBoxes; ++n) {
        const TRoundFormatRow row = stored.Formats.Row(n);
        const bool sets = row.BestOfSets > 0;
        chkS[n - 1]->setChecked(sets);
        sR[n - 1]->setEnabled(sets);
        // Raised only for a round with sets; a round without them keeps the minimum of 0 and can
        // show its 0.
        if (sets) sR[n - 1]->setMinValue(kSetsMinimum);
        sR[n - 1]->setValue(row.BestOfSets);
        lR[n - 1]->setValue(row.BestOfLegs);
    }
    if (drawType >= dr32 && stored.Groups > 1) {
        // findData gives -1 for a count that this size does not offer; the default then stays in
        // both the box and m_groupsTag. Otherwise both are set here, since no handler runs.
        const int at = cmbGroups->findData(stored.Groups);
        if (at >= 0) {
            cmbGroups->setCurrentIndex(at);
            m_groupsTag = stored.Groups;
        }
    }
    for (int n = 0; n < PointRows; ++n) spP[n]->setValue(stored.Points[n]);
}

TNewTournamentValues TfrmNewTournament::Values() const {
    TNewTournamentValues v;
    v.DrawType = DrawType();
    v.Name = txtTourname->text();
    v.Description = txtDesc->text();
    v.PlayerType = cmbPlayerType->currentIndex();
    v.MatchType = cmdMatchtype->currentIndex();
    v.Startfrom = spStartfrom->AsInteger();
    v.Sessions = spSessions->AsInteger();
    // Taken from the tag and not from the combo box, which is empty for draws below dr32 while the
    // tag is 1.
    v.Groups = m_groupsTag;
    v.Byes = spBye->AsInteger();
    v.ByeMode = NewDrawByeMode(v.DrawType, chkOnTop->isChecked(), chkEvenly->isChecked());
    // An index that is no draw type gives 0 rounds, so the cast is never made on it and the
    // formats keep their initial values.
    const int rounds = IsDrawType(v.DrawType) ? DrawRounds(static_cast<TDrawType>(v.DrawType)) : 0;
    for (int r = 0; r < rounds; ++r) {
        v.BestOf.Legs[r] = lR[r]->AsInteger();
        // A round without its sets switch is played in legs, whatever its
        // sets box still shows.
        v.BestOf.Sets[r] = chkS[r]->isChecked() ? sR[r]->AsInteger() : 0;
    }
    // Only the places this size uses are read; numbers left in disabled rows do not reach the
    // result.
    for (int n = 0; n < RankingPlaceCount(v.DrawType); ++n) v.Points[n] = spP[n]->AsInteger();
    return v;
}

// ---- draw size ------------------------------------------------------------------------

void TfrmNewTournament::ApplyDrawSize(int drawType) {
    // With an invalid type, such as the -1 of a combo box without a choice, everything stays as it
    // was.
    if (!IsDrawType(drawType)) return;
    const int rounds = DrawRounds(static_cast<TDrawType>(drawType));
    // Back to 0 before SetByeLimit lowers the maximum, so a count from a larger draw cannot stand
    // above the new limit.
    spBye->setValue(0);
    const int rows = RankingPlaceCount(drawType);
    for (int n = 0; n < PointRows; ++n) {
        spP[n]->setEnabled(n < rows);
        lp[n]->setEnabled(n < rows);
    }
    // Starts from all boxes hidden, so going from a large draw to a small one leaves no old round
    // on screen.
    for (int r = 0; r < RoundBoxes; ++r) {
        grpR[r]->setTitle(QString());
        grpR[r]->setEnabled(false);
        grpR[r]->setVisible(false);
    }
    for (int r = 0; r < rounds; ++r) {
        grpR[r]->setTitle(SetupRoundCaption(drawType, r + 1));
        grpR[r]->setEnabled(true);
        grpR[r]->setVisible(true);
    }
    SetByeLimit();
    // The byes are 0 at this point, so the count of players is the plain size in the list.
    txtNumPlayers->setText(cmbNumPlayers->itemText(cmbNumPlayers->currentIndex()));
    // Has to follow the loop above, which enables the boxes whatever the match type; for teams of
    // four they are switched off again here.
    EnableRoundBoxes();
    UpdateGroupChoice();
}

void TfrmNewTournament::SetByeLimit() { spBye->setMaxValue(SetupByeLimit(DrawType())); }

// A draw of 32 with 3 byes shows 29.
void TfrmNewTournament::UpdatePlayerCount() {
    txtNumPlayers->setText(QString::number(DrawSize(DrawType()) - spBye->AsInteger()));
}

// For teams of four the legs are fixed by cmdMatchtypeChange, so no round can be edited. Hidden
// boxes get the state too, with no effect on screen.
void TfrmNewTournament::EnableRoundBoxes() {
    const bool on = cmdMatchtype->currentIndex() != dmtFourTeam;
    for (QGroupBox* box : grpR) box->setEnabled(on);
}

void TfrmNewTournament::UpdateGroupChoice() {
    const bool on = DrawType() >= dr32;
    cmbGroups->setEnabled(on);
    if (on) {
        FillGroupChoices();
    } else {
        cmbGroups->clear();
        // The emptied list has no count to offer, so the tag says that the draw is one group.
        m_groupsTag = 1;
    }
}

void TfrmNewTournament::FillGroupChoices() {
    cmbGroups->clear();
    const int pre = SetupDefaultGroups(DrawType());
    // The count travels as item data. cmbGroupsChange and PresetEdit work with that, so the
    // wording of the text can change freely.
    for (const TGroupChoice& c : SetupGroupChoices(DrawType())) cmbGroups->addItem(c.Text, c.Count);
    cmbGroups->setCurrentIndex(cmbGroups->findData(pre));
    m_groupsTag = pre;
}

void TfrmNewTournament::cmbNumPlayersSelect(int index) {
    SetIndexQuietly(cmbNumPlayers, index);
    ApplyDrawSize(index);
    // Below dr32 there is no choice of groups, so even placing is locked off and placing on top is
    // ticked. Only the boxes change; the stored settings keep the user's last own choice.
    const bool evenly = index >= dr32;
    chkEvenly->setEnabled(evenly);
    if (!evenly) {
        chkEvenly->setChecked(false);
        chkOnTop->setChecked(true);
    }
}

void TfrmNewTournament::cmbGroupsChange() {
    const int i = cmbGroups->currentIndex();
    // The tag falls back to one group when nothing is selected.
    m_groupsTag = i >= 0 ? cmbGroups->itemData(i).toInt() : 1;
}

// ---- match and player type ----------------------------------------------------------------

void TfrmNewTournament::cmdMatchtypeChange() {
    chkSameFormat->setEnabled(true);
    const int mt = cmdMatchtype->currentIndex();
    int pt = cmbPlayerType->currentIndex();
    // The match type decides here. Mixed Youth and Mixed Pairs force the player type of the same
    // name; Triples leaves Mens and Ladies alone and turns any other type, say Girls, into Mixed
    // Triples.
    if (mt == dmtMixedYouth) pt = dptMixedYouth;
    else if (mt == dmtMixedPairs) pt = dptMixedPairs;
    else if (mt == dmtTriples && pt != dptMens && pt != dptLadies) pt = dptMixedTriples;
    if (mt == dmtFourTeam) {
        // Teams of four go with the first four player types only; from Mixed Pairs, for example,
        // the choice falls back to Mens.
        if (pt > dptGirls) pt = dptMens;
        SetAllLegs(kTeamLegs);
        // Ticked and locked, because all rounds of a team match have the same 17 legs. The first
        // line of this method unlocks it again for the next choice.
        chkSameFormat->setChecked(true);
        chkSameFormat->setEnabled(false);
        SetIndexQuietly(cmbPlayerType, pt);
        EnableRoundBoxes();
    } else {
        SetIndexQuietly(cmbPlayerType, pt);
        EnableRoundBoxes();
        // Leaving a team match puts all rounds back to 5 legs without sets. With other legs in
        // round 1 the formats stay, so a switch from Singles to Pairs keeps what the user entered.
        if (lR[0]->AsInteger() == kTeamLegs) SetAllLegs(kDefaultLegs);
    }
    // While one of these two is forced, the player type is locked until another match type is
    // chosen.
    cmbPlayerType->setEnabled(pt != dptMixedYouth && pt != dptMixedPairs);
    DefaultDescription();
}

void TfrmNewTournament::cmbPlayerTypeChange() {
    int pt = cmbPlayerType->currentIndex();
    // Turns 4 into 2 and 5 into 3, the match types of the same name. cmdMatchtypeChange does not
    // run for this.
    if (pt == dptMixedYouth || pt == dptMixedPairs) SetIndexQuietly(cmdMatchtype, pt - 2);
    if (cmdMatchtype->currentIndex() == dmtTriples && pt > dptBoys) {
        pt = dptBoys;
        SetIndexQuietly(cmbPlayerType, pt);
    }
    if (pt == dptMixedTriples) SetIndexQuietly(cmdMatchtype, dmtTriples);
    DefaultDescription();
}

// Replaces the whole description, a typed one too, whenever the user picks a match type or a
// player type.
void TfrmNewTournament::DefaultDescription() {
    txtDesc->setText(QStringLiteral("%1 %2").arg(cmdMatchtype->currentText(), ShortDateText(CurrentDateTime().date())));
}

// ---- round formats ------------------------------------------------------------------------

void TfrmNewTournament::SetAllLegs(int legs) {
    // Covers the hidden rounds as well, so a larger draw chosen later shows the same legs in its
    // extra rounds.
    for (int r = 0; r < RoundBoxes; ++r) {
        chkS[r]->setChecked(false);
        // The minimum goes down before the value, as a box still limited to 3 has no room for 0.
        sR[r]->setMinValue(0);
        sR[r]->setValue(0);
        sR[r]->setEnabled(false);
        lR[r]->setValue(legs);
    }
}

void TfrmNewTournament::chkSMouseUp(int round) {
    if (round < 1 || round > RoundBoxes) return;
    sR[round - 1]->setEnabled(chkS[round - 1]->isChecked());
    // Sets this round's limit and number before ApplySameFormat copies them; the other way round,
    // the other rounds would get the old number of sets.
    SetSetsEnabled(round);
    ApplySameFormat(round);
}

// Switching on gives at least 3 and starts at 5, switching off gives 0. It does not test `round`,
// so callers must pass 1 to RoundBoxes, as chkSMouseUp makes sure.
void TfrmNewTournament::SetSetsEnabled(int round) {
    TValueSpinEdit* sets = sR[round - 1];
    if (chkS[round - 1]->isChecked()) {
        sets->setMinValue(kSetsMinimum);
        sets->setValue(kDefaultSets);
    } else {
        sets->setMinValue(0);
        sets->setValue(0);
    }
}

void TfrmNewTournament::ApplySameFormat(int round) {
    if (chkSameFormat->isChecked()) CopyRoundFormat(round);
}

// With 7 legs set in round 2, every other round gets 7 legs and round 2's sets switch and number,
// hidden rounds included. setChecked emits no `clicked`, so the copies do not start a copy of
// their own.
void TfrmNewTournament::CopyRoundFormat(int round) {
    if (round < 1 || round > RoundBoxes) return;
    const int from = round - 1;
    const bool sets = chkS[from]->isChecked();
    for (int r = 0; r < RoundBoxes; ++r) {
        if (r == from) continue;
        chkS[r]->setChecked(sets);
        sR[r]->setEnabled(sets);
        // A round taking a switch that is off must be able to show 0 sets.
        if (!sets) sR[r]->setMinValue(0);
        sR[r]->setValue(sR[from]->Value());
        lR[r]->setValue(lR[from]->Value());
    }
}

// ---- byes, sessions, names ------------------------------------------------------------------

void TfrmNewTournament::spSessionsArrow(bool up) {
    // Three sessions are not offered. An arrow that lands on 3 is carried on in its direction: up
    // from 2 gives 4, down from 4 gives 2.
    if (spSessions->AsInteger() == 3) spSessions->setValue(up ? 4 : 2);
}

void TfrmNewTournament::chkEvenlyMouseUp() {
    ksm::setting::ByesEvenly.write(chkEvenly->isChecked());
    // Ticking one way of placing clears the other, in the box and in the stored setting, so at
    // most one is on after a click. Unticking leaves the other alone, and both may be off.
    if (chkEvenly->isChecked()) {
        chkOnTop->setChecked(false);
        ksm::setting::ByesOnTop.write(false);
    }
}

void TfrmNewTournament::chkOnTopMouseUp() {
    ksm::setting::ByesOnTop.write(chkOnTop->isChecked());
    if (chkOnTop->isChecked()) {
        chkEvenly->setChecked(false);
        ksm::setting::ByesEvenly.write(false);
    }
}

void TfrmNewTournament::txtTournameChange(QLineEdit* edit) {
    QPalette pal = edit->palette();
    // An empty field turns yellow to show what keeps OK disabled; only the field that changed is
    // coloured.
    pal.setColor(QPalette::Base, edit->text().isEmpty() ? QColor(Qt::yellow) : QColor(Qt::white));
    edit->setPalette(pal);
    // Looks at both fields whichever one changed, since filling one must not enable OK while the
    // other is empty.
    cmdOk->setEnabled(!txtTourname->text().isEmpty() && !txtDesc->text().isEmpty());
}
