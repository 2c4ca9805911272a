/*
 * Shows a saved match leg by leg in two read-only score grids, with names, averages, counters and
 * statistics around them. LoadMatch reads the stored legs into m_rows as pairs, left side then
 * right, and m_pos is the cursor into that list. LoadLegSide puts the row at the cursor into one
 * grid, which fills the labels linked to it. The step buttons move the cursor and the progress bar
 * and refresh the headers; each step must end on the right-hand row of a leg. Colours and sizes
 * come from the settings, and all placing is done by hand in LayoutWindow and its helpers.
 */
#include "records/ui/drtShow.h"
#include "platform/KsmFontFamilies.h"

#include "controls/TBgPanel.h"
#include "controls/THLabel.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/files/drtScoreFile_Export.h"
#include "data/files/drtTaggedExport.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Pairs.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/objects/drtRecordedPlayers.h"
#include "data/stats/drtAverages.h"
#include "data/stats/drtSavedLegs.h"
#include "data/ui/drtListsUi.h"
#include "match/ui/ScGrid.h"
#include "platform/KsmPrompter.h"
#include "reports/drtMatchSheets.h"
#include "reports/ui/KsmPrintRunner.h"
#include "data/ui/KsmCommandGuard.h"
#include "settings/keys/DisplaySettings.h"
#include "settings/keys/MatchSettings.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QProgressBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// The ids group the labels for colouring: ReadSettings and ApplyColours pick labels by id, not by
// name.
constexpr int kAverageId = 1000;  // averages, player and statistics labels
constexpr int kLegsId = 100;      // legs and sets labels
// The colour groups below do not include this id, so the games labels keep the colours given in
// NewLabel.
constexpr int kGamesId = 199;
const QColor kHeaderColour = ColorFromTColor(0xEDF1F1);

// The viewers open now, for the preferences to reach.
QList<TfrmShow*>& OpenViewers() {
    // The list does not own the viewers. The constructor adds each one and the destructor removes
    // it, so ApplyToViewers meets only living windows.
    static QList<TfrmShow*> viewers;
    return viewers;
}

// Halves are rounded away from zero, so 2.5 becomes 3.
int Round(double v) { return static_cast<int>(std::lround(v)); }

// The settings hold colours as signed numbers; the cast keeps their bits for ColorFromTColor.
QColor Colour(int v) { return ColorFromTColor(static_cast<quint32>(v)); }

// The leg-winner marker: a yellow arrow pointing at the winner's grid.
QPixmap WinnerPicture(bool left) {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 215, 0));
    p.setPen(Qt::black);
    // The first point is the tip: x = 2 points to the left grid, x = 22 to the right one.
    const QPolygon arrow = left ? QPolygon({QPoint(2, 12), QPoint(20, 2), QPoint(20, 22)})
                                : QPolygon({QPoint(22, 12), QPoint(4, 2), QPoint(4, 22)});
    p.drawPolygon(arrow);
    return pm;
}

// The id puts the label into a colour group, and top only makes the caption above it bold. The
// black and yellow set here remain wherever no colour is stored.
THLabel* NewLabel(QWidget* parent, const QString& name, const QString& header, int id, bool top) {
    auto* l = new THLabel(parent);
    l->setObjectName(name);
    l->SetHeader(header);
    l->SetId(id);
    l->SetColor(Qt::black);
    l->SetFontColor(Qt::yellow);
    QFont f(ArialFamily());
    f.setBold(true);
    l->setFont(f);
    QFont hf(ArialFamily(), 8);
    hf.setBold(top);
    l->SetHeaderFont(hf);
    l->SetHeaderColor(kHeaderColour);
    l->SetAlignment(Qt::AlignCenter);
    l->ScaleFontBy(0.8);
    return l;
}

QToolButton* NewButton(QWidget* parent, const QString& name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

// Places a counter label by its body; its caption takes three fifths of
// the body's height (less in a narrow body), as the scoring window's do.
void PlaceCounter(THLabel* l, const QRect& body) {
    l->SetBodyGeometry(body);
    QFont f = l->font();
    // The width limit keeps two-digit counters inside narrow bodies. A body 110 wide and 40 high
    // gets 24 pixels, one 50 wide and 60 high gets 25 instead of 36, and none goes below 6.
    f.setPixelSize(std::max(6, std::min(body.height() * 3 / 5, body.width() / 2)));
    l->setFont(f);
}

// These game types share the county handling: both teams are loaded, the headers carry the game
// number, and the figures under a name are the player's own.
bool IsCountyGame(const TBackupRec& r) {
    return r.FGameType == gtCounty || r.FGameType == gtSuperLeague || r.FGameType == gtCelticCup;
}

// Two rows a leg, left side first; a side missing from the store gets an
// empty row of its own, so later legs stay in their place.
QList<TBackupRec> PairedRows(const QList<TBackupRec>& stored) {
    // The map sorts by leg number, so the result is in leg order however the rows were stored. A
    // new entry starts with two null pointers. The pointers refer to elements of stored, which
    // must not change meanwhile.
    QMap<int, std::array<const TBackupRec*, 2>> legs;
    for (const TBackupRec& r : stored) {
        auto& slot = legs[r.FLegNum][r.FScoreside == ssLeft ? 0 : 1];
        // If a leg has two rows for the same side, the first one is kept.
        if (!slot) slot = &r;
    }
    QList<TBackupRec> rows;
    for (auto it = legs.cbegin(); it != legs.cend(); ++it) {
        for (int side = 0; side < 2; ++side) {
            if (const TBackupRec* r = it.value()[side]) {
                rows << *r;
                continue;
            }
            // A leg is in the map only because at least one side was found, so the other pointer
            // is valid here. Copying that row keeps the match, leg number and format. With leg 2
            // stored only for the right, the result is left 1, right 1, empty left 2, right 2.
            TBackupRec empty = *it.value()[1 - side];
            empty.FScoreside = side == 0 ? ssLeft : ssRight;
            empty.FPlayerName.clear();
            empty.FCountry.clear();
            empty.GridText.clear();
            empty.FPlayerId = 0;
            empty.FDartsUsed = empty.FTotalInLeg = empty.FCurrentPos = 0;
            // The empty side keeps the full starting score. Together with its empty grid text this
            // stops LoadLegSide from taking it for the winner.
            empty.FPointsLeft = empty.FGameFormat;
            empty.FLegsWon = empty.FSetsWon = 0;
            empty.FTotalPoints = empty.FTotalDarts = 0;
            empty.FTons = empty.FTonPlus = empty.FMaximums = 0;
            empty.FHighestOutshot = empty.FBestLeg = 0;
            empty.FGameShot = false;
            rows << empty;
        }
    }
    return rows;
}

} // namespace

// ---- creation -------------------------------------------------------------------------------

