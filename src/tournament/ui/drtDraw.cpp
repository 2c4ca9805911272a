// The tournament window: its controls, settings, sheets, messages and the
// background picture of printed draw sheets.

#include "tournament/ui/drtDraw.h"

#include "controls/KsmFlowLayout.h"
#include "controls/valuespin.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Services.h"
#include "data/objects/drtObjects_Util.h"
#include "data/ui/KsmCommandGuard.h"
#include "data/ui/drtUtilsUi.h"
#include "match/KmMessages.h"
#include "platform/KsmSettings.h"
#include "settings/keys/TournamentSettings.h"
#include "tournament/knockout/DrawSheet_Names.h"
#include "tournament/knockout/store/Tournament_DbStore.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "tournament/knockout/ui/drtDraw_Knockout.h"
#include "tournament/knockout/ui/drtDraw_Stats.h"
#include "tournament/entries/ui/drtTourplayer.h"
#include "tournament/pentathlon/ui/drtDraw_Pentathlon.h"
#include "tournament/publish/ui/DrawFtpSettingsPage.h"
#include "tournament/publish/ui/DrawWebSettingsPage.h"
#include "tournament/roundrobin/ui/RoundRobin.h"
#include "tournament/roundrobin/ui/RoundRobinPage.h"
#include "tournament/roundrobin/ui/drtSortRR.h"
#include "tournament/ui/drtDraw_List.h"
#include "tournament/wdf/ui/drtDraw_Wdf.h"
#include "tournament/wdf/ui/drtDraw_WdfTables.h"
#include "tournament/wdf/ui/drtWdftables.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QProgressBar>
#include <QSlider>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr quint32 kWindowColour = 12958644;
constexpr int kMinWidth = 680, kMinHeight = 400;
// The design width is what the spin box holds while the page is being built; LoadSettings then
// puts the stored width in its place.
constexpr int kBoxWidthMin = 8, kBoxWidthMax = 300, kBoxWidthDesign = 190;
constexpr int kBoxWidthDefault = ksm::setting::DrawBoxWidth.entry.def;
// The smallest font size is used twice: as the spin box's lower limit, and in LoadSettings as the
// test for a stored size that cannot be used.
constexpr int kPrintFontMin = 8, kPrintFontDefault = ksm::setting::DrawFontSize.entry.def;

QToolButton* ToolButton(QToolBar* bar, const char* name, const QString& text, const QString& hint, bool enabled) {
    return AddToolButton(bar, name, text, hint, enabled);
}

} // namespace

// ---- creation ---------------------------------------------------------------------

TfrmDraw::TfrmDraw(QMdiArea* area) : QMdiSubWindow(nullptr) {
    // Closing deletes the window, so a pointer returned by ShowTournamentWindow must not be used
    // after the window has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmDraw"));
    setWindowTitle(QStringLiteral("Tournament mode"));
    setParentWindow(MainWindowHandle);
    setMinimumSize(kMinWidth, kMinHeight);
    m_records = std::make_unique<TTournamentDbStore>(SharedDb());
    // Changes are subscribed to before the controls exist. DrawChanged therefore tests rrPage and
    // drawPage before it passes anything to them.
    m_drawNotice = TDrawChangeNotice::Subscribe([this](const TDrawChange& c) { DrawChanged(c); });
    // The order from here on matters. The Connect methods need the buttons and pages made by
    // CreateControls, and LoadSettings comes last because it fills those controls and then moves
    // and resizes the window, replacing the design size set just before it.
    CreateControls();
    rrPage->LoadStyles();
    ConnectExchangeCommands();
    ConnectPrintCommands();
    ConnectPublishCommands();
    ConnectWdfTables();
    if (area) area->addSubWindow(this);
    resize(DesignWidth, DesignHeight);
    LoadSettings();
}

// ---- WDF tables ------------------------------------------------------------------------

void TfrmDraw::ConnectWdfTables() {
    // The tournament id is read at the moment of the click, so the command applies to whatever the
    // main sheet shows then and not to what it showed when the window was built.
    connect(cmdWdf, &QToolButton::clicked, this,
            [this] { AssignTournamentToWdf(MainSheet().Bracket().TournamentId, this); });
    // The page calls back through this function because the standings window needs the MDI area,
    // which the tournament window knows. The combo's text is read at call time, so the caption
    // follows the current choice.
    rrPage->OnSortGroup = [this](TRoundRobin& group) {
        ShowGroupStandings(mdiArea(), group, rrPage->cmbRR->currentText());
    };
}

TfrmDraw::~TfrmDraw() {
    // FormDestroy: the tournament objects of the list go with its lines; the
    // draw page lets go of the database with its sheets.
    CloseSharedPlayerPool();
}

