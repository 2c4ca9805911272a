/*
 * Shows one stored round robin at a time and turns clicks, drops, menu choices and window messages
 * into changes of its grids and of the store. Choosing a line in the combo leads through
 * LoadSelectedRoundRobin to ShowRoundRobin, which builds a fresh layout and then fills it group by
 * group. Below 2 rounds each group is a cross table with its buttons; from 2 rounds on it is a
 * standings grid paired with an order-of-play grid. The id and entrant type of the shown round
 * robin are kept in m_rrTag and m_plTag, which must be set before grids are built or names made.
 * Combo line i belongs to m_data[i - 1], so the list and the combo have to change together.
 */
#include "tournament/roundrobin/ui/RoundRobinPage.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Tournament.h"
#include "data/ui/KsmCommandGuard.h"
#include "data/ui/drtUtilsUi.h"
#include "match/KmMessages.h"
#include "platform/KsmDragPayload.h"
#include "platform/KsmPrompter.h"
#include "platform/KsmWaitCursor.h"
#include "settings/keys/TournamentSettings.h"
#include "tournament/roundrobin/store/RoundRobinResultOwner.h"
#include "tournament/roundrobin/ui/RoundRobin.h"
#include "tournament/roundrobin/ui/RoundRobinDialogs.h"
#include "tournament/roundrobin/ui/RoundRobinmulti.h"
#include "tournament/entries/ui/drtAutodraw.h"
#include "tournament/entries/ui/drtTourplayer.h"
#include "tournament/wdf/ui/drtWdftables.h"
#include "data/base/drtUtils_Text.h"

#include <QAction>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QCursor>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kDropLineLimit = 9;  // a group of this many lines or more takes no drop
constexpr int kButtonWidth = 50, kButtonHeight = 22;

QString BestOfText(int bestOf) { return QStringLiteral("Best of %1").arg(LegsText(bestOf)); }

// Hiding takes the widgets off the screen at once, while deleteLater lets a handler that is still
// running in one of them finish. The list is emptied right away, so lookups through it can't find
// a widget that is waiting for deletion.
template <typename T>
void FreeAll(QList<T*>& list) {
    for (T* w : list)
        if (w) {
            w->hide();
            w->deleteLater();
        }
    list.clear();
}

// A grid of the current layout by its name (freed grids may still wait
// for their deletion under the same name).
template <typename T>
T* FindByName(const QList<T*>& list, const QString& name) {
    for (T* w : list)
        if (w->objectName() == name) return w;
    return nullptr;
}

} // namespace

// The owner is kept as a function and asked for its window handle each time the pool is opened.
// The stored display styles are not read here; LoadStyles does that.
TRoundRobinPage::TRoundRobinPage(std::function<ksm::WindowHandle()> owner, QWidget* parent)
    : QWidget(parent), m_owner(std::move(owner)) {
    CreateControls();
}

TRoundRobinPage::~TRoundRobinPage() {
    // The random-draw dialog and the pool outlive no page they serve.
    delete m_autoDraw.data();
}

TfrmAutoDraw* TRoundRobinPage::AutoDraw() const { return m_autoDraw; }