TfrmShow::TfrmShow(QWidget* parent) : QWidget(parent) {
    // The window deletes itself on closing, so nobody else may delete it or keep its pointer
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmShow"));
    resize(782, 523);
    setMinimumSize(790 - 8, 480 - 27);
    CreateControls();
    // The settings are applied to the controls, so these must exist first. m_created is set last,
    // because SetTopPanel and LayoutWindow do nothing visible until then and the window is laid
    // out once, complete.
    ReadSettings();
    OpenViewers() << this;
    m_created = true;
    LayoutWindow();
}

TfrmShow::~TfrmShow() { OpenViewers().removeAll(this); }

// Each control gets the window or one of its panels as parent, so Qt deletes them with the window.
void TfrmShow::CreateControls() {
    setAutoFillBackground(true);
    panTop = new TBgPanel(this);
    panTop->setObjectName(QStringLiteral("panTop"));
    panTop->SetPictureMode(pmStretched);
    labPlayerL = NewLabel(panTop, QStringLiteral("labPlayerL"), QString(), kAverageId, true);
    labPlayerR = NewLabel(panTop, QStringLiteral("labPlayerR"), QString(), kAverageId, true);
    for (THLabel* l : {labPlayerL, labPlayerR}) {
        l->SetFontColor(Qt::white);
        l->ScaleFontBy(0.9);
        l->SetCaption(QStringLiteral("PLAYER"));
        // The grids write the player's name into these labels later, and each new name must be
        // fitted to the width again. Connecting after the first caption is set keeps the
        // placeholder from starting a fit.
        connect(l, &THLabel::captionChanged, this, [this, l] { FitPlayerLabel(l); });
    }
    txtVlegs = NewLabel(panTop, QStringLiteral("txtVlegs"), QStringLiteral("LEGS"), kLegsId, true);
    txtHlegs = NewLabel(panTop, QStringLiteral("txtHlegs"), QStringLiteral("LEGS"), kLegsId, true);
    Vsets = NewLabel(panTop, QStringLiteral("Vsets"), QStringLiteral("SETS"), kLegsId, true);
    Hsets = NewLabel(panTop, QStringLiteral("Hsets"), QStringLiteral("SETS"), kLegsId, true);
    txtScoreL = NewLabel(panTop, QStringLiteral("txtScoreL"), QStringLiteral("GAMES"), kGamesId, true);
    txtScoreR = NewLabel(panTop, QStringLiteral("txtScoreR"), QStringLiteral("GAMES"), kGamesId, true);
    VSnitt = NewLabel(panTop, QStringLiteral("VSnitt"), QStringLiteral("AVERAGE"), kAverageId, true);
    HSnitt = NewLabel(panTop, QStringLiteral("HSnitt"), QStringLiteral("AVERAGE"), kAverageId, true);
    // The games counters stay hidden until LoadMatch finds a county match and the setting asks for
    // them.
    for (THLabel* l : {txtScoreL, txtScoreR}) l->hide();
    labBestOf = new QLabel(panTop);
    labBestOf->setObjectName(QStringLiteral("labBestOf"));
    labBestOf->hide();

    panMiddle = new TBgPanel(this);
    panMiddle->setObjectName(QStringLiteral("panMiddle"));
    imgV = new QLabel(panMiddle);
    imgV->setObjectName(QStringLiteral("imgV"));
    imgV->setPixmap(WinnerPicture(true));
    imgH = new QLabel(panMiddle);
    imgH->setObjectName(QStringLiteral("imgH"));
    imgH->setPixmap(WinnerPicture(false));
    imgH->hide();
    labScL = new QLabel(QStringLiteral("Visible scorelines"), panMiddle);
    labScL->setObjectName(QStringLiteral("labScL"));
    // The middle panel is narrow: the caption takes two lines there.
    labScL->setWordWrap(true);
    labScL->setAlignment(Qt::AlignCenter);
    spLines = new QSpinBox(panMiddle);
    spLines->setObjectName(QStringLiteral("spLines"));
    // The range limits only this box. ReadSettings hands the stored number of rows to the grids
    // directly.
    spLines->setRange(4, 8);
    panNav = new QWidget(panMiddle);
    panNav->setObjectName(QStringLiteral("panNav"));
    cmdFirst = NewButton(panNav, QStringLiteral("cmdFirst"), QStringLiteral("|<"), QStringLiteral("Go to first leg"));
    cmdPrev = NewButton(panNav, QStringLiteral("cmdPrev"), QStringLiteral("<"), QStringLiteral("Go to previous leg"));
    cmdNext = NewButton(panNav, QStringLiteral("cmdNext"), QStringLiteral(">"), QStringLiteral("Go to next leg"));
    cmdLast = NewButton(panNav, QStringLiteral("cmdLast"), QStringLiteral(">|"), QStringLiteral("Go to last leg"));
    cmdPrint = NewButton(panMiddle, QStringLiteral("cmdPrint"), QStringLiteral("Print"),
                         QStringLiteral("Print details with stats (BDO styled)"));
    cmdPrintSheets = NewButton(panMiddle, QStringLiteral("cmdPrintSheets"), QStringLiteral("Sheets"),
                               QStringLiteral("Print all scoresheets"));
    cmdExport = NewButton(panMiddle, QStringLiteral("cmdExport"), QStringLiteral("Export"),
                          QStringLiteral("Export scores in Ksm import format"));
    cmdAdvExpx =
        NewButton(panMiddle, QStringLiteral("cmdAdvExpx"), QStringLiteral("Advanced"), QStringLiteral("Advanced export"));
    // The button is created, connected and given a place like the others, but it is not shown.
    cmdAdvExpx->hide();
    connect(cmdFirst, &QToolButton::clicked, this, [this] { cmdFirstClick(); });
    connect(cmdPrev, &QToolButton::clicked, this, [this] { cmdPrevClick(); });
    connect(cmdNext, &QToolButton::clicked, this, [this] { cmdNextClick(); });
    connect(cmdLast, &QToolButton::clicked, this, [this] { cmdLastClick(); });
    connect(cmdPrint, &QToolButton::clicked, this, [this] { cmdPrintClick(); });
    connect(cmdPrintSheets, &QToolButton::clicked, this, [this] { cmdPrintSheetsClick(); });
    connect(cmdExport, &QToolButton::clicked, this, [this] { cmdExportClick(); });
    connect(cmdAdvExpx, &QToolButton::clicked, this, [this] { cmdAdvExpxClick(); });
    connect(spLines, &QSpinBox::valueChanged, this, [this] { spLinesBottomClick(); });

    panScoreL = new TBgPanel(this);
    panScoreL->setObjectName(QStringLiteral("panScoreL"));
    panScoreL->SetColor(Qt::yellow);
    panScoreR = new TBgPanel(this);
    panScoreR->setObjectName(QStringLiteral("panScoreR"));
    strScore1 = new TScoreGrid(panScoreL);
    strScore1->setObjectName(QStringLiteral("strScore1"));
    strScore1->SidePos = ssLeft;
    strScore2 = new TScoreGrid(panScoreR);
    strScore2->setObjectName(QStringLiteral("strScore2"));
    strScore2->SidePos = ssRight;
    // Each grid needs the other as its opponent, so the links are set after both are created.
    strScore1->SetOpponentGrid(strScore2);
    strScore2->SetOpponentGrid(strScore1);

    panDataLeft = new TBgPanel(this);
    panDataLeft->setObjectName(QStringLiteral("panDataLeft"));
    panDataRight = new TBgPanel(this);
    panDataRight->setObjectName(QStringLiteral("panDataRight"));
    // The position in this list is the index used for the labels elsewhere, in the link function
    // below and in LoadLegSide. A new order here has to be followed in both.
    static const char* const captions[7] = {"Darts", "Tons", "Ton+", "180's", "LWAT", "Best shot", "Best leg"};
    for (int i = 0; i < 7; ++i) {
        const QString h = QString::fromLatin1(captions[i]);
        LeftStats[i] = NewLabel(panDataLeft, QStringLiteral("labStatL%1").arg(i), h, kAverageId, false);
        RightStats[i] = NewLabel(panDataRight, QStringLiteral("labStatR%1").arg(i), h, kAverageId, false);
        if (i == 5)
            for (THLabel* l : {LeftStats[i], RightStats[i]}) l->ScaleFontBy(0.7);
    }
    // The grids write their figures into the labels linked here. Index 4, the "LWAT" label, is
    // left out because LoadLegSide fills it itself.
    const auto link = [](TScoreGrid* g, THLabel* player, THLabel* avg, THLabel* legs, THLabel* sets,
                         const std::array<THLabel*, 7>& stats) {
        g->SetPlayerLabel(player);
        g->SetShowAverage(avg);
        g->SetShowLegs(legs);
        g->SetShowSets(sets);
        g->SetShowDartsInLeg(stats[0]);
        g->SetShowTons(stats[1]);
        g->SetShowTonPlus(stats[2]);
        g->SetShowMaximums(stats[3]);
        g->SetShowBestOutshot(stats[5]);
        g->SetShowBestLeg(stats[6]);
    };
    link(strScore1, labPlayerL, VSnitt, txtVlegs, Vsets, LeftStats);
    link(strScore2, labPlayerR, HSnitt, txtHlegs, Hsets, RightStats);
    // The grids show stored legs only, so editing is switched off both in the grid's own logic and
    // in the Qt view.
    for (TScoreGrid* g : {strScore1, strScore2}) {
        g->AllowEdit = false;
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }

    stBar = new QStatusBar(this);
    stBar->setObjectName(QStringLiteral("stBar"));
    stBar->setSizeGripEnabled(false);
    pbLegs = new QProgressBar(stBar);
    pbLegs->setObjectName(QStringLiteral("pbLegs"));
    pbLegs->setFixedWidth(150);
    // The range stays empty until LoadMatch knows the number of legs. The bar also keeps the
    // current leg, which LegPosition reads back.
    pbLegs->setRange(0, 0);
    pbLegs->setValue(0);
    pbLegs->setTextVisible(false);
    stBar->addWidget(pbLegs);
}