// Called from the destructor's body, which runs before members are destroyed and before Qt deletes
// the child widgets. The pool is thus told to close while this window's pages are still there.
void TfrmDraw::CloseSharedPlayerPool() {
    // The pool is shared by every tournament window and serves one sheet at a
    // time: it must not outlive the tournament it was filling.
    CloseTournamentPool(QStringLiteral("Closing...."));
}

void TfrmDraw::cmdAddClick() {
    // The pool of the Draw page fills the main sheet; the Round Robin page's
    // pool lists players for its groups. Other pages have no pool.
    QWidget* page = pg1->currentWidget();
    if (page == tbDraw) {
        drawPage->OpenPool();
    } else if (page == tbRR) {
        // An id above 0 means the page is showing a round robin, and the page opens the pool for
        // it. Without one, the window's own method opens the pool instead.
        if (rrPage->ShownId() > 0) rrPage->OpenRoundRobinPool();
        else ShowRoundRobinPagePool();
    }
}

// On any page but Draw the click does nothing, so a random draw cannot change a sheet the user is
// not looking at.
void TfrmDraw::cmdRandomClick() {
    if (pg1->currentWidget() == tbDraw) drawPage->RandomDraw();
}

// Makes a new window on every call and never looks for one already open, so several can stand side
// by side. The settings are loaded by the constructor, before show, so the window appears at its
// stored place.
TfrmDraw* ShowTournamentWindow(QMdiArea* area) {
    auto* w = new TfrmDraw(area);
    w->show();
    return w;
}

void TfrmDraw::CreateControls() {
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, ColorFromTColor(kWindowColour));
    client->setPalette(pal);
    client->setAutoFillBackground(true);
    auto* root = new QVBoxLayout(client);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // The tool bar has to be made before the pages: CreateDrawPage hands the progress bar to the
    // draw page and connects the Clear, Reload, Time and Search buttons and the group list, all of
    // which are created here.
    root->addWidget(CreateToolBar());

    pg1 = new QTabWidget(client);
    pg1->setObjectName(QStringLiteral("pg1"));
    tbTour = CreateTournamentPage();
    CreateDrawPage();
    // This page and the four after it are kept under two pointers to the same object: the tb one
    // stands for the tab, the other gives access to the page's own methods.
    tbStat = statsPage = new TTournamentStatsPage;
    // The page receives a function instead of a value, so the window handle is asked for when it
    // is needed.
    tbRR = rrPage = new TRoundRobinPage([this] { return handle(); });
    tbWdf = wdfPage = new TWdfDrawPage;
    tbPenth = pentPage = new TPentathlonPage;
    pentPage->TargetWindow = handle();
    tbTab = wdfTables = new TWdfTablesPage;
    // The pointers are copied into this array here, so all seven pages must exist by now. The
    // array of object names below runs in the same order, and a new page needs an entry in both as
    // well as a higher loop count.
    const std::pair<QWidget*, const char*> pages[] = {
        {tbTour, "Tournaments"}, {tbDraw, "Draw"},       {tbStat, "Tournament stats"}, {tbRR, "Round Robin"},
        {tbWdf, "WDF Draw"},     {tbPenth, "Pentathlon"}, {tbTab, "WDF Tables"}};
    const char* const names[] = {"tbTour", "tbDraw", "tbStat", "tbRR", "tbWdf", "tbPenth", "tbTab"};
    for (int i = 0; i < 7; ++i) {
        pages[i].first->setObjectName(QString::fromLatin1(names[i]));
        pg1->addTab(pages[i].first, QString::fromLatin1(pages[i].second));
    }
    root->addWidget(pg1, 1);
    setWidget(client);
}