void TRoundRobinPage::CreateControls() {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(1);
    grRR = new QLabel(QStringLiteral("Round Robin - version 0.99"), this);
    grRR->setObjectName(QStringLiteral("grRR"));
    lay->addWidget(grRR);
    stRR = new QToolBar(this);
    stRR->setObjectName(QStringLiteral("stRR"));
    lay->addWidget(stRR);

    cmbRR = new QComboBox(stRR);
    cmbRR->setObjectName(QStringLiteral("cmbRR"));
    cmbRR->setMinimumWidth(220);
    cmbRR->setItemDelegate(new TKsmListItemDelegate(0, {}, cmbRR));
    stRR->addWidget(cmbRR);
    // The activated signal comes from a user's choice only. Code that calls setCurrentIndex gets
    // no load from it and must call cmbRRChange or build the layout itself.
    connect(cmbRR, qOverload<int>(&QComboBox::activated), this, [this] { cmbRRChange(); });

    cmdEditRR = AddToolButton(stRR, "cmdEditRR", QStringLiteral("Edit"), QStringLiteral("Edit Round Robin settings"),
                           false);
    mnuRR = new QMenu(cmdEditRR);
    mnuEdRRname = mnuRR->addAction(QStringLiteral("Edit Round Robin settings"));
    mnuRR->addSeparator();
    mnuDelRR = mnuRR->addAction(QStringLiteral("Delete current Round Robin"));
    cmdEditRR->setMenu(mnuRR);
    cmdEditRR->setPopupMode(QToolButton::InstantPopup);
    connect(mnuEdRRname, &QAction::triggered, this, [this] { mnuEdRRnameClick(); });
    connect(mnuDelRR, &QAction::triggered, this, [this] { mnuDelRRClick(); });

    cmbRRsettings = AddToolButton(stRR, "cmbRRsettings", QStringLiteral("Display"), QString(), true);
    mnuSettingsRR = new QMenu(cmbRRsettings);
    // One sub-menu per kind of entrant; each item's data is its style.
    auto styles = [this](const QString& title, const QStringList& captions, QList<QAction*>& items,
                         void (TRoundRobinPage::*click)(int)) {
        QMenu* sub = mnuSettingsRR->addMenu(title);
        for (int i = 0; i < captions.size(); ++i) {
            QAction* a = sub->addAction(captions[i]);
            a->setCheckable(true);
            a->setData(i + 1);
            // The index is captured by value and the handler gets i + 1, the same number as the
            // item's data: styles run 1 to 3 for singles and 1 to 5 for pairs.
            connect(a, &QAction::triggered, this, [this, click, i] { (this->*click)(i + 1); });
            items << a;
        }
    };
    styles(QStringLiteral("Display: Singles"),
           {QStringLiteral("Firstname Lastname"), QStringLiteral("Firstname Lastname - Teamname"),
            QStringLiteral("Firstname Lastname Shortteam")},
           singlesItems, &TRoundRobinPage::mnuSfirstLastClick);
    styles(QStringLiteral("Display: Pairs"),
           {QStringLiteral("F. Lastname/F.Lastname"), QStringLiteral("F. Lastname/F.Lastname Displayname"),
            QStringLiteral("F. Lastname/F.Lastname Shortteam"), QStringLiteral("F. Lastname/F.Lastname Teamname"),
            QStringLiteral("Display name")},
           pairsItems, &TRoundRobinPage::mnuPFLFLClick);
    cmbRRsettings->setMenu(mnuSettingsRR);
    cmbRRsettings->setPopupMode(QToolButton::InstantPopup);

    cnmdRefreshRR = AddToolButton(stRR, "cnmdRefreshRR", QStringLiteral("Refresh"), QString(), false);
    connect(cnmdRefreshRR, &QToolButton::clicked, this, [this] { LoadSelectedRoundRobin(); });
    cmdNewRR = AddToolButton(stRR, "cmdNewRR", QStringLiteral("New"), QString(), true);
    connect(cmdNewRR, &QToolButton::clicked, this, [this] { NewRoundRobin(); });
    cmdAddPlRR = AddToolButton(stRR, "cmdAddPlRR", QStringLiteral("Add players"),
                            QStringLiteral("Add players to Round Robin group(s)"), false);
    connect(cmdAddPlRR, &QToolButton::clicked, this, [this] { OpenRoundRobinPool(); });
    cmdRndRR = AddToolButton(stRR, "cmdRndRR", QStringLiteral("Randomize"),
                          QStringLiteral("Randomize players in the group(s)"), false);
    connect(cmdRndRR, &QToolButton::clicked, this, [this] { cmdRndRRClick(); });
    // Printing and previewing the groups belong to the round robins' reports.
    cmdPrintRR = AddToolButton(stRR, "cmdPrintRR", QStringLiteral("Print"), QString(), false);
    mnuPrevRR = AddToolButton(stRR, "mnuPrevRR", QStringLiteral("Preview"), QString(), false);
    mnuRRgroup = new QMenu(mnuPrevRR);
    mnuRRgroup->setObjectName(QStringLiteral("mnuRRgroup"));
    // Both buttons open the group menu on a click: Print shows it below the
    // mouse, Preview drops it down; which of them the mouse last entered
    // tells print from preview.
    mnuPrevRR->setMenu(mnuRRgroup);
    mnuPrevRR->setPopupMode(QToolButton::InstantPopup);
    connect(cmdPrintRR, &QToolButton::clicked, this,
            [this] { mnuRRgroup->popup(QCursor::pos() + QPoint(0, 10)); });
    connect(mnuRRgroup, &QMenu::triggered, this, [this](QAction* a) { mnuPrintRRClick(a->data().toInt()); });
    // The filter reports when the mouse enters either button, which is how the shared group menu
    // learns what its choice is for.
    cmdPrintRR->installEventFilter(this);
    mnuPrevRR->installEventFilter(this);
    cmdAssign = AddToolButton(stRR, "cmdAssign", QStringLiteral("WDF"),
                           QStringLiteral("Assign loaded Round Robin to WDF table"), false);
    connect(cmdAssign, &QToolButton::clicked, this, [this] { cmdAssignClick(); });
    cmdListWinners = AddToolButton(stRR, "cmdListWinners", QStringLiteral("Winners"),
                                QStringLiteral("List top players in each Round Robin group"), false);
    cmdListWinners->setVisible(false);

    scrRR = new QScrollArea(this);
    scrRR->setObjectName(QStringLiteral("scrRR"));
    scrContent = new QWidget;
    scrContent->setObjectName(QStringLiteral("scrRRContent"));
    scrRR->setWidget(scrContent);
    // The scroll area takes over the content widget but does not size it. UpdateContentSize must
    // run after each layout change, or the scroll range won't fit the grids.
    scrRR->setWidgetResizable(false);
    lay->addWidget(scrRR, 1);
    FillCombo();
}

// Both fields are read before the menus are ticked, because either check can reload the shown
// round robin and build its names from these fields.
void TRoundRobinPage::LoadStyles() {
    m_singlesDisplay = ksm::setting::RoundRobinSinglesStyle.read();
    m_pairsDisplay = ksm::setting::RoundRobinPairsStyle.read();
    CheckRRSinglesStyle(m_singlesDisplay);
    CheckRRPairsStyle(m_pairsDisplay);
}

// Returns true for the four messages the page takes and false for others, so the caller can pass
// those on. The parameters differ by message: the entrant or round robin id comes in lParam, while
// a result comes in wParam.
bool TRoundRobinPage::HandleMessage(ksm::WindowMessage& m) {
    switch (m.msg) {
    case KM_ADDTOROUNDROBIN:
        KMAddToRoundRobin(static_cast<int>(m.lParam));
        m.handled = true;
        return true;
    case KM_REFRESHROUNDROBIN:
        // A refresh meant for another round robin is ignored but still marked as handled.
        if (static_cast<int>(m.lParam) == m_rrTag) LoadSelectedRoundRobin();
        m.handled = true;
        return true;
    case KM_CHECKROUNDROBIN:
        KMCheckRoundRobin(static_cast<ksm::WindowHandle>(m.wParam), static_cast<int>(m.lParam));
        m.handled = true;
        return true;
    case KM_ROUNDROBINRESULT:
        KMRoundRobinResult(static_cast<int>(m.wParam));
        m.handled = true;
        return true;
    default: return false;
    }
}

// ---- the list ---------------------------------------------------------------------------

void TRoundRobinPage::FillCombo() {
    cmbRR->clear();
    m_data = LoadRoundRobinRows();
    cmbRR->addItem(RoundRobinListPrompt());
    for (const TRoundRobinData& d : m_data) cmbRR->addItem(d.Title, d.Id);
    cmbRR->setCurrentIndex(0);
}

// Null for the prompt (index 0) and for an empty combo (index -1); index 1 gives m_data[0]. The
// pointer goes into the list itself, so don't hold it across FillCombo or an insertion into
// m_data.
const TRoundRobinData* TRoundRobinPage::SelectedData() const {
    const int i = cmbRR->currentIndex();
    return i >= 1 && i <= m_data.size() ? &m_data[i - 1] : nullptr;
}

// The same lookup for callers that change the row in place, as the settings dialog does.
TRoundRobinData* TRoundRobinPage::SelectedData() {
    const int i = cmbRR->currentIndex();
    return i >= 1 && i <= m_data.size() ? &m_data[i - 1] : nullptr;
}

void TRoundRobinPage::SetShownCommands(bool shown) {
    cmdAddPlRR->setEnabled(shown);
    cmdPrintRR->setEnabled(shown);
    mnuPrevRR->setEnabled(shown);
}

