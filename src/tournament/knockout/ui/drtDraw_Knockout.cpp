// The "Draw" page: its two sheets, the tournament they show, and filling
// them from the stored rows.

#include "tournament/knockout/ui/drtDraw_Knockout.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Tournament.h"
#include "data/ui/KsmCommandGuard.h"
#include "match/KmMessages.h"
#include "platform/KsmPrompter.h"
#include "platform/KsmWaitCursor.h"
#include "tournament/knockout/DrawPlayOwner.h"
#include "tournament/knockout/store/DrawResult_DbStore.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"
#include "tournament/knockout/store/Tournament_DbStore.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "tournament/knockout/ui/drtConfigDraw.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Builds the two sheets, sends their clicks and drops and the window's messages to handlers, and
// reads stored tournaments back into them. Showing a tournament follows a fixed order:
// TakeTournament sets the size and settings, LoadTourFormat the legs and sets, and PlaceRows then
// places the entries. From 64 places on, PrepareFinals copies the main sheet's settings to the
// second sheet, so the main sheet has to be set up first. Row and format reads run inside
// GuardCommand, and a failed row read places nothing. A tournament id of 0 stands for "none shown"
// on both sheets.
constexpr int kFinalsFrom = dr64; // draws of 64 places and more have a finals sheet

// Painting of a sheet off and the window's input blocked while it is
// filled; both back in every case.
class TSheetFill {
  public:
    // Keeps references only, so the sheet and the window must outlive the object. The three
    // switches are set, not counted: a second fill nested on the same window would unblock it as
    // soon as the inner one ends.
    TSheetFill(TDrawSheet& sheet, QWidget& window) : m_sheet(sheet), m_window(window) {
        m_sheet.Bracket().Loading = true;
        m_sheet.setUpdatesEnabled(false);
        m_window.setEnabled(false);
    }
    ~TSheetFill() {
        m_sheet.Bracket().Loading = false;
        m_sheet.setUpdatesEnabled(true);
        m_window.setEnabled(true);
        // Asked for after updates are back on, because Qt ignores update() on a widget whose
        // updates are disabled.
        m_sheet.viewport()->update();
    }
    // A copy's destructor would switch painting and input back on while the first object is still
    // filling.
    TSheetFill(const TSheetFill&) = delete;
    TSheetFill& operator=(const TSheetFill&) = delete;

  private:
    TDrawSheet& m_sheet;
    QWidget& m_window;
};

} // namespace

// ---- creation -------------------------------------------------------------------------

TKnockoutDrawPage::TKnockoutDrawPage(std::function<ksm::WindowHandle()> owner, QWidget* parent)
    : QWidget(parent), m_owner(std::move(owner)) {
    m_records = std::make_unique<TTournamentDbStore>(SharedDb());
    // Shared ownership: the play owner gets the same store here, and ClearSheets hands it to both
    // sheets as their Reader.
    m_drawStore = std::make_shared<TDrawSheetDbStore>(SharedDb());
    CreateControls();
    // Takes the main sheet's bracket, so it can only be made once CreateControls has created
    // drSheet.
    m_play = std::make_unique<TDrawPlayOwner>(drSheet->Bracket(), m_drawStore);
}

TKnockoutDrawPage::~TKnockoutDrawPage() {
    // The sheets let go of the database before the owner's store goes.
    m_play.reset();
    // The sheets are child widgets, deleted by QWidget's destructor after this page's own members
    // are gone. Without the reset their shared Reader would keep the store alive until then.
    drSheet->Bracket().Reader.reset();
    drFinals->Bracket().Reader.reset();
}

