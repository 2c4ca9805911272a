#include "app/drtMdiMain.h"

#include "app/HistoryList.h"
#include "app/KsmMdiClient.h"
#include "app/cmpUmMenu.h"
#include "controls/KsmProgressSteps.h"
#include "data/base/KsmMainLook.h"

#include "data/db/KsmConnection.h"
#include "data/db/drtDb.h"
#include "data/db/drtUpgrade.h"
#include "data/db/drtUtils.h"
#include "match/KmMessages.h"
#include "match/ui/drtRestorePrev.h"
#include "net/KsmDownloadList.h"
#include "platform/KsmPaths.h"
#include "platform/KsmPrompter.h"
#include "reports/ui/KsmPrinterDevice.h"
#include "data/ui/KsmCommandGuard.h"
#include "settings/keys/ProgramSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QThread>
#include <QWindow>

int OpenMatchCount = 0;
bool NewDatabaseRequested = false;

TfrmMDImain::TfrmMDImain(const QStringList& arguments, QWidget* parent) : QMainWindow(parent) {
    FormCreate(arguments);
}

TfrmMDImain::~TfrmMDImain() { FormDestroy(); }

void TfrmMDImain::dispatchMessage(ksm::WindowMessage& m) { HandleMessage(m); }

void TfrmMDImain::FormCreate(const QStringList& arguments) {
    // Read before the status bar names the current database, which writes
    // the default back: a first start has nothing to miss.
    m_databaseKnown = !ksm::setting::DatabaseFile.read().isEmpty();
    auto* client = new KsmMdiClient(this);
    client->OnPaintBackground = [this](QPainter& p) { PaintBackground(p); };
    m_mdi = client;
    m_mdi->viewport()->installEventFilter(this);
    m_mdi->viewport()->setMouseTracking(true);
    setCentralWidget(m_mdi);

    CreateMenus();
    // The recent list is read as the window is built, below Exit on the File menu.
    hstDb = new THistoryList(this);
    hstDb->OnClick = [this](QObject*, const QString& fileName) { hstDbClick(fileName); };
    hstDb->SetBaseMenu(mnuFile);
    hstDb->SetRegPath(QStringLiteral("Deror"));
    CreatePopupMenu();

    ApplyColours();

    VersionText = FileVersionText();
    TitleText = QStringLiteral("%1 v.%2 %3").arg(QStringLiteral("Kestrum"), VersionText, OwnershipNotice());

    NewDatabaseRequested = false;
    MainWindowHandle = handle();

    // An empty database in the user's Templates folder, for "new file" menus.
    const QString templates = ksm::templatesDir();
    if (!templates.isEmpty() && QDir().mkpath(templates))
        MakeEmptyTemplateDatabase(templates + QStringLiteral("/kestrum.ksm"));  // a failure only skips it

    if (!arguments.isEmpty()) {
        const QString first = arguments.first();
        if (first.contains(QLatin1String(".mdb")) || first.contains(QLatin1String(".ksm"))) {
            m_rememberedDatabase = ksm::setting::DatabaseFile.read();
            m_commandLineDatabase = QFileInfo(first).absoluteFilePath();
            SetCurrentDatabase(m_commandLineDatabase);
            m_databaseKnown = true;
            hstDb->AddItem(m_commandLineDatabase);
        }
    }
    for (const QString& a : arguments)
        if (a.toLower() == QLatin1String("/newdb")) NewDatabaseRequested = true;

    PlaceWindow();

    mnuMdiWindows = menuBar()->addMenu(QStringLiteral("&Window"));
    mnuMdiWindows->setObjectName(QStringLiteral("mnuMdiWindows"));
    connect(mnuMdiWindows, &QMenu::aboutToShow, this, &TfrmMDImain::mnuMdiWindowsPopup);
    mnuMdiWindowsPopup();
    CreateMenusAfterWindow();

    mnuRegOnDouble->setChecked(ksm::setting::RegisterOnDoubles.read());

    CreateStatusBar();
    LoadLogoAndStatus();
    SetMenuHints();
    // Menus drawn by the program need the menu bar in the window, not the desktop's.
    menuBar()->setNativeMenuBar(false);
    m_menuStyle = new TUmMenu;
    m_menuStyle->setParent(this);
    m_menuStyle->SetColours(mnuMain);
    for (QAction* top : menuBar()->actions())
        if (top->menu()) m_menuStyle->Attach(*top->menu());
}