QWidget* TfrmDraw::CreateToolBar() {
    // The commands stand in groups, separated as on a tool bar; where the
    // window is too narrow for one row the groups wrap onto a second, so no
    // command ever hides behind an overflow button.
    tBar = new QWidget(client);
    tBar->setObjectName(QStringLiteral("tBar"));
    auto* flow = new KsmFlowLayout(tBar);
    // Disabled captions stay readable on the window's colour.
    QPalette pal = tBar->palette();
    for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        pal.setColor(QPalette::Disabled, role, QColor(88, 88, 88));
    tBar->setPalette(pal);
    QToolBar* group = nullptr;
    // The separator goes in front of a group, and only if the layout already holds one. The count
    // is tested before the new group is added, so the first group gets none. Because group is
    // captured by reference, the buttons that follow land in the newest group.
    const auto newGroup = [&] {
        group = new QToolBar(tBar);
        group->setMovable(false);
        if (flow->count() > 0) group->addSeparator();
        flow->addWidget(group);
        return group;
    };
    newGroup();
    cmdClose = ToolButton(group, "cmdClose", QStringLiteral("Close"), QStringLiteral("Close tournament form"), true);
    newGroup();
    cmdPrint = ToolButton(group, "cmdPrint", QStringLiteral("Print"), QStringLiteral("Print drawsheet..."), true);
    cmdPrintPrview =
        ToolButton(group, "cmdPrintPrview", QStringLiteral("Preview"), QStringLiteral("Print preview"), true);
    newGroup();
    cmdNew = ToolButton(group, "cmdNew", QStringLiteral("New"), QStringLiteral("Create a new tournament..."), true);
    cmdAdd = ToolButton(group, "cmdAdd", QStringLiteral("Add"), QStringLiteral("Add players to draw...."), false);
    cmdRandom = ToolButton(group, "cmdRandom", QStringLiteral("Random"), QStringLiteral("Do a random draw"), false);
    cmdRefresh = ToolButton(group, "cmdRefresh", QStringLiteral("Reload"), QStringLiteral("Reload draw"), false);
    cmdExportDraw =
        ToolButton(group, "cmdExportDraw", QStringLiteral("Export"), QStringLiteral("Export draw to file"), false);
    cmdImport = ToolButton(group, "cmdImport", QStringLiteral("Import"), QStringLiteral("Import draw"), true);
    newGroup();
    cmdClear = ToolButton(group, "cmdClear", QStringLiteral("Clear"),
                          QStringLiteral("Remove all players from current draw"), false);
    newGroup();
    cmdEdit = ToolButton(group, "cmdEdit", QStringLiteral("Edit"), QStringLiteral("Edit tournament settings"), false);
    newGroup();
    cmdSortPrint = ToolButton(group, "cmdSortPrint", QStringLiteral("Alpha list"), QString(), false);
    cmdList = ToolButton(group, "cmdList", QStringLiteral("Cards"), QStringLiteral("Assignment cards...."), false);
    newGroup();
    cmdTime = ToolButton(group, "cmdTime", QStringLiteral("Time"), QStringLiteral("Set time and board"), false);
    cmdListe = ToolButton(group, "cmdListe", QStringLiteral("Results"), QStringLiteral("Results from draw"), false);
    cmdPub = ToolButton(group, "cmdPub", QStringLiteral("HTML"), QString(), true);
    newGroup();
    cmdSearch =
        ToolButton(group, "cmdSearch", QStringLiteral("Search"), QStringLiteral("Search for player in draw"), true);
    cmdWdf = ToolButton(group, "cmdWdf", QStringLiteral("WDF"),
                        QStringLiteral("Assign tournament to WDF table\n(Europe and World Cup)"), false);
    newGroup();
    auto* goTo = new QLabel(QStringLiteral("Go to "), group);
    goTo->setObjectName(QStringLiteral("labGoTo"));
    group->addWidget(goTo);
    cmbGroup = new QComboBox(group);
    cmbGroup->setObjectName(QStringLiteral("cmbGroup"));
    // Wide enough for "Group 64", the most a draw has.
    cmbGroup->setMinimumContentsLength(8);
    // The width follows the minimum length set above and not the entries, so the tool bar does not
    // shift when the list is filled or cleared.
    cmbGroup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbGroup->setEnabled(false);
    group->addWidget(cmbGroup);
    newGroup();
    // Empty until a draw loads: a range of 0..0 would show a busy bar.
    pgBarLoad = new QProgressBar(group);
    pgBarLoad->setObjectName(QStringLiteral("pgBarLoad"));
    ResetLoadProgress();
    pgBarLoad->setFixedWidth(120);
    pgBarLoad->setTextVisible(false);
    group->addWidget(pgBarLoad);

    connect(cmdClose, &QToolButton::clicked, this, [this] { close(); });
    connect(cmdNew, &QToolButton::clicked, this, [this] { cmdNewClick(); });
    connect(cmdEdit, &QToolButton::clicked, this, [this] { cmdEditClick(); });
    connect(cmdAdd, &QToolButton::clicked, this, [this] { cmdAddClick(); });
    connect(cmdRandom, &QToolButton::clicked, this, [this] { cmdRandomClick(); });
    connect(cmdList, &QToolButton::clicked, this, [this] { cmdListClick(); });
    return tBar;
}

