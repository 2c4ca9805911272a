/*
 * Builds and runs the scoring window, an MDI child with two score grids, their statistics labels
 * and one shared entry box. The constructor creates the controls, starts scoring, applies the
 * stored settings and clears m_loading near its end; while that flag is set, the resize,
 * state-change and activation handlers hold back their layout work. A match comes in through
 * PrepareNewMatch, TakeStartSides and SetStartingSide, which spread it over the grids, the labels
 * and m_match. After that, events and window messages drive undo, the turn, templates and replay.
 * Closing stores size and state, and the destructor takes the opponents down before the grids.
 */
#include "match/ui/drtMain.h"
#include "platform/KsmFontFamilies.h"

#include "controls/KsmClickLabel.h"
#include "controls/TBgPanel.h"
#include "controls/THLabel.h"
#include "controls/valuespin.h"
#include "data/base/drtUtils_Program.h"
#include "data/base/drtUtils_Settings.h"
#include "data/base/drtUtils_Text.h"
#include "data/objects/drtMatchStartSides.h"
#include "data/objects/drtObjects_Setup.h"
#include "match/KmMessages.h"
#include "match/KsmVisitAverage.h"
#include "match/ui/KsmOpponents.h"
#include "match/autoplay.h"
#include "match/autoplaybig.h"
#include "net/drtObjects_FTP.h"
#include "settings/keys/DisplaySettings.h"
#include "settings/keys/MatchSettings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>

namespace {

// The client panel reports these as its size hint; a stored window size later replaces the size
// that comes from them.
constexpr int kDesignWidth = 784;
constexpr int kDesignHeight = 522;
constexpr int kStatusHeight = 22;

// The window's client: a coloured panel of the design size.
class ClientPanel : public TBgPanel {
public:
    using TBgPanel::TBgPanel;
    QSize sizeHint() const override { return {kDesignWidth, kDesignHeight}; }
    // A zero hint keeps the panel from imposing a minimum of its own. The limit is then the
    // window's 790 x 480, which is lower than the 522 of the design height.
    QSize minimumSizeHint() const override { return {0, 0}; }
};

// The setting is a signed number; the cast keeps its bits, so a stored -1 goes into the conversion
// as 4294967295.
QColor StoredColour(const ksm::setting::Colour& key) { return ColorFromTColor(static_cast<quint32>(key.read())); }

// The 16 x 16 picture of the computer opponent.
QPixmap ComputerPicture() {
    QPixmap pm(16, 16);
    // A new pixmap has undefined content, so without this fill the pixels the drawing leaves out
    // could show anything.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(200, 200, 200));
    // With a one-pixel pen drawRect covers one pixel more than its size each way, here columns 1
    // to 14 and rows 1 to 10. That is why the stand can start at row 11 without a gap; fillRect
    // covers exactly its size.
    p.drawRect(1, 1, 13, 9);
    p.fillRect(3, 3, 10, 6, QColor(30, 90, 200));
    p.fillRect(6, 11, 4, 2, QColor(90, 90, 90));
    p.fillRect(3, 13, 10, 2, QColor(90, 90, 90));
    return pm;
}

} // namespace

// ---- creation -----------------------------------------------------------------

TfrmMain::TfrmMain(QMdiArea* area) : QMdiSubWindow(nullptr) {
    // Closing destroys the window, so the destructor's work on the opponents and the recovery flag
    // happens at closing too.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTag(KM_TAG_X01);
    setParentWindow(MainWindowHandle);
    setMinimumSize(790, 480);

    // 1. Parts and state.
    CreateControls();
    // Takes the grids by reference, so CreateControls must have made them first.
    StartScoring(*strScore1, *strScore2);
    BindLegEndEvents();
    CreateFormatCommands();
    CreateFloatLink();
    m_match->ThrowingSide = msLeft;
    DrawArrows();
    // Without an area the window stays on its own, and the centring in FormShow finds no area and
    // does nothing.
    if (area) area->addSubWindow(this);
    // Gives the window its size from the hints before the settings are read, because
    // ReadWindowSettings falls back on the current width and height when none are stored.
    adjustSize();

    // 2. Stored values, size and state first.
    ReadWindowSettings();
    // Runs before ReadDisplaySettings, and both set the grids' ton and score colours. The later
    // call decides, so the score colour that stays is ScoresColour, not the ScoreColour read in
    // here. Swapping the two calls would change that.
    LoadColours();
    // Starts without the sets labels; ApplyFormat shows them when the format is set play.
    ShowSetsLabels(false, false);
    ShowMatchTitle();
    stPanels[0]->setText(QStringLiteral("Autoplay OFF"));
    ReadDisplaySettings();

    // 3. The computer icon on the status bar.
    CreateAutoplayIcon();
    // 4. The score-list opponent and its template menu.
    CreateAutoplay();
    CreateReplay();
    FillTemplateMenu(mnuAutoplay);

    // 5. The main window hears of the match; the recovery flag is set.
    ksm::SendMessage(MainWindowHandle, KM_MATCHOPENED, 0, 0);
    // Emptied at this late point so that nothing pushed during the set-up above stays on the
    // stack.
    m_match->SideStack.clear();
    SetRecoveryFlag(true);

    // 6. Sound folder and files, live-scoring settings.
    m_match->ImportDarts = -1;
    m_match->ReadSoundPrefixes();
    PrepareSounds();
    BindSoundEvents();
    CreateLiveCommands();
    m_match->LiveScoring = false;
    m_match->UseSpeech = false;

    // The program restored from minimized lays the window out again.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        // Of the application's states only the return to active matters here. The window is the
        // connection's context object, so the connection ends with the window and cannot call into
        // a destroyed one.
        if (s != Qt::ApplicationActive || m_loading) return;
        LayoutWindow();
        PlaceCheckoutPanels();
    });

    // From here on resize events lay the window out themselves. Those that came during
    // construction were ignored, and the call below makes up for them.
    m_loading = false;
    LayoutWindow();
}

