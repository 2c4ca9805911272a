// The test scorer's creation, its messages, the display refresh from the
// grids, whose turn it is, the transparency menus and swapping sides.
#include "match/ui/drtScore.h"
#include "platform/KsmFontFamilies.h"

#include "controls/KsmClickLabel.h"
#include "controls/cmpKsmLabel.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Pairs.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Teams.h"
#include "match/KmMessages.h"
#include "match/drtScoreObjects.h"
#include "match/autoplay.h"
#include "match/autoplaybig.h"
#include "match/ui/KsmEntryKeys.h"
#include "match/ui/KsmOpponents.h"
#include "data/ui/KsmCommandGuard.h"
#include "settings/keys/DisplaySettings.h"
#include "settings/keys/MatchSettings.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>

namespace {

// Also the client's size hint: adjustSize in the constructor makes the window fit a panel of 952
// by 684 before a stored size is applied.
constexpr int kDesignWidth = 952;
constexpr int kDesignHeight = 684;

// The window's client: a coloured panel of the design size.
class ScoreClient : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {kDesignWidth, kDesignHeight}; }
    // A zero minimum keeps the panel from limiting how far the window can shrink, so the 790 by
    // 592 minimum set in the constructor is the one that counts.
    QSize minimumSizeHint() const override { return {0, 0}; }
};

// The three looks of the display labels.
enum TLabelKind { lkValue, lkCaption, lkStatValue };

} // namespace

// ---- creation -----------------------------------------------------------------

TfrmScore::TfrmScore(QMdiArea* area) : QMdiSubWindow(nullptr) {
    // Closing the window deletes it together with its grids and labels, so a pointer kept
    // elsewhere must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTag(KM_TAG_SCORER);
    setParentWindow(MainWindowHandle);
    setWindowTitle(QStringLiteral("Test"));
    setMinimumSize(790, 592);
    // The controls come first: StartScoring takes the two grids by reference, and the steps below
    // write to the labels and the status panels.
    CreateControls();
    // 1. The match on the grids; the display follows the grids, the grids know each other.
    StartScoring(*sc1, *sc2);
    if (area) area->addSubWindow(this);
    // This size is also the fallback of the resize below: width() and height() are used for a
    // dimension that has no stored value.
    adjustSize();

    // 2. Size and colour.
    resize(ksm::setting::ScorerWidth.stored().value_or(width()), ksm::setting::ScorerHeight.stored().value_or(height()));
    m_colour = ColorFromTColor(
        static_cast<quint32>(ksm::setting::AreaMiddle.read()));
    // The colour shows because CreateControls turned on the client's autoFillBackground; the
    // palette alone would paint nothing.
    QPalette pal = m_client->palette();
    pal.setColor(QPalette::Window, m_colour);
    m_client->setPalette(pal);

    // 3. The markers: the left side throws and opens the first leg.
    for (TKsmLabel* l : {txtRest1, txtRest2}) {
        l->SetSuffixFontSize(14);
        l->SetShowSuffix(true);
        l->SetArrowtype(TKsmLabel::atBullet);
        l->SetBulletDivisor(8);
    }
    // Index 0 is the left side and index 1 the right; {1, 0} means that the left arrow is lit. The
    // tags are set before DrawArrows so that the pictures can follow them.
    m_arrowTag = {1, 0};
    txtPlayer1->SetArrow(true);
    txtPlayer2->SetArrow(false);
    DrawArrows();
    txtRest1->SetArrow(true);
    txtRest2->SetArrow(false);

    // 4. Left to throw.
    m_match->ThrowingSide = msLeft;

    // 5. The average kind and whether averages show.
    const bool threeDart = ksm::setting::Average3.read();
    sc1->SetShow3dartAverage(threeDart);
    sc2->SetShow3dartAverage(threeDart);
    // Sent to this window itself, so the start value takes the same way through dispatchMessage to
    // ShowAverages as a later change does; lParam 1 shows the averages and any other value hides
    // them.
    ksm::SendMessage(handle(), KM_SHOWAVERAGES, 0, ksm::setting::ShowAverages.read() ? 1 : 0);

    // 6. The team entries, empty.
    m_match->LeftTeam = std::make_shared<TKsmTeamData>();
    m_match->RightTeam = std::make_shared<TKsmTeamData>();
    m_match->LeftCountyTeam = std::make_shared<TKsmTeamData>();
    m_match->RightCountyTeam = std::make_shared<TKsmTeamData>();
    m_match->PlayOrder = std::make_shared<TKsmTeamOrder>(SharedDb());
    for (const auto& t : {m_match->LeftTeam, m_match->RightTeam, m_match->LeftCountyTeam, m_match->RightCountyTeam})
        t->SetConnection(SharedDb());

    // 7. The F-key presets.
    LoadMatchFunctionKeys(*m_match);

    // 8. The grids' darts colour; no computer opponent yet.
    sc1->NumDartsBgColor = sc2->NumDartsBgColor = m_colour;
    stPanels[0]->setText(QStringLiteral("Autoplay OFF"));

    // 9. The template menu; the score-list opponent plays the right grid.
    CreateOpponents();

    // Until here eventFilter ignores the client's resize events, so the resizes of the steps above
    // don't lay out a half-built window. The call that follows does the first layout, and from
    // then on each resize of the client repeats it.
    m_loading = false;
    LayoutScoreboard();
}