void TfrmMDImain::PlaceWindow() {
    // Sized and placed first, also when it starts maximized: restored, it
    // takes this size. Maximized before it had a size, the window was first
    // fitted to its contents, which measured every menu of the bar for
    // nothing (the bar is not complete yet) and cost the start more than
    // any other step of the window's making.
    resize(792, 528);
    if (const QScreen* scr = screen()) {
        const int workBottom = scr->availableGeometry().bottom() + 1;
        const int top = height() < workBottom ? (workBottom - height()) / 2 : 0;
        move((scr->geometry().width() - width()) / 2, top);
    }
    if (ksm::setting::StartMaximized.read()) ksm::SendMessage(handle(), KM_SETWINDOWSTATE, 0, 2);
}

void TfrmMDImain::setVisible(bool visible) {
    if (visible && !m_formShown) m_sizeAsMade = size();
    QMainWindow::setVisible(visible);
    // The start's work runs once the window system has been asked to show
    // the window: run from the show event, which comes before that, a long
    // upgrade of an older file left the screen black, without the window or
    // its bar, until it was done.
    if (!visible || m_formShown) return;
    m_formShown = true;
    FormShow();
}

void TfrmMDImain::FormShow() {
    try {
        EnsureDatabaseFile(m_databaseKnown);
        CreateAutoplayDatabase();
        if (!ConnectDatabase()) {
            TerminateStart(m_lastConnectError);
            return;
        }
        m_openFolder = DatabaseFolder();
        // What a download or an archive's extraction killed half way left
        // there goes, as a killed rebuild's leftovers do, and so do the
        // copies of other databases a killed import or test left.
        RemoveDownloadLeftovers(m_openFolder);
        RemoveKilledDatabaseCopies(DatabaseCopyParent());
        RemoveKilledPrintFolders();
    } catch (const std::exception& e) {
        // Without its database the program does not start: this ends it.
        TerminateStart(CommandErrorText(e));
        return;
    }
    UpgradeOpenDatabase();
    m_started = true;
    setWindowTitle(ProgramTitle);
    OpenMatchCount = 0;

    if (GetRecoveryFlag() &&
        AskYesNo(QStringLiteral("Restore"), QStringLiteral("Cancel"),
                 QStringLiteral("The program had an illegal shutdown.\nRestore the match and continue ?")) == mrYes) {
        // A resumed window is open like any scoring window and keeps the flag
        // it set, so a further crash is offered again; the window's close or
        // a normal end clears it. With none resumed the crash is answered.
        if (!ResumeInterruptedMatch(m_mdi)) SetRecoveryFlag(false);
        FillDatabasesMenu();
        return;
    }
    FillDatabasesMenu();
    ShowCurrentDatabase();
}

void TfrmMDImain::TerminateStart(const QString& reason) {
    // A reason of more lines (who holds the file) keeps its first line as
    // the message; the rest follows below it.
    const qsizetype br = reason.indexOf(QLatin1Char('\n'));
    QString why = br < 0 ? reason : reason.left(br);
    const QString details = br < 0 ? QString() : reason.mid(br);
    if (!why.endsWith(QLatin1Char('.'))) why += QLatin1Char('.');
    ShowError(QStringLiteral("ERROR: ") + why + QStringLiteral(" Program terminating") + details);
    // A file named on the command line that cannot be opened is not remembered.
    if (!m_commandLineDatabase.isEmpty()) SetCurrentDatabase(m_rememberedDatabase);
    // The start runs before the event loop, so main() ends the run on
    // startFailed(); exit() here would only leave a quit flag behind that
    // makes every later modal loop return at once.
    m_startFailed = true;
}

