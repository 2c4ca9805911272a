#include "settings/ui/drtDownload.h"

#include "controls/KsmGridView.h"
#include "data/base/KsmGrid.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Dates.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/db/drtUpgrade.h"
#include "data/objects/drtObjects_Services.h"
#include "net/KsmBackground.h"
#include "net/KsmTransfers.h"
#include "net/KsmWebSettings.h"
#include "net/drtUtils_Net.h"
#include "platform/KsmDurable.h"
#include "platform/KsmWaitCursor.h"
#include "platform/KsmWorkFolder.h"
#include "settings/ui/uDisplay.h"
#include "data/ui/KsmCommandGuard.h"
#include "data/base/drtUtils_Text.h"
#include "data/ui/KsmWindowPlacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdio>

// The shared grid with the header rows' gradient, painted by the view's
// delegate from the brush this model gives them.
class TDownloadGridModel : public TKsmGridModel {
public:
    using TKsmGridModel::TKsmGridModel;
    QList<bool> HeaderRows;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::BackgroundRole && HeaderRows.value(index.row())) {
            QLinearGradient g(0, 0, 0, 1);
            g.setCoordinateMode(QGradient::ObjectMode);
            g.setColorAt(0, QColor(251, 252, 4));
            g.setColorAt(1, QColor(232, 127, 8));
            return QBrush(g);
        }
        return TKsmGridModel::data(index, role);
    }
};

namespace {

// A name from the list or the archive is a plain file name inside `folder`:
// QDir::filePath would take one beginning with ":" for a resource path.
QString FileInFolder(const QString& folder, const QString& name) {
    return QDir(folder).absolutePath() + QLatin1Char('/') + name;
}

QString WebHost() {
    TKsmWebSettings web;
    web.Load();
    return web.WebHost;
}

// What an archive without a database holds, in words: the names of its
// files (the first few of a long list).
QString NoDatabaseText(const QString& archiveName, const QStringList& entries) {
    constexpr int kNamesShown = 10;
    if (entries.isEmpty())
        return QStringLiteral("Nothing was installed: %1 holds no Kestrum database (no \"*.ksm\" file); it holds "
                              "no files.")
            .arg(archiveName);
    QStringList shown = entries.mid(0, kNamesShown);
    for (QString& name : shown) name = QLatin1Char('"') + name + QLatin1Char('"');
    QString list = shown.join(QStringLiteral(", "));
    if (entries.size() > kNamesShown) list += QStringLiteral(" and %1 more").arg(entries.size() - kNamesShown);
    return QStringLiteral("Nothing was installed: %1 holds no Kestrum database (no \"*.ksm\" file); it holds %2.")
        .arg(archiveName, list);
}

// The free name beside `path` its database is kept under when a download
// takes its place: "<name>-replaced-<date>-<time>.ksm".
QString KeptDatabaseName(const QString& path) {
    const QFileInfo info(path);
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("-replaced-") +
                         CurrentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept = stem + QStringLiteral(".ksm");
    for (int n = 2; QFileInfo::exists(kept); ++n) kept = stem + QStringLiteral("-%1.ksm").arg(n);
    return kept;
}

// The question before a download takes the place of the database in use:
// it names it as the one in use, what it and the download hold, where it is
// kept and what closes.
QString ReplaceInUseQuestion(const QString& entry, const QString& inUse, const QString& downloaded,
                             const QString& kept, const QStringList& matches) {
    const auto holds = [](const QString& path) {
        const QString what = DatabaseHoldingsText(path);
        return what.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(what);
    };
    QString text = QStringLiteral("The download brings %1, the name of the database in use%2.\n"
                                  "The downloaded %1%3 would take its place.\n\n")
                       .arg(entry, holds(inUse), holds(downloaded));
    if (matches.size() == 1)
        text += QStringLiteral("The match being scored, %1, is closed, with every other window.\n").arg(matches.first());
    else if (matches.size() > 1)
        text += QStringLiteral("The matches being scored, %1, are closed, with every other window.\n")
                    .arg(matches.join(QStringLiteral("; ")));
    else
        text += QStringLiteral("Every open window is closed.\n");
    text += QStringLiteral("The database in use is kept as %1 in the same folder.\n\n"
                           "Replace the database in use by the downloaded one ?")
                .arg(QFileInfo(kept).fileName());
    return text;
}

} // namespace

