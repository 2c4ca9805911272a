/*
 * Lists stored matches, lets one be edited visit by visit in a grid, and writes the result to a
 * score file. Opening a match runs LoadMatch, which reads its score lines, sets the controls from
 * the header line and fills the grid model; ShowLoadedMatch then turns to the editor page.
 * m_matchId ties the parts together: the save button, the grid's keys and the leg commands do
 * nothing while it is 0 or less. Saving builds the header from the controls and the legs from the
 * model, so a load has to come first. Cell edits are checked only after the cell's editor has
 * closed.
 */
#include "records/ui/drtEdit.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Constants.h"
#include "data/base/drtUtils_Dates.h"
#include "data/base/drtUtils_Program.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/drtDb.h"
#include "data/files/drtScoreFile.h"
#include "data/objects/drtLists.h"
#include "data/ui/drtUtilsUi.h"
#include "match/ui/ScGrid.h"
#include "platform/KsmPrompter.h"
#include "records/MatchEdit_Grid.h"
#include "records/MatchEdit_Sides.h"
#include "settings/keys/DisplaySettings.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kWindowColour(0xB4, 0xBB, 0xC5);
// Odd by the number shown in the "No" column, which starts at 1; in code that is the even row
// index, so rows 0, 2 and 4 get this colour.
const QColor kEditOddRow(0xFF, 0xE8, 0xA3);

// A best-of spin: steps of 2 that never stop on 2 or 1.
class TBestOfSpin : public QSpinBox {
  public:
    explicit TBestOfSpin(QWidget* parent) : QSpinBox(parent) {
        setRange(0, 99);
        setSingleStep(2);
    }
    // The arrow buttons, the arrow keys and the wheel arrive here. A typed number or a setValue()
    // call does not pass through the stepping and is held only by the 0 to 99 range.
    void stepBy(int steps) override { setValue(StepBestOf(value(), steps)); }
};

// Visit cells take positive whole numbers only.
class TVisitDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("strEEditor"));
        // Accepts nothing or up to four digits, so 180 can be typed but a sign or a decimal point
        // cannot, and an emptied cell is still a valid entry. The validator is a child of the
        // editor and goes away with it.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), e));
        return e;
    }
};

QLabel* configLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("QLabel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                    "stop:0 #FBFC04, stop:1 #E87F08); }"));
    return l;
}

QComboBox* namesCombo(const QString& name, const QStringList& items, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    c->setCurrentIndex(0);
    // Striped items with their first letter in bold red.
    c->setItemDelegate(new TKsmListItemDelegate(-1, {}, c));
    return c;
}

} // namespace