// Qt deletes the child widgets only after this body has run, one grid before the other. Whatever
// points to a grid must therefore be released or unlinked here, while both grids still exist.
TfrmScore::~TfrmScore() {
    // The opponents hold the right grid: they go before it.
    m_list.reset();
    m_replay.reset();
    // The plain pointers are cleared with the owners, so that a null test during the rest of the
    // teardown doesn't take a deleted opponent for a live one.
    apAutoplay = nullptr;
    apAutoplayBig = nullptr;
    // The grids are our children: unlink them from each other first.
    sc1->SetOpponentGrid(nullptr);
    sc2->SetOpponentGrid(nullptr);
}

// Makes one display label as a child of the client, coloured by kind, and appends it to m_labels.
// The client must exist already, and the order of the calls becomes the order of DisplayLabels.
TKsmLabel* TfrmScore::NewLabel(int tag, int kind, const QString& caption) {
    auto* l = new TKsmLabel(m_client);
    l->SetLoading(true);
    l->SetCaption(caption);
    l->SetLoading(false);
    l->setProperty("Tag", tag);
    l->SetBorder(true);
    l->SetGradientType(TKsmLabel::gtFullVertical);
    l->SetAlignment(Qt::AlignCenter);
    l->SetVAlignment(TKsmLabel::vaCenter);
    switch (kind) {
    case lkCaption:
        l->SetColor(QColor(0x6E, 0x6E, 0x6E));
        l->SetColorTo(Qt::black);
        l->SetFontColor(Qt::white);
        break;
    case lkStatValue:
        l->SetColor(QColor(0xFF, 0x51, 0x51));
        l->SetColorTo(QColor(0xFF, 0, 0));
        l->SetFontColor(Qt::white);
        break;
    // lkValue has no case of its own: it and any unknown kind get black text on white shading to
    // light grey.
    default:
        l->SetColor(Qt::white);
        l->SetColorTo(QColor(0xDD, 0xDD, 0xDD));
        l->SetFontColor(Qt::black);
        break;
    }
    // Pixel sizes: the layout gives every font a size from its label's height.
    QFont f = l->font();
    f.setBold(true);
    f.setPixelSize(14);
    l->setFont(f);
    // DisplayLabels returns this list, so a display label created in another way would not be
    // found through it.
    m_labels << l;
    return l;
}