// Runs once from the constructor and again for each open viewer through ApplyToViewers, so it must
// work before and after a match is loaded. It leaves m_rows and the cursor alone.
void TfrmShow::ReadSettings() {
    const int maxFrom = ksm::setting::MaxValueFrom.read();
    for (TScoreGrid* g : {strScore1, strScore2}) g->SetMaxValueFrom(maxFrom);
    ApplyColours();
    // Sets are shown only for matches played in sets.
    Vsets->hide();
    Hsets->hide();
    const bool top = ksm::setting::TopPanelAtTop.read();
    SetTopPanel(top);
    // Writing the value back stores it even where the read gave the default.
    ksm::setting::TopPanelAtTop.write(top);
    const int rows = ksm::setting::GridRows.read();
    const bool divider = ksm::setting::ShowDivider.read();
    const QColor scores = Colour(ksm::setting::ViewerScoresColour.read());
    const QColor left = Colour(ksm::setting::PointsLeftColour.read());
    const bool perSet = ksm::setting::PerSetStats.read();
    const QColor maxColour = Colour(ksm::setting::MaxColour.read());
    FTonColor = Colour(ksm::setting::TonColour.read());
    const bool tonColour = ksm::setting::ShowTonColour.read();
    const QColor dividerColour = Colour(ksm::setting::DividerColour.read());
    for (TScoreGrid* g : {strScore1, strScore2}) {
        g->SetVisibleRows(rows);
        g->UpdateLayout();
        g->SetShowDivider(divider);
        g->SetScoreColor(scores);
        g->SetLeftColor(left);
        g->PerSetStats = perSet;
        g->SetMaxColor(maxColour);
        g->TonColor = FTonColor;
        g->ShowToncolor = tonColour;
        g->SetDividerColor(dividerColour);
        g->viewport()->update();
    }
    {
        // Without the blocker the box would call spLinesBottomClick. A stored value outside its
        // range of 4 to 8 would then reach the grids in clamped form: 10 would come back as 8.
        const QSignalBlocker block(spLines);
        spLines->setValue(rows);
    }
    m_aveSize = ksm::setting::AverageSize.read();
    const QList<THLabel*> labels = findChildren<THLabel*>();
    // Sets either the header's background or its font colour for all labels of one id. These three
    // colours are applied whether stored or default, unlike the groups in ApplyColours.
    const auto headers = [&](int id, const QColor& c, bool background) {
        for (THLabel* l : labels)
            if (l->Id() == id) background ? l->SetHeaderColor(c) : l->SetHeaderFontColor(c);
    };
    headers(kAverageId, Colour(ksm::setting::StatsHeaderBack.read()), true);
    headers(kAverageId, Colour(ksm::setting::StatsHeaderFont.read()), false);
    headers(kLegsId, Colour(ksm::setting::LegsHeaderBack.read()), true);
    // The average size may have changed, so these labels are placed again. This also runs inside
    // the constructor, where LayoutWindow later repeats it with the final sizes.
    LayoutAverageLabels();
}