QWidget* TfrmDraw::CreateTournamentPage() {
    auto* page = new QWidget;
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(new QLabel(QStringLiteral("Tournaments in database (double click to open in drawsheet)"), page));
    lay->addWidget(new QLabel(QStringLiteral("Select a tournament and right click for extended options"), page));
    lstTournaments = new QListWidget(page);
    lstTournaments->setObjectName(QStringLiteral("lstTournaments"));
    // The list may then take one row's size for all of them, which keeps long lists quick. The
    // delegate must give every row the same height, or rows would be drawn in the wrong place.
    lstTournaments->setUniformItemSizes(true);
    lstTournaments->setItemDelegate(new TTournamentListDelegate(lstTournaments));
    lstTournaments->setContextMenuPolicy(Qt::CustomContextMenu);
    // Key presses on the list pass through this window's eventFilter first, which is how the
    // Delete key comes to delete a tournament.
    lstTournaments->installEventFilter(this);
    lay->addWidget(lstTournaments, 1);

    mnuExpdraw = new QMenu(this);
    mnuExpdraw->setObjectName(QStringLiteral("mnuExpdraw"));
    mnuEport = mnuExpdraw->addAction(QStringLiteral("Export selected draw to file"));
    mnuEport->setObjectName(QStringLiteral("mnuEport"));
    mnuEport->setEnabled(false);
    mnuExpdraw->addSeparator();
    mnuListView = mnuExpdraw->addAction(QStringLiteral("List view selected draw"));
    mnuListView->setObjectName(QStringLiteral("mnuListView"));
    mnuListView->setStatusTip(QStringLiteral("Open the draw in list view in a separate window"));
    mnuListView->setEnabled(false);
    mnuChangeDate = mnuExpdraw->addAction(QStringLiteral("Change date"));
    mnuChangeDate->setObjectName(QStringLiteral("mnuChangeDate"));
    connect(mnuChangeDate, &QAction::triggered, this, [this] { mnuChangeDateClick(); });
    // A scroll area reports the click in the coordinates of its viewport, so the viewport has to
    // do the conversion to screen coordinates. Converting through the list itself would shift the
    // menu by the width of the frame.
    connect(lstTournaments, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuExpdraw->popup(lstTournaments->viewport()->mapToGlobal(at)); });
    connect(lstTournaments, &QListWidget::itemDoubleClicked, this, [this] { lstTournamentsDblClick(); });

    pgS = new QTabWidget(page);
    pgS->setObjectName(QStringLiteral("pgS"));
    tbDs = CreateDrawSettingsPage();
    tbFtp = ftpPage = new TDrawFtpSettingsPage;
    tbHtml = htmlPage = new TDrawWebSettingsPage;
    pgS->addTab(tbDs, QStringLiteral("Draw sheet settings"));
    pgS->addTab(tbFtp, QStringLiteral("FTP settings"));
    pgS->addTab(tbHtml, QStringLiteral("HTML output settings"));
    lay->addWidget(pgS);
    return page;
}