void TfrmScore::CreateControls() {
    m_client = new ScoreClient(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setAutoFillBackground(true);
    setWidget(m_client);
    // The filter sees the client's resize events, which is how the scoreboard is laid out again
    // when the window changes size.
    m_client->installEventFilter(this);

    // The grids score and stay hidden.
    sc1 = new TScoreGrid(m_client);
    sc2 = new TScoreGrid(m_client);
    // Only the right grid is given a side; sc1 keeps the one it is constructed with.
    sc2->SidePos = ssRight;
    sc1->hide();
    sc2->hide();

    // Tags don't identify a label: several share one, such as both average values with 50 or the
    // left name and the left points with 10. Reach a label through its member pointer.
    txtPlayer1 = NewLabel(10, lkValue, QStringLiteral("PLAYER"));
    txtPlayer2 = NewLabel(11, lkValue, QStringLiteral("PLAYER"));
    for (TKsmLabel* l : {txtPlayer1, txtPlayer2}) {
        l->SetArrowtype(TKsmLabel::atBullet);
        l->SetArrowside(TKsmLabel::apRight);
    }
    txtRest1 = NewLabel(10, lkValue, QStringLiteral("501"));
    txtRest2 = NewLabel(11, lkValue, QStringLiteral("501"));
    labSets = NewLabel(10, lkCaption, QStringLiteral("LEGS"));
    txtSets1 = NewLabel(10, lkValue, QStringLiteral("0"));
    txtSets2 = NewLabel(11, lkValue, QStringLiteral("0"));
    labLegs1 = NewLabel(10, lkCaption, QStringLiteral("LEGS"));
    txtLegs1 = NewLabel(10, lkValue, QStringLiteral("0"));
    labLegs2 = NewLabel(11, lkCaption, QStringLiteral("LEGS"));
    txtLegs2 = NewLabel(11, lkValue, QStringLiteral("0"));
    labAve = NewLabel(10, lkCaption, QStringLiteral("AVERAGE"));
    txtAve1 = NewLabel(50, lkValue, QStringLiteral("00.00"));
    txtAve2 = NewLabel(50, lkValue, QStringLiteral("00.00"));
    // The two pointers are taken by reference, so one call creates the caption and its value and
    // stores both in the members passed in. The value starts at "0" until RefreshSide writes a
    // figure.
    const auto pair = [this](TKsmLabel*& cap, TKsmLabel*& val, int capTag, int valTag, const char* text) {
        cap = NewLabel(capTag, lkCaption, QString::fromLatin1(text));
        val = NewLabel(valTag, lkStatValue, QStringLiteral("0"));
    };
    pair(labDarts1, txtDarts1, 23, 22, "DARTS");
    pair(labDarts2, txtDarts2, 23, 22, "DARTS");
    pair(labBleg1, txtBleg1, 23, 22, "BLEG");
    pair(labBleg2, txtBleg2, 23, 22, "BLEG");
    pair(labHiout1, txtHiout1, 24, 21, "HIOUT");
    pair(labHiout2, txtHiout2, 24, 21, "HIOUT");
    pair(labTons1, txtTons1, 25, 20, "TONS");
    pair(labTons2, txtTons2, 25, 20, "TONS");
    pair(labTonPl1, txtTonPl1, 25, 20, "TON+");
    pair(labTonPl2, txtTonPl2, 25, 20, "TON+");
    pair(labMax1, txtMax1, 25, 20, "180");
    pair(labMax2, txtMax2, 25, 20, "180");
    pair(labLwat1, txtLwat1, 25, 20, "LWAT");
    pair(labLwat2, txtLwat2, 25, 20, "LWAT");
    labGamesL = NewLabel(51, lkCaption, QStringLiteral("GAMES"));
    txtGamesL = NewLabel(51, lkValue, QStringLiteral("0"));
    labGamesR = NewLabel(51, lkCaption, QStringLiteral("GAMES"));
    txtGamesR = NewLabel(51, lkValue, QStringLiteral("0"));
    // The county counters stay hidden until a creator calls ShowCountyGames(true).
    for (TKsmLabel* l : {labGamesL, txtGamesL, labGamesR, txtGamesR}) l->hide();
    labFormat = NewLabel(0, lkCaption, QString());
    labUrl = NewLabel(0, lkCaption, QStringLiteral("www.kestrum.example"));
    for (TKsmLabel* l : {labFormat, labUrl}) {
        l->SetBorder(false);
        l->SetColorTo(QColor());
        l->SetTransparent(true);
        l->SetFontColor(Qt::white);
    }
    // The darts and averages fit each other's fonts when they change.
    connect(txtDarts1, &TKsmLabel::OnChange, this, [this] { FitPair(txtDarts1, txtDarts2, false); });
    connect(txtDarts2, &TKsmLabel::OnChange, this, [this] { FitPair(txtDarts2, txtDarts1, false); });
    connect(txtAve1, &TKsmLabel::OnChange, this, [this] { FitPair(txtAve1, txtAve2, true); });
    connect(txtAve2, &TKsmLabel::OnChange, this, [this] { FitPair(txtAve2, txtAve1, true); });

    txtInput = new QLineEdit(m_client);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    // Three characters are enough for the highest visit, 180. QLineEdit cuts longer text to this
    // length, also when it is set from code.
    txtInput->setMaxLength(3);
    txtInput->setAlignment(Qt::AlignCenter);
    QFont f(ArialFamily());
    f.setBold(true);
    f.setPixelSize(24);
    txtInput->setFont(f);
    // Key presses reach EntryKey before the box does, and its result decides whether the box still
    // gets the key.
    txtInput->installEventFilter(this);

    Arrow1 = new KsmClickLabel(m_client);
    arrow2 = new KsmClickLabel(m_client);
    for (KsmClickLabel* a : {Arrow1, arrow2}) {
        a->setToolTip(QStringLiteral("Click to change order"));
        // Both arrows are connected to the same slot, so a click on either one passes the throw to
        // the other side, whichever arrow was hit.
        connect(a, &KsmClickLabel::clicked, this, &TfrmScore::ToggleTurn);
    }

    cmdTieOn = new QPushButton(QStringLiteral("Tie-break: Off"), m_client);
    cmdTieOn->setCheckable(true);
    cmdTieOn->setToolTip(QStringLiteral("Turn on or off tie-break"));
    // Without focus of its own the button leaves the keyboard in the entry box when it is clicked.
    cmdTieOn->setFocusPolicy(Qt::NoFocus);
    cmdTieOn->hide();
    // QPushButton emits clicked for a user's click but not for setChecked. Code that changes the
    // button must therefore set the text and both grids' TieBreak itself, as showEvent does.
    connect(cmdTieOn, &QPushButton::clicked, this, [this](bool down) {
        cmdTieOn->setText(down ? QStringLiteral("Tie-break: On") : QStringLiteral("Tie-break: Off"));
        sc1->TieBreak = sc2->TieBreak = down;
        cmdTieOn->show();
    });

    // The status bar comes before the menus because CreateMenus attaches the autoplay menu to it;
    // the entry box has to exist by then for the same reason.
    CreateStatusBar();
    CreateMenus();
}

void TfrmScore::CreateStatusBar() {
    stBar = new QStatusBar(m_client);
    stBar->setSizeGripEnabled(false);
    const int widths[] = {117, 170, 200, 280};
    // The number of widths, this limit and the size of stPanels must stay equal; a fifth panel
    // needs all three changed.
    for (int i = 0; i < 4; ++i) {
        auto* p = new QLabel(stBar);
        p->setFixedWidth(widths[i]);
        stBar->addWidget(p);
        stPanels[static_cast<size_t>(i)] = p;
    }
    stBar->setAutoFillBackground(true);
}

void TfrmScore::CreateMenus() {
    mnuScore = new QMenu(this);
    QMenu* legs = mnuScore->addMenu(QStringLiteral("Transparent legs"));
    On1 = legs->addAction(QStringLiteral("Off"));
    Off1 = legs->addAction(QStringLiteral("On"));
    QMenu* sets = mnuScore->addMenu(QStringLiteral("Transparent sets"));
    On2 = sets->addAction(QStringLiteral("Off"));
    Off2 = sets->addAction(QStringLiteral("On"));
    // The actions are not in an exclusive group. Qt flips the check mark of a clicked item before
    // triggered is emitted, so choosing the item that is already checked would uncheck it;
    // SetLegsTransparent and SetSetsTransparent put both marks of their pair right again.
    for (QAction* a : {On1, Off1, On2, Off2}) a->setCheckable(true);
    On1->setChecked(true);
    On2->setChecked(true);
    Off1->setProperty("Tag", 1);
    Off2->setProperty("Tag", 1);
    connect(On1, &QAction::triggered, this, [this] { SetLegsTransparent(false); });
    connect(Off1, &QAction::triggered, this, [this] { SetLegsTransparent(true); });
    connect(On2, &QAction::triggered, this, [this] { SetSetsTransparent(false); });
    connect(Off2, &QAction::triggered, this, [this] { SetSetsTransparent(true); });
    // With this policy a right click only emits a signal. Its position is relative to the widget,
    // hence mapToGlobal before the menu pops up.
    m_client->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_client, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnuScore->popup(m_client->mapToGlobal(p)); });

    mnuSwitch = new QMenu(this);
    mnuSwapSide = mnuSwitch->addAction(QStringLiteral("Swap sides"));
    connect(mnuSwapSide, &QAction::triggered, this, &TfrmScore::SwapSides);
    // This replaces the edit box's standard cut, copy and paste menu with the swap menu.
    txtInput->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(txtInput, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnuSwitch->popup(txtInput->mapToGlobal(p)); });

    // Created without items; FillTemplateMenu puts the templates in, for instance when
    // KM_RELOADTEMPLATES arrives.
    mnuAutoplay = new QMenu(this);
    stBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(stBar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnuAutoplay->popup(stBar->mapToGlobal(p)); });
}