TfrmDownload::TfrmDownload(QMdiArea* area, TKsmDownloadHost host) : m_host(std::move(host)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmDownload"));
    setWindowTitle(QStringLiteral("Download Kestrum databases"));
    setWindowTag(kTag);
    setParentWindow(MainWindowHandle);

    auto* client = new QWidget(this);
    auto* lay = new QVBoxLayout(client);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* bar = new QToolBar(client);
    cmdClose = bar->addAction(QStringLiteral("Close"));
    connect(cmdClose, &QAction::triggered, this, &QWidget::close);
    cmdCancel = bar->addAction(QStringLiteral("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setVisible(false);
    connect(cmdCancel, &QAction::triggered, this, &TfrmDownload::cmdCancelClick);
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral(" Category "), bar));
    cmbFilter = new QComboBox(bar);
    cmbFilter->setObjectName(QStringLiteral("cmbFilter"));
    for (const TKsmDownloadCategory& c : DownloadCategories()) cmbFilter->addItem(c.Caption);
    bar->addWidget(cmbFilter);
    lay->addWidget(bar);
    lbl1 = new QLabel(QStringLiteral("Select category from dropdown box to load list - Double click row to download "
                                     "and open a database"),
                      client);
    lbl1->setProperty("Tag", 0);
    lay->addWidget(lbl1);

    m_model = new TDownloadGridModel(this);
    m_model->Reset(6);
    m_model->SetHeaders({QStringLiteral("No"), QStringLiteral("Date"), QStringLiteral("Title"), QStringLiteral("Year"),
                         QStringLiteral("Division"), QString()});
    const int widths[] = {35, 70, 194, 41, 116, 20};
    for (int c = 0; c < 6; ++c) m_model->SetColumnWidth(c, widths[c]);
    m_model->SetColumnHidden(5, true);
    m_model->SetColumnAlignment(0, Qt::AlignCenter);
    m_model->OnCellStyle = [this](int row, int) {
        TKsmCellStyle s;
        const TKsmDownloadRow r = m_rows.value(row);
        if (!r.Header && r.Number % 2 == 1) s.Background = QColor(255, 232, 163);
        if (r.Header) {
            QFont f;
            f.setBold(true);
            s.Font = f;
        }
        return s;
    };
    strGrid = new TKsmGridView(client);
    strGrid->setObjectName(QStringLiteral("strGrid"));
    strGrid->setModel(m_model);
    strGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    strGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    strGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    strGrid->verticalHeader()->hide();
    strGrid->SyncColumns();
    strGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    lay->addWidget(strGrid, 1);
    stBar = new QStatusBar(client);
    lay->addWidget(stBar);
    setWidget(client);

    mnuDown = new QMenu(this);
    mnuExp = mnuDown->addAction(QStringLiteral("Download selected database to the \"Database\" folder"));
    connect(mnuExp, &QAction::triggered, this, &TfrmDownload::mnuExpClick);
    connect(strGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuDown->popup(strGrid->viewport()->mapToGlobal(at)); });
    connect(strGrid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { strGridDblClickCell(index.row()); });
    connect(cmbFilter, &QComboBox::currentIndexChanged, this, &TfrmDownload::cmbFilterChange);

    if (area) area->addSubWindow(this);
    resize(620, 420);
}

TfrmDownload::~TfrmDownload() = default;

TKsmGridModel* TfrmDownload::Model() const { return m_model; }

bool TfrmDownload::Busy() const { return lbl1->property("Tag").toInt() == 1; }
void TfrmDownload::SetBusy(bool busy) {
    lbl1->setProperty("Tag", busy ? 1 : 0);
    cmdCancel->setVisible(busy);
}

void TfrmDownload::cmdCancelClick() {
    if (m_downloadCancel) m_downloadCancel->cancel();
}

void TfrmDownload::closeEvent(QCloseEvent* e) {
    // A request still running ends with the window: nothing it would bring
    // is saved or installed (its outcome is for a window that is gone).
    if (m_downloadCancel) m_downloadCancel->cancel();
    if (m_listCancel) m_listCancel->cancel();
    m_rows.clear();
    m_model->ClearRows();
    QMdiSubWindow::closeEvent(e);
}

void TfrmDownload::cmbFilterChange(int index) {
    if (index <= 0) return;
    LoadCategoryList(index);
}