void TfrmShow::ApplyColours() {
    const QList<THLabel*> labels = findChildren<THLabel*>();
    // One row of the table below: the setting, the label group it applies to, whether it colours
    // the header or the body, and whether it is the background or the font.
    struct LabelColour {
        const ksm::setting::Colour* key;
        int id;
        bool header;
        bool background;
    };
    static const LabelColour groups[] = {{&ksm::setting::LegsHeaderFont, kLegsId, true, false},
                                         {&ksm::setting::StatsBack, kAverageId, false, true},
                                         {&ksm::setting::StatsFont, kAverageId, false, false},
                                         {&ksm::setting::LegsBack, kLegsId, false, true},
                                         {&ksm::setting::LegsFont, kLegsId, false, false}};
    for (const LabelColour& c : groups) {
        // Only a stored colour is applied. Without one the label keeps what CreateControls gave
        // it, such as the white font of the player labels.
        const std::optional<int> v = c.key->stored();
        if (!v) continue;
        const QColor col = Colour(*v);
        for (THLabel* l : labels) {
            if (l->Id() != c.id) continue;
            if (c.header) c.background ? l->SetHeaderColor(col) : l->SetHeaderFontColor(col);
            else c.background ? l->SetColor(col) : l->SetFontColor(col);
        }
    }
    // The areas are dark grey unless a colour is stored.
    const auto area = [](const ksm::setting::Colour& key) { return Colour(key.read()); };
    const QColor main = area(ksm::setting::AreaMiddle);
    // A copy of the palette is changed and set back, so its other roles are kept.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, main);
    setPalette(pal);
    panMiddle->SetColor(main);
    panScoreR->SetColor(main);
    // The middle panel's captions and buttons in black or white, whichever
    // stands out on its colour. A flat button shows a face of its own while
    // the mouse rests on it after a click: that face takes the panel's
    // colour, so its caption never turns white on white.
    const QColor text = qGray(main.rgb()) < 128 ? QColor(Qt::white) : QColor(Qt::black);
    for (QWidget* w : std::initializer_list<QWidget*>{labScL, cmdFirst, cmdPrev, cmdNext, cmdLast, cmdPrint,
                                                      cmdPrintSheets, cmdExport, cmdAdvExpx}) {
        QPalette p = w->palette();
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) p.setColor(role, text);
        if (w != labScL) p.setColor(QPalette::Button, main);
        w->setPalette(p);
    }
    for (TScoreGrid* g : {strScore1, strScore2}) g->NumDartsBgColor = main;
    panTop->SetColor(area(ksm::setting::AreaTop));
    panDataRight->SetColor(area(ksm::setting::AreaRight));
    panDataLeft->SetColor(area(ksm::setting::AreaLeft));

    // Without a stored mode the panels keep their own.
    const int mode = ksm::setting::WallpaperMode.stored().value_or(-1);
    if (mode != -1)
        for (TBgPanel* p : {panTop, panMiddle, panDataLeft, panDataRight}) p->SetPictureMode(mode);
    SetWallpaper(ksm::setting::Wallpaper.read(), mode);
    const bool average3 = ksm::setting::Average3.read();
    for (TScoreGrid* g : {strScore1, strScore2}) g->SetShow3dartAverage(average3);
    // The mode is kept in a member because LayoutWindow needs it again at every resize.
    m_statsMode = ksm::setting::StatsPanels.read();
    PlaceStatsPanels(m_statsMode);
}

void TfrmShow::SetWallpaper(const QString& fileName, int mode) {
    const QList<TBgPanel*> panels{panTop, panMiddle, panDataLeft, panDataRight};
    // An empty name removes the pictures, while a file that is missing or cannot be loaded leaves
    // the present ones in place.
    if (fileName.isEmpty()) {
        for (TBgPanel* p : panels) p->SetPicture(QPixmap());
        return;
    }
    QPixmap pm;
    if (!QFileInfo::exists(fileName) || !pm.load(fileName)) return;
    for (TBgPanel* p : panels) {
        p->SetPicture(pm);
        if (mode >= 0) p->SetPictureMode(mode);
    }
}

void TfrmShow::SetTopPanel(bool atTop) {
    m_topAtTop = atTop;
    // During construction only the flag is kept; the constructor lays the window out itself at the
    // end.
    if (m_created) LayoutWindow();
}

// ---- loading --------------------------------------------------------------------------------

int TfrmShow::MatchId() const { return strScore1->MatchId; }

int TfrmShow::LegPosition() const { return pbLegs->value(); }

// Values outside the bar's range are clamped, so the range must be set before the position.
void TfrmShow::SetProgress(int position) { pbLegs->setValue(std::clamp(position, 0, pbLegs->maximum())); }

// Fills the viewer from the store and shows leg LegNo, counted from 1. The order matters: rows,
// register check, format, left side, right side, then the headers that need both sides.
void TfrmShow::LoadMatch(int MatchId, int LegNo) {
    GuardCommand([&] {
        TKsmMatchlog log(SharedDb());
        // The player type is needed later by ShowTeamHeaders to find the play order.
        if (log.Load(MatchId, true)) FPlayerType = log.FPlayerType;
        m_rows = PairedRows(SavedLegsOfMatch(SharedDb(), MatchId));
        m_pos = -1;
        m_notInRegister.clear();
        if (m_rows.isEmpty()) return;  // laid out below
        // Each singles player is looked up once, however many legs he has, and ids of 0 or less
        // are skipped. LoadLegSide then reads m_notInRegister instead of asking the database at
        // every step.
        QSet<int> inRegister;
        for (const TBackupRec& r : m_rows) {
            const int id = r.FPlayerId;
            if (r.FMatchType != mtSingles || id <= 0 || inRegister.contains(id) || m_notInRegister.contains(id))
                continue;
            (PlayerInRegister(id, SharedDb()) ? inRegister : m_notInRegister).insert(id);
        }
        // PairedRows gives exactly two rows a leg, so half the rows is the number of legs.
        FLegCount = static_cast<int>(m_rows.size() / 2);
        // A leg beyond the last shows the last.
        const int leg = std::clamp(LegNo, 1, FLegCount);
        pbLegs->setRange(0, FLegCount);
        SetProgress(leg);
        // ApplyMatchFormat reads the row at the cursor, so the cursor goes to the first row before
        // it moves to the wanted leg.
        m_pos = 0;
        ApplyMatchFormat();
        // The left row of a leg counted from 1: leg 1 is at index 0, leg 3 at index 4. The right
        // row follows it.
        m_pos = 2 * leg - 2;
        const TBackupRec& left = Row();
        // In doubles the stored player id is the id of a pair, so the names come from TKsmPairs.
        // They are set only here, as LoadLegSide writes a header for singles alone.
        if (left.FMatchType == mtDoubles) {
            TKsmPairs pair;
            pair.SetConnection(SharedDb());
            pair.Load(left.FPlayerId, 0);
            for (THLabel* l : {labPlayerL, labPlayerR}) l->SetLabelPosition(lpAbove);
            labPlayerL->SetHeader(pair.FPlayer1.FName + QLatin1Char('/') + pair.FPlayer2.FName);
        } else if (left.FMatchType == mtTeam) {
            LoadTeamNames(left.FTeamId, FLeftNames);
        }
        LoadLegSide(true);
        ++m_pos;
        LoadLegSide(false);
        const TBackupRec& right = Row();
        if (right.FMatchType == mtSingles && IsCountyGame(right)) {
            // The team ids are read from the grids, so both sides must have been loaded before.
            // The teams stay in members because ShowCountyHeaders uses them again at each step.
            FLeftTeam = std::make_unique<TKsmTeamData>();
            FRightTeam = std::make_unique<TKsmTeamData>();
            FLeftTeam->SetConnection(SharedDb());
            FRightTeam->SetConnection(SharedDb());
            FLeftTeam->Load(strScore1->TeamId, ttCountyTeam, true);
            FRightTeam->Load(strScore2->TeamId, ttCountyTeam, true);
            ShowCountyHeaders();
            // County is the only one of the three county-like types that shows total games, and
            // only when the setting is on.
            const bool games =
                right.FGameType == gtCounty && ksm::setting::ShowTotalLegs.read();
            txtScoreL->setVisible(games);
            txtScoreR->setVisible(games);
            if (games) ShowCountyTotals(txtScoreL, txtScoreR, FLeftTeam.get(), FRightTeam.get());
        } else if (right.FMatchType == mtDoubles) {
            TKsmPairs pair;
            pair.SetConnection(SharedDb());
            pair.Load(right.FPlayerId, 0);
            labPlayerR->SetHeader(pair.FPlayer1.FName + QLatin1Char('/') + pair.FPlayer2.FName);
        } else if (right.FMatchType == mtTeam) {
            // The left names were read before the left side was loaded. ShowTeamHeaders needs both
            // lists, so it comes last.
            LoadTeamNames(right.FTeamId, FRightNames);
            ShowTeamHeaders();
        }
    });
    // The layout depends on the loaded match, as doubles use lower player labels and sets move the
    // counters.
    LayoutWindow();
}