bool TfrmMDImain::ConnectDatabase() {
    QString file = CurrentDatabaseFile();
    RebuildEmptyDatabase(file);
    RenameMdbDatabase(file);
    SetCurrentDatabase(file);
    m_lastConnectError = ForeignDatabaseReason(file);
    if (!m_lastConnectError.isEmpty()) return false;
    if (!ConnectTo(file, &m_lastConnectError)) return false;
    return m_conn->isOpen();
}

bool TfrmMDImain::ConnectTo(const QString& path, QString* error) {
    const QString wanted = QFileInfo(path).canonicalFilePath();
    if (m_conn && m_conn->isOpen() && !wanted.isEmpty() && QFileInfo(m_conn->path()).canonicalFilePath() == wanted) {
        m_conn->close();
        if (!m_conn->open(path, error)) return false;
    } else {
        auto fresh = std::make_unique<KsmConnection>(QStringLiteral("ksm_main_%1").arg(++m_connectionCount));
        if (!fresh->open(path, error)) return false;
        std::swap(m_conn, fresh);
    }
    SetSharedConnection(m_conn.get());
    adoConnAfterConnect();
    return true;
}

void TfrmMDImain::UpgradeOpenDatabase() {
    // Most opens take a moment and show nothing; one that goes on past a
    // step shows its bar from then on, the program painted along it. The
    // upgrade runs in one unit on the shared connection: the timers and the
    // window system's closes wait until it is done.
    QElapsedTimer started;
    started.start();
    std::unique_ptr<TKsmProgressSteps> steps;
    UpgradeDatabase(m_conn->database(), [&](int position, int count) {
        if (!steps) {
            if (started.elapsed() < TKsmProgressSteps::StepMs()) return;
            steps = std::make_unique<TKsmProgressSteps>(ShowBottomBar(), count, TKsmProgressSteps::kPaintInsideUnit,
                                                        QStringLiteral("the opening of the database"));
        }
        steps->Show(position, count);
    });
    if (!steps) return;
    steps.reset();
    pBar->hide();
}

QProgressBar* TfrmMDImain::ShowBottomBar() {
    if (!pBar) pBar = new QProgressBar(this);
    AwaitPlacement();
    PlaceBottomBar();
    pBar->setValue(0);
    pBar->show();
    pBar->raise();
    return pBar;
}

void TfrmMDImain::PlaceBottomBar() {
    const int height = pBar->sizeHint().height();
    pBar->setGeometry(1, stBar->geometry().top() - height - 2, width() - 1, height);
}

void TfrmMDImain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // The window manager may size the window while a run shows its bar (it
    // maximises late, or the user drags the frame): the bar stays above the
    // status bar, as wide as the window.
    if (pBar && pBar->isVisible()) PlaceBottomBar();
}

void TfrmMDImain::AwaitPlacement() {
    // The start's work begins once the window system was asked to show the
    // window, and a window manager maximises it a round trip after that: a
    // bar placed at once stood at the bottom of the window as it was made,
    // and its first paints showed it there. A system without a window
    // manager never maximises, so the wait ends after a moment all the same.
    constexpr qint64 kMostMs = 500;
    QWindow* handle = windowHandle();
    if (!isVisible() || !handle) return;
    const auto placed = [&] {
        if (!handle->isExposed()) return false;
        if (!(windowState() & Qt::WindowMaximized)) return true;
        return size() != m_sizeAsMade ||
               (screen() && frameGeometry().size() == screen()->availableGeometry().size());
    };
    QElapsedTimer waited;
    waited.start();
    while (!placed() && waited.elapsed() < kMostMs) {
        // A run's unit may be open: no timer may store inside it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
        QThread::msleep(1);
    }
}

