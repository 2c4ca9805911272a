#include "settings/ui/drtDownload.h"

#include "controls/KsmGridView.h"
#include "data/base/KsmGrid.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Dates.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/objects/drtObjects_Services.h"
#include "net/KsmBackground.h"
#include "net/KsmTransfers.h"
#include "net/KsmWebSettings.h"
#include "net/drtUtils_Net.h"
#include "platform/KsmWaitCursor.h"
#include "settings/ui/uDisplay.h"
#include "data/ui/KsmCommandGuard.h"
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
#include <QSaveFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>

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

// Why an unpacked file is no database to install (empty when it is one):
// it must open on a connection of its own and be no other program's file.
QString UnusableDatabaseReason(const QString& path) {
    QString why = ForeignDatabaseReason(path);
    if (!why.isEmpty()) return why;
    KsmConnection probe(QStringLiteral("ksm_download_probe"));
    if (!probe.open(path, &why)) return why.isEmpty() ? QStringLiteral("it is not a database") : why;
    probe.close();
    return {};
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
    stBar->showMessage(QStringLiteral("%1 files").arg(list.Records.size()));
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
    bool write = true;
    if (QFileInfo::exists(target))
        write = AskYesNo(QStringLiteral("Yes"), QStringLiteral("Cancel"),
                         QStringLiteral("File ") + record.FileName +
                             QStringLiteral(" exists. Do you want to overwrite the file ?")) == mrYes;
    if (write) {
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(*response) != response->size() || !out.commit()) {
            ShowError(QStringLiteral("Cannot write %1: %2").arg(target, out.errorString()));
            return;
        }
    }
    Install(category, folder, target, write, openAfter);
}

void TfrmDownload::Install(int category, const QString& folder, const QString& target, bool freshArchive,
                           bool openAfter) {
    if (m_host.CloseOtherWindows) m_host.CloseOtherWindows();
    KsmConnection* conn = SharedConnection();
    const QString current = conn ? conn->path() : QString();
    const bool wasOpen = conn && conn->isOpen();
    if (wasOpen) conn->close();

    // The entries go to a folder of their own first: a database of the same
    // name is replaced only after the user agreed, and only a file that
    // opens as a database is put into the database folder. An archive that
    // cannot be unpacked whole installs nothing.
    QString name;
    QTemporaryDir staging(QDir(folder).filePath(QStringLiteral(".download-XXXXXX")));
    QStringList written;
    TKsmZip zip;
    zip.SetArchiveName(target);
    const bool unpacked = staging.isValid() && zip.ExtractFiles(QStringLiteral("*.ksm"), staging.path(), &written);
    if (!unpacked) {
        ShowError(zip.ErrorText().isEmpty() ? QStringLiteral("Cannot unpack %1").arg(target) : zip.ErrorText());
        if (freshArchive) QFile::remove(target);
        written.clear();
    }
    for (const QString& staged : std::as_const(written)) {
        const QString entry = QFileInfo(staged).fileName();
        const QString dest = FileInFolder(folder, entry);
        if (const QString why = UnusableDatabaseReason(staged); !why.isEmpty()) {
            ShowError(QStringLiteral("%1 was not installed: %2").arg(entry, why));
            continue;
        }
        bool place = true;
        if (QFileInfo::exists(dest))
            place = AskYesNo(QStringLiteral("Yes"), QStringLiteral("Cancel"),
                             QStringLiteral("File ") + entry +
                                 QStringLiteral(" exists. Do you want to overwrite the file ?")) == mrYes;
        // Declined, the database already there stays and is the one opened.
        if (place && ((QFile::exists(dest) && !QFile::remove(dest)) ||
                      !QFile::rename(staged, dest))) {
            ShowError(QStringLiteral("Cannot write %1").arg(dest));
            continue;
        }
        if (name.isEmpty()) name = entry;
    }

    auto reopen = [&] {
        if (!wasOpen) return;
        QString err;
        if (!conn->open(current, &err)) ShowError(err);
    };
    if (!openAfter) {
        reopen();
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
    QFile::remove(target);
}

TfrmDownload* ShowDownloadWindow(QMdiArea* area, TKsmDownloadHost host) {
    auto* w = new TfrmDownload(area, std::move(host));
    w->show();
    return w;
}