// Takes what holds for the whole match from the row at the cursor. LoadMatch calls it with the
// cursor on the first row.
void TfrmShow::ApplyMatchFormat() {
    const TBackupRec& first = Row();
    strScore1->MatchId = first.FMatchId;
    for (TScoreGrid* g : {strScore1, strScore2}) g->GameType = first.FGameType;
    FMatchType = first.FMatchType;
    setWindowTitle(GetMatchTitle(first.FMatchId));
    const bool sets = IsSetPlayType(first.FGameType);
    Vsets->setVisible(sets);
    Hsets->setVisible(sets);
}

void TfrmShow::LoadTeamNames(int teamId, std::array<QString, 6>& names) {
    // The names sit at 1 to 5, matching the player numbers of the play order, and index 0 stays
    // empty. Clearing first keeps names of an earlier team from showing in places without a
    // player.
    names.fill(QString());
    TKsmTeamData team;
    team.SetConnection(SharedDb());
    team.Load(teamId, ttFourPersTeam, true);
    for (int i = 1; i <= 5 && i <= TKsmTeamData::MaxPlayers; ++i)
        if (const auto& p = team.FPlayers[i - 1]) names[i] = p->FName;
}

void TfrmShow::LoadLegSide(bool left) {
    // The row is changed as a copy, so m_rows keeps the stored values for the next visit to this
    // leg.
    TBackupRec rec = Row();
    // The colours and limits come from the viewer and not from the stored row, and the flags mark
    // the leg as neither editable nor running.
    rec.FTonColor = QColorToTColor(FTonColor);
    rec.FShowTonColor = true;
    rec.FTonValue = 100;
    rec.FTonPlusValue = 140;
    rec.FMaxValue = 180;
    rec.FAllowEdit = false;
    rec.FStartedMatch = false;
    // The single players of a pair or team are cleared; the viewer gets their names separately in
    // LoadMatch.
    rec.FPairPlayer1 = rec.FPairPlayer2 = 0;
    rec.FTeamPlayer1 = rec.FTeamPlayer2 = rec.FTeamPlayer3 = rec.FTeamPlayer4 = rec.FTeamPlayer5 = 0;
    // This is the starting value; a county player who can be loaded replaces it with his own type
    // below.
    rec.FPlayerType = ptMen;
    // The name stored with the leg, unless the player has left the register.
    if (rec.FMatchType == mtSingles)
        rec.FPlayerName = RecordedPlayerName(rec.FPlayerId, !m_notInRegister.contains(rec.FPlayerId), rec.FPlayerName);
    if (IsCountyGame(rec) && rec.FPlayerId > 0) {
        TKsmPlayer p;
        p.SetConnection(SharedDb());
        if (p.LoadById(rec.FPlayerId, 0, true)) rec.FPlayerType = static_cast<TPlayerType>(p.FPlayerType);
    }
    TScoreGrid* grid = left ? strScore1 : strScore2;
    THLabel* player = left ? labPlayerL : labPlayerR;
    // Only singles take the country as header. For doubles and teams the header holds names that
    // must not be overwritten here.
    if (rec.FMatchType == mtSingles) player->SetHeader(rec.FCountry);
    // Zero points left is not enough: the side must also have scores in its grid.
    const bool won = rec.FPointsLeft == 0 && !rec.GridText.isEmpty();
    // Each call sets both arrows. The right side is loaded second, so its result decides which
    // arrow remains.
    if (left) {
        imgV->setVisible(won);
        imgH->setVisible(!won);
    } else {
        imgH->setVisible(won);
        imgV->setVisible(!won);
    }
    // Under a county player's name his own figures, not his side's.
    ApplyCountyPlayerFigures(m_rows, rec);
    // The id is saved before the restore and put back into the left grid after it, because MatchId
    // reads it from there for printing and export.
    const int matchId = strScore1->MatchId;
    grid->RestoreFromBackup(rec);
    if (left) grid->MatchId = matchId;
    grid->UpdateLabels();
    // The view goes to the last row, so a leg longer than the grid shows its end.
    if (grid->model() && grid->model()->rowCount() > 0)
        grid->scrollTo(grid->model()->index(grid->model()->rowCount() - 1, 0));
    THLabel* lwat = left ? LeftStats[4] : RightStats[4];
    // A row without a player id, such as an empty one from PairedRows, shows 0 without a count
    // being made.
    lwat->SetCaption(QString::number(
        rec.FPlayerId > 0 ? CountLegsWonAgainstThrow(rec.FMatchId, rec.FPlayerId, rec.FLegNum) : 0));
}

// ---- headers ----------------------------------------------------------------------------------

void TfrmShow::ShowHeaders() {
    // Other matches need nothing here: the singles header comes from LoadLegSide, and the names of
    // a pair stay the same through the match.
    const TBackupRec& r = Row();
    if (r.FMatchType == mtSingles && IsCountyGame(r)) ShowCountyHeaders();
    else if (r.FMatchType == mtTeam) ShowTeamHeaders();
}

void TfrmShow::ShowCountyHeaders() {
    // The teams exist only after LoadMatch has read a county match.
    if (!FLeftTeam || !FRightTeam) return;
    // The sets won by both sides together are the games finished so far. When they reach the size
    // of the left team or pass 12, the headers keep what they show.
    const int s = strScore1->SetsWon + strScore2->SetsWon;
    if (s >= FLeftTeam->FCount || s > 12) return;
    int n = s + 1;
    // A game has just ended: no leg of the next one is won yet.
    if (s >= 1 && strScore1->LegsWon == 0 && strScore2->LegsWon == 0) n = s;
    // After twelve games the number stays at 12, except in the Celtic Cup, where a thirteenth can
    // follow.
    if (s == 12 && strScore1->GameType != gtCelticCup) n = 12;
    labPlayerL->SetHeader(QStringLiteral("(%1) %2").arg(n).arg(FLeftTeam->FTeam.FName));
    labPlayerR->SetHeader(QStringLiteral("(%1) %2").arg(n).arg(FRightTeam->FTeam.FName));
}