// Starts over with a fresh list, no chosen round robin and an empty area. With 0 groups both
// builders stop after clearing the old layout.
void TRoundRobinPage::ReloadRoundRobinList() {
    FillCombo();
    m_plTag = 0;
    m_rrTag = 0;
    SetShownCommands(false);
    BuildRoundRobinGroups(0, 0, 0, 0, 0, 0, false, false);
    BuildMultiRoundGroups(QString(), 0, 0, 0, 0, 0, 0, 0, false, false);
    // The single-round builder turns this button on even for 0 groups, so it has to be off again
    // at the end.
    cmdAssign->setEnabled(false);
}

// ---- WDF tables ----------------------------------------------------------------

void TRoundRobinPage::cmdAssignClick() {
    // The line is remembered because FillCombo goes back to the prompt. With the prompt chosen, 0
    // is passed in place of an id and no refill follows.
    const int index = cmbRR->currentIndex();
    AssignRoundRobinToWdf(index > 0 ? m_rrTag : 0, this);
    if (index <= 0) return;
    // The list again (the round robin's WDF type changed), the same line chosen.
    const QSignalBlocker quiet(cmbRR);
    FillCombo();
    // The list may have become shorter: for index 4 with four lines left, the last line, 3, is
    // chosen. The grids are not rebuilt here.
    cmbRR->setCurrentIndex(std::min(index, cmbRR->count() - 1));
}

// Lets code choose a round robin by its id. The search starts after the prompt, and the load is
// called directly because setCurrentIndex doesn't emit activated. An id that is not in the list
// returns false and leaves the page as it was.
bool TRoundRobinPage::ChooseRoundRobin(int id) {
    for (int i = 1; i < cmbRR->count(); ++i)
        if (cmbRR->itemData(i).toInt() == id) {
            cmbRR->setCurrentIndex(i);
            cmbRRChange();
            return true;
        }
    return false;
}

void TRoundRobinPage::cmbRRChange() { LoadSelectedRoundRobin(); }

// Loads the chosen round robin, or empties the page when the prompt is chosen. It reads the row
// from m_data, not from the store, while the lines and results of the groups are read again.
void TRoundRobinPage::LoadSelectedRoundRobin() {
    const int index = cmbRR->currentIndex();
    cmdListWinners->setEnabled(index > 0);
    if (index > 0) {
        cmdNewRR->setEnabled(false);
        cmdEditRR->setEnabled(false);
        cnmdRefreshRR->setEnabled(false);
        // The three buttons are off during the load so that none of them can start another action
        // on a half-built page. The destructor turns them on again on each way out, an exception
        // included.
        struct Restore {
            TRoundRobinPage* p;
            ~Restore() {
                p->cmdNewRR->setEnabled(true);
                p->cmdEditRR->setEnabled(true);
                p->cnmdRefreshRR->setEnabled(true);
            }
        } restore{this};
        ksm::WaitCursor wait;
        const TRoundRobinData* d = SelectedData();
        if (d && d->Id > 0) ShowRoundRobin(*d);
        return;
    }
    cmdNewRR->setEnabled(false);
    cmdEditRR->setEnabled(false);
    // With the id at 0, refresh messages and change notices for the round robin that was shown no
    // longer match this page.
    m_rrTag = 0;
    SetShownCommands(false);
    ClearRoundRobinPage();
    mnuRRgroup->clear();
    cmdNewRR->setEnabled(true);
    cmdEditRR->setEnabled(false);
    cnmdRefreshRR->setEnabled(false);
}

// Group items carry a zero-based number and the last item carries 100. For 3 groups the data are
// 0, 1, 2 and 100, and that number is what the menu handler receives.
void TRoundRobinPage::AddGroupMenuItems(int groups, bool allGroups) {
    mnuRRgroup->clear();
    for (int n = 1; n <= groups; ++n) mnuRRgroup->addAction(QStringLiteral("Group %1").arg(n))->setData(n - 1);
    if (allGroups) mnuRRgroup->addAction(QStringLiteral("All groups"))->setData(100);
}

void TRoundRobinPage::ShowRoundRobin(const TRoundRobinData& data) {
    const TRoundRobinData d = data;  // the list may be refilled while loading
    // These three are set before the layout, since the builders copy m_plTag into each grid.
    m_drawType = d.Drawtype;
    m_plTag = d.Playertype;
    m_rrTag = d.Id;
    // Rounds of 0 or 1 both count as a single round robin; the loop below must make the same
    // choice, as each loader looks for its own kind of grid.
    if (d.Rounds < 2)
        BuildRoundRobinGroups(d.Id, d.Groups, d.Players, d.BestOf, d.PtsWin, d.PtsDraw, d.Pointsprleg, d.Bolegs);
    else
        BuildMultiRoundGroups(d.Title, d.Id, d.Groups, d.Players, d.BestOf, d.PtsWin, d.PtsDraw, d.Rounds,
                              d.Pointsprleg, d.Bolegs);
    for (int n = 1; n <= d.Groups; ++n) {
        if (d.Rounds < 2) LoadRoundRobinGroup(d.Id, n, d.Playertype);
        else LoadMultiRoundGroup(d.Id, n, d.Playertype);
    }
    AddGroupMenuItems(d.Groups, d.Groups > 1);
    // This label belongs to the single-round layout; the multi-round one shows the format in the
    // title of its order grids.
    if (m_formatLabel) m_formatLabel->setText(BestOfText(d.BestOf));
    SetShownCommands(true);
    // Called last because the answer depends on the entrants and results that were just loaded.
    RRPlayerInserted();
}

// ---- layouts ------------------------------------------------------------------------------

void TRoundRobinPage::ClearRoundRobinPage() {
    // Takes down whichever layout is shown; both builders call it first, so grids of the two kinds
    // are not listed together. The freed widgets remain children of scrContent until the event
    // loop deletes them, which UpdateContentSize has to allow for. The round robin's id is left to
    // the caller.
    FreeAll(m_groups);
    FreeAll(m_groupLabels);
    FreeAll(m_sortButtons);
    FreeAll(m_oopButtons);
    if (m_formatLabel) {
        m_formatLabel->hide();
        m_formatLabel->deleteLater();
    }
    FreeAll(m_orderGrids);
    FreeAll(m_multiGroups);
    // Randomizing stays off until RRPlayerInserted has looked at the new groups.
    cmdRndRR->setEnabled(false);
}