// Links the grids in both directions, gives them the one shared entry box and sends their figures
// to RefreshSide. The destructor has to undo the links between the grids.
void TfrmScore::LinkGrids() {
    sc1->SetOpponentGrid(sc2);
    sc2->SetOpponentGrid(sc1);
    for (TScoreGrid* g : {sc1, sc2}) {
        g->SetInputScore(txtInput);
        g->SetLabelsCallback([this](TScoreGridRules& grid) { RefreshSide(grid); });
    }
}

QSize TfrmScore::ClientSize() const { return m_client->size(); }
QWidget* TfrmScore::Client() const { return m_client; }

// ---- state ----------------------------------------------------------------------

void TfrmScore::ResetMatch() {
    Arrow1->setEnabled(true);
    arrow2->setEnabled(true);
    // The old entries are released, not emptied, so a holder of the shared pointer keeps its data.
    // The county entries are not replaced here.
    m_match->LeftTeam = std::make_shared<TKsmTeamData>();
    m_match->RightTeam = std::make_shared<TKsmTeamData>();
    m_match->ResetMatch();
}

void TfrmScore::ShowLegsOrSets(bool setPlay) {
    // The middle pair serves both kinds of match, so the caption must agree with the grids'
    // SetActive, by which RefreshSide decides whether that pair gets sets or legs.
    labSets->SetCaption(setPlay ? QStringLiteral("SETS") : QStringLiteral("LEGS"));
    for (TKsmLabel* l : {labLegs1, labLegs2, txtLegs1, txtLegs2}) l->setVisible(setPlay);
}