void TfrmShow::ShowTeamHeaders() {
    const TBackupRec& r = Row();
    // The deciding leg has its own players: in a best of 9 that is leg 9. A best-of value of 0
    // turns the test off, and Six Nations matches always use the play order.
    if (r.FGameType != gtSixNations && r.FLegNum >= r.FBestOfLegs && r.FBestOfLegs > 0) {
        TKsmTeamOrder order(SharedDb());
        order.LoadFromMatchLog(r.FMatchId);
        TKsmPlayer p1, p2;
        p1.SetConnection(SharedDb());
        p2.SetConnection(SharedDb());
        // In this branch the order holds ids from the match log, which are loaded as players. In
        // the branch below the same fields are positions from 1 to 5 in the team's list of names.
        p1.LoadById(order.FPlayer1No, 0, true);
        p2.LoadById(order.FPlayer2No, 0, true);
        labPlayerL->SetHeader(QStringLiteral("FINAL LEG-") + p1.FName);
        labPlayerR->SetHeader(QStringLiteral("FINAL LEG-") + p2.FName);
        return;
    }
    TKsmTeamOrder order(SharedDb());
    // The play order depends on the leg number, the player type and which of the two order tables
    // applies.
    order.LoadPlayOrder(r.FLegNum, FPlayerType,
                        r.FGameType == gtSixNations ? TKsmTeamOrder::SixNationsOrder : TKsmTeamOrder::TeamOfFourOrder);
    // A leg without a play-order row names nobody.
    const auto name = [](const std::array<QString, 6>& names, int no) {
        return no >= 1 && no <= 5 ? names[no] : QString();
    };
    labPlayerL->SetHeader(name(FLeftNames, order.FPlayer1No));
    labPlayerR->SetHeader(name(FRightNames, order.FPlayer2No));
}

// ---- stepping ---------------------------------------------------------------------------------

void TfrmShow::cmdFirstClick() {
    // The first leg takes records 1 and 2, so there is nothing to do while the cursor is on them.
    if (!Open() || RecNo() <= 2) return;
    // Team headers read the play order: when it cannot be read the headers
    // keep what they showed, the legs are shown all the same.
    ReadQuietly([&] {
        // The cursor is moved by hand between the two calls, as LoadLegSide reads the row at the
        // cursor and does not move it.
        m_pos = 0;
        SetProgress(1);
        LoadLegSide(true);
        ++m_pos;
        LoadLegSide(false);
        ShowHeaders();
    });
}

void TfrmShow::cmdPrevClick() {
    if (!Open() || RecNo() <= 2) return;
    // As in cmdFirstClick: headers that cannot be read keep what they showed.
    ReadQuietly([&] {
        // This counts from the right row of the present leg. On leg 3 the cursor is at 5; three
        // back is 2, the left row of leg 2, and the step below reaches its right row at 3.
        m_pos -= 3;
        LoadLegSide(true);
        ++m_pos;
        LoadLegSide(false);
        ShowHeaders();
        strScore1->UpdateLabels();
        strScore2->UpdateLabels();
        SetProgress(Row().FLegNum);
    });
}

void TfrmShow::cmdNextClick() {
    if (!Open() || RecNo() >= m_rows.size()) return;
    // From the right row the two passes step to the left and then the right row of the next leg:
    // from 5 to 6 and 7. The bound keeps the cursor inside the list.
    for (bool left : {true, false}) {
        m_pos = std::min<int>(m_pos + 1, static_cast<int>(m_rows.size()) - 1);
        LoadLegSide(left);
        ShowHeaders();
        SetProgress(Row().FLegNum);
    }
}

void TfrmShow::cmdLastClick() {
    if (!Open()) return;
    // The bar is moved outside the quiet block, so it shows the last leg even when the reading
    // below breaks off.
    SetProgress(pbLegs->maximum());
    // As in cmdFirstClick: headers that cannot be read keep what they showed.
    ReadQuietly([&] {
        // The left row of the last leg: with six rows this is index 4. The first pass then moves
        // on to 5 and the second stays there.
        m_pos = static_cast<int>(m_rows.size()) - 2;
        for (bool left : {true, false}) {
            LoadLegSide(left);
            ShowHeaders();
            // The cursor stays on the last row at the end.
            m_pos = std::min<int>(m_pos + 1, static_cast<int>(m_rows.size()) - 1);
        }
    });
}

void TfrmShow::spLinesBottomClick() {
    // The number of lines changes for this window only; the setting is not written here.
    for (TScoreGrid* g : {strScore1, strScore2}) {
        g->SetVisibleRows(spLines->value());
        g->UpdateLayout();
    }
}

// ---- printing and exports -------------------------------------------------------------------

namespace {

// The saved match in layout Layout on the program's printer, after the print dialog.
void PrintSavedMatch(int MatchId, int Layout) {
    PrintAfterDialog(false, [&](KsmReportDevice& printer) {
        PrintMatchSheets(MatchId, GetMatchTitle(MatchId), QString(), Layout, printer);
    });
}

} // namespace

// Both print buttons take the same way and differ only in the layout they ask for.
void TfrmShow::cmdPrintClick() { PrintSavedMatch(MatchId(), mslDetailed); }

void TfrmShow::cmdPrintSheetsClick() { PrintSavedMatch(MatchId(), mslScoreSheets); }

QString TfrmShow::ProposedFileName() const {
    QString folder;
    ExportFolder(folder);
    // The file name is made from the window title, which ApplyMatchFormat sets, so a match should
    // be loaded first.
    return MatchTitleFileName(folder, windowTitle());
}

namespace {

QString AskScoreFile(const QString& proposed) {
    ksm::FileDialogRequest r;
    r.kind = ksm::FileDialogKind::Save;
    r.caption = QStringLiteral("Export scores to file");
    // The dialog opens in the folder of the proposed name and asks before an existing file is
    // replaced. An empty answer means that the user cancelled, and both exports stop there.
    r.directory = QFileInfo(proposed).absolutePath();
    r.fileName = proposed;
    r.filter = QStringLiteral("Ksm Scores (*.sce)");
    r.defaultSuffix = QStringLiteral("sce");
    r.confirmOverwrite = true;
    return ksm::prompter().fileDialog(r);
}

} // namespace

void TfrmShow::cmdExportClick() {
    const QString file = AskScoreFile(ProposedFileName());
    if (file.isEmpty()) return;
    TKsmExport exporter;
    exporter.SetFileName(file);
    GuardCommand([&] {
        // The message stands in the same guarded block after the export, so it appears only when
        // the export has not thrown.
        exporter.ExportScores(MatchId());
        ShowInfo(QStringLiteral("Export done !"));
    });
}

void TfrmShow::cmdAdvExpxClick() {
    const QString file = AskScoreFile(ProposedFileName());
    if (file.isEmpty()) return;
    ExportTagged(MatchId(), file);
}