void TRoundRobinPage::UpdateContentSize() {
    QRect r;
    // Widgets hidden by FreeAll are left out, or an old, larger layout would keep the area too
    // big. A child that was created but not yet shown also reports itself hidden, yet without the
    // explicit flag, and is counted.
    for (QWidget* w : scrContent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden() || !w->testAttribute(Qt::WA_WState_ExplicitShowHide)) r |= w->geometry();
    scrContent->resize(r.right() + 8, r.bottom() + 8);
}

// Builds one empty cross table per group with its Sort and OOP buttons and connects the grid's
// events to this page. Entrants and results come later from LoadRoundRobinGroup, which finds the
// grids by the object names given here.
void TRoundRobinPage::BuildRoundRobinGroups(int id, int groups, int players, int bestOf, int winPoints,
                                            int drawPoints, bool pointsPerLeg, bool playBestOf) {
    // The whole layout appears at once.
    scrRR->setUpdatesEnabled(false);
    // Updates are turned on again by the destructor, so the early return for 0 groups can't leave
    // the area frozen.
    struct Unlock {
        QScrollArea* s;
        ~Unlock() { s->setUpdatesEnabled(true); }
    } unlock{scrRR};
    ClearRoundRobinPage();
    cmdAssign->setEnabled(true);
    if (groups <= 0) return;
    int top = 16;
    for (int n = 1; n <= groups; ++n) {
        auto* g = new TRoundRobin(scrContent);
        g->Group = n;
        g->SetPlayers(players);
        g->PlayerType = m_plTag;
        // The 18 pixels above each grid hold its label. The first grid stands at 16 + 18 = 34; if
        // it is 100 high, top becomes 134 and the second grid stands at 152.
        g->move(2, top + 18);
        g->SetAutosize(true);
        g->SetPointsPerLeg(pointsPerLeg);
        g->SetWonPoints(winPoints);
        g->PlayBestOf = playBestOf;
        g->RoundRobinId = id;
        // Only an even best of can end level, for example 3-3 in best of 6, so only then does the
        // grid get draw points.
        if (bestOf % 2 == 0) {
            g->SetDrawPoints(drawPoints);
            g->SetDraw(true);
        }
        g->BestOf = bestOf;

        auto* sort = new QToolButton(scrContent);
        sort->setObjectName(QStringLiteral("RRSort%1").arg(n));
        sort->setText(QStringLiteral("Sort"));
        sort->setGeometry(g->x() + g->width() + 1, g->y(), kButtonWidth, kButtonHeight);
        // The handler holds a plain pointer to the grid; button and grid are taken down together
        // by ClearRoundRobinPage. Without an OnSortGroup handler the click does nothing.
        connect(sort, &QToolButton::clicked, this, [this, g] {
            if (OnSortGroup) OnSortGroup(*g);
        });
        auto* oop = new QToolButton(scrContent);
        oop->setObjectName(QStringLiteral("RROop%1").arg(n));
        oop->setText(QStringLiteral("OOP"));
        oop->setToolTip(QStringLiteral("Order of play"));
        oop->setGeometry(sort->x(), sort->y() + sort->height() + 1, kButtonWidth, kButtonHeight);
        connect(oop, &QToolButton::clicked, this, [this, n] { RRClickOrder(n); });
        // A long name widens the grid: its buttons stay beside it.
        g->OnResized = [this, g, sort = QPointer<QToolButton>(sort), oop = QPointer<QToolButton>(oop)] {
            if (!sort || !oop) return;
            sort->move(g->x() + g->width() + 1, g->y());
            oop->move(sort->x(), sort->y() + sort->height() + 1);
            UpdateContentSize();
        };
        m_sortButtons << sort;
        m_oopButtons << oop;

        if (groups > 1) {
            auto* l = new QLabel(QStringLiteral("Group %1").arg(n), scrContent);
            l->adjustSize();
            l->move(g->x(), g->y() - l->height() + 1);
            l->show();
            m_groupLabels << l;
        }
        // One label above the first grid gives the format for all groups, as they share the same
        // best of.
        if (n == 1) {
            m_formatLabel = new QLabel(BestOfText(bestOf), scrContent);
            QFont f = m_formatLabel->font();
            f.setBold(true);
            m_formatLabel->setFont(f);
            m_formatLabel->adjustSize();
            m_formatLabel->move(g->x(), 4);
            m_formatLabel->show();
        }
        // The grid's own messages are switched off and the page's handlers below show the errors
        // instead.
        g->ShowMessages = false;
        g->OnPlayerExist = [](TRoundRobinRules&) {
            ShowError(QStringLiteral("Aborting. Player exists in Round Robin !"));
        };
        g->OnGroupFull = [](TRoundRobinRules&) { ShowError(QStringLiteral("Aborting. Group is full !")); };
        g->OnDeletePlayer = [this](TRoundRobinRules&, int, int, int aId) { RRDeletePlayer(aId); };
        g->OnPlayerInserted = [this](TRoundRobinRules&, int, int) { RRPlayerInserted(); };
        // The handler keeps the clicked column, the row and the two leg counts and drops the other
        // arguments.
        g->OnLegColumnClicked = [this, g](TRoundRobinRules&, int c, int r, int v, int ov, int, int, int, int, int,
                                          int) { RRLegColumnClicked(*g, c, r, v, ov); };
        g->setObjectName(QStringLiteral("RRGroup%1").arg(n));
        g->setToolTip(g->objectName());
        g->setAcceptDrops(true);
        g->viewport()->setAcceptDrops(true);
        // Drag and mouse events reach the viewport, not the grid, so the filter sits there and
        // eventFilter gets the grid as the viewport's parent. Mouse tracking delivers moves
        // without a pressed button, which the cell hints need.
        g->viewport()->installEventFilter(this);
        g->viewport()->setMouseTracking(true);
        g->show();
        sort->show();
        oop->show();
        m_groups << g;
        top += g->height() + 18;
    }
    UpdateContentSize();
}