TfrmEdit::TfrmEdit(QMdiArea* area) : QMdiSubWindow(nullptr) {
    // Closing the window deletes the object, so a pointer kept by a caller, such as the one
    // OpenMatchEditor returns, is no longer valid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmEdit"));
    setWindowTitle(QStringLiteral("Match Editor v.0.1"));
    setParentWindow(MainWindowHandle);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindowColour);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* client = new QWidget(this);
    auto* root = new QVBoxLayout(client);
    root->setContentsMargins(0, 0, 0, 0);
    advBar = new QToolBar(client);
    advBar->setObjectName(QStringLiteral("advBar"));
    cmdCloseA = new QToolButton(advBar);
    cmdCloseA->setObjectName(QStringLiteral("cmdCloseA"));
    cmdCloseA->setText(QStringLiteral("Close"));
    advBar->addWidget(cmdCloseA);
    cmdRefresh = new QToolButton(advBar);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdRefresh->setText(QStringLiteral("Refresh"));
    cmdRefresh->setToolTip(QStringLiteral("Run query..."));
    advBar->addWidget(cmdRefresh);
    root->addWidget(advBar);

    pg1 = new QTabWidget(client);
    pg1->setObjectName(QStringLiteral("pg1"));
    tbM = new QWidget;
    tbM->setObjectName(QStringLiteral("tbM"));
    tbE = new QWidget;
    tbE->setObjectName(QStringLiteral("tbE"));
    pg1->addTab(tbM, QStringLiteral("Matchlog"));
    pg1->addTab(tbE, QStringLiteral("Editor"));
    root->addWidget(pg1, 1);

    auto* ml = new QVBoxLayout(tbM);
    ml->setContentsMargins(2, 2, 2, 2);
    strP = new QTableWidget(tbM);
    strP->setObjectName(QStringLiteral("strP"));
    strP->setToolTip(QStringLiteral("Doubleclick to edit match"));
    // The eleven columns match the cell list in FillMatchList by position. The last one, index 10,
    // holds the match id, which the double click reads back; moving a column means changing the
    // header, the fill, the hidden column and the double click together.
    strP->setColumnCount(11);
    strP->setHorizontalHeaderLabels({QStringLiteral("No"), QStringLiteral("Title"), QStringLiteral("Result"),
                                     QStringLiteral("Average"), QStringLiteral("Date"),
                                     QStringLiteral("Type"), QString(), QStringLiteral("Format"), QString(),
                                     QString(), QString()});
    strP->setEditTriggers(QAbstractItemView::NoEditTriggers);
    strP->setSelectionBehavior(QAbstractItemView::SelectRows);
    strP->verticalHeader()->hide();
    ml->addWidget(strP);

    BuildEditorPage();
    setWidget(client);

    connect(cmdCloseA, &QToolButton::clicked, this, [this] { close(); });
    connect(cmdRefresh, &QToolButton::clicked, this, [this] { cmdRefreshClick(); });
    connect(strP, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // The id comes from the hidden column of the clicked row, not from the row number. A
        // missing item or a text that is no number gives 0, and then nothing is loaded.
        const QTableWidgetItem* item = strP->item(row, 10);
        const int id = item ? item->text().toInt() : 0;
        if (id > 0 && LoadMatch(id)) ShowLoadedMatch();
    });
    // Saving is offered on the editor page only, so each change of page has to work out the
    // button's state again.
    connect(pg1, &QTabWidget::currentChanged, this, [this] { UpdateSaveButton(); });

    if (area) area->addSubWindow(this);
    // Sized after being added to the area, so that this size is the one that stays, whatever size
    // the area gave the window on adding it.
    resize(689, 456);
    Init();
}

TfrmEdit::~TfrmEdit() = default;