// The order is fixed by who points at whom: opponents first, then the links between the grids. The
// widgets themselves are deleted after this body, when the base class deletes its children.
TfrmMain::~TfrmMain() {
    // The opponent's timers stop before the grid it throws for goes.
    delete apAutoplay;
    // SetDunkSound tests this pointer, so it must not keep the address of a deleted object.
    apAutoplay = nullptr;
    delete apAutoplayBig;
    apAutoplayBig = nullptr;
    // Another scoring window still open keeps the flag set.
    bool otherOpen = false;
    // This window can still be in the registry while it is being destroyed, so its own handle does
    // not count. With handles 5 and 9 listed and 5 closing, 9 keeps the flag set; with 5 alone the
    // flag is cleared.
    for (ksm::WindowHandle h : ksm::WindowRegistry::byClass(QStringLiteral("TfrmMain")))
        if (h != handle()) otherOpen = true;
    SetRecoveryFlag(otherOpen);
    // The grids are our children: unlink them from each other first.
    strScore1->SetOpponentGrid(nullptr);
    strScore2->SetOpponentGrid(nullptr);
}

// The id is a group number, not a unique one: LoadColours recolours group 1000 (names, averages,
// statistics) and group 100 (legs and sets) as a whole. The colours given here are the defaults,
// yellow captions for group 100 and white for others, and stay until a stored colour replaces
// them.
THLabel* TfrmMain::NewLabel(QWidget* parent, const QString& header, int id) {
    auto* l = new THLabel(parent);
    l->SetHeader(header);
    l->SetId(id);
    l->SetColor(Qt::black);
    l->SetFontColor(id == 100 ? QColor(255, 255, 0) : QColor(255, 255, 255));
    l->SetHeaderColor(QColor(0, 0, 128));
    l->SetHeaderFontColor(Qt::white);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    // A header font with its own size: it must not follow the caption's.
    QFont hf = f;
    hf.setPixelSize(kLabelHeaderPixels);
    l->SetHeaderFont(hf);
    return l;
}

// The client must come first, as the panels are its children, and the menus last, because
// CreateMenus attaches itself to the panels and the status bar.
void TfrmMain::CreateControls() {
    m_client = new ClientPanel(this);
    m_client->setObjectName(QStringLiteral("client"));
    setWidget(m_client);
    // The client's resize events reach LayoutWindow through this filter.
    m_client->installEventFilter(this);
    CreateTopPanel();
    CreateGridPanels();
    CreateMiddlePanel();
    CreateStatsPanels();
    CreateStatusBar();
    CreateMenus();
    // The legs and sets labels cover the ends of the players' header strips.
    for (QWidget* w : {static_cast<QWidget*>(txtVlegs), static_cast<QWidget*>(txtHlegs),
                       static_cast<QWidget*>(Vsets), static_cast<QWidget*>(Hsets),
                       static_cast<QWidget*>(labBestOf)})
        w->raise();
}

void TfrmMain::CreateTopPanel() {
    panTop = new TBgPanel(m_client);
    panTop->setObjectName(QStringLiteral("panTop"));
    panTop->SetPictureMode(pmStretched);
    panTop->installEventFilter(this);

    labPlayerL = NewLabel(panTop, QString(), 1000);
    labPlayerR = NewLabel(panTop, QString(), 1000);
    // A dynamic property, not a member; TakeStartSides overwrites it with the side's own tag.
    labPlayerL->setProperty("Tag", 1);
    labPlayerR->setProperty("Tag", 2);
    for (THLabel* l : {labPlayerL, labPlayerR}) {
        l->SetCaption(QStringLiteral("PLAYER"));
        l->SetAlignment(Qt::AlignCenter);
        // The legs boxes and the format line lie over the inner end of the
        // header strip: a long player's name there is drawn beside them.
        l->SetHeaderKeepsClear(true);
        // Where the format line comes down onto the names (a pair's names
        // stand above their strip), the name and the opener's dot are drawn
        // beside it too.
        l->SetCaptionKeepsClear(true);
    }
    txtVlegs = NewLabel(panTop, QStringLiteral("LEGS"), 100);
    txtHlegs = NewLabel(panTop, QStringLiteral("LEGS"), 100);
    Vsets = NewLabel(panTop, QStringLiteral("SETS"), 100);
    Hsets = NewLabel(panTop, QStringLiteral("SETS"), 100);
    for (THLabel* l : {txtVlegs, txtHlegs, Vsets, Hsets}) l->SetCaption(QStringLiteral("0"));
    VSnitt = NewLabel(panTop, QStringLiteral("AVERAGE"), 1000);
    HSnitt = NewLabel(panTop, QStringLiteral("AVERAGE"), 1000);
    for (THLabel* l : {VSnitt, HSnitt}) l->SetCaption(VisitAverageShown(0, 0, false));
    txtScoreL = NewLabel(panTop, QStringLiteral("GAMES"), 199);
    txtScoreR = NewLabel(panTop, QStringLiteral("GAMES"), 199);
    txtPPointsL = NewLabel(panTop, QStringLiteral("POINTS"), 199);
    txtPPointsR = NewLabel(panTop, QStringLiteral("POINTS"), 199);
    // These four start hidden, and PrepareNewMatch hides the two games labels again, so a new
    // match does not inherit them from the last one.
    for (THLabel* l : {txtScoreL, txtScoreR, txtPPointsL, txtPPointsR}) {
        l->SetCaption(QStringLiteral("0"));
        l->hide();
    }
    for (THLabel* l : {txtPPointsL, txtPPointsR}) l->setToolTip(QStringLiteral("Pentathlon points"));

    labBestOf = new QLabel(panTop);
    // The format text is shown as it stands; by default a QLabel would interpret text that looks
    // like markup.
    labBestOf->setTextFormat(Qt::PlainText);
    labBestOf->setAlignment(Qt::AlignCenter);
    QPalette pal = labBestOf->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    labBestOf->setPalette(pal);

    // Connected after the first captions are set, so those set off no fitting. From now on each
    // change of a name, an average or a legs count fits its labels again.
    connect(labPlayerL, &THLabel::captionChanged, this, [this] { FitPlayerName(labPlayerL, labPlayerR); });
    connect(labPlayerR, &THLabel::captionChanged, this, [this] { FitPlayerName(labPlayerR, labPlayerL); });
    connect(VSnitt, &THLabel::captionChanged, this, [this] { FitAverageLabels(VSnitt); });
    connect(HSnitt, &THLabel::captionChanged, this, [this] { FitAverageLabels(HSnitt); });
    connect(txtVlegs, &THLabel::captionChanged, this, [this] { FitLegsLabels(txtVlegs); });
    connect(txtHlegs, &THLabel::captionChanged, this, [this] { FitLegsLabels(txtHlegs); });
}