void TfrmScore::ApplyStartingSide() {
    // The left grid's StartedMatch is the only input and must be set before this call; whatever
    // the right grid held is overwritten.
    sc2->StartedMatch = !sc1->StartedMatch;
    m_match->ThrowingSide = sc1->StartedMatch ? msLeft : msRight;
    SetTurn(m_match->ThrowingSide, false);
}

void TfrmScore::SetTeamEntry(std::shared_ptr<TKsmTeamData> entry, int slot) {
    // An entry for a slot outside 0 to 3 is dropped and the match stays unchanged.
    switch (slot) {
    case 0: m_match->LeftTeam = std::move(entry); break;
    case 1: m_match->RightTeam = std::move(entry); break;
    case 2: m_match->LeftCountyTeam = std::move(entry); break;
    case 3: m_match->RightCountyTeam = std::move(entry); break;
    default: break;
    }
}

void TfrmScore::ShowCountyGames(bool visible) {
    for (TKsmLabel* l : {labGamesL, txtGamesL, labGamesR, txtGamesR}) l->setVisible(visible);
}

void TfrmScore::UndoAvailable() {
    // lParam is 1 when there is something to undo. It is also sent when this window becomes
    // active, so that the main window hears the state of the scorer now in use.
    ksm::SendMessage(MainWindowHandle, KM_UNDOAVAILABLE, 0, m_match->UndoAvailable() ? 1 : 0);
}

// ---- display ------------------------------------------------------------------