bool TfrmShow::ExportTagged(int MatchId, const QString& FileName) {
    // The caller gets the result of the guard. Match and file are parameters, so this works
    // without the dialog and for a match other than the one shown.
    return GuardCommand([&] {
        ExportTaggedMatch(MatchId, FileName);
        ShowInfo(QStringLiteral("Export done !"));
    });
}

// ---- layout -----------------------------------------------------------------------------------

QSize TfrmShow::sizeHint() const { return {782, 523}; }

void TfrmShow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    LayoutWindow();
}

void TfrmShow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // After a restore the averages take the restored size.
    if (e->type() == QEvent::WindowStateChange && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        LayoutAverageLabels();
}

// Places everything from the window's size, and the order matters: panels get their sizes first,
// then their positions, then come the labels that are measured from them.
void TfrmShow::LayoutWindow() {
    if (!m_created) return;
    const int W = width();
    const int H = height();
    const int barH = stBar->sizeHint().height();
    stBar->setGeometry(0, H - barH, W, barH);
    // At the first size of 782 by 523 the top panel is 144 high, each score panel 293 wide and
    // each statistics panel 54 wide.
    const int topH = Round(H * 0.275);
    panTop->setGeometry(0, m_topAtTop ? 0 : H - barH - topH, W, topH);
    const int scoreTop = m_topAtTop ? topH : 0;
    const int scoreH = H - barH - topH;
    const int scoreW = Round(W * 0.375);
    panScoreL->resize(scoreW, scoreH);
    panScoreR->resize(scoreW, scoreH);
    panScoreL->move(panScoreL->x(), scoreTop);
    panScoreR->move(panScoreR->x(), scoreTop);
    const int statsW = Round(W / 14.481);
    panDataLeft->resize(statsW, scoreH - 1);
    panDataRight->resize(statsW, scoreH - 1);
    // The horizontal places of the score and statistics panels depend on each other's widths, so
    // this follows the resizing above.
    PlaceStatsPanels(m_statsMode);
    for (TScoreGrid* g : {strScore1, strScore2}) {
        g->setGeometry(6, 6, scoreW - 12, scoreH - 12);
        g->UpdateLayout();
    }
    // Player labels: half the width each.
    const int T_w = panTop->width();
    const int T_h = panTop->height();
    // At a width of 782 both labels are 388 wide, from 0 and from 389, which leaves one free pixel
    // between them. Their vertical place is set by LayoutPlayerLabels.
    labPlayerL->setGeometry(0, labPlayerL->y(), W / 2 - 3, labPlayerL->height());
    labPlayerR->setGeometry(W / 2 - 2, labPlayerR->y(), W / 2 - 3, labPlayerR->height());
    LayoutPlayerLabels();
    // Legs and sets.
    const int setsW = Round(T_w / 8.5);
    // The counters end above the player labels' headers.
    const int playerTop = labPlayerL->y();
    // The counters start at 22, below their own captions, and stop two pixels above the player
    // labels' top. They are never lower than 10 pixels.
    const int setsH = std::max(10, std::min(T_h - Round(T_h / 2.7) - 22, playerTop - 22 - 2));
    const int centre = T_w / 2;
    // With sets shown, these take the centre and the legs move outside them at a reduced size.
    // Otherwise the legs take the central places and the full size.
    if (Vsets->isVisible() || Hsets->isVisible()) {
        PlaceCounter(Vsets, QRect(centre - 2 - setsW, 22, setsW, setsH));
        PlaceCounter(Hsets, QRect(centre + 2, 22, setsW, setsH));
        const int legsW = Round(setsW * 0.85);
        const int legsH = Round(setsH * 0.8);
        const int legsTop = txtVlegs->HeaderExtent() + 2;
        PlaceCounter(txtVlegs, QRect(Vsets->x() - 1 - legsW, legsTop, legsW, legsH));
        PlaceCounter(txtHlegs, QRect(Hsets->x() + Hsets->width() + 1, legsTop, legsW, legsH));
    } else {
        PlaceCounter(txtVlegs, QRect(centre - 1 - setsW, 22, setsW, setsH));
        PlaceCounter(txtHlegs, QRect(centre + 1, 22, setsW, setsH));
    }
    // The averages after the player labels and the legs: their height is
    // measured from the player labels of this size, their games labels from
    // these legs labels.
    LayoutAverageLabels();
    labBestOf->move(centre - labBestOf->width() / 2, txtVlegs->y() + txtVlegs->height() + 1);
    // The middle panel fills the space between the score panels.
    const int midLeft = panScoreL->x() + panScoreL->width();
    panMiddle->setGeometry(midLeft, scoreTop, std::max(0, panScoreR->x() - midLeft), H - scoreTop - barH -
                                                                                           (m_topAtTop ? 0 : topH));
    LayoutMiddle();
    LayoutStatsLabels(panDataLeft, LeftStats);
    LayoutStatsLabels(panDataRight, RightStats);
}

// Mode 0 puts the statistics at the window's outer edges, 1 puts them on the inner side of the
// score panels, and any other mode hides them. A negative mode counts as 0.
void TfrmShow::PlaceStatsPanels(int mode) {
    if (mode < 0) mode = 0;
    m_statsMode = mode;
    const int W = width();
    const int top = m_topAtTop ? panTop->height() + 1 : 1;
    for (TBgPanel* p : {panDataLeft, panDataRight}) p->move(p->x(), top);
    switch (mode) {
    case 0:
        panDataLeft->move(0, top);
        panDataRight->move(W - panDataRight->width(), top);
        // Here the score panels are placed from the statistics panels. At a width of 782 the left
        // one runs from 54 to 347 and the right one starts at 435, so 88 pixels remain between
        // them.
        panScoreL->move(panDataLeft->width(), panScoreL->y());
        panScoreR->move(panDataRight->x() - panScoreR->width(), panScoreR->y());
        panDataLeft->show();
        panDataRight->show();
        break;
    case 1:
        panScoreL->move(0, panScoreL->y());
        panScoreR->move(W - 1 - panScoreR->width(), panScoreR->y());
        // In this mode it is the other way round: the score panels go to the edges first and the
        // statistics follow from them.
        panDataLeft->move(panScoreL->width() + 1, top);
        panDataRight->move(panScoreR->x() - panDataRight->width(), top);
        panDataLeft->show();
        panDataRight->show();
        break;
    default:
        panScoreL->move(0, panScoreL->y());
        panScoreR->move(W - 1 - panScoreR->width(), panScoreR->y());
        panDataLeft->hide();
        panDataRight->hide();
        break;
    }
    // In mode 1 these panels lie over the middle panel, so they are raised to stay visible.
    panDataLeft->raise();
    panDataRight->raise();
}

void TfrmShow::LayoutStatsLabels(TBgPanel* panel, const std::array<THLabel*, 7>& labels) {
    const int header = labels[0]->HeaderHeight() + labels[0]->LabelSpacing();
    // Each of the seven labels gets a seventh of the panel for caption, body and a gap of two.
    // With a panel 378 high and a caption of 16, the body is 36 and the labels follow each other
    // every 54 pixels. All captions are taken to be as high as the first.
    const int h = std::max(4, panel->height() / 7 - header - 2);
    int top = header + 3;
    for (THLabel* l : labels) {
        PlaceCounter(l, QRect(2, top, std::max(4, panel->width() - 4), h));
        top += h + header + 2;
    }
}