QWidget* TfrmDraw::CreateDrawSettingsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tbDs"));
    auto* grid = new QGridLayout(page);
    cmbSingles = new QComboBox(page);
    cmbSingles->setObjectName(QStringLiteral("cmbSingles"));
    for (const QString& c : SinglesNameCaptions()) cmbSingles->addItem(c);
    cmbPairs = new QComboBox(page);
    cmbPairs->setObjectName(QStringLiteral("cmbPairs"));
    for (const QString& c : PairsNameCaptions()) cmbPairs->addItem(c);
    chkUpper = new QCheckBox(QStringLiteral("Print in upper case"), page);
    chkUpper->setObjectName(QStringLiteral("chkUpper"));
    // The values given to the controls in this method are starting values. LoadSettings overwrites
    // them once all pages exist, and the signals are connected only at the end, so setting them
    // here stores nothing.
    chkUpper->setChecked(true);
    chkFont = new QCheckBox(QStringLiteral("Override font size in printout"), page);
    chkFont->setObjectName(QStringLiteral("chkFont"));
    spFont = new TValueSpinEdit(page);
    spFont->setObjectName(QStringLiteral("spFont"));
    spFont->setMinValue(kPrintFontMin);
    spFont->setMaxValue(30);
    spFont->setValue(kPrintFontDefault);
    spFont->setEditorEnabled(false);
    spFont->setEnabled(false);
    spBoxWidth = new TValueSpinEdit(page);
    spBoxWidth->setObjectName(QStringLiteral("spBoxWidth"));
    spBoxWidth->setMinValue(kBoxWidthMin);
    spBoxWidth->setMaxValue(kBoxWidthMax);
    spBoxWidth->setValue(kBoxWidthDesign);
    spBoxWidth->setEditorEnabled(false);
    chkBgPrint = new QCheckBox(QStringLiteral("Background picture in printout"), page);
    chkBgPrint->setObjectName(QStringLiteral("chkBgPrint"));
    txtBgPic = new QLineEdit(page);
    txtBgPic->setObjectName(QStringLiteral("txtBgPic"));
    txtBgPic->setReadOnly(true);
    txtBgPic->setToolTip(QStringLiteral("Draw sheet background picture name"));
    const auto button = [page](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(page);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        return b;
    };
    cmdOpenPic = button("cmdOpenPic", QStringLiteral("..."), QStringLiteral("Set background picture in draw sheet"));
    cmdDelbg = button("cmdDelbg", QStringLiteral("X"), QStringLiteral("Delete background picture from database"));
    cmdHelpBg = button("cmdHelpBg", QStringLiteral("?"), QStringLiteral("Background image help"));
    prPageH = new QSlider(Qt::Horizontal, page);
    prPageH->setObjectName(QStringLiteral("prPageH"));
    // Both sliders start in the middle of their range: 145 of 290 across and 105 of 210 down.
    prPageH->setRange(0, 290);
    prPageH->setValue(145);
    prPageV = new QSlider(Qt::Vertical, page);
    prPageV->setObjectName(QStringLiteral("prPageV"));
    prPageV->setRange(0, 210);
    prPageV->setValue(105);
    labPosH = new QLabel(QStringLiteral("0"), page);
    labPosH->setObjectName(QStringLiteral("labPosH"));
    labPosV = new QLabel(QStringLiteral("0"), page);
    labPosV->setObjectName(QStringLiteral("labPosV"));

    grid->addWidget(new QLabel(QStringLiteral("Singles"), page), 0, 0);
    grid->addWidget(cmbSingles, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Pairs/Triples"), page), 1, 0);
    grid->addWidget(cmbPairs, 1, 1);
    grid->addWidget(chkUpper, 2, 0, 1, 2);
    grid->addWidget(chkFont, 3, 0);
    grid->addWidget(spFont, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Box width"), page), 4, 0);
    grid->addWidget(spBoxWidth, 4, 1);
    grid->addWidget(chkBgPrint, 0, 2, 1, 3);
    grid->addWidget(txtBgPic, 1, 2);
    grid->addWidget(cmdOpenPic, 1, 3);
    grid->addWidget(cmdDelbg, 1, 4);
    grid->addWidget(prPageH, 2, 2);
    grid->addWidget(labPosH, 2, 3);
    grid->addWidget(prPageV, 3, 2, 2, 1);
    grid->addWidget(labPosV, 3, 3);
    grid->addWidget(cmdHelpBg, 4, 4);

    // The activated signal of a combo box and the clicked signal of a check box come from the user
    // alone, not from setCurrentIndex or setChecked. Loading the settings into these controls
    // therefore does not write them back. The sliders below use valueChanged, which does fire on
    // setValue, and need their signals blocked while loading.
    connect(cmbSingles, &QComboBox::activated, this, [this] { ApplySinglesFormat(); });
    connect(cmbPairs, &QComboBox::activated, this, [this] { ApplyPairsFormat(); });
    connect(chkUpper, &QCheckBox::clicked, this, [this] { ksm::setting::DrawUpperCase.write(chkUpper->isChecked()); });
    connect(chkFont, &QCheckBox::clicked, this, [this] {
        ksm::setting::DrawOwnFont.write(chkFont->isChecked());
        spFont->setEnabled(chkFont->isChecked());
    });
    // Up and down arrows share one handler per spin box. The font arrows only store the size,
    // while the width arrows also resize the sheets through spBoxWidthClick.
    for (auto sig : {&TValueSpinEdit::OnTopClick, &TValueSpinEdit::OnBottomClick}) {
        connect(spFont, sig, this, [this] { ksm::setting::DrawFontSize.write(spFont->AsInteger()); });
        connect(spBoxWidth, sig, this, [this] { spBoxWidthClick(); });
    }
    connect(chkBgPrint, &QCheckBox::clicked, this, [this] { chkBgPrintMouseUp(); });
    connect(cmdOpenPic, &QToolButton::clicked, this, [this] { cmdOpenPicClick(); });
    connect(cmdDelbg, &QToolButton::clicked, this, [this] { cmdDelbgClick(); });
    connect(cmdHelpBg, &QToolButton::clicked, this, [this] { cmdHelpBgClick(); });
    connect(prPageH, &QSlider::valueChanged, this, [this] { prPageHChange(); });
    connect(prPageV, &QSlider::valueChanged, this, [this] { prPageVChange(); });
    return page;
}

void TfrmDraw::CreateDrawPage() {
    tbDraw = drawPage = new TKnockoutDrawPage([this] { return handle(); });
    // The bar belongs to the tool bar; the page only receives the pointer, so that a loading draw
    // can show its progress there.
    drawPage->LoadBar = pgBarLoad;
    drawPage->OnMatchCards = [this](const TDrawLabel& box) { OpenMatchCardList(box); };
    drawPage->OnTeamSheets = [this](const QString& title, const QString& board, int team1, int team2) {
        PrintFourTeamMatchSheets(title, board, team1, team2);
    };
    // The draw's commands of the tool bar work on the page.
    connect(cmdClear, &QToolButton::clicked, drawPage, [this] { drawPage->ClearDraw(); });
    // With drawPage as the context object, Qt drops these connections when the page is destroyed,
    // so a button cannot call into a page that is gone.
    connect(cmdRefresh, &QToolButton::clicked, drawPage, [this] { drawPage->ReloadDraw(); });
    connect(cmdTime, &QToolButton::clicked, drawPage, [this] { drawPage->OpenBoardTimes(); });
    connect(cmdSearch, &QToolButton::clicked, drawPage, [this] { drawPage->SearchPlayer(); });
    // Groups are counted from 1 and list entries from 0: picking the first entry, index 0, scrolls
    // to group 1. An index of -1 means that nothing is chosen and is passed over.
    connect(cmbGroup, &QComboBox::activated, drawPage, [this] {
        if (cmbGroup->currentIndex() >= 0) drawPage->ScrollToGroup(cmbGroup->currentIndex() + 1);
    });
}

// ---- settings -----------------------------------------------------------------------

void TfrmDraw::LoadSettings() {
    // 1. Position and size.
    LoadWindowSettings();
    // 2. Both sheets empty on the program's database, the finals tab hidden.
    drawPage->ClearSheets();
    // 3. The list, its first line selected; the first page.
    FillTournamentList();
    statsPage->FillTournamentCombo();
    pg1->setCurrentIndex(0);
    // 4 and 5. The settings of the draw-sheet page.
    prPageH->blockSignals(true);
    // With signals on, setValue would run prPageHChange and prPageVChange and write the values
    // just read straight back to the settings. Blocking them also leaves the two position labels
    // untouched, so ShowBackgroundPosition is called at the end of this method. QSlider itself
    // pulls a stored value outside its range to the nearest end.
    prPageV->blockSignals(true);
    prPageH->setValue(ksm::setting::DrawPictureLeft.read());
    prPageV->setValue(ksm::setting::DrawPictureTop.read());
    prPageH->blockSignals(false);
    prPageV->blockSignals(false);
    chkUpper->setChecked(ksm::setting::DrawUpperCase.read());
    chkFont->setChecked(ksm::setting::DrawOwnFont.read());
    chkBgPrint->setChecked(ksm::setting::DrawPrintPicture.read());
    int fontSize = ksm::setting::DrawFontSize.read();
    // A stored size below 8, for example 0, is replaced by the default and not raised to 8. The
    // replacement is only shown; the setting keeps its old value until an arrow is clicked.
    if (fontSize < kPrintFontMin) fontSize = kPrintFontDefault;
    spFont->setValue(fontSize);
    spBoxWidth->setValue(ksm::setting::DrawBoxWidth.read());
    // 6. The font size only with its switch.
    spFont->setEnabled(chkFont->isChecked());
    // 7. Both sheets take the box width; the settings pager its first page.
    drawPage->SetBoxWidth(spBoxWidth->AsInteger());
    wdfPage->LoadWdfDrawSettings();
    pentPage->FillPentathlons();
    wdfPage->FillTeamList();
    wdfTables->LoadWdfTables();
    htmlPage->LoadSettings();
    ftpPage->LoadSettings();
    pgS->setCurrentIndex(0);
    // 8. The stored background picture and its position.
    // A database without the picture table has no picture.
    if (!ReadQuietly([&] { txtBgPic->setText(TKsmUtil::GetPictureName(TKsmUtil::kBackgroundPicture, SharedDb())); }))
        txtBgPic->clear();
    ShowBackgroundPosition();
}

void TfrmDraw::LoadWindowSettings() {
    ksm::SettingsFile s;
    // Keys that the settings do not hold yet are written with their defaults first, so after one
    // opening all seven are present. Existing values are left alone.
    const std::pair<const char*, int> defaults[] = {
        {"Dx", 0}, {"Dy", 0}, {"Dw", DesignWidth}, {"Dh", DesignHeight}, {"Ws", 0}, {"SinglesDisplay", 0},
        {"PairsDisplay", 0}};
    for (const auto& [name, value] : defaults)
        if (!s.containsRoot(QString::fromLatin1(name))) s.writeRootInteger(QString::fromLatin1(name), value);
    // A position left of or above the area is pulled back to its edge: a stored Dx of -8 opens at
    // 0.
    const int x = std::max(0, s.readRootInteger(QStringLiteral("Dx"), 0));
    const int y = std::max(0, s.readRootInteger(QStringLiteral("Dy"), 0));
    move(x, y);
    // A size of nothing (stored so by an earlier version closed maximized)
    // opens at the design size.
    const int w = s.readRootInteger(QStringLiteral("Dw"), DesignWidth);
    const int h = s.readRootInteger(QStringLiteral("Dh"), DesignHeight);
    resize(w > 0 ? w : DesignWidth, h > 0 ? h : DesignHeight);
    // The normal place must be recorded before the window state is applied, because
    // KeepNormalGeometry ignores a maximized or minimized window. A window that opens maximized
    // and is closed that way then still saves its normal size.
    KeepNormalGeometry();
    // These codes must match the ones SaveWindowSettings writes: 1 minimized, 2 maximized. Any
    // other number opens a normal window.
    switch (s.readRootInteger(QStringLiteral("Ws"), 0)) {
    case 1: setWindowState(Qt::WindowMinimized); break;
    case 2: setWindowState(Qt::WindowMaximized); break;
    default: setWindowState(Qt::WindowNoState); break;
    }
    // An index outside the list falls back to the first entry: 9 in a list of five becomes 0, and
    // so does -1.
    const auto choose = [](QComboBox* c, int index) { c->setCurrentIndex(index >= 0 && index < c->count() ? index : 0); };
    choose(cmbSingles, s.readRootInteger(QStringLiteral("SinglesDisplay"), 0));
    choose(cmbPairs, s.readRootInteger(QStringLiteral("PairsDisplay"), 0));
    // Setting the combos from code does not emit activated, so the sheets have to be told the
    // formats here.
    drawPage->SetNameFormats(cmbSingles->currentIndex(), cmbPairs->currentIndex());
}

void TfrmDraw::SaveWindowSettings() {
    ksm::SettingsFile s;
    // The position as move() takes it (the frame's corner); the normal place
    // and size while maximized or minimized.
    KeepNormalGeometry();
    // In a normal window the call above has just refreshed this rectangle. In a maximized or
    // minimized one it returned at once, and this is the last normal rectangle.
    const QRect g = m_normalGeometry;
    s.writeRootInteger(QStringLiteral("Dx"), g.x());
    s.writeRootInteger(QStringLiteral("Dy"), g.y());
    s.writeRootInteger(QStringLiteral("Dw"), g.width());
    s.writeRootInteger(QStringLiteral("Dh"), g.height());
    s.writeRootInteger(QStringLiteral("Ws"), isMaximized() ? 2 : isMinimized() ? 1 : 0);
    s.writeRootInteger(QStringLiteral("SinglesDisplay"), cmbSingles->currentIndex());
    s.writeRootInteger(QStringLiteral("PairsDisplay"), cmbPairs->currentIndex());
}

void TfrmDraw::ApplySinglesFormat() {
    // The page takes both formats together, so the unchanged pairs choice is passed along. Only
    // the singles choice is stored.
    drawPage->SetNameFormats(cmbSingles->currentIndex(), cmbPairs->currentIndex());
    ksm::setting::SinglesDisplay.write(cmbSingles->currentIndex());
}

void TfrmDraw::ApplyPairsFormat() {
    drawPage->SetNameFormats(cmbSingles->currentIndex(), cmbPairs->currentIndex());
    ksm::setting::PairsDisplay.write(cmbPairs->currentIndex());
}

void TfrmDraw::FillGroupCombo(int groups) {
    cmbGroup->clear();
    for (int g = 1; g <= groups; ++g) cmbGroup->addItem(QStringLiteral("Group %1").arg(g));
    // Choosing the first group from code does not emit activated, so filling the list does not
    // scroll the sheet. With 0 groups the list is empty, nothing is chosen and the box is
    // disabled.
    cmbGroup->setCurrentIndex(groups > 0 ? 0 : -1);
    // A filled list is there to be used.
    cmbGroup->setEnabled(groups > 0);
}

void TfrmDraw::ResetLoadProgress() {
    pgBarLoad->setRange(0, 1);
    pgBarLoad->setValue(0);
}

void TfrmDraw::spBoxWidthClick() {
    // The sheets change at once; the stored value is what the next tournament window starts with.
    drawPage->SetBoxWidth(spBoxWidth->AsInteger());
    ksm::setting::DrawBoxWidth.write(spBoxWidth->AsInteger());
}

// Follows a pointer held by the draw page, so it may be called only after CreateControls has made
// that page.
TDrawSheet& TfrmDraw::MainSheet() const {
    return *drawPage->drSheet;
}

TDrawSheet& TfrmDraw::FinalsSheet() const {
    return *drawPage->drFinals;
}

// ---- events ------------------------------------------------------------------------

void TfrmDraw::showEvent(QShowEvent* e) {
    QMdiSubWindow::showEvent(e);
    // The constructor runs before the window is shown and laid out, so the sheets are fitted here,
    // after the base class has handled the event.
    drawPage->FitSheets();
}

void TfrmDraw::resizeEvent(QResizeEvent* e) {
    QMdiSubWindow::resizeEvent(e);
    // A resize can arrive before the tool bar exists, hence the test; client is made earlier than
    // tBar and needs none of its own. The fixed width is what makes the button groups wrap to the
    // window. For a client of width 0 the result is 0, not -1.
    if (tBar) tBar->setFixedWidth(std::max(0, client->width() - 1));
    KeepNormalGeometry();
}

void TfrmDraw::moveEvent(QMoveEvent* e) {
    QMdiSubWindow::moveEvent(e);
    KeepNormalGeometry();
}

void TfrmDraw::KeepNormalGeometry() {
    // The rectangle of a maximized or minimized window must not replace the normal one, since
    // SaveWindowSettings stores what is kept here.
    if (isMaximized() || isMinimized()) return;
    m_normalGeometry = QRect(pos(), size());
}

void TfrmDraw::closeEvent(QCloseEvent* e) {
    // The FTP page may refuse the close. It is asked first, so that after a refusal the WDF draw
    // has not been stopped and no settings have been written.
    if (!ftpPage->CloseQuery()) {
        e->ignore();
        return;
    }
    wdfPage->StopDraw();
    wdfPage->SaveWdfDrawSettings();
    // Done while the window still has its state and size, before the base class handles the close.
    SaveWindowSettings();
    QMdiSubWindow::closeEvent(e);
}

bool TfrmDraw::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lstTournaments && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Delete) {
            lstTournamentsKeyDown(key);
            // Returning true ends the key press here, so the list does not handle Delete as well.
            // Other keys go on to the base class.
            return true;
        }
    }
    return QMdiSubWindow::eventFilter(watched, e);
}