void TfrmScore::RefreshSide(TScoreGridRules& g) {
    // The side is found by comparing addresses, with sc1 cast to the base type the callback
    // passes. Any grid other than sc1 counts as the right one.
    const bool left = &g == static_cast<TScoreGridRules*>(sc1);
    TKsmLabel* rest = left ? txtRest1 : txtRest2;
    rest->SetInt(g.PointsLeft);
    (left ? txtDarts1 : txtDarts2)->SetInt(g.DartsUsed);
    (left ? txtAve1 : txtAve2)->SetFloat(scoreboard::SideAverage(g.TotalPoints, g.TotalDarts, g.Show3dartAverage()));
    // With set play a side at 2 sets and 1 leg shows 2 in the middle pair and 1 in its legs label.
    // Without set play the middle pair shows the legs won, and the legs labels, hidden then, are
    // not written.
    if (g.SetActive) {
        (left ? txtLegs1 : txtLegs2)->SetInt(g.LegsWon);
        (left ? txtSets1 : txtSets2)->SetInt(g.SetsWon);
    } else {
        (left ? txtSets1 : txtSets2)->SetInt(g.LegsWon);
    }
    (left ? txtTons1 : txtTons2)->SetInt(g.Tons);
    (left ? txtTonPl1 : txtTonPl2)->SetInt(g.TonPlus);
    (left ? txtMax1 : txtMax2)->SetInt(g.Maximums);
    (left ? txtBleg1 : txtBleg2)->SetInt(g.BestLeg);
    (left ? txtHiout1 : txtHiout2)->SetInt(g.HighestOutshot);
}

void TfrmScore::ShowAverages(bool visible) {
    for (TKsmLabel* l : {labAve, txtAve1, txtAve2}) l->setVisible(visible);
}

void TfrmScore::ShowCountyCounters() {
    // Tests for gtCounty itself, not through IsCountyType as SwapSides does. A side without a
    // county entry keeps the number it shows.
    if (sc1->GameType != gtCounty) return;
    if (m_match->LeftCountyTeam) txtGamesL->SetInt(m_match->LeftCountyTeam->SumCountySets());
    if (m_match->RightCountyTeam) txtGamesR->SetInt(m_match->RightCountyTeam->SumCountySets());
}

void TfrmScore::SetLegsTransparent(bool on) {
    // isVisible is false for every label while the window itself is not shown, so isHidden, which
    // tells whether the label was hidden explicitly, decides as well. In set play the legs labels
    // are taken; otherwise the middle pair, which holds the legs count then.
    TKsmLabel* first = txtLegs1->isVisible() || !txtLegs1->isHidden() ? txtLegs1 : txtSets1;
    TKsmLabel* second = first == txtLegs1 ? txtLegs2 : txtSets2;
    for (TKsmLabel* l : {first, second}) {
        l->SetTransparent(on);
        l->SetFontColor(on ? Qt::white : Qt::black);
        l->SetBorder(!on);
    }
    On1->setChecked(!on);
    Off1->setChecked(on);
}

void TfrmScore::SetSetsTransparent(bool on) {
    // This is the middle pair in any kind of match; without set play it is the same pair that
    // SetLegsTransparent changes.
    for (TKsmLabel* l : {txtSets1, txtSets2}) {
        l->SetTransparent(on);
        l->SetFontColor(on ? Qt::white : Qt::black);
        l->SetBorder(!on);
    }
    On2->setChecked(!on);
    Off2->setChecked(on);
}

// ---- turn ---------------------------------------------------------------------

void TfrmScore::SetTurn(int side, bool keepArrows) {
    if (windowState() & Qt::WindowMinimized) ShowError(QStringLiteral("MINIMIZED"));
    // The side is used only for the arrows and is not stored: callers set the match's ThrowingSide
    // themselves. With keepArrows the tags stay as they are, and so do the player arrows derived
    // from them below.
    if (!keepArrows) {
        m_arrowTag[0] = side == msLeft ? 1 : 0;
        m_arrowTag[1] = side == msRight ? 1 : 0;
        DrawArrows();
    }
    // The opener is marked only before the first visit of a leg, so its bullet stays put while the
    // throw changes sides during the leg.
    if (m_match->NoVisitInLeg()) MarkLegOpener();
    // Both arrows are derived from the left tag alone, so exactly one of them is lit.
    txtPlayer1->SetArrow(m_arrowTag[0] == 1);
    txtPlayer2->SetArrow(m_arrowTag[0] != 1);
}

void TfrmScore::MarkLegOpener() {
    const bool leftOpens = m_match->LeftOpensLeg();
    txtRest1->SetArrow(leftOpens);
    txtRest2->SetArrow(!leftOpens);
}