void TfrmEdit::BuildEditorPage() {
    auto* el = new QVBoxLayout(tbE);
    el->setContentsMargins(2, 2, 2, 2);
    advB = new QToolBar(tbE);
    advB->setObjectName(QStringLiteral("advB"));
    cmdSaveTo = new QToolButton(advB);
    cmdSaveTo->setObjectName(QStringLiteral("cmdSaveTo"));
    cmdSaveTo->setText(QStringLiteral("Save"));
    // A click opens the menu straight away; the button has no action of its own, so both ways of
    // saving are reached through mnuSave.
    cmdSaveTo->setPopupMode(QToolButton::InstantPopup);
    mnuSave = new QMenu(cmdSaveTo);
    mnuSave->setObjectName(QStringLiteral("mnuSave"));
    mnuSaveToDb = mnuSave->addAction(QStringLiteral("Save match to database"));
    mnuSaveToDb->setObjectName(QStringLiteral("mnuSaveToDb"));
    mnuSaveToFile = mnuSave->addAction(QStringLiteral("Save match to file"));
    mnuSaveToFile->setObjectName(QStringLiteral("mnuSaveToFile"));
    cmdSaveTo->setMenu(mnuSave);
    advB->addWidget(cmdSaveTo);
    cmdRe = new QToolButton(advB);
    cmdRe->setObjectName(QStringLiteral("cmdRe"));
    cmdRe->setText(QStringLiteral("Reload match"));
    advB->addWidget(cmdRe);
    labTitle = new QLabel(advB);
    labTitle->setObjectName(QStringLiteral("labTitle"));
    // Plain text, so that a title holding characters such as < or & is shown as it is and not read
    // as rich text.
    labTitle->setTextFormat(Qt::PlainText);
    advB->addWidget(labTitle);
    txtMatch = new QLineEdit(tbE);
    txtMatch->setObjectName(QStringLiteral("txtMatch"));
    // Never shown to the user: it carries the proposed file name from ShowLoadedMatch to the save
    // dialog in WriteScoreFile.
    txtMatch->hide();
    el->addWidget(advB);

    auto* cfg = new QGridLayout;
    // Labels and controls are paired by position: label i goes to row 0 and control i of the list
    // further down to row 1 of the same grid column. A new setting needs an entry at the same
    // place in both lists.
    const QStringList labels{
        QStringLiteral("Player type"), QStringLiteral("Start from"), QStringLiteral("Game type"),
        QStringLiteral("LEGS"),        QStringLiteral("SETS"),       QStringLiteral("Configuration"),
        QStringLiteral("Start match"), QStringLiteral("Match date"), QStringLiteral("Time")};
    for (int i = 0; i < labels.size(); ++i)
        cfg->addWidget(configLabel(labels.at(i), tbE), 0, i);
    // The list position is the stored value: LoadMatch selects the item by the header's number and
    // WriteScoreFile writes the current index back. Reordering the names would change what a score
    // file means. The same holds for cmbGametype and cmdMatchtype.
    cmdPlayertype = namesCombo(QStringLiteral("cmdPlayertype"), PlayerTypeNames.mid(0, 6), tbE);
    spFormat = new QSpinBox(tbE);
    spFormat->setObjectName(QStringLiteral("spFormat"));
    spFormat->setRange(301, 3001);
    spFormat->setSingleStep(100);
    spFormat->setValue(501);
    cmbGametype = namesCombo(QStringLiteral("cmbGametype"), GameTypeNames.mid(0, 2), tbE);
    spLegs = new TBestOfSpin(tbE);
    spLegs->setObjectName(QStringLiteral("spLegs"));
    spLegs->setToolTip(QStringLiteral("Best of legs"));
    spSets = new TBestOfSpin(tbE);
    spSets->setObjectName(QStringLiteral("spSets"));
    spSets->setToolTip(QStringLiteral("Best of sets"));
    cmdMatchtype = namesCombo(QStringLiteral("cmdMatchtype"), GameTypeMatchNames, tbE);
    cmbStart = namesCombo(QStringLiteral("cmbStart"), {QStringLiteral("Left"), QStringLiteral("Right")}, tbE);
    dtDate = new QDateEdit(tbE);
    dtDate->setObjectName(QStringLiteral("dtDate"));
    dtDate->setToolTip(QStringLiteral("Adjust match date"));
    dtDate->setCalendarPopup(true);
    dtDate->setDisplayFormat(ShortDateFormat());
    dtTime = new QDateTimeEdit(tbE);
    dtTime->setObjectName(QStringLiteral("dtTime"));
    dtTime->setToolTip(QStringLiteral("Adjust time"));
    dtTime->setDisplayFormat(LongTimeFormat());
    const QList<QWidget*> row{cmdPlayertype, spFormat, cmbGametype, spLegs, spSets,
                              cmdMatchtype,  cmbStart, dtDate,      dtTime};
    for (int i = 0; i < row.size(); ++i)
        cfg->addWidget(row.at(i), 1, i);
    // These five show what the match header says and cannot be changed by hand. They are still
    // read when the file is written, so they have to hold the loaded match's values.
    for (QWidget* w : {static_cast<QWidget*>(cmdPlayertype), static_cast<QWidget*>(spFormat),
                       static_cast<QWidget*>(cmbGametype), static_cast<QWidget*>(cmdMatchtype),
                       static_cast<QWidget*>(cmbStart)})
        w->setEnabled(false);
    el->addLayout(cfg);

    m_model = new TMatchEditModel(this);
    strE = new QTableView(tbE);
    strE->setObjectName(QStringLiteral("strE"));
    strE->setModel(m_model);
    strE->setItemDelegate(new TVisitDelegate(strE));
    strE->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    strE->setSelectionMode(QAbstractItemView::SingleSelection);
    strE->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter see the grid's key presses before the view acts on them.
    strE->installEventFilter(this);
    el->addWidget(strE, 1);

    mnuGrid = new QMenu(strE);
    mnuGrid->setObjectName(QStringLiteral("mnuGrid"));
    struct Cmd {
        const char* name;
        const char* caption;
        std::function<void()> run;
    } cmds[] = {{"mnuAddCol", "Add column", [this] { AddColumn(); }},
                {"mnuInsBefore", "Insert leg before", [this] { InsertLeg(false); }},
                {"mnuInsAfter", "Insert leg after", [this] { InsertLeg(true); }},
                {"mnuAppend", "Append leg", [this] { AppendLeg(); }},
                {"mnuRemove", "Remove selected leg", [this] { RemoveSelectedLeg(); }}};
    // One loop makes the five menu commands from the table. The connection keeps its own copy of
    // each function, so it does not matter that the table is gone when this method returns.
    for (const Cmd& c : cmds) {
        QAction* a = mnuGrid->addAction(QString::fromLatin1(c.caption));
        a->setObjectName(QString::fromLatin1(c.name));
        connect(a, &QAction::triggered, this, c.run);
    }
    connect(strE, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnuGrid->popup(strE->viewport()->mapToGlobal(p)); });

    // The checks run once the editor has closed: a message or the darts
    // dialog never opens while the cell's editor still has the focus.
    connect(m_model, &TMatchEditModel::CellEdited, this, [this](int row, int col) {
        // The point is used as a pair of indexes: x is the row and y the column.
        m_pendingEdit = {row, col};
    });
    // The view connected itself to this signal in setItemDelegate, and slots run in the order they
    // were connected, so the view has put the editor away before this runs. Connecting before the
    // delegate is set, or replacing the delegate later, would break that.
    connect(strE->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        const QPoint cell = m_pendingEdit;
        // Cleared before the check runs, because the check can open a message or a dialog and the
        // same edit must not be handled twice. An editor closed without a change finds -1 here and
        // nothing is checked.
        m_pendingEdit = {-1, -1};
        if (cell.x() >= 0) strEEditCellDone(cell.x(), cell.y());
    });
    connect(strE, &QTableView::clicked, this,
            [this](const QModelIndex& i) { strEClickCell(i.row(), i.column()); });
    connect(mnuSaveToDb, &QAction::triggered, this, [this] { mnuSaveToDbClick(); });
    connect(mnuSaveToFile, &QAction::triggered, this, [this] { mnuSaveToFileClick(); });
    connect(cmdRe, &QToolButton::clicked, this, [this] { cmdReClick(); });
    // dtTime holds a full date and time but displays only the time; this keeps its unseen date
    // equal to the one picked in dtDate.
    connect(dtDate, &QDateEdit::dateChanged, this, [this](QDate d) { dtTime->setDate(d); });
}