void TfrmDownload::LoadCategoryList(int category) {
    if (category <= 0 || category >= DownloadCategories().size()) return;
    if (!IsOnline()) {
        ShowInfo(QStringLiteral("No internet connection available !"));
        return;
    }
    const int serial = ++m_loadSerial;
    auto busy = std::make_shared<ksm::WaitCursor>();
    auto response = std::make_shared<std::optional<QByteArray>>();
    const QString file = DownloadCategories()[category].ListFile;
    if (m_listCancel) m_listCancel->cancel();  // a later choice of category takes over
    auto cancel = m_listCancel = std::make_shared<ksm::TransferCancel>();
    ++m_jobs;
    ksm::RunInBackground(
        this,
        // The request's own 2.5-second connect time-out probes the web host.
        [response, host = WebHost(), file, cancel] { *response = HttpGet(host, file, 2500, kHttpMaxBytes, cancel.get()); },
        [this, busy, response, serial, category]() mutable {
            --m_jobs;
            busy.reset();
            // A later choice of category has taken over.
            if (serial != m_loadSerial || !response->has_value()) return;
            const QByteArray& r = **response;
            TKsmDownloadList list;
            if (HttpStatusCode(r) == 200) list = ParseDownloadList(HttpBody(r), DownloadCategories()[category].Dated);
            m_category = category;
            setUpdatesEnabled(false);
            ShowRows(category, list);
            setUpdatesEnabled(true);
            strGrid->setFocus();
        });
}

void TfrmDownload::ShowRows(int category, const TKsmDownloadList& list) {
    const bool dated = DownloadCategories()[category].Dated;
    m_rows = DownloadRows(list.Records, dated, CurrentDateTime().date());
    m_model->ClearRows();
    m_model->HeaderRows.clear();
    m_model->SetColumnHidden(4, !dated);
    for (const TKsmDownloadRow& row : m_rows) {
        QVariantList cells;
        for (const QString& c : row.Cells) cells << c;
        m_model->AppendRow(cells);
        m_model->HeaderRows << row.Header;
    }
    strGrid->SyncColumns();
    // The dates and titles are shown whole: their columns widen (the
    // window too, where the list needs more room than it has).
    strGrid->WidenColumnsToContents();
    ksm::WidenForPart(this, strGrid, strGrid->WidthForColumns());
    if (!m_rows.isEmpty()) strGrid->setCurrentIndex(m_model->index(0, 0));
    stBar->showMessage(CountText(list.Records.size(), QStringLiteral("file"), QStringLiteral("files")));
}

void TfrmDownload::strGridDblClickCell(int row) {
    if (row >= 0 && row < m_rows.size() && m_rows[row].Record) DownloadDatabase(row, true);
}

void TfrmDownload::mnuExpClick() {
    const int row = strGrid->currentIndex().row();
    if (row >= 0 && row < m_rows.size() && m_rows[row].Record && !m_rows[row].Cells[1].isEmpty())
        DownloadDatabase(row, false);
}

void TfrmDownload::DownloadDatabase(int row, bool openAfter) {
    if (Busy() || row < 0 || row >= m_rows.size() || !m_rows[row].Record) return;
    const TKsmDownloadRecord record = *m_rows[row].Record;
    const int category = m_category;
    QString error;
    const std::optional<QString> path = DownloadPath(category, record, &error);
    if (!path) {
        ShowError(error);
        return;
    }
    SetBusy(true);
    stBar->clearMessage();  // what an earlier download said is not this one's
    m_popup = std::make_shared<WorkingPopup>(this, QStringLiteral("DOWNLOADING....."));
    auto busy = std::make_shared<ksm::WaitCursor>();
    auto response = std::make_shared<std::optional<QByteArray>>();
    auto cancel = m_downloadCancel = std::make_shared<ksm::TransferCancel>();
    ++m_jobs;
    ksm::RunInBackground(
        this,
        [response, host = WebHost(), p = *path, cancel] {
            *response = HttpGet(host, p, 20000, kHttpMaxBytes, cancel.get());
        },
        [this, busy, response, category, record, openAfter, cancel]() mutable {
            --m_jobs;
            if (cancel->cancelled()) stBar->showMessage(QStringLiteral("Download of %1 cancelled").arg(record.FileName));
            else if (!response->has_value())
                ShowError(QStringLiteral("Download of %1 failed: no complete answer from the server").arg(record.FileName));
            else FinishDownload(category, record, openAfter, *response);
            m_popup.reset();
            busy.reset();
            SetBusy(false);
        });
}