// Builds two linked grids per group, the standings on the left and the order of play on the right.
// Their object names end in the group number, by which loading and change notices find the pair
// again.
void TRoundRobinPage::BuildMultiRoundGroups(const QString& title, int id, int groups, int players, int bestOf,
                                            int winPoints, int drawPoints, int rounds, bool pointsPerLeg,
                                            bool playBestOf) {
    scrRR->setUpdatesEnabled(false);
    struct Unlock {
        QScrollArea* s;
        ~Unlock() { s->setUpdatesEnabled(true); }
    } unlock{scrRR};
    ClearRoundRobinPage();
    cmdAssign->setEnabled(false);  // a WDF table takes single-round round robins only
    if (groups <= 0) return;
    int top = 8;
    for (int n = 1; n <= groups; ++n) {
        auto* s = new TRoundRobinMulti(scrContent);
        s->SetTitle(title);
        s->SetHideFocusRect(false);
        s->SetRounds(rounds);
        s->setObjectName(QStringLiteral("RRGroupMM%1").arg(n));
        s->Group = n;
        auto* o = new TRoundRobinOOP(scrContent);
        o->SetRounds(rounds);
        LinkRoundRobin(*s, *o);
        o->setObjectName(QStringLiteral("RROOP%1").arg(n));
        o->SetTitle(QStringLiteral("Order of play - ") + BestOfText(bestOf));
        s->SetMaxplayers(players);
        s->SetAutoHeight(true);
        s->PlayerType = m_plTag;
        s->move(2, top + 18);
        s->PointsPerLeg = pointsPerLeg;
        s->WonPoints = winPoints;
        s->PlayBestOf = playBestOf;
        s->DrawPoints = drawPoints;
        s->BestOf = bestOf;
        s->RoundRobinId = id;
        o->RoundRobinId = id;
        o->Group = n;
        if (groups > 1) s->SetTitle(title + QStringLiteral(" - Group %1").arg(n));
        // The order grid takes its place and height from the standings grid, so this must follow
        // the calls that set the players, the automatic height and the position.
        o->setGeometry(s->x() + s->width() + 1, s->y(), o->width(), s->height());
        s->OnPlayerDropped = [this, s](TRoundRobinMultiRules&, int playerId, int playerType) {
            // One entrant stands once in the round robin: a drop is checked
            // as the pool's double click is.
            if (RoundRobinPlayerExists(playerId)) return;
            // The dropped entrant's name; the drop row tells append or replace.
            const QString name = RoundRobinEntryName(playerType, playerId);
            // A negative drop row adds the entrant, a positive one puts it at that row, and a drop
            // on row 0 does nothing.
            if (s->DropRow < 0) s->AddPlayer(name, playerId, false);
            else if (s->DropRow > 0) s->InsertPlayerAt(name, playerId, s->DropRow);
        };
        // Saves an entrant as soon as it gets a row, which is why the code that adds to these
        // grids doesn't save. While Loading is set the entrants come from the store and must not
        // be written back.
        s->OnAddPlayer = [s](TRoundRobinMultiRules&, int playerId, int row) {
            if (s->Loading) return;
            if (playerId > 0 && row > 0 && s->RoundRobinId > 0) SaveGroupLine(playerId, row, s->Group, s->RoundRobinId);
        };
        // A single button serves all groups. It ends flush with the right edge of the first order
        // grid: that grid stands at 8 + 18 = 26, so the button covers the space from 2 to 24 above
        // it.
        if (n == 1) {
            auto* b = new QToolButton(scrContent);
            b->setObjectName(QStringLiteral("RRMultiOop"));
            b->setText(QStringLiteral("OOP"));
            b->setToolTip(QStringLiteral("Set order of play"));
            connect(b, &QToolButton::clicked, this, [this] { RRMultiClickOrder(); });
            b->setGeometry(o->x() + o->width() - kButtonWidth, o->y() - kButtonHeight - 2, kButtonWidth,
                           kButtonHeight);
            b->show();
            m_oopButtons << b;
        }
        ConnectOrderOfPlay(*s, *o);
        s->show();
        o->show();
        m_multiGroups << s;
        m_orderGrids << o;
        top += s->height() + 18;
    }
    UpdateContentSize();
}

// Fills one cross table from the store. Each entrant goes to its stored line first, because its
// legs are entered against that line. A group without a grid in the current layout is skipped.
void TRoundRobinPage::LoadRoundRobinGroup(int rrId, int group, int type) {
    auto* g = FindByName(m_groups, QStringLiteral("RRGroup%1").arg(group));
    if (!g) return;
    // Positions are worked out once, after the last line, when all results are in the grid.
    struct Finish {
        TRoundRobin* g;
        ~Finish() { g->UpdatePositions(); }
    } finish{g};
    for (const TRRLine& line : LoadGroupLines(rrId, group)) {
        g->AddPlayer(RoundRobinEntryName(type, line.Player), line.Player, line.Line);
        for (const TRRCrossRow& c : LoadCrossRows(rrId, group, line.Player, line.Line))
            g->SetLegs(line.Line, c.Matchnum, c.LegFor);
        g->Recalculate();
    }
}

// Fills the standings grid and then the order of play of one group. The order grid may be missing;
// the entrants are still shown.
void TRoundRobinPage::LoadMultiRoundGroup(int rrId, int group, int type) {
    auto* s = FindByName(m_multiGroups, QStringLiteral("RRGroupMM%1").arg(group));
    if (!s) return;
    auto* o = FindByName(m_orderGrids, QStringLiteral("RROOP%1").arg(group));
    // Stops the grid's OnAddPlayer handler from saving the lines that are just being read. The
    // destructor below clears the flag, or later additions would not be stored.
    s->Loading = true;
    struct Finish {
        TRoundRobinMulti* s;
        ~Finish() { s->Loading = false; }
    } finish{s};
    const QList<TRRLine> lines = LoadGroupLines(rrId, group);
    for (const TRRLine& line : lines) s->AddPlayer(RoundRobinEntryName(type, line.Player), line.Player, true);
    // An order of play is set up from 3 entrants on. With nothing stored the grid fills in its
    // own; otherwise the stored one is read and the standings are refreshed from it.
    if (o && lines.size() > 2) {
        if (IsOrderOfPlayEmpty(rrId, group)) {
            o->FillOrderOfPlay();
        } else {
            LoadOrderOfPlay(*o);
            s->RefreshStandings();
        }
    }
}