void TfrmEdit::Init() {
    strP->setColumnHidden(10, true);
    pg1->setCurrentWidget(tbM);
    const QDateTime now = CurrentDateTime();
    dtDate->setDate(now.date());
    dtTime->setDateTime(now);
    cmdMatchtype->setCurrentIndex(0);
    cmdPlayertype->setCurrentIndex(0);
    cmbGametype->setCurrentIndex(0);
    cmbStart->setCurrentIndex(0);
    spLegs->setValue(0);
    spSets->setValue(0);
    UpdateSaveButton();
}

void TfrmEdit::dispatchMessage(ksm::WindowMessage& m) {
    (void)m;
}

void TfrmEdit::UpdateSaveButton() {
    // Both conditions count: a match must be chosen and the editor page must be in front. The page
    // change, Init, LoadMatch and ShowLoadedMatch call this, since each can alter one of the two.
    cmdSaveTo->setEnabled(pg1->currentWidget() == tbE && m_matchId > 0);
}

// ---- the match list ------------------------------------------------------------------

void TfrmEdit::FillMatchList(int matchId) {
    // The old rows go first and the window is shown before the query, so an earlier list is not
    // left standing while the new one is read.
    strP->setRowCount(0);
    if (!isVisible()) show();
    const QList<TEditMatchRow> rows = LoadEditMatchList(matchId);
    strP->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const TEditMatchRow& r = rows.at(i);
        const QStringList cells{QString::number(i + 1),
                                r.Title,
                                r.Result,
                                r.Average,
                                r.Date,
                                r.MatchType,
                                r.GameType,
                                QString::number(r.Format),
                                r.PlayerType,
                                QString(),
                                QString::number(r.Id)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            // Result, Average, Date, Type and the untitled column after it are centred; the other
            // columns keep the default alignment.
            if (c >= 2 && c <= 6) item->setTextAlignment(Qt::AlignCenter);
            if (i % 2 == 0) item->setBackground(kEditOddRow);
            strP->setItem(i, c, item);
        }
    }
    strP->resizeColumnsToContents();
}

void TfrmEdit::cmdRefreshClick() {
    FillMatchList(0);
}

void TfrmEdit::OpenMatch(int matchId) {
    FillMatchList(matchId);
    // With an id of 0 or less only the list is filled and the list page stays in front. If the
    // load fails, its message has been shown and the editor page is not opened.
    if (matchId > 0 && LoadMatch(matchId)) ShowLoadedMatch();
}