void TfrmMain::CreateGridPanels() {
    // The parameters are references to the member pointers, so one lambda can fill the members of
    // both sides.
    auto makeSide = [this](TBgPanel*& pan, TScoreGrid*& grid, KsmClickLabel*& shot, const char* name) {
        pan = new TBgPanel(m_client);
        pan->setObjectName(QString::fromLatin1(name));
        pan->installEventFilter(this);
        grid = new TScoreGrid(pan);
        shot = new KsmClickLabel(pan);
        shot->setAlignment(Qt::AlignCenter);
        // A label paints no background of its own by default; filled, this one covers what lies
        // beneath it on the panel.
        shot->setAutoFillBackground(true);
        shot->setFrameStyle(QFrame::Panel | QFrame::Raised);
        shot->setToolTip(QStringLiteral("Doubleclick to hide"));
        shot->setFixedHeight(24);
        shot->hide();
        // shot is a reference parameter, but capturing it by copy stores the pointer's value. The
        // slot therefore stays valid after makeSide has returned; a capture by reference would
        // not.
        connect(shot, &KsmClickLabel::doubleClicked, this, [this, shot] {
            shot->hide();
            KeepRowsClearOfCheckoutPanels();
        });
    };
    makeSide(panScoreL, strScore1, panShotL, "panScoreL");
    makeSide(panScoreR, strScore2, panShotR, "panScoreR");
    strScore1->SidePos = ssLeft;
    strScore2->SidePos = ssRight;
}

void TfrmMain::CreateMiddlePanel() {
    panMiddle = new TBgPanel(m_client);
    panMiddle->setObjectName(QStringLiteral("panMiddle"));
    panMiddle->SetPictureMode(pmTiled);

    txtInput = new QLineEdit(panMiddle);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    // Three digits are enough, as the highest score with three darts is 180.
    txtInput->setMaxLength(3);
    txtInput->setAlignment(Qt::AlignCenter);
    QFont f(ArialFamily());
    f.setBold(true);
    txtInput->setFont(f);
    QPalette pal = txtInput->palette();
    pal.setColor(QPalette::Base, QColor(255, 255, 0));
    pal.setColor(QPalette::Text, Qt::black);
    txtInput->setPalette(pal);
    txtInput->installEventFilter(this);  // the window sees keys first

    Arrow1 = new KsmClickLabel(panMiddle);
    arrow2 = new KsmClickLabel(panMiddle);
    for (KsmClickLabel* a : {Arrow1, arrow2}) {
        a->setToolTip(QStringLiteral("Click to change order"));
        connect(a, &KsmClickLabel::clicked, this, [this, a] {
            // A disabled arrow must leave the turn alone; ResetMatch enables both arrows again.
            if (a->isEnabled()) ToggleTurn();
        });
    }

    panHitsond = new QWidget(panMiddle);
    panHitsond->setAutoFillBackground(true);
    auto* hitsCaption = new QLabel(QStringLiteral("Throws on double"), panHitsond);
    hitsCaption->setGeometry(4, 2, 110, 16);
    numThrows = new TValueSpinEdit(panHitsond);
    numThrows->setGeometry(30, 20, 50, 22);
    // A visit has three darts, so the count of throws at a double runs from 0 to 3.
    numThrows->setMinValue(0);
    numThrows->setMaxValue(3);
    imgLeft = new QLabel(panHitsond);
    imgRight = new QLabel(panHitsond);
    imgLeft->setGeometry(4, 22, 20, 20);
    imgRight->setGeometry(88, 22, 20, 20);
    panHitsond->resize(114, 46);
    panHitsond->hide();

    panVirtKey = new QWidget(panMiddle);
    panVirtKey->hide();

    cmdTieOn = new QPushButton(QStringLiteral("Tie-break on"), panMiddle);
    cmdTieOn->setCheckable(true);
    // Stays out of sight until OfferTieBreak shows it.
    cmdTieOn->hide();
    cmdChangeF = new QPushButton(QStringLiteral("Edit format"), panMiddle);
    cmdChangeF->setToolTip(QStringLiteral("Change the current format"));
    cmdChangeF->hide();
    cmdSwitch = new QPushButton(QStringLiteral("Swap sides"), panMiddle);
    cmdSwitch->setToolTip(QStringLiteral("Swap side"));
    // PrepareNewMatch shows this button once the match has its format.
    cmdSwitch->hide();
}