// The sheets are children of the tab pages but in no layout, so nothing sizes them on its own;
// FitSheets does it, called from the event filter when a tab page is resized.
void TKnockoutDrawPage::CreateControls() {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    pgDraw = new QTabWidget(this);
    pgDraw->setObjectName(QStringLiteral("pgDraw"));
    tbDrawM = new QWidget;
    tbDrawM->setObjectName(QStringLiteral("tbDrawM"));
    tbFinals = new QWidget;
    tbFinals->setObjectName(QStringLiteral("tbFinals"));
    drSheet = new TDrawSheet(tbDrawM);
    drSheet->setObjectName(QStringLiteral("drSheet"));
    drFinals = new TDrawSheet(tbFinals);
    drFinals->setObjectName(QStringLiteral("drFinals"));
    pgDraw->addTab(tbDrawM, QStringLiteral("Draw"));
    pgDraw->addTab(tbFinals, QStringLiteral("The Finals"));
    tbDrawM->installEventFilter(this);
    tbFinals->installEventFilter(this);
    // The filter sits on the viewport because a Qt scroll area receives its wheel events there,
    // not on the sheet itself.
    drSheet->viewport()->installEventFilter(this);
    lay->addWidget(pgDraw, 1);
    cmdListView = new QToolButton(this);
    cmdListView->setObjectName(QStringLiteral("cmdListView"));
    cmdListView->setText(QStringLiteral("List view"));
    cmdListView->setEnabled(false);
    lay->addWidget(cmdListView, 0, Qt::AlignLeft);

    // Caption clicks and drops are connected for the main sheet alone; the finals sheet passes on
    // only clicks on players, results and boards.
    drSheet->OnTournamentTitleClick = [this](TDrawCaption&) { RenameTournament(true); };
    drSheet->OnDescriptionClick = [this](TDrawCaption&) { RenameTournament(false); };
    drSheet->OnDroppedMatch = [this](int index, int matchId, const QString& text) {
        drSheetDroppedMatch(index, matchId, text);
    };
    drSheet->OnDroppedEntry = [this](bool fromPool, int index, bool side1, int entryId, int extra) {
        drSheetDroppedEntry(fromPool, index, side1, entryId, extra);
    };
    drSheet->OnClickedPlayer = [this](TDrawLabel& b, int id) { drSheetClickedPlayer(b, id); };
    drSheet->OnClickedResult = [this](TDrawLabel& b, int legs, int id) { drSheetClickedResult(b, legs, id); };
    drSheet->OnClickBoard = [this](TDrawLabel& b) { drSheetClickBoard(b); };
    drFinals->OnClickedPlayer = [this](TDrawLabel& b, int id) { drFinalsClickedPlayer(b, id); };
    drFinals->OnClickedResult = [this](TDrawLabel& b, int legs, int id) {
        drFinalsClickedResult(b, legs, id);
    };
    drFinals->OnClickBoard = [this](TDrawLabel& b) { drFinalsClickBoard(b); };
}

// Walks up the parents because the page may sit several widgets deep in its window. Returns null
// outside an MDI subwindow; the fills then block the top-level window instead.
QMdiSubWindow* TKnockoutDrawPage::Frame() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) return frame;
    return nullptr;
}

QMdiArea* TKnockoutDrawPage::Area() const {
    const QMdiSubWindow* frame = Frame();
    return frame ? frame->mdiArea() : nullptr;
}

// Returns true and marks the message handled only for the kinds listed here; for others it returns
// false and leaves the message unchanged.
bool TKnockoutDrawPage::HandleMessage(ksm::WindowMessage& m) {
    switch (m.msg) {
    case KM_DRAWRESULT:
        DrawResultMessage(static_cast<int>(m.wParam), ksm::HiWord(m.lParam), ksm::LoWord(m.lParam));
        break;
    case KM_SETBOARD:
    // Both messages pack two numbers into wParam and carry the text in the payload, so one handler
    // serves them and the last argument tells a time from a board.
    case KM_SETTIME:
        SetBoardsOrTimes(ksm::LoWord(m.wParam), ksm::HiWord(m.wParam), m.payload.toString(),
                         m.msg == KM_SETTIME);
        break;
    case KM_SETSESSIONS:
        SetSessionsMessage(static_cast<int>(m.lParam));
        break;
    default:
        return false;
    }
    m.handled = true;
    return true;
}

// ---- the sheets ------------------------------------------------------------------------

void TKnockoutDrawPage::ClearSheets() {
    pgDraw->setCurrentIndex(0);
    for (TDrawSheet* sheet : {drSheet, drFinals}) {
        // The sheets get their Reader here and not in the constructor.
        sheet->Bracket().Reader = m_drawStore;
        sheet->Bracket().ClearMatches();
        sheet->move(0, 0);
    }
    drFinals->Bracket().AcceptDrops = false;
    ShowFinalsTab(false);
}