void TfrmDownload::FinishDownload(int category, const TKsmDownloadRecord& record, bool openAfter,
                                  const std::optional<QByteArray>& response) {
    if (!response) return;
    // Only an archive the server did send is saved: an error page never
    // replaces a file.
    if (HttpStatusCode(*response) != 200) {
        ShowError(QStringLiteral("Download of %1 failed: %2")
                      .arg(record.FileName, QString::fromLatin1(response->left(response->indexOf('\n')).trimmed())));
        return;
    }
    QString folder;
    if (!GuardCommand([&] {
        folder = DatabaseFolder();
    }))
        return;
    const QString target = FileInFolder(folder, record.FileName);
    // Everything the download makes stays in a working folder of its own
    // until it is installed: one killed half way leaves nothing in the
    // database folder but that folder, which the next start removes.
    ksm::WorkFolder work(folder, QLatin1String(kDownloadWorkPrefix));
    if (!work.isValid()) {
        ShowError(QStringLiteral("Cannot write %1: %2").arg(target, work.errorString()));
        return;
    }
    bool fresh = true;
    if (QFileInfo::exists(target))
        fresh = AskYesNo(QStringLiteral("Yes"), QStringLiteral("Cancel"),
                         QStringLiteral("File ") + record.FileName +
                             QStringLiteral(" exists. Do you want to overwrite the file ?")) == mrYes;
    // Declined, the archive already there is the one unpacked.
    QString archive = target;
    if (fresh) {
        // No entry can take this name: only "*.ksm" entries are unpacked.
        archive = work.filePath(QStringLiteral("archive"));
        QString why;
        if (!ksm::WriteWholeFile(archive, *response, &why)) {
            ShowError(QStringLiteral("Cannot write %1: %2").arg(target, why));
            return;
        }
    }
    Install(category, folder, work.path(), archive, target, fresh, openAfter);
}