void TfrmMain::CreateStatsPanels() {
    auto makePanel = [this](const char* name) {
        auto* p = new TBgPanel(m_client);
        p->setObjectName(QString::fromLatin1(name));
        p->installEventFilter(this);
        return p;
    };
    panDataLeft = makePanel("panDataLeft");
    panDataRight = makePanel("panDataRight");
    const QString headers[7] = {QStringLiteral("Darts"), QStringLiteral("Tons"),     QStringLiteral("Ton+"),
                                QStringLiteral("180's"), QStringLiteral("LWAT"),     QStringLiteral("Best leg"),
                                QStringLiteral("Best shot")};
    // Pointers to the member pointers, so the loop can store each new label in its member. The
    // position ties the three arrays together: index 3 is the header "180's" with txtVMax and
    // txtHmax. A label added or moved must change place in all three.
    THLabel** left[7] = {&txtVDarts, &txtVTons, &txtVTonPlus, &txtVMax, &txtLwatL, &txtBlegV, &txtBshotV};
    THLabel** right[7] = {&txtHdarts, &txtHtons, &txtHtonplus, &txtHmax, &txtLwatR, &txtBlegH, &txtBshotH};
    for (int i = 0; i < 7; ++i) {
        *left[i] = NewLabel(panDataLeft, headers[i], 1000);
        *right[i] = NewLabel(panDataRight, headers[i], 1000);
        for (THLabel* l : {*left[i], *right[i]}) l->SetCaption(QStringLiteral("0"));
    }
    for (THLabel* l : {txtLwatL, txtLwatR}) l->setToolTip(QStringLiteral("Legs won against throw"));
    // As with the top panel, the connection follows the first captions, so the zeros above set off
    // no fitting.
    connect(txtVTons, &THLabel::captionChanged, this, [this] { FitTonsLabels(txtVTons); });
    connect(txtHtons, &THLabel::captionChanged, this, [this] { FitTonsLabels(txtHtons); });
}

void TfrmMain::CreateStatusBar() {
    stBar = new QStatusBar(m_client);
    stBar->setSizeGripEnabled(false);
    stBar->setFixedHeight(kStatusHeight);
    // A width of 0 marks the last panel: it gets no fixed width and a stretch factor of 1, so it
    // takes the room the others leave. The others get a stretch of 0.
    const int widths[5] = {120, 150, 190, 90, 0};
    for (int i = 0; i < 5; ++i) {
        auto* p = new KsmClickLabel(stBar);
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        p->setTextFormat(Qt::PlainText);
        // The format text's panel grows to hold a long format.
        if (i == 2) p->setMinimumWidth(widths[i]);
        else if (widths[i] > 0) p->setFixedWidth(widths[i]);
        stBar->addWidget(p, widths[i] > 0 ? 0 : 1);
        // The panel's number is captured by value, so each panel reports its own index and not the
        // loop's final one.
        connect(p, &KsmClickLabel::clicked, this, [this, i] { emit statusPanelClicked(i); });
        connect(p, &KsmClickLabel::doubleClicked, this, [this, i] { emit statusPanelDoubleClicked(i); });
        stPanels[static_cast<size_t>(i)] = p;
    }
}

// A menu shows its actions in the order they are added, so the place of a call in this method
// decides the place of its items on screen.
void TfrmMain::CreateMenus() {
    mnuTurnOffAve = new QMenu(this);
    mnuShowAverages = mnuTurnOffAve->addAction(QStringLiteral("Show averages"));
    connect(mnuShowAverages, &QAction::triggered, this, [this] { ShowAverages(true); });
    mnuHideAverages = mnuTurnOffAve->addAction(QStringLiteral("Hide averages"));
    connect(mnuHideAverages, &QAction::triggered, this, [this] { ShowAverages(false); });
    CreateSoundMenu();
    QMenu* size = mnuTurnOffAve->addMenu(QStringLiteral("Averages size"));
    mnuAveNormal = size->addAction(QStringLiteral("Normal"));
    connect(mnuAveNormal, &QAction::triggered, this, [this] { SetAverageSize(0); });
    mnuAveLarge = size->addAction(QStringLiteral("Large"));
    connect(mnuAveLarge, &QAction::triggered, this, [this] { SetAverageSize(1); });
    // The floating-window items come here (CreateFloatLink).
    mnuAlignTop = mnuTurnOffAve->addAction(QStringLiteral("Align top panel to top"));
    connect(mnuAlignTop, &QAction::triggered, this, [this] { AlignTopPanel(true); });
    mnuAlignBottom = mnuTurnOffAve->addAction(QStringLiteral("Align top panel to bottom"));
    connect(mnuAlignBottom, &QAction::triggered, this, [this] { AlignTopPanel(false); });
    // The score-import items come here.
    CreateEntryMenus();
    for (QWidget* w : {static_cast<QWidget*>(panTop), static_cast<QWidget*>(panMiddle),
                       static_cast<QWidget*>(panDataLeft), static_cast<QWidget*>(panDataRight)}) {
        // This policy turns the right click into a signal with a position relative to the widget,
        // while popup needs a screen position. That is why the slot maps the point through the
        // same widget that sent it.
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& pos) { mnuTurnOffAve->popup(w->mapToGlobal(pos)); });
    }
    // Made empty here. The constructor fills it through FillTemplateMenu, KM_RELOADTEMPLATES fills
    // it again, and the computer icon on the status bar pops it up.
    mnuAutoplay = new QMenu(this);
    mnuMsg = new QMenu(this);
    stBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(stBar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { mnuMsg->popup(stBar->mapToGlobal(pos)); });
}