// Remembers the chosen width as well as applying it. ApplyBoxWidths may widen the sheets without
// touching m_boxWidth, so the choice can be restored later.
void TKnockoutDrawPage::SetBoxWidth(int width) {
    m_boxWidth = width;
    drSheet->SetLabelWidth(width);
    drFinals->SetLabelWidth(width);
}

void TKnockoutDrawPage::SetNameFormats(int singles, int pairs) {
    // Kept on the page too, because TakeTournament hands them to the bracket again for the next
    // tournament.
    m_singlesName = singles;
    m_pairsName = pairs;
    drSheet->Bracket().Singlesname = singles;
    drSheet->Bracket().Pairsname = pairs;
    drSheet->viewport()->update();
}

bool TKnockoutDrawPage::FinalsShown() const {
    // The tab's visibility is the only record of whether finals are shown. It stays true while the
    // "Draw" tab is in front; index 1 follows from the order of the addTab calls.
    return pgDraw->isTabVisible(1);
}

void TKnockoutDrawPage::ShowFinalsTab(bool show) {
    pgDraw->setTabVisible(1, show);
}

void TKnockoutDrawPage::FitSheets() {
    // Leaves 3 pixels free and stops at 0: a tab page 2 pixels wide gives 0, not -1.
    drSheet->setGeometry(0, 0, std::max(0, tbDrawM->width() - 3), std::max(0, tbDrawM->height() - 3));
    drFinals->setGeometry(0, 0, std::max(0, tbFinals->width() - 3), std::max(0, tbFinals->height() - 3));
    for (TDrawSheet* sheet : {drSheet, drFinals}) {
        sheet->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        sheet->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
}

void TKnockoutDrawPage::ApplyBoxWidths() {
    constexpr int kSinglesWidth = 190, kPairsWidth = 230;
    // Match types 1 to 3 get wider boxes unless a larger width is in use. With sheet and chosen
    // width both 190 the boxes become 230, while a sheet at 200 stays at 200. The finals follow
    // the main sheet.
    if (drSheet->Bracket().Matchtype >= 1 && drSheet->Bracket().Matchtype <= 3) {
        if (drSheet->LabelWidth() <= kSinglesWidth && m_boxWidth < kPairsWidth)
            drSheet->SetLabelWidth(kPairsWidth);
        drFinals->SetLabelWidth(drSheet->LabelWidth());
    } else {
        // Goes back to the chosen width, which also undoes the widening left by an earlier
        // tournament of types 1 to 3.
        SetBoxWidth(m_boxWidth);
    }
}

bool TKnockoutDrawPage::eventFilter(QObject* watched, QEvent* e) {
    // Not consumed: the resize runs on to the base class, so the tab page still handles it.
    if ((watched == tbDrawM || watched == tbFinals) && e->type() == QEvent::Resize) FitSheets();
    if (watched == drSheet->viewport() && e->type() == QEvent::Wheel)
        return SheetWheel(static_cast<QWheelEvent*>(e));
    return QWidget::eventFilter(watched, e);
}

bool TKnockoutDrawPage::SheetWheel(QWheelEvent* e) {
    const QPoint delta = e->angleDelta();
    // The horizontal delta counts only when there is no vertical one. It gives the direction
    // alone; Shift decides which bar moves.
    const int amount = delta.y() != 0 ? delta.y() : delta.x();
    const bool sideways = e->modifiers() & Qt::ShiftModifier;
    QScrollBar* bar = sideways ? drSheet->horizontalScrollBar() : drSheet->verticalScrollBar();
    // Turning the wheel away from the user scrolls up (or left).
    const auto action =
        amount > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    // One event moves the system's number of lines: with a setting of 3, three single steps.
    for (int i = 0; i < QApplication::wheelScrollLines(); ++i)
        bar->triggerAction(action);
    // Accepting the event and returning true ends it here; otherwise the scroll area would scroll
    // a second time by itself.
    e->accept();
    return true;
}

void TKnockoutDrawPage::ResetLoadProgress() {
    if (!LoadBar) return;
    // A range of 0 to 1 shows an empty bar, whereas QProgressBar shows 0 to 0 as a busy indicator.
    LoadBar->setRange(0, 1);
    LoadBar->setValue(0);
}

// ---- the tournament shown -----------------------------------------------------------------

void TKnockoutDrawPage::TakeTournament(const TKsmTournaments& t, int startfrom) {
    // The id is 0 while the settings change and is set last, so a bracket with an id has its new
    // size and settings.
    drSheet->Bracket().TournamentId = 0;
    drSheet->Bracket().SetDrawType(static_cast<TDrawType>(t.FDrawType));
    // A stored count of 0 or less becomes 1, as for the sessions below.
    drSheet->Bracket().SetGroups(std::max(1, t.FGroups));
    drSheet->SetSessions(std::max(1, t.FSessions));
    drSheet->SetDescription(t.FDescription);
    drSheet->SetTitle(t.FName);
    drSheet->Bracket().Playertype = t.FPlayerType;
    drSheet->Bracket().Matchtype = t.FMatchType;
    drSheet->Bracket().Startfrom = startfrom;
    drSheet->Bracket().Pairsname = m_pairsName;
    drSheet->Bracket().Singlesname = m_singlesName;
    drSheet->Bracket().TournamentId = t.FId;
}

void TKnockoutDrawPage::PrepareFinals(const QString& name) {
    drFinals->Bracket().ClearMatches();
    // The size is 32 whatever the main draw has: of the 63 matches in a draw of 64, the finals
    // show the last 31.
    drFinals->Bracket().SetDrawType(dr32);
    drFinals->Bracket().Pairsname = drSheet->Bracket().Pairsname;
    drFinals->Bracket().Singlesname = drSheet->Bracket().Singlesname;
    drFinals->Bracket().Playertype = drSheet->Bracket().Playertype;
    drFinals->Bracket().Matchtype = drSheet->Bracket().Matchtype;
    drFinals->Bracket().Startfrom = drSheet->Bracket().Startfrom;
    // Must be set before LoadFinals, which returns at once when the finals have no tournament id.
    drFinals->Bracket().TournamentId = drSheet->Bracket().TournamentId;
    drFinals->SetSessions(drSheet->Sessions());
    drFinals->SetTitle(QStringLiteral("The Finals - ") + name);
    drFinals->SetDescription(drSheet->Description());
    // The finals' entries come from the main draw's last rounds (LoadFinals).
    LoadTourFormat(drSheet->Bracket().TournamentId, *drFinals, true);
    drFinals->UpdateRoundCaptions();
    ShowFinalsTab(true);
}

void TKnockoutDrawPage::ShowNoTournament() {
    for (TDrawSheet* sheet : {drSheet, drFinals}) {
        sheet->ResetSheet();
        // Without an id, RenameTournament, ReloadMainSheet and ShowStoredBoxes return at once.
        sheet->Bracket().TournamentId = 0;
        sheet->SetTitle(QStringLiteral("Tournament title"));
        sheet->SetDescription(QStringLiteral("Tournament description"));
    }
    ShowFinalsTab(false);
}

void TKnockoutDrawPage::ShowNewTournament(const TKsmTournaments& t, const TNewTournamentValues& v) {
    for (TDrawSheet* sheet : {drSheet, drFinals}) {
        sheet->Bracket().ClearMatches();
        sheet->Bracket().TournamentId = 0;
    }
    TakeTournament(t, v.Startfrom);
    // The formats are read back by id, not taken from v, so the tournament must be stored before
    // this method is called.
    LoadTourFormat(t.FId, *drSheet, false);
    if (v.DrawType >= kFinalsFrom) {
        PrepareFinals(t.FName);
        NumberMainDrawGroups();
    }
    drSheet->UpdateRoundCaptions();
    // The byes' rows are stored with the tournament: the sheet shows them
    // as stored.
    PlaceRows(*drSheet, drSheet->Bracket().Matchtype == 0);
    // Comes after the rows, because a name placed can fit the boxes to itself and change the width
    // tested here.
    ApplyBoxWidths();
    FitSheets();
}

void TKnockoutDrawPage::OpenTournament(const TKsmTournaments& line) {
    pgDraw->setCurrentIndex(0);
    ksm::WaitCursor busy;
    drSheet->ScrollToSheetPoint({0, 0});
    // Cleared before anything is read, so a failed read does not leave the previous tournament's
    // matches under the new title.
    drSheet->Bracket().ClearMatches();
    drFinals->Bracket().ClearMatches();
    ShowFinalsTab(false);
    TRoundFormats stored;
    GuardCommand([&] { stored = m_records->LoadTourFormat(line.FId); });
    // The start score comes with the round formats. A stored 701 is used as it is; with 0, or
    // after a failed read, the sheet keeps the score it had.
    TakeTournament(line, stored.Startfrom > 0 ? stored.Startfrom : drSheet->Bracket().Startfrom);
    LoadTourFormat(line.FId, *drSheet, false);
    if (stored.Startfrom > 0) drFinals->Bracket().Startfrom = stored.Startfrom;
    if (drSheet->Bracket().Matchtype == 0)
        LoadSinglesDraw(*drSheet);
    else
        LoadDraw(*drSheet);
    ApplyBoxWidths();
    drSheet->UpdateRoundCaptions();
    if (line.FDrawType >= kFinalsFrom) {
        PrepareFinals(line.FName);
        // Needs both sheets ready: the main draw's places give the offset of the finals' matches,
        // and PrepareFinals has set the id and the size.
        LoadFinals(*drSheet, *drFinals);
        drFinals->SetLabelWidth(m_boxWidth);
        NumberMainDrawGroups();
    }
}

void TKnockoutDrawPage::TakeEditedTournament(const TNewTournamentValues& v) {
    const int id = drSheet->Bracket().TournamentId;
    // Compared before SetGroups below changes the sheet's count, after which the two would be
    // equal.
    const bool groupsChanged = v.Groups != drSheet->Groups();
    drSheet->SetDescription(v.Description);
    drSheet->SetTitle(v.Name);
    drSheet->SetSessions(v.Sessions);
    drSheet->Bracket().Startfrom = v.Startfrom;
    if (groupsChanged) drSheet->Bracket().SetGroups(v.Groups);
    // Read from the database, so the edited values must be saved before this method is called.
    LoadTourFormat(id, *drSheet, false);
    drSheet->UpdateRoundCaptions();
    if (drSheet->DrawType() >= kFinalsFrom && drSheet->Groups() > 1) {
        drFinals->SetSessions(v.Sessions);
        drFinals->Bracket().Startfrom = v.Startfrom;
        LoadTourFormat(id, *drFinals, true);
        drFinals->UpdateRoundCaptions();
    }
    if (groupsChanged) {
        LoadDraw(*drSheet);
        NumberMainDrawGroups();
    }
    SetBoxWidth(m_boxWidth);
}

void TKnockoutDrawPage::RenameTournament(bool title) {
    if (drSheet->Bracket().TournamentId <= 0) return;
    // Serves as both the text first offered and the answer: the prompt writes the user's entry
    // back into it.
    QString value = title ? drSheet->Title() : drSheet->Description();
    const bool ok = title ? ksm::prompter().inputText(QStringLiteral("Tournament title"),
                                                      QStringLiteral("Enter tournament title:"), value,
                                                      TKsmTournaments::MaxNameLength, false)
                          : ksm::prompter().inputText(QStringLiteral("Tournament description"),
                                                      QStringLiteral("Enter tournament description:"), value,
                                                      TKsmTournaments::MaxDescriptionLength, false);
    if (!ok) return;
    TKsmTournaments t(SharedDb());
    t.SetId(drSheet->Bracket().TournamentId);
    // On failure the sheet keeps the stored text.
    if (!GuardCommand([&] {
            if (title)
                t.SaveName(value);
            else
                t.SaveDescription(value);
        }))
        return;
    if (title)
        drSheet->SetTitle(value);
    else
        drSheet->SetDescription(value);
}

// ---- the stored rows ------------------------------------------------------------------------

void TKnockoutDrawPage::LoadTourFormat(int tournamentId, TDrawSheet& sheet, bool finals) {
    // After a failed read the sheet keeps its former formats and nothing is applied.
    if (!GuardCommand([&] {
            sheet.Bracket().RoundFormats =
                finals ? m_records->LoadFinalsFormat(tournamentId) : m_records->LoadTourFormat(tournamentId);
        }))
        return;
    if (finals)
        sheet.Bracket().ApplyFinalsFormats();
    else
        sheet.Bracket().ApplyRoundFormats();
}

void TKnockoutDrawPage::LoadDraw(TDrawSheet& sheet) {
    PlaceRows(sheet, false);
    FitSheets();
}

void TKnockoutDrawPage::LoadSinglesDraw(TDrawSheet& sheet) {
    PlaceRows(sheet, true);
}

void TKnockoutDrawPage::ReloadMainSheet() {
    if (drSheet->Bracket().TournamentId <= 0) return;
    // Clearing comes first, since emptied boxes lose their legs and sets; LoadTourFormat puts
    // these back before the rows are placed. The finals sheet is not reloaded here.
    drSheet->Bracket().ClearMatches();
    LoadTourFormat(drSheet->Bracket().TournamentId, *drSheet, false);
    if (drSheet->Bracket().Matchtype == 0)
        LoadSinglesDraw(*drSheet);
    else
        LoadDraw(*drSheet);
}

// Refreshes only the boxes named. One without stored rows ends up empty, which is how a removed
// entry disappears from the sheet.
void TKnockoutDrawPage::ShowStoredBoxes(const std::vector<int>& boxes) {
    if (drSheet->Bracket().TournamentId <= 0) return;
    const bool singles = drSheet->Bracket().Matchtype == 0;
    std::vector<TDrawRow> rows;
    // Read before any box is emptied, so a failure leaves the sheet as it was.
    if (!GuardCommand([&] { rows = m_drawStore->LoadDrawRows(drSheet->Bracket().TournamentId, singles, boxes); })) return;
    {
        QWidget* frame = Frame();
        // Lives in its own block so that the window is unblocked and the main sheet repainted
        // before the finals are read below.
        TSheetFill fill(*drSheet, frame ? *frame : *window());
        for (int i : boxes) {
            if (i < 0 || i > drSheet->GetHighMatch()) continue;
            // Emptied as a reload empties it, keeping what the sheet gave the
            // box and no row holds: its group and its round's format.
            TDrawLabel& box = drSheet->GetMatchLabel(i);
            // Saved because ClearMatch resets it.
            const int group = box.Group;
            box.ClearMatch();
            box.Group = group;
            const TRoundFormatRow format = drSheet->Bracket().GetRoundFormat(i);
            box.BestOfLegs = format.BestOfLegs;
            box.BestOfSets = format.BestOfSets;
        }
        // The boxes keep the widths the window gave them (a name placed
        // would fit them to itself and lay the whole sheet out again).
        drSheet->FitsBoxWidths = false;
        PlaceStoredRows(drSheet->Bracket(), rows, singles);
        drSheet->FitsBoxWidths = true;
    }
    // The finals are read again only when their tab exists for this draw and a changed box is
    // among the matches they show.
    if (FinalsShown() && TouchesFinals(boxes)) LoadFinals(*drSheet, *drFinals);
}

// Adds rows to what the sheet holds and empties nothing, so opening and reloading clear the
// matches first.
void TKnockoutDrawPage::PlaceRows(TDrawSheet& sheet, bool singles) {
    std::vector<TDrawRow> rows;
    if (!GuardCommand([&] { rows = m_drawStore->LoadDrawRows(sheet.Bracket().TournamentId, singles); })) return;
    // All rows in one pass with the window blocked: no message arrives
    // while the sheet is half filled.
    QWidget* frame = Frame();
    TSheetFill fill(sheet, frame ? *frame : *window());
    // At least 1, so that a draw without rows does not turn the bar into a busy indicator.
    if (LoadBar) LoadBar->setRange(0, std::max<int>(1, static_cast<int>(rows.size())));
    PlaceStoredRows(sheet.Bracket(), rows, singles, [&](int done) {
        if (LoadBar) LoadBar->setValue(done);
    });
    ResetLoadProgress();
}
