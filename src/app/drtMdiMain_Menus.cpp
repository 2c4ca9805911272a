// The main window's menus, status bar and "FW" pop-up menu.

#include "app/drtMdiMain.h"

#include "controls/KsmClickLabel.h"
#include "data/base/drtUtils_Program.h"
#include "match/ui/drtRestorePrev.h"
#include "settings/ui/drtAbout.h"
#include "settings/ui/drtPrefs.h"
#include "tournament/ui/drtDraw.h"
#include "records/ui/drtEdit.h"
#include "records/ui/drtAveDet.h"
#include "records/ui/drtAverages.h"
#include "records/LegLists_DbStore.h"
#include "records/ui/drtAvesingle.h"
#include "records/ui/viewlegs.h"
#include "records/ui/drtEditPercent.h"
#include "records/ui/drtMatchLog.h"
#include "tournament/league/ui/drtLeague.h"
#include "data/base/KsmMainLook.h"
#include "match/ui/drtConfigAutoplay.h"

#include <QAction>
#include <QMdiArea>
#include <QMouseEvent>
#include <QToolTip>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QShortcut>
#include <QStatusBar>

namespace {

// Each value is its own bit, so flags combine: Separator | Hidden is 1 + 2 = 3, and testing either
// bit still succeeds.
enum ItemFlag { Separator = 1, Hidden = 2, Disabled = 4, Checkable = 8 };

// One row of the item table. CreateMenus turns it into an action, and SetMenuHints later finds
// that action by its name and adds the hint.
struct ItemDef {
    // Must be a name listed in kMenus. CreateMenus uses the menu it looks up without testing for
    // null.
    const char* menu;  // the top-level menu's name
    // Must be unique, since it is the key in m_items and a second insert would replace the first.
    const char* name;
    const char* caption;
    QKeyCombination key;
    // Becomes the status tip, and for a separator also its visible heading.
    QString hint;
    // A combination of ItemFlag bits, or 0 for a plain visible item.
    int flags;
};

struct MenuDef {
    const char* name;
    const char* caption;
};

// Marks an item without a shortcut. CreateMenus compares against this same key before it assigns
// one.
QKeyCombination none() { return QKeyCombination(Qt::Key_unknown); }
QKeyCombination ctrl(Qt::Key k) { return Qt::CTRL | k; }

// Top-level menus before the Window menu, left to right ("Internet1" hidden).
const MenuDef kMenus[] = {{"mnuFile", "&File"},       {"Edit1", "&Edit"},      {"Tools1", "&Tools"},
                          {"mnuDwnM", "&Downloads"},  {"View1", "&View"},      {"Settingd1", "&Settings"},
                          {"About1", "Inf&o"},        {"dbMenu", "Databases"}};

// Every item in menu order, which is also the order a shortcut is searched
// in: the first item that carries a key owns it, hidden items included.
// Only the commands of an open match start disabled.
QList<ItemDef> ItemTable() {
    const QString site = ProductWebAddress();
    // Splits a hint over two lines. ExportMenuTexts later replaces the same pair with a line-break
    // tag.
    const QString crlf = QStringLiteral("\r\n");
    // Moving a row can change which command a key runs. Ctrl+L stands at mnuLeague before Legs1,
    // so the hidden league item owns it and Legs1 merely shows it. Ctrl+O likewise belongs to
    // mnuOpenDb and not to Outshots1.
    return {
        {"mnuFile", "N2", "", none(), QStringLiteral("General"), Separator},
        {"mnuFile", "M1_1", "&New match", ctrl(Qt::Key_N), QStringLiteral("Start a new match"), 0},
        {"mnuFile", "M1_2", "&Tournament", ctrl(Qt::Key_T), QStringLiteral("Manage tournaments"), 0},
        {"mnuFile", "mnuLeague", "Super League", ctrl(Qt::Key_L), QStringLiteral("Setup and maintaine leagues"),
         Hidden},
        {"mnuFile", "M1_3", "Resume match", ctrl(Qt::Key_R), QStringLiteral("Continue a previous match"), 0},
        {"mnuFile", "M1_4", "&Set match title", ctrl(Qt::Key_S), QStringLiteral("Set description for current match"),
         0},
        {"mnuFile", "Ndb", "", none(), QStringLiteral("Database"), Separator},
        {"mnuFile", "mnuCreateDb", "New", ctrl(Qt::Key_B), QStringLiteral("Create a new blank database"), 0},
        {"mnuFile", "mnuOpenDb", "&Open", ctrl(Qt::Key_O), QStringLiteral("Open an existing local or network database"),
         0},
        {"mnuFile", "Nprint", "", none(), QStringLiteral("Printing"), Separator},
        {"mnuFile", "mnuPrtCurrmatch", "Print &current match", none(),
         QStringLiteral("Print all scoresheets from current match"), 0},
        {"mnuFile", "mnuPrintSetup", "Pr&inter setup", none(), QStringLiteral("Configure and setup printer"), 0},
        {"mnuFile", "N1", "", none(), QStringLiteral("Program control"), Separator},
        {"mnuFile", "mnuClose", "E&xit", none(), QStringLiteral("Close and exit program"), 0},
        {"Edit1", "Nsep", "", none(), QStringLiteral("Edit score"), Separator},
        {"Edit1", "mnuUndo", "&Undo last score", ctrl(Qt::Key_Z),
         QStringLiteral("Undo score and step back to previous state"), Disabled},
        {"Edit1", "N11", "", none(), QString(), Separator | Hidden},
        {"Tools1", "N7", "", none(), QStringLiteral("Players"), Separator},
        {"Tools1", "mnuSubAdd", "Add players and teams", ctrl(Qt::Key_P),
         QStringLiteral("Add players and teams to the database"), 0},
        {"Tools1", "N10", "", none(), QStringLiteral("Import"), Separator},
        {"Tools1", "mnuImport", "Import match", none(), QStringLiteral("Import matches from external database"), 0},
        {"Tools1", "N3", "", none(), QStringLiteral("Autoplay"), Separator},
        {"Tools1", "mnuConfigAuto", "Configure autoplay", none(), QStringLiteral("Add, edit or remove autoplay levels"), 0},
        {"Tools1", "N4", "", none(), QStringLiteral("Misc"), Separator},
        {"Tools1", "mnuTieBreak", "Enable Tie-Break in set matches", none(),
         QStringLiteral("Turn on/off tie-break in current match"), Hidden | Checkable},
        {"Tools1", "mnuRebuild", "Rebuild all stats in current database", none(),
         QStringLiteral("Rebuild stats in corrupted database"), 0},
        {"Tools1", "mnuPercent", "Percentage hits on doubles editor", none(),
         QStringLiteral("Add or edit % hits on doubles in a match"), 0},
        {"Tools1", "mnuMatchEdit", "Match editor", Qt::CTRL | Qt::ALT | Qt::Key_E,
         QStringLiteral("Correct errors in a match"), 0},
        {"Tools1", "mnuCheck", "Check and reconstruct missing stats", none(), QString(), Hidden},
        {"Tools1", "N14", "", none(), QStringLiteral("Database tools"), Separator},
        {"Tools1", "mnuBackup", "Backup current database", none(),
         QStringLiteral("Backs up the current database to") + crlf + QStringLiteral("a zip compressed file"), 0},
        {"Tools1", "mnuUpload", "Upload current database", none(),
         QStringLiteral("Backup and upload current database") + crlf + QStringLiteral("to ") + site, 0},
        {"Tools1", "mnuUploadAny", "Upload any file or database", none(),
         QStringLiteral("Upload any file or database") + crlf + QStringLiteral("to ") + site, 0},
        {"Tools1", "mnuMailDb", "Mail current database to author", none(),
         QStringLiteral("Mail current database to the") + crlf + QStringLiteral("author of Kestrum"), 0},
        {"mnuDwnM", "mnuDownlDb", "Download databases", ctrl(Qt::Key_D),
         QStringLiteral("Download databases from ") + site, 0},
        {"View1", "N9", "", none(), QStringLiteral("Stats"), Separator},
        {"View1", "Legs1", "Legs", ctrl(Qt::Key_L),
         QStringLiteral("All legs in database") + crlf + QStringLiteral("sorted from lowest to highest"), 0},
        {"View1", "Outshots1", "Outshots", ctrl(Qt::Key_O),
         QStringLiteral("All outshots in database") + crlf + QStringLiteral("sorted from highest to lowest"), 0},
        {"View1", "mnuShowstats", "Current match statistics", Qt::CTRL | Qt::ALT | Qt::Key_S,
         QStringLiteral("Show all stats in fullscreen") + crlf + QStringLiteral("with scrolling text"), Disabled},
        {"View1", "mnuAve", "Averages", ctrl(Qt::Key_A), QStringLiteral("All averages sorted from highest to lowest"),
         0},
        {"View1", "mnuAveDetail", "Averages by match", ctrl(Qt::Key_E),
         QStringLiteral("Pivot table of all averages pr. player"), 0},
        {"View1", "mnuSave", "Single averages", none(), QStringLiteral("List averages match by match pr. player"),
         0},
        {"View1", "N5", "", none(), QStringLiteral("Log"), Separator},
        {"View1", "Matchlog2", "Matchlog", ctrl(Qt::Key_M),
         QStringLiteral("All matches in database.") + crlf + QStringLiteral("Right click grid for menu"), 0},
        {"View1", "mnuTeamMatch", "Team match", ctrl(Qt::Key_T), QStringLiteral("4 players team match setup"), Hidden},
        {"Settingd1", "N8", "", none(), QStringLiteral("Configuration"), Separator},
        {"Settingd1", "Preference1", "Options", none(), QStringLiteral("All configurable settings in Ksm"), 0},
        {"Settingd1", "N6", "", none(), QStringLiteral("Hit % on doubles"), Separator | Hidden},
        {"Settingd1", "mnuRegOnDouble", "Register darts on doubles", none(),
         QStringLiteral("Turn on/off registration of darts on doubles"), Hidden | Checkable},
        {"About1", "N12", "", none(), QStringLiteral("Database info"), Separator},
        {"About1", "mnuDbInfo", "&Database", none(), QStringLiteral("Name and path of database in use"), 0},
        {"About1", "N13", "", none(), QStringLiteral("Program info"), Separator},
        {"About1", "About2", "&About", none(),
         QStringLiteral("Home page: ") + site + crlf + QStringLiteral("Questions and reports: see the home page"),
         0},
        {"About1", "estprint1", "Test print", none(), QString(), Hidden},
        {"About1", "mnuTestNet", "Test network", none(), QString(), Hidden},
    };
}

} // namespace