void TfrmEdit::ShowLoadedMatch() {
    const QString title = GetMatchTitle(m_matchId);
    labTitle->setText(title);
    QString folder;
    ExportFolder(folder);
    // Only the name part is kept, because the save dialog gets its folder separately from
    // ExportFolder.
    txtMatch->setText(QFileInfo(ProposedScoreFileName(folder, title)).fileName());
    pg1->setCurrentWidget(tbE);
    // Needed although the page change also updates the button: when the editor page is already in
    // front, setCurrentWidget sends no signal.
    UpdateSaveButton();
}

// ---- loading -------------------------------------------------------------------------

bool TfrmEdit::LoadMatch(int matchId) {
    m_model->Clear();
    m_matchId = matchId;
    UpdateSaveButton();
    // The match-wide side names. FillEditorGrid uses them when names do not vary by leg, and
    // InsertLeg and AppendLeg give them to each new leg.
    m_players = GetMatchSideNames(matchId);
    QStringList lines;
    QString error;
    switch (LoadMatchScoreLines(matchId, lines, error)) {
    case TEditLoadResult::NotFound:
        ShowError(QStringLiteral("Match not found !"));
        return false;
    case TEditLoadResult::Failed:
        ShowError(error);
        return false;
    case TEditLoadResult::Loaded:
        break;
    }
    TMdata header;
    // The first line is the header and the rest are legs. An empty list is caught before first()
    // is called, and as it leaves no error text, the general "not found" message stands in.
    if (lines.isEmpty() || !ParseScoreHeader(lines.first(), header, error)) {
        ShowError(error.isEmpty() ? QStringLiteral("Match not found !") : error);
        return false;
    }
    m_header = header;
    spFormat->setValue(header.StartScore);
    spLegs->setValue(header.BestOfLegs);
    spSets->setValue(header.BestOfSets);
    dtDate->setDate(header.Date.date());
    // Set after dtDate, whose change signal has already moved the date in dtTime; this call then
    // brings in the time of day as well.
    dtTime->setDateTime(header.Date);
    cmdPlayertype->setCurrentIndex(header.PlayerType);
    cmdMatchtype->setCurrentIndex(header.Competition);
    cmdMatchtype->setProperty("Tag", header.SideKind);
    cmbGametype->setCurrentIndex(header.LegsOrSets);
    // Sets can be changed only in a match counted in sets. A header with best of 5 sets and
    // LegsOrSets 1 opens the field; with LegsOrSets 0, or 0 sets, it stays locked. The legs field
    // is locked after every load.
    spSets->setEnabled(header.BestOfSets >= 1 && header.LegsOrSets == 1);
    spLegs->setEnabled(false);
    // Any value other than "L" selects Right. WriteScoreFile reads this index back as LeftStarted,
    // so Left has to stay the first item.
    cmbStart->setCurrentIndex(header.ThrowFirst == QLatin1String("L") ? 0 : 1);

    // Who opens each leg, as the match is stored again.
    m_model->SetLegRules(EditGameType(cmdMatchtype->currentIndex(), cmbGametype->currentIndex()),
                         spLegs->value(), cmbStart->currentIndex() == 0, spSets->value());
    m_model->SetTieBreakLegs(GetLegTieBreaks(matchId));
    QStringList left, right;
    SplitLegLines(lines, left, right);
    FillEditorGrid(left, right);
    strE->resizeColumnsToContents();
    return true;
}

void TfrmEdit::FillEditorGrid(const QStringList& left, const QStringList& right) {
    m_model->SetStartScore(m_header.StartScore);
    // Each leg needs a line from both sides. With, say, 5 left lines and 4 right ones no row is
    // filled at all, rather than pairing lines that may belong to different legs.
    if (left.size() != right.size()) {
        ShowError(QStringLiteral("Aborting. Number of legs does not match !"));
        return;
    }
    // For side kinds 0 and 2 the names are asked for leg by leg; for the others the pair read in
    // LoadMatch serves every leg.
    const bool namedByLeg = m_header.SideKind == 0 || m_header.SideKind == 2;
    for (int i = 1; i <= left.size(); ++i) {
        const QStringList names = namedByLeg ? GetLegSideNames(m_matchId, i) : m_players;
        // A leg takes two neighbouring rows, left above right. Legs count from 1 and rows from 0,
        // so leg 3 fills rows 4 and 5. InsertLeg and AppendLeg rely on this when they halve a row
        // number. A side without a name gets an empty one from value().
        m_model->FillLegRow(QStringLiteral("L"), i, ParseLegLine(left.at(i - 1)), 2 * (i - 1),
                            names.value(0));
        m_model->FillLegRow(QStringLiteral("R"), i, ParseLegLine(right.at(i - 1)), 2 * i - 1, names.value(1));
    }
}