void TfrmShow::LayoutMiddle() {
    const int w = panMiddle->width();
    imgV->setGeometry(1, 5, 24, 24);
    imgH->setGeometry(w - 1 - 24, 5, 24, 24);
    // The four leg buttons on one row where the panel is wide enough for
    // them, else on two rows of two, the buttons below moved down a row.
    const int perRow = w >= 4 * 28 ? 4 : 2;
    const int navRows = 4 / perRow;
    for (int i = 0; QToolButton* b : {cmdFirst, cmdPrev, cmdNext, cmdLast}) {
        b->setGeometry(28 * (i % perRow), 28 * (i / perRow), 26, 26);
        ++i;
    }
    // The caption may wrap, so its height is asked for at this width, and the box below moves down
    // when the text needs more room.
    labScL->setGeometry(2, 32, std::max(0, w - 4), labScL->heightForWidth(std::max(1, w - 4)));
    spLines->adjustSize();
    spLines->move((w - spLines->width()) / 2, std::max(60, labScL->geometry().bottom() + 3));
    const int navW = 28 * perRow - 2;
    panNav->setGeometry((w - navW) / 2, 100, navW, 28 * navRows - 2);
    // A second row of leg buttons pushes the print and export buttons down by 28; with a single
    // row this is 0.
    const int below = 28 * (navRows - 1);
    for (int i = 0; QToolButton* b : {cmdPrint, cmdPrintSheets, cmdExport, cmdAdvExpx})
        b->setGeometry((w - 80) / 2, 140 + below + 30 * i++, 80, 26);
}

void TfrmShow::LayoutAverageLabels() {
    const int W = width();
    const int H = height();
    int w = 0, h = 0;
    // Size 1 takes its height from the window, less the player label and the caption. Other sizes
    // keep a fixed shape: at a width of 782 the label is 88 by 32.
    if (m_aveSize == 1) {
        w = Round(W / 5.21);
        h = Round(H * 0.2554) - labPlayerL->height() - VSnitt->HeaderExtent() - 4;
    } else {
        w = Round(W / 8.886);
        h = Round(w / 2.75);
    }
    const int top = VSnitt->HeaderExtent() + 2;
    // They end above the player labels' headers, as the legs labels do: a
    // maximised viewer's averages never cover the names.
    h = std::max(std::min(h, labPlayerL->y() - 2 - top), 10);
    PlaceCounter(VSnitt, QRect(4, top, w, h));
    PlaceCounter(HSnitt, QRect(panTop->width() - 4 - w, top, w, h));
    // The games labels are four fifths of the legs labels and stand just inside the averages, so
    // the legs labels must have been placed before.
    const int gw = Round(txtVlegs->width() * 0.8);
    const int gh = Round(txtVlegs->height() * 0.8);
    PlaceCounter(txtScoreL, QRect(VSnitt->x() + VSnitt->width() + 1, top, gw, gh));
    PlaceCounter(txtScoreR, QRect(HSnitt->x() - 1 - gw, top, gw, gh));
}

void TfrmShow::LayoutPlayerLabels() {
    const int T_h = panTop->height();
    const bool pairs = FMatchType == mtDoubles;
    // Doubles get lower labels, which leaves more room above them. With a top panel of 144 a
    // single's label is 48 high and a pair's 33; the header then has its minimum of 20 in both
    // cases.
    const int labelH = std::max(8, Round(T_h * (pairs ? 0.23 : 0.3333)));
    const int headerH = std::max(20, Round(labelH / (pairs ? 2.1 : 2.5)));
    // A label 48 high gets a font of 34 pixels and a header font of 15.
    const int fontSize = std::max(6, Round(labelH / 1.4));
    for (THLabel* l : {labPlayerL, labPlayerR}) {
        l->SetHeaderHeight(headerH);
        const QRect body(l->x(), T_h - 3 - labelH, l->width(), labelH);
        l->SetBodyGeometry(body);
        QFont f = l->font();
        f.setPixelSize(fontSize);
        l->setFont(f);
        QFont hf = l->HeaderFont();
        hf.setPixelSize(std::max(10, Round(fontSize * 0.45)));
        l->SetHeaderFont(hf);
    }
    // The fit runs after the loop, when both labels have their full font again. It may shrink the
    // other label too, and inside the loop the second label's reset would undo that.
    FitPlayerLabel(labPlayerR);
    FitPlayerLabel(labPlayerL);
}

void TfrmShow::FitPlayerLabel(THLabel* label) {
    // Changing the caption below can raise captionChanged, which calls this method again. The flag
    // stops that inner call.
    if (m_fitting || !label) return;
    m_fitting = true;
    const QString upper = label->Caption().toUpper();
    if (upper != label->Caption()) label->SetCaption(upper);
    // The placeholder is not fitted, so it cannot shrink the font of the other label.
    if (upper != QStringLiteral("PLAYER")) {
        const auto textWidth = [&] { return QFontMetrics(label->CaptionFont()).horizontalAdvance(upper); };
        // Each round takes five per cent off, for example 34, 32, 30, and at most six rounds are
        // made, so a very long name may still be too wide. A name that fits at once needs 10
        // pixels to spare; after a step more than 5 are enough.
        for (int round = 0; round < 6; ++round) {
            if (label->width() >= textWidth() + 10) break;
            QFont f = label->font();
            f.setPixelSize(std::max(1, Round(f.pixelSize() * 0.95)));
            label->setFont(f);
            if (textWidth() + 5 < label->width()) break;
        }
        THLabel* other = label == labPlayerL ? labPlayerR : labPlayerL;
        // Both names are to have the same size, so the larger font follows the smaller. It grows
        // again only when LayoutPlayerLabels sets the full size.
        if (label->font().pixelSize() < other->font().pixelSize()) {
            QFont f = other->font();
            f.setPixelSize(label->font().pixelSize());
            other->setFont(f);
        }
    }
    m_fitting = false;
}

// ---- opening ----------------------------------------------------------------------------------

TfrmShow* OpenMatchViewer(QMdiArea* area, int LegNo, const QString& MatchIdText) {
    auto* form = new TfrmShow;
    if (area) {
        // Inside the main window the form becomes the content of a subwindow, which deletes itself
        // on closing. Without an area it is a window of its own.
        QMdiSubWindow* sub = area->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    // The id text compares as text, as the callers pass it.
    if (MatchIdText.compare(QStringLiteral("0")) > 0) form->LoadMatch(MatchIdText.toInt(), LegNo);
    form->show();
    // The pointer is good only while the window is open, because the viewer deletes itself.
    return form;
}

void ApplyToViewers() {
    // In a finished viewer ReadSettings also lays the window out again, through SetTopPanel, so
    // new colours and positions show without reloading the match.
    for (TfrmShow* v : OpenViewers()) v->ReadSettings();
}