// Builds in a fixed order: the top menus, their items from the table, the member pointers, then
// the connections. Later steps look items up by name, so each item must be registered before it is
// used. SetMenuHints depends on the same names and has to run afterwards.
void TfrmMDImain::CreateMenus() {
    // Needed just while building, to find the parent menu of each table row.
    QHash<QString, QMenu*> menus;
    for (const MenuDef& d : kMenus) {
        QMenu* m = menuBar()->addMenu(QString::fromLatin1(d.caption));
        m->setObjectName(QString::fromLatin1(d.name));
        // The action needs the name as well as the menu, because ExportMenuTexts walks over
        // actions and writes their names as keys.
        m->menuAction()->setObjectName(QString::fromLatin1(d.name));
        menus.insert(m->objectName(), m);
        m_items.insert(m->objectName(), m->menuAction());
    }
    mnuFile = menus.value(QStringLiteral("mnuFile"));
    // Kept as a member so that it can be refilled on opening and have its entries left out of the
    // exported texts.
    dbMenu = menus.value(QStringLiteral("dbMenu"));
    // Filled as it opens: it lists the folder as it stands after a new
    // database, an open, a download or a file copied in, and checks the open one.
    connect(dbMenu, &QMenu::aboutToShow, this, [this] { FillDatabasesMenu(); });

    // Holds the key combinations already given away, each as one integer with its modifiers.
    // Ctrl+S and Ctrl+Alt+S are therefore different entries and both can be assigned.
    QSet<int> owned;
    for (const ItemDef& d : ItemTable()) {
        QMenu* menu = menus.value(QString::fromLatin1(d.menu));
        const QString name = QString::fromLatin1(d.name);
        QAction* a = nullptr;
        if (d.flags & Separator) {
            // Has no text yet; SetMenuHints gives it its heading.
            a = menu->addSeparator();
        } else {
            a = menu->addAction(QString::fromLatin1(d.caption));
            if (d.key.key() != Qt::Key_unknown) {
                const QKeySequence seq(d.key);
                // The first row with a key gets here. For Ctrl+T that is M1_2, so the later
                // mnuTeamMatch finds the key taken and creates no shortcut.
                if (!owned.contains(d.key.toCombined())) {
                    owned.insert(d.key.toCombined());
                    if (d.flags & Hidden) {
                        // A hidden action takes no key: the window holds it for the item.
                        auto* sc = new QShortcut(seq, this);
                        // A shortcut object has its own enabled state, separate from the action's,
                        // so it starts from the same flag. SetItemEnabled keeps the two in step
                        // later.
                        sc->setEnabled(!(d.flags & Disabled));
                        connect(sc, &QShortcut::activated, a, &QAction::trigger);
                        // Stored by item name, so the shortcut can be found again when the item is
                        // switched on or off.
                        m_hiddenShortcuts.insert(name, sc);
                    } else {
                        a->setShortcut(seq);
                    }
                }
                // A later item shows the key without owning it.
                if (a->shortcut().isEmpty())
                    a->setText(a->text() + QLatin1Char('\t') + seq.toString(QKeySequence::NativeText));
            }
        }
        a->setObjectName(name);
        // The flags apply to separators too: N11 is both a separator and hidden.
        if (d.flags & Hidden) a->setVisible(false);
        if (d.flags & Disabled) a->setEnabled(false);
        if (d.flags & Checkable) a->setCheckable(true);
        m_items.insert(name, a);
    }

    // These items are used again after the menus are built, for enabling, checking or comparing,
    // so their pointers are kept.
    mnuOpenDb = MenuItem(QStringLiteral("mnuOpenDb"));
    mnuClose = MenuItem(QStringLiteral("mnuClose"));
    mnuUndo = MenuItem(QStringLiteral("mnuUndo"));
    mnuTieBreak = MenuItem(QStringLiteral("mnuTieBreak"));
    mnuShowstats = MenuItem(QStringLiteral("mnuShowstats"));
    mnuImport = MenuItem(QStringLiteral("mnuImport"));
    mnuRegOnDouble = MenuItem(QStringLiteral("mnuRegOnDouble"));

    // The triggered signal passes a checked flag that these methods do not take, so the lambda
    // drops it. The name must exist in the table, because connect needs a real action.
    const auto bind = [this](const char* name, void (TfrmMDImain::*slot)()) {
        connect(MenuItem(QString::fromLatin1(name)), &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    };
    bind("M1_1", &TfrmMDImain::mnuNewMatchClick);
    bind("M1_4", &TfrmMDImain::mnuSetTitleClick);
    bind("mnuCreateDb", &TfrmMDImain::mnuCreateDbClick);
    bind("mnuOpenDb", &TfrmMDImain::mnuOpenDbClick);
    bind("mnuPrintSetup", &TfrmMDImain::mnuPrintSetupClick);
    bind("mnuPrtCurrmatch", &TfrmMDImain::mnuPrtCurrmatchClick);
    bind("mnuClose", &TfrmMDImain::mnuCloseClick);
    bind("mnuUndo", &TfrmMDImain::mnuUndoClick);
    bind("mnuShowstats", &TfrmMDImain::mnuShowstatsClick);
    bind("mnuCheck", &TfrmMDImain::mnuCheckClick);
    bind("mnuRebuild", &TfrmMDImain::mnuRebuildClick);
    bind("mnuBackup", &TfrmMDImain::mnuBackupClick);
    // Upload and mail share one method, and the flag tells it which was chosen: false here, true
    // for mail.
    connect(MenuItem(QStringLiteral("mnuUpload")), &QAction::triggered, this, [this] { SendDatabase(false); });
    connect(MenuItem(QStringLiteral("mnuMailDb")), &QAction::triggered, this, [this] { SendDatabase(true); });
    bind("mnuUploadAny", &TfrmMDImain::mnuUploadAnyClick);
    connect(MenuItem(QStringLiteral("mnuDownlDb")), &QAction::triggered, this, [this] { ShowDownloads(); });
    bind("mnuDbInfo", &TfrmMDImain::mnuDbInfoClick);
    bind("mnuSubAdd", &TfrmMDImain::mnuSubAddClick);
    connect(MenuItem(QStringLiteral("About2")), &QAction::triggered, this, [] { ShowAboutBox(false); });
    // Each choice opens another preferences window; each frees itself when closed.
    connect(MenuItem(QStringLiteral("Preference1")), &QAction::triggered, this, [this] { (new TfrmPrefs(this))->show(); });
    connect(MenuItem(QStringLiteral("M1_2")), &QAction::triggered, this, [this] { ShowTournamentWindow(m_mdi); });
    connect(MenuItem(QStringLiteral("mnuLeague")), &QAction::triggered, this, [this] { ShowLeagueWindow(m_mdi); });
    connect(MenuItem(QStringLiteral("mnuMatchEdit")), &QAction::triggered, this, [this] { OpenMatchEditor(m_mdi, 0); });
    connect(MenuItem(QStringLiteral("mnuAve")), &QAction::triggered, this, [this] { ShowAveragesWindow(m_mdi); });
    connect(MenuItem(QStringLiteral("mnuAveDetail")), &QAction::triggered, this,
            [this] { ShowAveragesByMatchWindow(m_mdi); });
    connect(MenuItem(QStringLiteral("mnuSave")), &QAction::triggered, this, [this] { ShowSingleAveragesWindow(m_mdi); });
    // The start score is worked out when the item is chosen, so it follows the match window active
    // at that moment.
    connect(MenuItem(QStringLiteral("Legs1")), &QAction::triggered, this,
            [this] { ShowLegsWindow(m_mdi, llkLegs, LegsStartScore()); });
    connect(MenuItem(QStringLiteral("Outshots1")), &QAction::triggered, this,
            [this] { ShowLegsWindow(m_mdi, llkOutshots, LegsStartScore()); });
    connect(MenuItem(QStringLiteral("mnuPercent")), &QAction::triggered, this, [this] { ShowEditPercentWindow(m_mdi); });
    connect(MenuItem(QStringLiteral("Matchlog2")), &QAction::triggered, this, [this] { ShowMatchLog(m_mdi); });
    connect(mnuImport, &QAction::triggered, this, [this] { ImportMatch(); });
    // Open scoring windows rebuild their template menus from the edited templates.
    connect(MenuItem(QStringLiteral("mnuConfigAuto")), &QAction::triggered, this, [this] {
        // The reload comes after the editor call, since reloading first would give the windows the
        // templates from before the edit.
        ShowAutoplayEditor(this);
        ReloadTemplateMenus();
    });
    connect(MenuItem(QStringLiteral("M1_3")), &QAction::triggered, this, [this] { ResumeInterruptedMatch(m_mdi); });
    // These two toggle their check mark themselves (the tie-break only for a
    // set match): the action's own toggle is taken back first.
    connect(mnuTieBreak, &QAction::triggered, this, [this](bool checked) {
        // Qt has already flipped the mark when this runs. Starting unchecked, checked is true
        // here, the mark goes back to false, and mnuTieBreakClick sets it to true only if the
        // match allows it. Without this line the two toggles would cancel out. setChecked does not
        // emit triggered, so the handler is not entered again.
        mnuTieBreak->setChecked(!checked);
        mnuTieBreakClick();
    });
    connect(mnuRegOnDouble, &QAction::triggered, this, [this](bool checked) {
        // The same step back as above. From unchecked, the mark returns to false and
        // mnuRegOnDoubleClick then flips it to true, saves it and applies it.
        mnuRegOnDouble->setChecked(!checked);
        mnuRegOnDoubleClick();
    });
}

// Goes through the same table a second time, so items must already exist. A row whose action is
// not found is skipped.
void TfrmMDImain::SetMenuHints() {
    // A separator's hint is the heading it shows, so it is also its text.
    for (const ItemDef& d : ItemTable()) {
        QAction* a = MenuItem(QString::fromLatin1(d.name));
        if (!a) continue;
        a->setStatusTip(d.hint);
        // For example, N2 has an empty caption in the table and gets the heading "General" here.
        if (d.flags & Separator) a->setText(d.hint);
    }
}

// Adds its menu at the right end of the bar, behind those already there, so it must run after them
// to keep that order.
void TfrmMDImain::CreateMenusAfterWindow() {
    QMenu* net = menuBar()->addMenu(QStringLiteral("&Net play"));
    net->setObjectName(QStringLiteral("Internet1"));
    net->menuAction()->setObjectName(QStringLiteral("Internet1"));
    // A menu in the bar is shown through its action, so hiding the action removes the whole entry.
    net->menuAction()->setVisible(false);
    net->addAction(QStringLiteral("Start"))->setObjectName(QStringLiteral("Start1"));
    m_items.insert(QStringLiteral("Internet1"), net->menuAction());
}

// Creates five clickable panels whose index is their identity: ShowCurrentDatabase writes to panel
// 1, and StatusPanelAction decides by the same number what a click does. Changing the order means
// changing those places too.
void TfrmMDImain::CreateStatusBar() {
    stBar = statusBar();
    stBar->setVisible(true);
    // Widths in pixels, left to right, 924 together. Panel 1 treats its number as a width for long
    // text and may shrink to 40, while the others are fixed.
    const int widths[5] = {162, 392, 30, 50, 290};
    for (int i = 0; i < 5; ++i) {
        auto* p = new KsmClickLabel(stBar);
        p->setObjectName(QStringLiteral("stPanel%1").arg(i));
        if (i == 1) {
            // The database panel shows a long path whole where the window
            // has room, and gives way first in a narrow window.
            p->setMinimumWidth(40);
            p->setLongTextWidth(widths[i]);
        } else {
            p->setFixedWidth(widths[i]);
        }
        p->setFrameShape(QFrame::StyledPanel);
        stBar->addWidget(p, i == 4 ? 1 : 0);
        // The index is captured by value, so each panel keeps its own number after the loop has
        // moved on.
        connect(p, &KsmClickLabel::clicked, this, [this, i] { StatusPanelAction(i); });
        stPanels[i] = p;
    }
    stPanels[0]->setText(ProductWebAddress());
    // A click on this panel opens popMain through StatusPanelAction.
    stPanels[2]->setText(QStringLiteral("FW"));
    stPanels[2]->setAlignment(Qt::AlignCenter);
    stPanels[2]->setToolTip(QStringLiteral("Activate floating window"));
}

// Builds the menu once; StatusPanelAction sets which entries are enabled each time it shows it.
// This must have run before the first click on the "FW" panel, which uses these pointers untested.
void TfrmMDImain::CreatePopupMenu() {
    popMain = new QMenu(this);
    popMain->setObjectName(QStringLiteral("popMain"));
    popMain->setTitle(QStringLiteral("Floating window"));  // the side bar's caption
    mnuP = popMain->addMenu(QStringLiteral("Floating window"));
    mnuP->setObjectName(QStringLiteral("mnuP"));
    // Submenu and action share the name. The action is what gets enabled or disabled and what is
    // stored in m_items.
    mnuP->menuAction()->setObjectName(QStringLiteral("mnuP"));
    struct Def {
        QMenu* menu;
        const char* name;
        const char* caption;
        // The command number that SendFloatCommand passes on to the match windows, not a position
        // in the menu.
        int tag;
    } defs[] = {{mnuP, "mnuHst", "Hide", 3},
                {mnuP, "mnuSst", "Show", 2},
                {popMain, "mnuShave", "Show/hide averages in florating window", 4},
                {popMain, "mnuShdarts", "Show/hide darts in floating window", 5}};
    for (const Def& d : defs) {
        QAction* a = d.menu->addAction(QString::fromLatin1(d.caption));
        a->setObjectName(QString::fromLatin1(d.name));
        a->setData(d.tag);
        // Copies the number into the lambda, because defs is gone by the time an item is chosen.
        connect(a, &QAction::triggered, this, [this, tag = d.tag] { SendFloatCommand(tag); });
        m_items.insert(a->objectName(), a);
    }
    m_items.insert(QStringLiteral("mnuP"), mnuP->menuAction());
    mnuShave = MenuItem(QStringLiteral("mnuShave"));
    mnuShdarts = MenuItem(QStringLiteral("mnuShdarts"));
}

// A hidden item has its key on a separate shortcut object, so the action and the shortcut are both
// switched. Either lookup may find nothing and is then skipped.
void TfrmMDImain::SetItemEnabled(const QString& name, bool enabled) {
    if (QAction* a = MenuItem(name)) a->setEnabled(enabled);
    if (QShortcut* sc = HiddenShortcut(name)) sc->setEnabled(enabled);
}

// Must follow each change of OpenMatchCount, as the two message cases do. With one match left open
// both items stay enabled; at zero both are disabled.
void TfrmMDImain::UpdateMatchMenus() {
    mnuUndo->setEnabled(OpenMatchCount > 0);
    mnuShowstats->setEnabled(OpenMatchCount > 0);
}

// Collects captions and hints of the visible menu entries and writes them to lang.ini in the
// program folder, with the object names as keys. Renaming an item in the table therefore changes
// its key in that file.
void TfrmMDImain::ExportMenuTexts() {
    const QList<QAction*> top = menuBar()->actions();
    // Without menus it leaves before writing, so an existing file is not replaced by an empty one.
    if (top.isEmpty()) return;
    QList<ksm::IniValue> values;
    const auto texts = [&values](const QAction* a) {
        // The caption without its "&" marks and without the key text a later item shows.
        QString caption = a->text().section(QLatin1Char('\t'), 0, 0);
        // "E&xit" becomes "Exit" and "Inf&o" becomes "Info".
        caption.remove(QLatin1Char('&'));
        if (!caption.isEmpty()) values.append({QStringLiteral("Menu"), a->objectName(), caption});
        QString hint = a->statusTip();
        // A line break inside the hint would split the value over two lines of the file, so it is
        // written as a tag.
        hint.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
        // Hints go to a section of their own under the same key as the caption. Items without a
        // hint get no entry there.
        if (!hint.isEmpty()) values.append({QStringLiteral("Hints"), a->objectName(), hint});
    };
    for (const QAction* t : top) {
        // Leaves out a hidden top menu together with its items, such as Internet1.
        if (!t->isVisible()) continue;
        texts(t);
        // The heading of the databases menu has been written by now, but its entries are file
        // names from the user's folder and are left out.
        if (!t->menu() || t->menu() == dbMenu) continue;
        for (const QAction* a : t->menu()->actions()) {
            // Separator headings are not exported, although SetMenuHints gave them text.
            if (!a->isVisible() || a->isSeparator()) continue;
            texts(a);
            // Goes one level down: a submenu inside this submenu would add its own caption but not
            // its items.
            if (a->menu())
                for (const QAction* b : a->menu()->actions())
                    if (b->isVisible() && !b->isSeparator()) texts(b);
            // The recent databases below Exit are the user's, not the program's texts.
            if (a == mnuClose) break;
        }
    }
    ksm::WritePlainIni(ProgramDir() + QStringLiteral("lang.ini"), values);
}

// The names stand in the order in which PaintBackground draws its links, so the two lists must
// change together. Spot 2, for example, reads kLinks[1], which is M1_1, the item for a new match.
void TfrmMDImain::FormMouseDown(const QPoint& at) {
    static const char* const kLinks[] = {"mnuSubAdd", "M1_1", "mnuDownlDb", "Matchlog2"};
    const int link = ksm::HotSpotAt(at.x(), at.y());
    // Zero means that no link was hit. The numbers start at 1, hence the subtraction, and must not
    // exceed the four names.
    if (link > 0)
        if (QAction* a = MenuItem(QString::fromLatin1(kLinks[link - 1]))) a->trigger();
}

void TfrmMDImain::FormMouseMove(const QPoint& at) {
    // The positions come from events of the viewport, so the cursor and the tip are set on that
    // same widget.
    QWidget* area = m_mdi->viewport();
    if (ksm::HotSpotAt(at.x(), at.y()) > 0) {
        area->setCursor(Qt::PointingHandCursor);
        // The tip needs screen coordinates, while at is relative to the viewport.
        QToolTip::showText(area->mapToGlobal(at), QStringLiteral("Click to select"), area);
    } else {
        // Gives the viewport back its inherited cursor; otherwise the hand would stay after
        // leaving a link.
        area->unsetCursor();
        QToolTip::hideText();
    }
}

// Watches the mouse on the background without consuming events: after its own handling, each one
// still goes to the base class, whose answer is returned. It works only if the filter is installed
// on the viewport.
bool TfrmMDImain::eventFilter(QObject* watched, QEvent* e) {
    // The pointer is tested first, since a filter can receive events while the area does not
    // exist.
    if (m_mdi && watched == m_mdi->viewport()) {
        switch (e->type()) {
        case QEvent::MouseButtonPress: FormMouseDown(static_cast<QMouseEvent*>(e)->position().toPoint()); break;
        // Qt sends moves without a pressed button only to widgets with mouse tracking on, so the
        // hand cursor depends on that setting.
        case QEvent::MouseMove: FormMouseMove(static_cast<QMouseEvent*>(e)->position().toPoint()); break;
        // The first press of a double-click has already arrived as a normal press, so on a link
        // its command is triggered before the export.
        case QEvent::MouseButtonDblClick: ExportMenuTexts(); break;
        default: break;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}