void TfrmDownload::Install(int category, const QString& folder, const QString& work, const QString& archive,
                           const QString& target, bool fresh, bool openAfter) {
    // The entries are unpacked into the working folder and judged there
    // first, while every window and the shared connection stay as they are:
    // an archive that brings no database the program can use changes
    // nothing but says what it holds. A database of the same name is
    // replaced only after the user agreed, and only a file the program can
    // open and use is put into the database folder. An archive that cannot
    // be unpacked whole, or that brings more databases than a download can,
    // installs nothing. What was not installed is told in one box.
    const QString archiveName = QFileInfo(target).fileName();
    QStringList notInstalled;
    QStringList written;
    TKsmZip zip;
    zip.SetArchiveName(archive);
    QStringList entries = zip.EntryNames(QStringLiteral("*.ksm"));
    entries.removeDuplicates();  // of entries with the same name the first is taken
    if (!zip.ErrorText().isEmpty()) {
        notInstalled << QStringLiteral("Nothing of %1 was installed: %2").arg(archiveName, zip.ErrorText());
    } else if (entries.isEmpty()) {
        notInstalled << NoDatabaseText(archiveName, zip.EntryNames(QStringLiteral("*")));
    } else if (entries.size() > kDownloadMaxDatabases) {
        notInstalled << QStringLiteral("Nothing of %1 was installed: it holds %2 databases, more than the %3 a "
                                       "download may bring.")
                            .arg(archiveName)
                            .arg(entries.size())
                            .arg(kDownloadMaxDatabases);
    } else if (!zip.ExtractFiles(QStringLiteral("*.ksm"), work, &written)) {
        notInstalled << (zip.ErrorText().isEmpty() ? QStringLiteral("Cannot unpack %1").arg(archiveName)
                                                   : zip.ErrorText());
        written.clear();
    }
    QStringList usable;
    for (const QString& staged : std::as_const(written)) {
        if (const QString why = UnusableDatabaseReason(staged); !why.isEmpty()) {
            notInstalled << QStringLiteral("%1 was not installed: %2").arg(QFileInfo(staged).fileName(), why);
            continue;
        }
        usable << staged;
    }
    if (usable.isEmpty()) {
        // The program stays as it was: its windows, its database; a fresh
        // archive that brought nothing goes with the working folder.
        if (notInstalled.isEmpty()) notInstalled << QStringLiteral("Nothing of %1 was installed.").arg(archiveName);
        ShowError(notInstalled.join(QLatin1Char('\n')));
        return;
    }

    // Every question first, while the windows and the connection stay as
    // they are: nothing closes before the user has agreed. The database in
    // use is replaced only on a question that says so (No the default), and
    // is kept beside the new one under a name of its own.
    KsmConnection* conn = SharedConnection();
    const QString current = conn ? conn->path() : QString();
    const bool wasOpen = conn && conn->isOpen();
    const QString inUse = wasOpen ? QFileInfo(current).canonicalFilePath() : QString();
    struct Placement {
        QString staged, entry, dest;
        bool replace = true;  // the entry goes to `dest`
        QString kept;         // the database in use, when `dest` is it: its new name
    };
    QList<Placement> plan;
    QString name;
    for (const QString& staged : std::as_const(usable)) {
        Placement p;
        p.staged = staged;
        p.entry = QFileInfo(staged).fileName();
        p.dest = FileInFolder(folder, p.entry);
        if (QFileInfo::exists(p.dest) && !inUse.isEmpty() && QFileInfo(p.dest).canonicalFilePath() == inUse) {
            p.kept = KeptDatabaseName(p.dest);
            p.replace = AskYesNo(QStringLiteral("Yes"), QStringLiteral("No"),
                                 ReplaceInUseQuestion(p.entry, p.dest, staged, p.kept,
                                                      m_host.MatchesInPlay ? m_host.MatchesInPlay() : QStringList()),
                                 true) == mrYes;
            // Declined, the database in use stays in use: nothing changes for it.
            if (!p.replace) continue;
        } else if (QFileInfo::exists(p.dest)) {
            p.replace = AskYesNo(QStringLiteral("Yes"), QStringLiteral("Cancel"),
                                 QStringLiteral("File ") + p.entry +
                                     QStringLiteral(" exists. Do you want to overwrite the file ?")) == mrYes;
        }
        plan << p;
    }
    if (plan.isEmpty()) {
        // Only the database in use was offered, and it stays: the program
        // goes on as it was, its windows and its match included.
        if (!notInstalled.isEmpty()) ShowError(notInstalled.join(QLatin1Char('\n')));
        stBar->showMessage(QStringLiteral("%1 was not installed: the database in use was kept").arg(archiveName));
        return;
    }

    if (m_host.CloseOtherWindows) m_host.CloseOtherWindows();
    if (wasOpen) conn->close();

    for (const Placement& p : std::as_const(plan)) {
        // Declined, the database already there stays and is the one opened.
        if (p.replace) {
            // The database in use goes aside whole before its name is taken.
            if (!p.kept.isEmpty() && !QFile::rename(p.dest, p.kept)) {
                notInstalled << QStringLiteral("%1 was not installed: the database in use could not be kept as %2")
                                    .arg(p.entry, QFileInfo(p.kept).fileName());
                continue;
            }
            if ((QFile::exists(p.dest) && !QFile::remove(p.dest)) || !QFile::rename(p.staged, p.dest)) {
                if (!p.kept.isEmpty()) QFile::rename(p.kept, p.dest);
                notInstalled << QStringLiteral("%1 was not installed: %2 cannot be written").arg(p.entry, p.dest);
                continue;
            }
        }
        if (name.isEmpty()) name = p.entry;
    }
    if (!notInstalled.isEmpty()) ShowError(notInstalled.join(QLatin1Char('\n')));

    auto reopen = [&] {
        if (!wasOpen) return;
        QString err;
        if (!conn->open(current, &err)) ShowError(err);
    };
    if (!openAfter) {
        reopen();
        // The pop-up command keeps the archive beside its databases.
        if (fresh && !name.isEmpty() &&
            ::rename(QFile::encodeName(archive).constData(), QFile::encodeName(target).constData()) != 0)
            ShowError(QStringLiteral("Cannot write %1").arg(target));
        if (m_host.ShowFolder) m_host.ShowFolder(folder);
        return;
    }
    if (name.isEmpty() || !m_host.OpenDatabase || !m_host.OpenDatabase(FileInFolder(folder, name))) {
        reopen();
        return;
    }
    if (category == 5 || category == 6) {
        if (m_host.ShowRegister) m_host.ShowRegister(category == 5 ? 0 : 2, handle());
    } else if (m_host.ShowMatchLog) {
        m_host.ShowMatchLog();
    }
    // Opened: the archive has served (also one the user chose to keep over
    // the download, which was the one unpacked).
    QFile::remove(target);
}

TfrmDownload* ShowDownloadWindow(QMdiArea* area, TKsmDownloadHost host) {
    auto* w = new TfrmDownload(area, std::move(host));
    w->show();
    return w;
}