void TfrmMain::LinkGrids() {
    // Each grid holds a bare pointer to the other; the destructor clears both before the grids are
    // deleted.
    strScore1->SetOpponentGrid(strScore2);
    strScore2->SetOpponentGrid(strScore1);
    for (TScoreGrid* g : {strScore1, strScore2}) g->SetInputScore(txtInput);
    // All parameters after the grid have the same type, so the compiler cannot notice two labels
    // in the wrong order: the calls below must follow this list exactly.
    auto link = [](TScoreGrid* g, THLabel* player, THLabel* darts, THLabel* avg, THLabel* legs, THLabel* sets,
                   THLabel* max, THLabel* shot, THLabel* tons, THLabel* tonPlus, THLabel* best) {
        g->SetPlayerLabel(player);
        g->SetShowDartsInLeg(darts);
        g->SetShowAverage(avg);
        g->SetShowLegs(legs);
        g->SetShowSets(sets);
        g->SetShowMaximums(max);
        g->SetShowBestOutshot(shot);
        g->SetShowTons(tons);
        g->SetShowTonPlus(tonPlus);
        g->SetShowBestLeg(best);
    };
    // The labels with a V in their names belong to the left grid, those with an H to the right
    // one.
    link(strScore1, labPlayerL, txtVDarts, VSnitt, txtVlegs, Vsets, txtVMax, txtBshotV, txtVTons, txtVTonPlus,
         txtBlegV);
    link(strScore2, labPlayerR, txtHdarts, HSnitt, txtHlegs, Hsets, txtHmax, txtBshotH, txtHtons, txtHtonplus,
         txtBlegH);
}

void TfrmMain::ReadWindowSettings() {
    // This comes before the stored state and is only a starting point: the switch below has the
    // last word.
    if (ksm::setting::ShowMaximizedScoreSheet.read())
        setWindowState(windowState() | Qt::WindowMaximized);
    // stored() is empty when nothing was saved, and then the current size stays.
    const int w = ksm::setting::ScoreWindowWidth.stored().value_or(width());
    const int h = ksm::setting::ScoreWindowHeight.stored().value_or(height());
    resize(w, h);
    // States are coded 0 normal, 1 minimized, 2 maximized, as closeEvent writes them. With the
    // maximized setting on and no stored state, current is 2 and the window stays maximized; a
    // stored 0 takes it back to normal.
    const int current = (windowState() & Qt::WindowMinimized) ? 1 : (windowState() & Qt::WindowMaximized) ? 2 : 0;
    switch (ksm::setting::ScoreWindowState.stored().value_or(current)) {
    // Only the opposite flag is cleared, so other bits such as the active one survive. A stored
    // number other than 1 or 2 ends in the default branch as a normal window.
    case 1: setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized); break;
    case 2: setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized); break;
    default: setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)); break;
    }
}

void TfrmMain::ReadDisplaySettings() {
    const bool averages = ksm::setting::ShowAverages.read();
    VSnitt->setVisible(averages);
    HSnitt->setVisible(averages);
    AlignTopPanel(ksm::setting::TopPanelAtTop.read());
    m_match->RegisterDoubles = ksm::setting::DartsOnDoubles.read();
    m_match->SoundOn = ksm::setting::SoundOn.read();
    m_match->BullNotice = ksm::setting::ThrowForBull.read();
    const int rows = ksm::setting::GridRows.read();
    const QColor divider = StoredColour(ksm::setting::DividerColour);
    const bool showDivider = ksm::setting::ShowDivider.read();
    const QColor scores = StoredColour(ksm::setting::ScoresColour);
    const QColor tons = StoredColour(ksm::setting::TonColour);
    const QColor left = StoredColour(ksm::setting::PointsLeftColour);
    const bool tonColour = ksm::setting::ShowTonColour.read();
    DunkSound = ksm::setting::DunkSound.read();
    const int maxFrom = ksm::setting::MaxValueFrom.read();
    const QColor maxColour = StoredColour(ksm::setting::MaxColour);
    // The settings are read once, before the loop, so both grids are sure to get the same values.
    for (TScoreGrid* g : {strScore1, strScore2}) {
        g->SetVisibleRows(rows);
        g->UpdateLayout();
        g->SetDividerColor(divider);
        g->SetShowDivider(showDivider);
        g->SetScoreColor(scores);
        g->TonColor = tons;
        g->SetLeftColor(left);
        g->ShowToncolor = tonColour;
        g->SetMaxValueFrom(maxFrom);
        g->SetMaxColor(maxColour);
    }
    SetAverageSize(ksm::setting::AverageSize.read());
}

void TfrmMain::LoadColours() {
    // Label groups: a colour is applied only when one is stored.
    struct LabelColour {
        // Each row names a setting, a label group, whether it colours the header or the caption,
        // and whether it colours the ground or the text.
        const ksm::setting::Colour* key;
        int id;
        bool header;
        bool background;
    };
    namespace s = ksm::setting;
    const LabelColour labels[] = {{&s::StatsHeaderBack, 1000, true, true}, {&s::StatsHeaderFont, 1000, true, false},
                                  {&s::LegsHeaderBack, 100, true, true},   {&s::LegsHeaderFont, 100, true, false},
                                  {&s::StatsBack, 1000, false, true},      {&s::StatsFont, 1000, false, false},
                                  {&s::LegsBack, 100, false, true},        {&s::LegsFont, 100, false, false}};
    for (const LabelColour& c : labels) {
        // Asks for the stored value and not for read(), so that a missing setting leaves the
        // colours NewLabel gave. With nothing stored for LegsFont, for example, the legs captions
        // stay yellow.
        const std::optional<int> v = c.key->stored();
        if (!v) continue;
        const QColor col = ColorFromTColor(static_cast<quint32>(*v));
        if (c.header) ColorLabelHeadersById(col, c.id, c.background);
        else ColorLabelsById(col, c.id, c.background);
    }
    // Area colours: dark grey unless stored.
    SetAreaColours(StoredColour(s::AreaTop), StoredColour(s::AreaMiddle), StoredColour(s::AreaLeft),
                   StoredColour(s::AreaRight));

    const QColor tons = StoredColour(s::TonColour);
    const QColor scores = StoredColour(s::ScoreColour);
    for (TScoreGrid* g : {strScore1, strScore2}) {
        g->TonColor = tons;
        g->SetScoreColor(scores);
    }

    const QString wallpaper = s::Wallpaper.read();
    // Without a stored mode the panels keep their own.
    SetScoreWindowWallpaper(wallpaper, ksm::setting::WallpaperMode.stored().value_or(-1));

    const bool average3 = ksm::setting::Average3.read();
    for (TScoreGrid* g : {strScore1, strScore2}) {
        g->TonValue = 100;
        g->TonPlusValue = 140;
        g->SetShow3dartAverage(average3);
    }
    AlignStatsPanels(ksm::setting::StatsPanels.read());
    // The replay opponent takes the window colour here.
}