// ---- messages -------------------------------------------------------------------------

void TfrmDraw::DrawChanged(const TDrawChange& change) {
    // The first test that fits decides, and one change takes one branch only. A result is turned
    // into messages even if it also names a round robin. The list refresh is queued with this
    // window as its context, so it is dropped if the window is destroyed before its turn. What
    // fits none of the tests goes to the draw page.
    if (change.Result) SendDrawResultMessages(handle(), change);
    else if (change.Deleted) TournamentDeleted(change.TournamentId);
    else if (change.RoundRobinId > 0) {
        if (rrPage) rrPage->RoundRobinChanged(change.RoundRobinId, change.RoundRobinGroup, change.Origin);
    } else if (change.Listed)
        // After the command that stored it has finished with the list's lines.
        QMetaObject::invokeMethod(this, [this] { TournamentListed(); }, Qt::QueuedConnection);
    else if (drawPage) drawPage->DrawChanged(change);
}

void TfrmDraw::dispatchMessage(ksm::WindowMessage& m) {
    // The pages are asked first, round robin before draw, and a message that either of them takes
    // does not reach the switch below.
    if (rrPage && rrPage->HandleMessage(m)) return;
    if (drawPage && drawPage->HandleMessage(m)) return;
    switch (m.msg) {
    case KM_ADDTOPENTATHLON:
        // The number the message carries travels in lParam and is narrowed to int before the page
        // receives it.
        pentPage->KMAddToPentathlon(static_cast<int>(m.lParam));
        m.handled = true;
        break;
    case KM_TOURNAMENTDELETED:
        // The same method serves a deletion reported through the change notice in DrawChanged, so
        // both routes have the same effect on this window.
        TournamentDeleted(static_cast<int>(m.lParam));
        m.handled = true;
        break;
    case KM_CHECKROUNDROBIN:
    case KM_ADDTOROUNDROBIN:
    case KM_REFRESHROUNDROBIN:
    case KM_ROUNDROBINRESULT:
        // Answered by the pages that own them; taken here so no other
        // window sees them.
        m.handled = true;
        break;
    default: break;
    }
}