void TfrmMDImain::adoConnAfterConnect() {
    if (NewDatabaseRequested) CreateNumberedDatabase();
}

bool TfrmMDImain::OpenDatabaseFile(const QString& fileName, bool quiet) {
    if (!QFileInfo::exists(fileName)) return false;
    QString file = fileName;
    QString err;
    if (!MakeEmptyTemplateDatabase(file, &err) && !err.isEmpty()) {
        ShowError(err);
        return false;
    }
    RenameMdbDatabase(file);
    err = ForeignDatabaseReason(file);
    if (!err.isEmpty() || !ConnectTo(file, &err)) {
        ShowError(err);
        return false;
    }
    SetCurrentDatabase(m_conn->path());
    UpgradeOpenDatabase();
    if (!quiet) ShowInfo(QStringLiteral("Database %1 successfully loaded").arg(file));
    ShowCurrentDatabase();
    return true;
}

void TfrmMDImain::CreateNumberedDatabase() {
    NewDatabaseRequested = false;
    QString name;
    if (!GuardCommand([&] {
        const QString folder = DatabaseFolder();
        for (int i = 1; i <= 5000 && name.isEmpty(); ++i) {
            const QString candidate = folder + QStringLiteral("/kestrum%1.ksm").arg(i);
            if (!QFileInfo::exists(candidate)) name = candidate;
        }
    }))
        return;
    if (name.isEmpty()) return;
    QString err;
    if (!MakeEmptyTemplateDatabase(name, &err)) {
        if (!err.isEmpty()) ShowError(err);
        return;
    }
    FillDatabasesMenu();
    OfferNewDatabase(name);
}

void TfrmMDImain::OfferNewDatabase(const QString& fileName) {
    if (AskYesNo(QStringLiteral("Yes"), QStringLiteral("No"),
                 QStringLiteral("Database %1 has been created.\nOpen the new database and set the database to active ?")
                     .arg(fileName)) != mrYes)
        return;
    CloseChildWindows();
    QString err;
    if (!ConnectTo(fileName, &err)) {
        ShowError(err);
        return;
    }
    SetCurrentDatabase(m_conn->path());
    UpgradeOpenDatabase();
    hstDb->AddItem(m_conn->path());
    ShowCurrentDatabase();
    ShowMessage(QStringLiteral("Database %1 successfully loaded").arg(fileName));
}

namespace {
// The window painted whole now, after a question that starts a long open:
// the place the question stood is only known to the window system, and the
// open holds the event loop until its bar shows (seconds where the engine
// works long before its first step), the question standing there frozen as
// if it still asked. No unit of work is open yet.
void PaintAfterQuestion(QWidget* window) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (window->isVisible()) window->repaint();
}
} // namespace

void TfrmMDImain::ConfirmOpenDatabase(const QString& fileName) {
    if (AskYesNo(QStringLiteral("Open"), QStringLiteral("Cancel"),
                 QStringLiteral("Open database %1?\nALL OPEN WINDOWS WILL BE CLOSED !!").arg(fileName)) != mrYes)
        return;
    PaintAfterQuestion(this);
    CloseChildWindows();
    // A file that failed to open is not offered again.
    if (OpenDatabaseFile(fileName, false)) hstDb->AddItem(fileName);
}

void TfrmMDImain::hstDbClick(const QString& fileName) {
    if (AskYesNo(QStringLiteral("Open"), QStringLiteral("Cancel"),
                 QStringLiteral("Open %1 ?\nALL OPEN WINDOWS WILL BE CLOSED !!").arg(fileName)) == mrYes) {
        PaintAfterQuestion(this);
        CloseChildWindows();
        OpenDatabaseFile(fileName, false);
    } else {
        ShowMessage(QStringLiteral("Operation cancelled !"));
    }
    ShowCurrentDatabase();
}

void TfrmMDImain::ApplyColours() {
    WindowColour = ksm::LoadMenuColours(mnuMain);
    if (m_menuStyle) m_menuStyle->SetColours(mnuMain);
    m_mdi->setBackground(WindowColour);
    m_mdi->viewport()->update();
}