// The middle colour covers the most ground: the client, the middle panel, both score panels and
// the darts column colour of the grids. The other three colours go to one panel each.
void TfrmMain::SetAreaColours(const QColor& top, const QColor& middle, const QColor& left, const QColor& right) {
    m_client->SetColor(middle);
    strScore1->NumDartsBgColor = middle;
    strScore2->NumDartsBgColor = middle;
    panTop->SetColor(top);
    panDataRight->SetColor(right);
    panDataLeft->SetColor(left);
    panMiddle->SetColor(middle);
    for (TBgPanel* p : {panScoreL, panScoreR}) p->SetColor(middle);
    // NumDartsBgColor is a plain field, and assigning it repaints nothing. A scroll area draws its
    // content on the viewport, so the update must go there and not to the grid itself.
    for (TScoreGrid* g : {strScore1, strScore2}) g->viewport()->update();
}

// An empty name takes the pictures away. A negative mode leaves each panel's own picture mode as
// it is, which LoadColours uses when no mode is stored.
void TfrmMain::SetScoreWindowWallpaper(const QString& fileName, int mode) {
    const QList<TBgPanel*> panels{panTop, panMiddle, panDataLeft, panDataRight};
    if (fileName.isEmpty()) {
        for (TBgPanel* p : panels) p->SetPicture(QPixmap());
    } else {
        QPixmap pm;
        // Leaves before a panel is touched, so a missing or unreadable file keeps the present
        // pictures on all four.
        if (!QFileInfo::exists(fileName) || !pm.load(fileName)) return;
        for (TBgPanel* p : panels) {
            p->SetPicture(pm);
            if (mode >= 0) p->SetPictureMode(mode);
        }
    }
    update();
}

void TfrmMain::SetWallpaperMode(int mode) {
    panTop->SetPictureMode(mode);
    // The other panels take the mode read back from panTop, so the four agree even if it does not
    // keep the number exactly as given.
    for (TBgPanel* p : {panMiddle, panDataLeft, panDataRight}) p->SetPictureMode(panTop->PictureMode());
}

void TfrmMain::SetDunkSound(bool on) {
    DunkSound = on;
    // The opponent does not exist before CreateAutoplay; until then only the field changes.
    if (apAutoplay) apAutoplay->SoundOn = DunkSound;
}

// Makes the window ready for a match in the given format. The reset comes before ApplyFormat, so
// the format lands on a cleared match.
void TfrmMain::PrepareNewMatch(const TSetupValues& format, bool replay) {
    stPanels[2]->clear();
    txtScoreL->hide();
    txtScoreR->hide();
    LayoutPlayerLabels();
    // With replay true the replay opponent must already exist, as it is used here without a test.
    if (replay) apAutoplayBig->Tag = 1;
    ResetMatch();
    TKsmSetupGame setup;
    // Copies only the TSetupValues part; whatever TKsmSetupGame adds keeps its initial values.
    static_cast<TSetupValues&>(setup) = format;
    ApplyFormat(setup);
    // The left side counts as the starter until SetStartingSide says otherwise.
    strScore1->StartedMatch = true;
    strScore2->StartedMatch = false;
    cmdSwitch->show();
}

// Index 0 is the left side and 1 the right. Names and ids go to the grid, the visible texts to the
// label, and the full and sound names to m_match.
void TfrmMain::TakeStartSides(const TStartSides& sides, const QString& title) {
    for (int i = 0; i < 2; ++i) {
        const TStartSide& s = sides.side[size_t(i)];
        THLabel* label = i == 0 ? labPlayerL : labPlayerR;
        TScoreGrid* grid = i == 0 ? strScore1 : strScore2;
        grid->SetPlayerName(s.gridName);
        grid->PlayerCountry = s.country;
        grid->PlayerId = s.playerId;
        grid->TeamId = s.teamId;
        grid->PairPlayer1 = s.pairPlayer1;
        grid->PairPlayer2 = s.pairPlayer2;
        grid->TeamPlayer1 = s.teamPlayers[0];
        grid->TeamPlayer2 = s.teamPlayers[1];
        grid->TeamPlayer3 = s.teamPlayers[2];
        grid->TeamPlayer4 = s.teamPlayers[3];
        grid->TeamPlayer5 = s.teamPlayers[4];
        // Puts the header strip below, so the name stands above it. A side without the flag keeps
        // the position its label already has.
        if (s.labelAbove) label->SetLabelPosition(lpBelow);
        label->SetHeader(s.header);
        // Changing the caption sets off FitPlayerName, so the position and the header are set
        // before it.
        label->SetCaption(s.caption);
        label->setProperty("Tag", s.labelTag);
        (i == 0 ? m_match->LeftFullName : m_match->RightFullName) = s.fullName;
        // Without the flag the sound name already in m_match stays.
        if (s.setsSoundName) (i == 0 ? m_match->LeftSoundName : m_match->RightSoundName) = s.soundName;
    }
    m_match->LeftTeam = sides.team[0];
    m_match->RightTeam = sides.team[1];
    m_match->PlayOrder = sides.playOrder;
    m_match->LeftCountyTeam = sides.countyTeam[0];
    m_match->RightCountyTeam = sides.countyTeam[1];
    // A title passed by the caller wins over the one in the sides. It is only stored here;
    // ShowMatchTitle puts it on the window.
    m_match->MatchTitle = title.isEmpty() ? sides.title : title;
}