// ---- editing -------------------------------------------------------------------------

void TfrmEdit::strEEditCellDone(int row, int col) {
    // The model judges the finished edit and answers with a message, a checkout to ask about, or
    // neither. The message comes first and the darts dialog follows it, so the two are never open
    // together.
    const TEditCheck check = m_model->EndEdit(row, col);
    if (check.kind == TEditCheck::Error) ShowError(check.message);
    if (check.kind == TEditCheck::Info) ShowInfo(check.message);
    if (check.askCheckout > 0) SetCheckoutDarts(row, check.askCheckout);
}

void TfrmEdit::strEClickCell(int row, int col) {
    // A click on a filled ecShot cell asks for the checkout darts again, so an earlier answer can
    // be corrected. Note that Cell and IntCell take the column before the row.
    if (col != ecShot || m_model->Cell(ecShot, row).isEmpty()) return;
    SetCheckoutDarts(row, m_model->IntCell(ecShot, row));
}

void TfrmEdit::SetCheckoutDarts(int row, int checkout) {
    // A row with one visit or none is left alone and no question is asked.
    if (m_model->VisitCount(row) <= 1) return;
    const int darts = AskCheckoutDarts(checkout);
    if (darts < 1) return;
    ShowInfo(QStringLiteral("Darts in this leg: %1").arg(m_model->SetCheckoutDarts(row, darts)));
}

int TfrmEdit::AskCheckoutDarts(int checkout) {
    TfrmNumDarts dlg(this);
    dlg.SetCompactLayout();
    dlg.SetMinimum(CheckoutMinDarts(checkout));
    // A stored colour is used when there is one; no stored value, or a negative one, falls back to
    // this window's own background.
    const int colour = ksm::setting::AreaTop.stored().value_or(-1);
    dlg.SetBackground(colour < 0 ? palette().color(QPalette::Window)
                                 : ColorFromTColor(static_cast<quint32>(colour)));
    // Centres the dialog on this window: half its size is taken off the centre point, so a dialog
    // 200 wide starts 100 to the left of it.
    dlg.move(mapToGlobal(rect().center()) - QPoint(dlg.width() / 2, dlg.height() / 2));
    ksm::prompter().runDialog(dlg);
    // A dialog left without an answer gives -1, which SetCheckoutDarts takes as "change nothing".
    return dlg.Answer() > 0 ? dlg.Answer() : -1;
}

int TfrmEdit::CurrentRow() const {
    const QModelIndex i = strE->currentIndex();
    return i.isValid() ? i.row() : -1;
}

bool TfrmEdit::strEKeyDown(int key) {
    if (m_matchId <= 0) return false;
    const QModelIndex i = strE->currentIndex();
    if (!i.isValid()) return false;
    // End is handled from the third visit column on; further left it goes to the view, which moves
    // the current cell as usual. The model returns either a message or a value to enter, and the
    // message wins. The key counts as used even when there is neither, so the cell does not move.
    if (key == Qt::Key_End && i.column() >= ecFirstVisit + 2) {
        QString info;
        const int value = m_model->EndKeyValue(i.row(), i.column(), info);
        if (!info.isEmpty())
            ShowInfo(info);
        else if (value > 0)
            m_model->SetCell(i.column(), i.row(), QString::number(value));
        return true;
    }
    if (key == Qt::Key_Delete && i.column() < ecFirstVisit) {
        if (m_model->ColumnHasData(i.column()))
            ShowError(QStringLiteral(
                "The column is not empty.\r\nDelete all data in the column before you delete !"));
        return true;
    }
    return false;
}

bool TfrmEdit::eventFilter(QObject* o, QEvent* e) {
    // Returning true ends the key's journey here; keys that strEKeyDown declines go on to the
    // view.
    if (o == strE && e->type() == QEvent::KeyPress && strEKeyDown(static_cast<QKeyEvent*>(e)->key()))
        return true;
    return QMdiSubWindow::eventFilter(o, e);
}