// ---- background picture of printed sheets -----------------------------------------------

void TfrmDraw::ShowBackgroundPosition() {
    labPosV->setText(QString::number(prPageV->value()));
    labPosH->setText(QString::number(prPageH->value()));
}

void TfrmDraw::prPageHChange() {
    // A slider reports each step while it is dragged, so the setting and the label follow the
    // movement and there is nothing left to save on closing.
    ksm::setting::DrawPictureLeft.write(prPageH->value());
    ShowBackgroundPosition();
}

void TfrmDraw::prPageVChange() {
    ksm::setting::DrawPictureTop.write(prPageV->value());
    ShowBackgroundPosition();
}

void TfrmDraw::chkBgPrintMouseUp() {
    ksm::setting::DrawPrintPicture.write(chkBgPrint->isChecked());
}

void TfrmDraw::cmdOpenPicClick() {
    TKsmDialog dialog(TKsmDialog::ftPicture);
    dialog.SetTitle(QStringLiteral("Open background picture"));
    // A cancelled dialog, or a name for which no file exists, leaves the stored picture and the
    // shown name as they were.
    if (!dialog.Execute() || !QFileInfo::exists(dialog.FileName())) return;
    GuardCommand([&] {
        // The name is shown only once storing has returned a number above 0, and without its
        // folder: "pics/board.png" appears as "board.png". An exception skips the assignment too,
        // so the old name stays.
        if (TKsmUtil::StorePicture(dialog.FileName(), TKsmUtil::kBackgroundPicture, SharedDb()) > 0)
            txtBgPic->setText(QFileInfo(dialog.FileName()).fileName());
    });
}

void TfrmDraw::cmdDelbgClick() {
    GuardCommand([&] {
        TKsmUtil::DeletePicture(TKsmUtil::kBackgroundPicture, SharedDb());
    });
    txtBgPic->clear();
}

void TfrmDraw::cmdHelpBgClick() {
    // The address is put together from the scheme, the program's web address and a path that
    // brings its own leading slash. The system's default browser opens it.
    QDesktopServices::openUrl(QUrl(QStringLiteral("https://") + ProductWebAddress() +
                                   QStringLiteral("/howto/bground/background.html")));
}