void TfrmMain::ClearLegOpenerMarks() {
    labPlayerL->SetMarker(false);
    labPlayerR->SetMarker(false);
}

void TfrmMain::SetMatchId(int id) { strScore1->MatchId = strScore2->MatchId = id; }

void TfrmMain::SetPerSetStats(bool perSet) { strScore1->PerSetStats = strScore2->PerSetStats = perSet; }

void TfrmMain::OfferTieBreak() {
    cmdTieOn->setText(QStringLiteral("Tie-break: Off"));
    // A checkable button keeps its state while hidden, so a tie-break switched on earlier has to
    // be switched off when it is offered anew.
    cmdTieOn->setChecked(false);
    cmdTieOn->show();
}

void TfrmMain::CreateAutoplayIcon() {
    // The icon is a child of the first panel but in no layout, so PlaceAutoplayIcon positions it
    // by hand after each resize of that panel.
    AutoplayIcon = new KsmClickLabel(stPanels[0]);
    AutoplayIcon->setPixmap(ComputerPicture());
    AutoplayIcon->setAttribute(Qt::WA_TranslucentBackground);
    AutoplayIcon->setToolTip(QStringLiteral("Doubleclick to turn off autoplay"));
    PlaceAutoplayIcon();
    // It follows its panel whenever the status bar is laid out. A window
    // that opens maximised is on screen already, where a new child stays
    // hidden until it is shown.
    stPanels[0]->installEventFilter(this);
    AutoplayIcon->show();
    AutoplayIcon->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(AutoplayIcon, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { mnuAutoplay->popup(AutoplayIcon->mapToGlobal(pos)); });
    // A double click stops the computer opponent.
    connect(AutoplayIcon, &KsmClickLabel::doubleClicked, this, [this] {
        if (m_match->ComputerActive) StopComputerOpponent(ReplayInUse());
    });
}

// The first panel is 120 pixels wide, so the icon's left edge is 120 - 16 - 1 = 103, which leaves
// one pixel free at the right. The pointer is tested because closeEvent deletes the icon while the
// panel can still be resized.
void TfrmMain::PlaceAutoplayIcon() {
    // At the panel's right end, inside it at the status bar's least height too.
    if (AutoplayIcon) AutoplayIcon->setGeometry(stPanels[0]->width() - 16 - 1, 1, 16, 16);
}

// The search goes through all levels below the client, so a new THLabel on one of the panels is
// found without being registered.
QList<THLabel*> TfrmMain::HeaderLabels() const { return m_client->findChildren<THLabel*>(); }

QSize TfrmMain::ClientSize() const { return m_client->size(); }
QWidget* TfrmMain::Client() const { return m_client; }

// Gives both grids the same format. The setup's type numbers are cast to enums without a change,
// so they must be valid values of those enums.
void TfrmMain::ApplyFormat(const TKsmSetupGame& setup) {
    const auto type = static_cast<TGameType>(setup.FGameType);
    const bool sets = IsSetPlayType(type);
    for (TScoreGrid* g : {strScore1, strScore2}) {
        g->SetGameFormat(setup.FStartScore);
        g->GameType = type;
        g->MatchType = static_cast<TMatchType>(setup.FMatchType);
        g->TieBreak = false;
        g->SetActive = sets;
        g->BestOfSets = setup.FBestOfSets;
    }
    // Only shows the labels: for leg play they stay as they are, hidden since the constructor
    // unless something has shown them.
    if (sets) ShowSetsLabels(true, IsCountyType(type));
    for (TScoreGrid* g : {strScore1, strScore2}) {
        g->BestOfLegs = setup.FBestOfLegs;
        g->PlayerType = static_cast<TPlayerType>(setup.FPlayerType);
    }
}

void TfrmMain::ShowMatchTitle() { setWindowTitle(m_match->MatchTitle); }

void TfrmMain::ShowMatchFormat(const QString& text) {
    labBestOf->setText(text);
    // The label takes the size of its new text first, since CentreBestOf places it afterwards.
    labBestOf->adjustSize();
    stPanels[2]->setText(text);
    CentreBestOf();
}

void TfrmMain::ResetMatch() {
    m_match->ResetMatch();
    // The window's share of the reset: with the arrows enabled, a click can again change who
    // throws.
    Arrow1->setEnabled(true);
    arrow2->setEnabled(true);
    stPanels[4]->clear();
}

// side must be msLeft or msRight, the two values for which the tests below agree. The starter, the
// turn and the opener's mark are set together so that they cannot differ.
void TfrmMain::SetStartingSide(int side) {
    strScore1->StartedMatch = side == msLeft;
    strScore2->StartedMatch = side != msLeft;
    m_match->ThrowingSide = side == msRight ? msRight : msLeft;
    SetTurn(m_match->ThrowingSide, false);
    labPlayerL->SetMarker(side == msLeft);
    labPlayerR->SetMarker(side != msLeft);
}

// ---- life cycle -----------------------------------------------------------------

void TfrmMain::showEvent(QShowEvent* e) {
    QMdiSubWindow::showEvent(e);
    // A window gets a show event each time it reappears; the flag limits FormShow to the first
    // one.
    if (m_shown) return;
    m_shown = true;
    FormShow();
}

void TfrmMain::FormShow() {
    // A new window opens centred in the main window's work area; the area
    // places its new children itself first, so this comes after it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QMdiArea* area = mdiArea();
            // This runs later, from the event loop, so the state is looked at now and not when it
            // was queued. A minimized or maximized window has no place of its own to centre.
            if (!area || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) return;
            // In a view 1000 wide, a window of 790 goes to (1000 - 790) / 2 = 105. In a view of
            // 700 the result would be -45, and qMax makes it 0, so the left and top edges stay in
            // sight.
            move(qMax(0, (area->viewport()->width() - width()) / 2),
                 qMax(0, (area->viewport()->height() - height()) / 2));
        },
        Qt::QueuedConnection);
    LoadFunctionKeys();
    m_match->RememberSetStart();
    CentreBestOf();
}