// Brings one group up to date after a change made elsewhere. Notices for another round robin are
// dropped, and so are those that come from the very grid on show, as it already has the change.
void TRoundRobinPage::RoundRobinChanged(int rrId, int group, const void* origin) {
    if (rrId <= 0 || rrId != m_rrTag) return;
    // Read in place: the grids, and what the user has open on them, stay.
    if (auto* g = FindByName(m_groups, QStringLiteral("RRGroup%1").arg(group))) {
        // The origin is an untyped address of the rules part of a grid. The grid must be cast to
        // that base before comparing, since a base class may lie at another address than the whole
        // object.
        if (origin == static_cast<const TRoundRobinRules*>(g)) return;
        // The old results go first; the reload sets only the legs that are stored, so a deleted
        // result would otherwise stay visible.
        g->ClearResults();
        LoadRoundRobinGroup(rrId, group, m_plTag);
        RRPlayerInserted();
        return;
    }
    auto* s = FindByName(m_multiGroups, QStringLiteral("RRGroupMM%1").arg(group));
    auto* o = FindByName(m_orderGrids, QStringLiteral("RROOP%1").arg(group));
    // A match-log drop or a leg end shows its legs in its own grid first.
    if (!s || !o || origin == static_cast<const TRoundRobinOOPRules*>(o)) return;
    // When the stored fixtures can be shown in the present grid, nothing else is needed. Otherwise
    // both grids are emptied and the group is loaded from the start.
    if (ShowStoredFixtures(*o)) return;
    s->ClearAll();
    o->ClearMatches();
    LoadMultiRoundGroup(rrId, group, m_plTag);
}

// ---- names and styles ---------------------------------------------------------------------

QString TRoundRobinPage::RoundRobinEntryName(int type, int id) const {
    // Adds the page's two display styles to the call. The leading colons pick the free function,
    // since the plain name means this method.
    return ::RoundRobinEntryName(type, id, m_singlesDisplay, m_pairsDisplay);
}

// The field is set before the check below, which may reload the grids and build names with it.
void TRoundRobinPage::mnuSfirstLastClick(int style) {
    m_singlesDisplay = style;
    ksm::setting::RoundRobinSinglesStyle.write(style);
    CheckRRSinglesStyle(style);
}

void TRoundRobinPage::mnuPFLFLClick(int style) {
    m_pairsDisplay = style;
    ksm::setting::RoundRobinPairsStyle.write(style);
    CheckRRPairsStyle(style);
}

void TRoundRobinPage::CheckRRSinglesStyle(int v) {
    // A click on the item already ticked makes Qt untick it, so the state of each item is set
    // again here and exactly the items with this style end up ticked.
    for (QAction* a : singlesItems) a->setChecked(a->data().toInt() == v);
    // Type 0 is shown with the singles styles, so a round robin of another type needs no reload.
    if (cmbRR->currentIndex() > 0 && m_plTag == 0) LoadSelectedRoundRobin();
}

void TRoundRobinPage::CheckRRPairsStyle(int v) {
    for (QAction* a : pairsItems) a->setChecked(a->data().toInt() == v);
    // Type 1 is the one that uses the pairs styles.
    if (cmbRR->currentIndex() > 0 && m_plTag == 1) LoadSelectedRoundRobin();
}

// ---- new, edit, delete -----------------------------------------------------------------------

void TRoundRobinPage::NewRoundRobin() {
    // Asks for the settings, stores the new round robin and shows its empty groups at once. No
    // loading follows, as there are no entrants yet.
    const TKsmRoundRobin rr = NewRoundRobinDialog(m_plTag, 501);
    // Cancel and a title of 2 characters or fewer both end here without a message; "Cup" is just
    // long enough.
    if (rr.FModalResult != 1 || rr.FTitle.size() <= 2) return;
    m_drawType = rr.FDrawType;
    TRoundRobinData d;
    d.TheDate = QDateTime::currentDateTime();
    d.Drawtype = d.Playertype = rr.FDrawType;
    d.Groups = rr.FGroups;
    d.Players = rr.FMaxPlayers;
    d.Title = rr.FTitle;
    d.BestOf = rr.FBestOf;
    // An odd best of can't be drawn, so its draw points are stored as 0 whatever the dialog held.
    d.PtsDraw = rr.FBestOf % 2 == 0 ? rr.FPointsDraw : 0;
    d.PtsWin = rr.FPointsWin;
    d.Pointsprleg = rr.FPointPerLeg;
    d.Bolegs = rr.FBestOfLegs;
    d.Startfrom = rr.FStartFrom;
    d.Rounds = rr.FRounds;
    // Set before the builders run, because each new grid takes its entrant type from this field.
    m_plTag = d.Drawtype;
    // The id from the store is needed by the combo line, by m_rrTag and by the grids, so the
    // insert comes before all of them.
    d.Id = InsertRoundRobin(d);
    m_data.prepend(d);
    cmbRR->insertItem(1, d.Title, d.Id);
    cmbRR->setCurrentIndex(1);
    m_rrTag = d.Id;
    SetShownCommands(true);
    if (d.Rounds < 2)
        BuildRoundRobinGroups(d.Id, d.Groups, d.Players, d.BestOf, d.PtsWin, d.PtsDraw, d.Pointsprleg, d.Bolegs);
    else
        BuildMultiRoundGroups(d.Title, d.Id, d.Groups, d.Players, d.BestOf, d.PtsWin, d.PtsDraw, d.Rounds,
                              d.Pointsprleg, d.Bolegs);
    AddGroupMenuItems(d.Groups, true);
    cmdEditRR->setEnabled(true);
    cnmdRefreshRR->setEnabled(true);
}

void TRoundRobinPage::mnuEdRRnameClick() {
    TRoundRobinData* d = SelectedData();
    if (m_rrTag <= 0 || !d) return;
    // The dialog writes into the row itself, so the old counts must be saved before it opens; the
    // store gets them along with the new values.
    const int oldGroups = d->Groups, oldPlayers = d->Players, oldRounds = d->Rounds;
    QString title = d->Title;
    if (EditRoundRobinData(*d, title) != 1) return;
    d->Title = title;
    cmbRR->setItemText(cmbRR->currentIndex(), title);
    const int index = cmbRR->currentIndex();
    // The grids are rebuilt after the update below, when this object is destroyed, and also when
    // that update throws. The index is set again so that the edited line is the one shown.
    struct Reshow {
        TRoundRobinPage* p;
        int index;
        ~Reshow() {
            p->cmbRR->setCurrentIndex(index);
            if (const TRoundRobinData* s = p->SelectedData()) p->ShowRoundRobin(*s);
        }
    } reshow{this, index};
    UpdateRoundRobin(*d, oldGroups, oldPlayers, oldRounds);
}