void TfrmScore::ToggleTurn() {
    // The controller changes the side and returns the new one; from {1, 0} the tags become {0, 1}.
    // MarkLegOpener is not called, because passing the throw by hand doesn't change who opened the
    // leg.
    const int side = m_match->ToggleThrowingSide();
    m_arrowTag[0] = side == msLeft ? 1 : 0;
    m_arrowTag[1] = side == msRight ? 1 : 0;
    txtPlayer1->SetArrow(m_arrowTag[0] == 1);
    txtPlayer2->SetArrow(m_arrowTag[0] != 1);
    DrawArrows();
}

// ---- swap sides -------------------------------------------------------------------

void TfrmScore::SwapSides() {
    // Any answer other than yes leaves before the first change, so a cancelled swap is never half
    // done.
    if (AskYesNo(QStringLiteral("Yes"), QStringLiteral("Cancel"), QStringLiteral("Swap sides ?")) != mrYes) return;
    const QString caption = txtPlayer1->Caption();
    txtPlayer1->SetCaption(txtPlayer2->Caption());
    txtPlayer2->SetCaption(caption);
    // Only the identities move: country, name and id, and below the pair, team or county data.
    // This method leaves points, legs and throwing side with their grid, so each player goes on
    // with the figures of the other side.
    std::swap(sc1->PlayerCountry, sc2->PlayerCountry);
    const QString name = sc1->PlayerName();
    sc1->SetPlayerName(sc2->PlayerName());
    sc2->SetPlayerName(name);
    // The ids must be exchanged before the title is built: the doubles and singles branches load
    // their names by PlayerId, left grid first, and so get the new order.
    std::swap(sc1->PlayerId, sc2->PlayerId);

    KsmMatchController& m = *m_match;
    QString title;
    if (sc1->MatchType == mtDoubles) {
        std::swap(sc1->PairPlayer1, sc2->PairPlayer1);
        std::swap(sc1->PairPlayer2, sc2->PairPlayer2);
        QStringList pairs;
        // In doubles PlayerId is the id of a pair. The pair is read from the database and gives
        // one title part made of its two players, joined by a slash.
        for (TScoreGrid* g : {sc1, sc2}) {
            TKsmPairs p;
            p.SetConnection(SharedDb());
            p.Load(g->PlayerId);
            pairs << AbbreviateFirstName(p.FPlayer1.FFirstName, p.FPlayer1.FLastName) + QLatin1Char('/') +
                         AbbreviateFirstName(p.FPlayer2.FFirstName, p.FPlayer2.FLastName);
        }
        title = QStringLiteral("%1 v %2").arg(pairs[0], pairs[1]);
    } else if (sc1->MatchType == mtTeam) {
        // The five player fields and the team entry move together, so each grid's players still
        // belong to the team on its side.
        std::swap(sc1->TeamPlayer1, sc2->TeamPlayer1);
        std::swap(sc1->TeamPlayer2, sc2->TeamPlayer2);
        std::swap(sc1->TeamPlayer3, sc2->TeamPlayer3);
        std::swap(sc1->TeamPlayer4, sc2->TeamPlayer4);
        std::swap(sc1->TeamPlayer5, sc2->TeamPlayer5);
        std::swap(m.LeftTeam, m.RightTeam);
        // A side without a team entry gives an empty name in the title.
        const auto display = [](const std::shared_ptr<TKsmTeamData>& t) {
            return t ? t->FTeam.FDisplayName : QString();
        };
        title = QStringLiteral("%1 v %2").arg(display(m.LeftTeam), display(m.RightTeam));
    } else if (IsCountyType(sc1->GameType)) {
        std::swap(m.LeftCountyTeam, m.RightCountyTeam);
        // The grids' names were exchanged above, so the title already comes out in the new order.
        title = QStringLiteral("%1 v %2").arg(sc1->PlayerName(), sc2->PlayerName());
    } else {
        QStringList names;
        // The names come from the player records, not from the labels, whose captions may be
        // written differently.
        for (TScoreGrid* g : {sc1, sc2}) {
            TKsmPlayer p;
            p.SetConnection(SharedDb());
            p.LoadById(g->PlayerId, 0, true);
            names << p.FName;
        }
        title = QStringLiteral("%1 v %2").arg(names[0], names[1]);
    }
    m.MatchTitle = title;
    setWindowTitle(title);
    GuardCommand([&] {
        // Only a match with an id above 0 has its title stored. The window and the match carry the
        // new title before this write starts, so they don't depend on its outcome.
        if (sc1->MatchId > 0) SetMatchTitle(sc1->MatchId, title);
    });
}