void TfrmMain::closeEvent(QCloseEvent* e) {
    const Qt::WindowStates st = windowState();
    ksm::setting::ScoreWindowWidth.write(width());
    ksm::setting::ScoreWindowHeight.write(height());
    // The same code that ReadWindowSettings reads, minimized tested first: a window with both
    // flags set is stored as 1.
    ksm::setting::ScoreWindowState.write((st & Qt::WindowMinimized) ? 1 : (st & Qt::WindowMaximized) ? 2 : 0);
    delete AutoplayIcon;
    // Set to null because a resize of the status panel can still call PlaceAutoplayIcon.
    AutoplayIcon = nullptr;
    ksm::SendMessage(MainWindowHandle, KM_MATCHCLOSED, 0, 0);
    QMdiSubWindow::closeEvent(e);
    // Comes after the base call, so the close goes through even if the base class had ignored the
    // event.
    e->accept();
}

void TfrmMain::changeEvent(QEvent* e) {
    QMdiSubWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) {
        auto* sc = static_cast<QWindowStateChangeEvent*>(e);
        const bool wasMinimized = sc->oldState() & Qt::WindowMinimized;
        // Only the step out of the minimized state needs a new layout here; other changes of size
        // arrive as resize events in eventFilter.
        if (wasMinimized && !(windowState() & Qt::WindowMinimized) && !m_loading) {
            LayoutWindow();
            PlaceCheckoutPanels();
        }
        // The active flag is compared with its old value, because the same event also reports
        // minimizing and maximizing, which must not count as an activation.
        const bool activeNow = windowState() & Qt::WindowActive;
        if (activeNow != bool(sc->oldState() & Qt::WindowActive) && !m_loading) Activated(activeNow);
    }
}

// An active window tells the main window whether it can undo, since the main window serves
// whichever scoring window is in front, and then takes the keyboard. A window losing activity only
// reports its autoplay state.
void TfrmMain::Activated(bool active) {
    if (!active) {
        ReportAutoplayState(false);
        return;
    }
    ksm::SendMessage(MainWindowHandle, KM_UNDOAVAILABLE, 0, m_match->UndoAvailable() ? 1 : 0);
    ReportAutoplayState(true);
    if (txtInput->isVisible() && txtInput->isEnabled()) txtInput->setFocus();
}

// While the question about throws at a double is open, the focus is left alone so that the answer
// can be typed.
void TfrmMain::FocusEntryBox() {
    if (txtInput->isVisible() && txtInput->isEnabled() && !panHitsond->isVisible()) txtInput->setFocus();
}

bool TfrmMain::eventFilter(QObject* o, QEvent* e) {
    // Not held back by m_loading, unlike the layouts below, so the icon follows its panel during
    // construction too.
    if (o == stPanels[0] && e->type() == QEvent::Resize) PlaceAutoplayIcon();
    // Each widget's resize runs only the layout that belongs to it. The events are not swallowed;
    // they go on to the base class at the end.
    if (e->type() == QEvent::Resize && !m_loading) {
        if (o == m_client) LayoutWindow();
        else if (o == panDataLeft || o == panDataRight) LayoutStatsPanel(static_cast<TBgPanel*>(o));
        else if (o == panTop) CentreBestOf();
        else if (o == panScoreL || o == panScoreR) PlaceCheckoutPanels();
    }
    if (o == panMiddle && e->type() == QEvent::MouseMove)
        MiddlePanelMouseMove(static_cast<QMouseEvent*>(e)->position().toPoint().y());
    // The entry box still gets this event afterwards. A key press is different: EntryKey decides
    // by its result whether the box sees it.
    if (o == txtInput && e->type() == QEvent::FocusOut) EntryFocusOut();
    // Keys reach the window before the entry box.
    if (o == txtInput && e->type() == QEvent::KeyPress) return EntryKey(static_cast<QKeyEvent*>(e));
    return QMdiSubWindow::eventFilter(o, e);
}

// Each message dealt with here is marked as handled; one that falls to the default branch is left
// unmarked.
void TfrmMain::dispatchMessage(ksm::WindowMessage& m) {
    switch (m.msg) {
    case KM_UNDO: {
        const int lParam = static_cast<int>(m.lParam);
        m_match->Undo(lParam);
        // For 0 to 3 the remainder by 2 gives the side that throws next: 0 and 2 give 0, 1 and 3
        // give 1. Another value undoes without touching the turn.
        if (lParam >= 0 && lParam <= 3) {
            m_match->ThrowingSide = lParam % 2;
            SetTurn(m_match->ThrowingSide, false);
        }
        // Saved after the undo and the turn change, so the restore point and the floating board
        // both show the state that results from them.
        SaveRestorePoint();
        UpdateFloat();
        m.handled = true;
        break;
    }
    // The whole message is passed on, so marking it as handled is left to FloatCommand.
    case KM_FLOATCOMMAND: FloatCommand(m); break;
    case KM_USETEMPLATE: {
        const int index = static_cast<int>(m.lParam);
        // The position in lParam serves twice: as the template's index and to look up its caption
        // in the menu.
        SelectTemplate(static_cast<int>(m.wParam), index, TemplateItemCaption(*mnuAutoplay, index), true);
        // If the right side is already to throw, the new choice is followed by the switch at once;
        // with the left side to throw nothing more happens here.
        if (m_match->ThrowingSide == msRight) SwitchComputerOpponent(false);
        m.handled = true;
        break;
    }
    case KM_RELOADTEMPLATES:
        FillTemplateMenu(mnuAutoplay);
        m.handled = true;
        break;
    case KM_STARTREPLAY:
        StartReplay();
        m.handled = true;
        break;
    default: break;
    }
}