void TRoundRobinPage::mnuDelRRClick() {
    const TRoundRobinData* d = SelectedData();
    if (m_rrTag <= 0 || !d) return;
    if (AskYesNo(QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Delete selected Round Robin ?")) !=
        mrYes)
        return;
    // The id is read from the row before the reload below refills m_data and makes the pointer
    // invalid.
    DeleteRoundRobin(d->Id, 0);
    ReloadRoundRobinList();
    cmdEditRR->setEnabled(cmbRR->count() > 1);
}

// ---- filling the groups ------------------------------------------------------------------------

void TRoundRobinPage::OpenRoundRobinPool() {
    // Opens the tournament pool as the source of entrants for this round robin. The id, type and
    // window are captured as copies, so the set-up doesn't reach back into the page.
    const int rrId = m_rrTag;
    const int type = m_plTag;
    const ksm::WindowHandle target = m_owner ? m_owner() : 0;
    ShowTournamentPool([rrId, type, target](TfrmTourplayers& pool) {
        pool.setWindowTitle(QStringLiteral("Drag and drop player to group"));
        pool.labD->setText(QStringLiteral("Drag and drop player into any of the groups or doubleclick on a player "
                                          "to insert player into the next available space in the groups"));
        pool.TargetWindow = target;
        pool.RoundRobinId = rrId;
        pool.NotifyWindow = true;
        pool.cmdAll->hide();
        pool.SetListTag(0);
        pool.SetSheet(nullptr);
        pool.Tag = type + 10;
        // The pool is loaded after its target, round robin and tag have been set.
        pool.LoadPool();
    });
}

// Looks through the groups of whichever layout is shown; one of the two lists is empty. True means
// the entrant must not be added again.
bool TRoundRobinPage::RoundRobinPlayerExists(int id) {
    for (TRoundRobin* g : m_groups)
        if (g->HasPlayer(id)) return true;
    for (TRoundRobinMulti* s : m_multiGroups)
        if (s->IndexOfPlayerId(id) != -1) {
            ShowError(QStringLiteral("Aborting. Player exists in Round Robin !"));
            return true;
        }
    return false;
}

// Puts an entrant into the first group with room, in group order, as for a double click in the
// pool. The message at the end appears only when no group could take it.
void TRoundRobinPage::KMAddToRoundRobin(int id) {
    if (RoundRobinPlayerExists(id)) return;
    const QString name = RoundRobinEntryName(m_plTag, id);
    for (TRoundRobin* g : m_groups) {
        if (g->IsGroupFull()) continue;
        const int line = g->AddPlayer(name, id, 0);
        if (line > 0) StoreGroupLine(id, line, g->Group);
        return;
    }
    for (TRoundRobinMulti* s : m_multiGroups) {
        if (s->IsFull()) continue;
        // No save is needed here: the grid's OnAddPlayer handler stores the line.
        s->AddPlayer(name, id, true);
        return;
    }
    ShowInfo(QStringLiteral("Operation aborted, Round Robin is full !"));
}

// Accepts only pool entries. Players() is the size of the group and not the number of entrants in
// it: 8 lines take a drop, 9 do not.
bool TRoundRobinPage::RoundRobinDragOver(TRoundRobin& grid, const QMimeData* data) const {
    return ksm::ReadDragPayload(data, ksm::DragKind::PoolEntry).has_value() && grid.Players() < kDropLineLimit;
}

void TRoundRobinPage::RoundRobinDragDrop(TRoundRobin& grid, const QMimeData* data) {
    const auto payload = ksm::ReadDragPayload(data, ksm::DragKind::PoolEntry);
    // Without a shown round robin there is no id to store the line under, so the drop ends here.
    if (m_rrTag <= 0 || !payload || payload->Id <= 0) return;
    const int id = payload->Id;
    // An entrant stands in one group only: the drop checks the whole round
    // robin as the pool's double click does.
    if (!grid.HasPlayer(id)) {
        for (TRoundRobin* g : m_groups)
            if (g != &grid && g->HasPlayer(id)) {
                ShowError(QStringLiteral("Aborting. Player exists in Round Robin !"));
                return;
            }
    }
    const int line = grid.AddPlayer(RoundRobinEntryName(m_plTag, id), id, 0);
    if (line > 0) StoreGroupLine(id, line, grid.Group);
}

void TRoundRobinPage::StoreGroupLine(int id, int line, int group) {
    // Refused, the groups show what is stored again.
    GuardChange(QStringLiteral("The player was not placed in the group; nothing was saved."),
                [&] { SaveGroupLine(id, line, group, m_rrTag); }, [&] { LoadSelectedRoundRobin(); });
}

// Serves the two print buttons and the viewports of the cross tables. Returning true keeps an
// event from the grid, as for drags; what isn't handled goes on to the base class.
bool TRoundRobinPage::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Enter && watched == cmdPrintRR) cmdPrintRRMouseEnter();
    if (e->type() == QEvent::Enter && watched == mnuPrevRR) mnuPrevRRMouseEnter();
    auto* grid = watched && watched->parent() ? qobject_cast<TRoundRobin*>(watched->parent()) : nullptr;
    // A grid taken off the page may still send events until it is deleted; it is no longer in the
    // list and is passed over.
    if (grid && m_groups.contains(grid)) {
        switch (e->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // One cast serves both cases, because Qt derives the enter event from the move event.
            auto* de = static_cast<QDragMoveEvent*>(e);
            if (RoundRobinDragOver(*grid, de->mimeData())) de->acceptProposedAction();
            else de->ignore();
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove: return GridMouseEvent(*grid, static_cast<QMouseEvent*>(e));
        case QEvent::Drop: {
            auto* de = static_cast<QDropEvent*>(e);
            // The drop is checked again by the same rule as the moves before it, and a refused one
            // is swallowed.
            if (!RoundRobinDragOver(*grid, de->mimeData())) return true;
            de->acceptProposedAction();
            RoundRobinDragDrop(*grid, de->mimeData());
            return true;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// Names the pairing under the mouse, row entrant first: row 2 and column 3 give the second and
// third names joined by a dash. The diagonal, the name column, the columns after the last entrant
// and empty slots give no hint.
QString TRoundRobinPage::RRCellHint(const TRoundRobin& grid, int col, int row) {
    if (row < 1 || grid.GetPlayerName(row).isEmpty() || col < 1 || col > grid.Players() || col == row) return {};
    const QString a = grid.GetPlayerName(row), b = grid.GetPlayerName(col);
    if (a.isEmpty() || b.isEmpty()) return {};
    return a + QLatin1Char('-') + b;
}

// The caller owns the returned data and hands it to a QDrag. Null means the row has no entrant to
// drag.
QMimeData* TRoundRobinPage::RREntryMimeData(const TRoundRobin& grid, int row) const {
    const int id = grid.GetPlayerId(row);
    if (row < 1 || id <= 0 || grid.GetPlayerName(row).isEmpty()) return nullptr;
    // A draw sheet takes it; no control of this page does.
    return ksm::MakeDragMimeData({ksm::DragKind::RoundRobinEntry, id, m_plTag, {}});
}

// Follows the mouse over a cross table to start a drag of a name or to show a cell hint. True is
// returned only after a drag; otherwise the grid goes on with the event.
bool TRoundRobinPage::GridMouseEvent(TRoundRobin& grid, QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    const int row = grid.RowAt(at), col = grid.ColAt(at);
    if (e->type() == QEvent::MouseButtonPress) {
        // A filled name row may be dragged once the mouse has moved 3 pixels.
        m_pressRow = e->button() == Qt::LeftButton && col == 0 && row > 0 && !grid.GetPlayerName(row).isEmpty()
                         ? row
                         : 0;
        m_pressAt = at;
        return false;  // the grid handles its click
    }
    // The distance is the sum of both directions: from (10, 20) to (11, 22) is 1 + 2 = 3, enough
    // to start. A shorter move stays a click.
    if ((e->buttons() & Qt::LeftButton) && m_pressRow > 0 && (at - m_pressAt).manhattanLength() >= 3) {
        if (QMimeData* data = RREntryMimeData(grid, m_pressRow)) {
            // Cleared before exec, which doesn't return until the drag is over, so that later
            // moves can't start a second drag from the same press.
            m_pressRow = 0;
            auto* drag = new QDrag(&grid);
            drag->setMimeData(data);
            drag->exec(Qt::CopyAction);
            return true;
        }
    }
    const QString hint = RRCellHint(grid, col, row);
    // Removes the tip with the object name that was set when the grid was built, leaving only the
    // pairing hint.
    grid.setToolTip(QString());
    if (hint.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(e->globalPosition().toPoint(), hint, &grid);
    return false;
}

void TRoundRobinPage::RRDeletePlayer(int id) {
    if (m_rrTag > 0) DeleteRoundRobinPlayer(m_rrTag, id);
}

// Asks for the result of the clicked cell and stores it. The row entrant is passed first in both
// the names and the values: 3-1 in row 2, column 4 means that the second entrant won 3 legs and
// the fourth won 1.
void TRoundRobinPage::RRLegColumnClicked(TRoundRobin& grid, int ACol, int ARow, int AValue, int AOppValue) {
    // The dialog overwrites its numbers even on Cancel, so it works on copies.
    int value = AValue, oppValue = AOppValue;
    if (EnterMatchResult(grid.PlayBestOf, value, oppValue, grid.GetPlayerName(ARow), grid.GetPlayerName(ACol),
                         grid.BestOf) != 1)
        return;
    // The entrant of row ARow won `value` legs against the one of column ACol.
    if (!GuardChange(QStringLiteral("The result was not saved; nothing was changed."),
                     [&] { EnterRoundRobinResult(m_rrTag, grid, ARow, ACol, value, oppValue); }))
        return;
    // A group with a result is no longer drawn at random.
    RRPlayerInserted();
}

// Despite its name this runs after any change of entrants or results that can affect random
// placing, and works out the button's state afresh.
void TRoundRobinPage::RRPlayerInserted() { cmdRndRR->setEnabled(CanRandomizeRoundRobin()); }

// Random placing needs at least 3 entrants and no result in each group. One group that fails is
// enough to refuse, and the multi-round layout always does, as it leaves m_groups empty.
bool TRoundRobinPage::CanRandomizeRoundRobin() const {
    if (m_groups.isEmpty()) return false;
    for (const TRoundRobin* g : m_groups)
        if (!g->NoResults() || g->PlayerCount() <= 2) return false;
    return true;
}

// ---- random placing ---------------------------------------------------------------------------

void TRoundRobinPage::cmdRndRRClick() {
    // A dialog left from an earlier run is removed first, since the member can hold only one.
    delete m_autoDraw.data();
    auto* dlg = new TfrmAutoDraw();
    m_autoDraw = dlg;
    const TRoundRobinData* d = SelectedData();
    dlg->SetRoundRobinMode(d ? d->Title : QString());
    // The filled slots of every group in slot order: a slot emptied by a
    // delete is no entrant.
    for (TRoundRobin* g : m_groups)
        for (int k = 1; k <= g->Players(); ++k)
            if (g->GetPlayerId(k) > 0) dlg->AddDrawRow(g->GetPlayerName(k), g->GetPlayerId(k));
    // The request comes while the dialog is still running, so the new order is read from its rows
    // before it is deleted below.
    connect(dlg, &TfrmAutoDraw::InsertRequested, this, [this] { RRrandomInsertClick(); });
    ksm::prompter().runDialog(*dlg);
    delete m_autoDraw.data();
}

// Deals the drawn order back to the groups, stores it and rebuilds the grids to match. Ids and
// names are taken from the same rows, so one running index fits both lists.
void TRoundRobinPage::RRrandomInsertClick() {
    if (!m_autoDraw) return;
    const QList<int> ids = m_autoDraw->NewOrderIds();
    QStringList names;
    for (int r = 0; r < m_autoDraw->Done.RowCount(); ++r)
        names << m_autoDraw->Done.Cell(r, TfrmAutoDraw::colPlayer).toString();
    QList<QList<int>> orders;
    int a = 0;
    for (TRoundRobin* g : m_groups) {
        QList<int> group;
        // Each group keeps its number of entrants: with groups of 4 and 3, ids 0 to 3 go to the
        // first and 4 to 6 to the second. The counts must be read here, before the grids are
        // cleared.
        for (int j = 0; j < g->PlayerCount() && a < ids.size(); ++j) group << ids[a++];
        orders << group;
    }
    // Saved before the grids are touched, so that an exception from the store leaves the old order
    // on show.
    SaveGroupOrders(m_rrTag, orders);
    a = 0;
    for (int gi = 0; gi < m_groups.size(); ++gi) {
        TRoundRobin* g = m_groups[gi];
        g->ClearResults();
        g->SetPlayers(g->Players());  // the cells of the old entrants go too
        // Lines are numbered from 1 without gaps: a group that had slots 1, 2 and 4 filled now
        // uses 1, 2 and 3. The index runs on across groups, as in the split above.
        for (int j = 0; j < orders[gi].size(); ++j, ++a) g->AddPlayer(names.value(a), orders[gi][j], j + 1);
        g->Recalculate();
        g->UpdatePositions();
    }
    RRPlayerInserted();
}