// ---- messages and window events -------------------------------------------------

void TfrmScore::dispatchMessage(ksm::WindowMessage& m) {
    // Each case sets handled; a message that is not listed leaves it untouched for the sender to
    // see.
    switch (m.msg) {
    case KM_UNDO: {
        const int lParam = static_cast<int>(m.lParam);
        m_match->Undo(lParam);
        // For 0 to 3 the remainder gives the side that throws again: 2 becomes 0 and 3 becomes 1.
        // With any other value the undo still runs, but the turn and the arrows stay.
        if (lParam >= 0 && lParam <= 3) {
            m_match->ThrowingSide = lParam % 2;
            SetTurn(m_match->ThrowingSide, false);
        }
        m.handled = true;
        break;
    }
    case KM_SETSIDE:
        // Only lParam 1 means the right side; every other value gives the throw to the left.
        m_match->ThrowingSide = m.lParam == 1 ? msRight : msLeft;
        SetTurn(m_match->ThrowingSide, false);
        m.handled = true;
        break;
    case KM_SHOWAVERAGES:
        ShowAverages(m.lParam == 1);
        m.handled = true;
        break;
    case KM_COUNTYCOUNTERS:
        ShowCountyCounters();
        m.handled = true;
        break;
    case KM_USETEMPLATE:
        UseTemplate(static_cast<int>(m.wParam), static_cast<int>(m.lParam));
        m.handled = true;
        break;
    case KM_STARTREPLAY:
        StartReplay();
        m.handled = true;
        break;
    case KM_RELOADTEMPLATES:
        // The callback is passed again with each refill, so that the items of the new list also
        // end in TemplateItemClicked.
        FillTemplateMenu(*mnuAutoplay, this, [this](QAction* item) { TemplateItemClicked(item); });
        m.handled = true;
        break;
    default: break;
    }
}

bool TfrmScore::eventFilter(QObject* o, QEvent* e) {
    if (o == m_client && e->type() == QEvent::Resize && !m_loading) LayoutScoreboard();
    if (o == txtInput && e->type() == QEvent::KeyPress) return EntryKey(static_cast<QKeyEvent*>(e));
    if ((o == txtRest1 || o == txtRest2) && e->type() == QEvent::MouseButtonDblClick) {
        TScoreGrid* g = o == txtRest1 ? sc1 : sc2;
        // A double-click on the points left edits the grid's current row. While the points still
        // equal the start points there is no score to correct, so nothing opens; the event is
        // consumed either way.
        if (g->PointsLeft != g->StartPoints) g->EditScore(g->Row());
        return true;
    }
    return QMdiSubWindow::eventFilter(o, e);
}

void TfrmScore::showEvent(QShowEvent* e) {
    QMdiSubWindow::showEvent(e);
    // Done on showing rather than in the constructor, because creators set up the grids, names and
    // starting side in between.
    m_match->RememberSetStart();
    // A sum of 0 means that neither grid has a best-of format, and the tie-break is switched off
    // and its button hidden. With best of 5 legs on both grids the sum is 10 and the button keeps
    // its state.
    if (sc1->BestOfLegs + sc1->BestOfSets + sc2->BestOfLegs + sc2->BestOfSets <= 0) {
        cmdTieOn->setText(QStringLiteral("Tie-break: Off"));
        cmdTieOn->setChecked(false);
        cmdTieOn->hide();
        sc1->TieBreak = sc2->TieBreak = false;
    }
    LayoutScoreboard();
}

void TfrmScore::changeEvent(QEvent* e) {
    QMdiSubWindow::changeEvent(e);
    // The event arrives on losing activation too, so the state is checked. On gaining it the entry
    // box takes the focus, and a score can be typed without a click first.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        UndoAvailable();
        if (txtInput->isVisible() && txtInput->isEnabled()) txtInput->setFocus();
    }
}

void TfrmScore::closeEvent(QCloseEvent* e) {
    // The constructor reads these two values back, so the next scorer opens at the size this one
    // was closed with.
    ksm::setting::ScorerWidth.write(width());
    ksm::setting::ScorerHeight.write(height());
    QMdiSubWindow::closeEvent(e);
}