void TfrmMDImain::CloseChildWindows(const std::function<bool(QMdiSubWindow*)>& keep) {
    QList<QPointer<QMdiSubWindow>> children;
    for (QMdiSubWindow* child : m_mdi->subWindowList(QMdiArea::CreationOrder)) children << child;
    // What a closing window frees itself (the frame, or else the form inside
    // it), read before the close: a close that schedules the delete clears
    // the attribute.
    QList<QPointer<QWidget>> closed;
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QMdiSubWindow* child = it->data();
        if (!child || (keep && keep(child))) continue;
        QWidget* form = child->widget();
        QWidget* freed = child->testAttribute(Qt::WA_DeleteOnClose)            ? child
                         : form && form->testAttribute(Qt::WA_DeleteOnClose) ? form
                                                                              : nullptr;
        if (child->close() && freed) closed << freed;
    }
    // Freed now rather than at the next turn of the event loop: the records
    // and queries a window keeps hold the connection, and the connection a
    // switch closes next must have no user left.
    for (const QPointer<QWidget>& gone : closed) delete gone.data();
}

bool TfrmMDImain::FormCloseQuery() {
    // Each child decides itself whether and how it closes; the frame always does.
    CloseChildWindows();
    return true;
}

void TfrmMDImain::closeEvent(QCloseEvent* e) {
    if (FormCloseQuery()) e->accept();
    else e->ignore();
}

void TfrmMDImain::FormDestroy() {
    hstDb->SaveToRegistry();
    // A clean end clears the crash flag; a start that never opened its
    // database leaves it for the next run to offer.
    if (m_started) SetRecoveryFlag(false);
    if (SharedConnection() == m_conn.get()) SetSharedConnection(nullptr);
    m_conn.reset();
    if (MainWindowHandle == handle()) MainWindowHandle = 0;
}

void TfrmMDImain::mnuOpenDbClick() {
    ksm::FileDialogRequest r;
    r.kind = ksm::FileDialogKind::Open;
    r.caption = QStringLiteral("Open or create a database...");
    r.directory = m_openFolder;
    r.fileName = QStringLiteral("*.ksm");
    r.filter = QStringLiteral("Kestrum DB (*.ksm)");
    const QString file = ksm::prompter().fileDialog(r);
    if (!file.isEmpty()) ConfirmOpenDatabase(file);
}

void TfrmMDImain::mnuCloseClick() {
    // Ends at once without asking the windows; FormDestroy still runs.
    QCoreApplication::quit();
}

void TfrmMDImain::mnuMdiWindowsPopup() {
    mnuMdiWindows->clear();
    mnuMdiWindows->addAction(QStringLiteral("&Arrange"), this, &TfrmMDImain::ArrangeMinimizedWindows);
    mnuMdiWindows->addAction(QStringLiteral("&Minimize All"), this, [this] {
        for (QMdiSubWindow* w : m_mdi->subWindowList()) w->showMinimized();
    });
    const QList<QMdiSubWindow*> children = m_mdi->subWindowList(QMdiArea::CreationOrder);
    if (children.isEmpty()) return;
    mnuMdiWindows->addSeparator();
    int n = 0;
    for (QMdiSubWindow* w : children) {
        QAction* a = mnuMdiWindows->addAction(QStringLiteral("&%1 %2").arg(++n).arg(DoubleAmpersands(w->windowTitle())));
        a->setCheckable(true);
        a->setChecked(w == m_mdi->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, w] { m_mdi->setActiveSubWindow(w); });
    }
}

void TfrmMDImain::ArrangeMinimizedWindows() {
    // Minimized children in a row along the bottom of the frame.
    int x = 0;
    for (QMdiSubWindow* w : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isMinimized()) continue;
        w->move(x, m_mdi->viewport()->height() - w->height());
        x += w->width();
    }
}