// ---- legs ----------------------------------------------------------------------------

void TfrmEdit::AddColumn() {
    if (m_matchId <= 0) return;
    // Taken before the column is added, so it is the index of the last old column. With 12 columns
    // it is 11, and the new column 12 copies its width.
    const int before = m_model->Columns() - 1;
    m_model->AddColumn();
    strE->setColumnWidth(before + 1, strE->columnWidth(before));
}

void TfrmEdit::InsertLeg(bool after) {
    if (m_matchId <= 0) return;
    const int row = qMax(0, CurrentRow());
    // Two rows make a leg, so row 5 belongs to leg index 2: "before" inserts at 2 and "after" at
    // 3. Either row of a leg gives the same result. Without a current cell the first leg is the
    // reference.
    m_model->InsertLeg(row / 2 + (after ? 1 : 0), m_players);
}

void TfrmEdit::AppendLeg() {
    if (m_matchId <= 0) return;
    // Half the row count is the number of legs, which is also the index just past the last: 6 rows
    // hold legs 0 to 2 and the new one goes in at 3.
    m_model->InsertLeg(m_model->Rows() / 2, m_players);
}

void TfrmEdit::RemoveSelectedLeg() {
    if (m_matchId <= 0 || m_model->Rows() == 0) return;
    // RemoveLeg is given a grid row, while InsertLeg is given a leg index, so the row is not
    // halved here.
    m_model->RemoveLeg(qMax(0, CurrentRow()));
}

// ---- saving --------------------------------------------------------------------------

bool TfrmEdit::SaveMatch(const QString& fileName) {
    // Checked before the file dialog, so no name is asked for when the legs are refused.
    // WriteScoreFile does not check the legs itself, so calling it directly skips this test.
    if (!LegsSaveable(false)) return false;
    return WriteScoreFile(fileName);
}

bool TfrmEdit::WriteScoreFile(const QString& fileName) {
    QString file = fileName;
    if (file.isEmpty()) {
        QString folder;
        ExportFolder(folder);
        ksm::FileDialogRequest request;
        request.kind = ksm::FileDialogKind::Save;
        request.caption = QStringLiteral("Export scores to file");
        request.directory = folder;
        request.fileName = txtMatch->text();
        request.filter = QStringLiteral("Ksm Scores (*.sce)");
        request.defaultSuffix = QStringLiteral("sce");
        file = ksm::prompter().fileDialog(request);
        // A cancelled dialog is no error: nothing is written and no message appears, but the
        // result is still false.
        if (file.isEmpty()) return false;
    }
    // The header's date is read from dtTime, so the day shown in dtDate is put into it once more
    // before it is used.
    dtTime->setDate(dtDate->date());
    TScoreFileHeader h;
    h.BestOfLegs = spLegs->value();
    h.BestOfSets = spSets->value();
    h.Date = dtTime->dateTime();
    h.GameType = cmbGametype->currentIndex();
    h.MatchType = cmdMatchtype->currentIndex();
    h.PlayerType = cmdPlayertype->currentIndex();
    h.StartFrom = spFormat->value();
    h.LeftStarted = cmbStart->currentIndex() == 0;
    QString error;
    // The leading :: is needed, since inside the class the plain name would find this method and
    // not the free function. The header goes in as the first line because LoadMatch also expects
    // it there, followed by the model's legs.
    if (!::WriteScoreFile(file, QStringList{ScoreFileHeaderA(h)} + m_model->ScoreLines(), error)) {
        ShowError(error);
        return false;
    }
    return true;
}

void TfrmEdit::mnuSaveToFileClick() {
    // The empty name makes WriteScoreFile ask for a file.
    if (m_matchId > 0) SaveMatch(QString());
}

void TfrmEdit::cmdReClick() {
    if (m_matchId <= 0) return;
    // Only a clear Yes reloads; any other answer keeps the edits. LoadMatch empties the grid as
    // its first step, so there is no way back after it.
    if (AskYesNo(QStringLiteral("Yes"), QStringLiteral("No"),
                 QStringLiteral("Reload the match ?\r\nAll changes will be lost !")) == mrYes)
        LoadMatch(m_matchId);
}

TfrmEdit* OpenMatchEditor(QMdiArea* area, int matchId) {
    auto* w = new TfrmEdit(area);
    w->OpenMatch(matchId);
    w->show();
    return w;
}
