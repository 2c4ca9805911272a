// The player register window: controls, the list kinds and their layout,
// the two lists and their filters, the team and name-case commands and the
// attendance page.

#include "records/ui/drtRegPlayers.h"

#include "controls/KsmGridView.h"
#include "controls/NumEdit.h"
#include "data/base/KsmGrid.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtPlayerListRead.h"
#include "data/objects/drtObjects_Registry.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/ui/KsmUtilUi.h"
#include "data/ui/KsmWindowPlacement.h"
#include "data/ui/drtLaunchers.h"
#include "data/ui/drtListsUi.h"
#include "data/ui/drtUtilsUi.h"
#include "match/KmMessages.h"
#include "platform/KsmDragPayload.h"
#include "records/drtRegImport_Rules.h"
#include "records/drtRegKinds.h"
#include "records/ui/drtAddpl.h"
#include "records/ui/drtTeamName.h"
#include "data/ui/KsmCommandGuard.h"
#include "controls/KsmProgressSteps.h"
#include "platform/KsmWaitCursor.h"
#include "settings/keys/RegisterSettings.h"

#include <QAbstractListModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <functional>
#include <utility>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The edits are named txtPlayer1, txtPlayer2 and so on. The TKsmUtil helpers for numbered controls
// are given this prefix and a range counted from 1, so the names set in CreateControls must keep
// to it.
const QString kSlotPrefix = QStringLiteral("txtPlayer");
const QColor kFocusColour{0xFF, 0xE8, 0xA3};
constexpr int kVenueLength = 200;

QPixmap ListIcon(const QColor& colour) {
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    p.drawEllipse(1, 1, 10, 10);
    return pm;
}

// One line of text, for measuring a line before it is in its list.
class OneLineModel : public QAbstractListModel {
public:
    // Set by PlayerItemDelegate::LineSize before it asks for a size; no change signal is sent,
    // since the model is not attached to a view.
    QString text;
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override {
        return index.isValid() && role == Qt::DisplayRole ? QVariant(text) : QVariant();
    }
};

// Players drawn with one of two icons by the parity of their player type.
class PlayerItemDelegate : public TKsmListItemDelegate {
public:
    explicit PlayerItemDelegate(QObject* parent)
        // The base sizes each line by a picture as wide as these two.
        : TKsmListItemDelegate(-1, ListIcon(QColor(70, 120, 200)), parent), m_even(ListIcon(QColor(70, 120, 200))),
          m_odd(ListIcon(QColor(210, 80, 140))) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!index.isValid()) return;
        const QVariant data = index.data(Qt::UserRole);
        const int type = data.canConvert<TKsmPlayerSmall>() ? data.value<TKsmPlayerSmall>().FPlayerType : 0;
        painter->setFont(option.font);
        DrawListItem(*painter, option.rect, option.state, index.data(Qt::DisplayRole).toString(), index.row(), -1,
                     type % 2 == 0 ? m_even : m_odd);
    }
    // The size of a line of `text` in the list's look (`option`), as
    // sizeHint gives it. The size is kept with the line: the layout of a
    // national register then measures nothing, and a bar can move while the
    // lines are measured.
    QSize LineSize(const QStyleOptionViewItem& option, const QString& text) {
        // The font and style are noted so that sizeHint can tell whether a kept size still
        // applies. A caller that stores the result under Qt::SizeHintRole must pass the option of
        // the list that will show the line.
        m_font = option.font;
        m_style = StyleOf(option);
        m_line.text = text;
        // Calls the base's sizeHint directly: the one of this class looks for a kept size, while
        // this text has to be measured.
        return TKsmListItemDelegate::sizeHint(option, m_line.index(0));
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // A size kept in another font or style is measured again.
        if (m_style && m_style == StyleOf(option) && m_font == option.font &&
            m_font.resolveMask() == option.font.resolveMask()) {
            const QVariant kept = index.data(Qt::SizeHintRole);
            if (kept.isValid()) return kept.toSize();
        }
        // A size measured here is not stored, so after a change of font or style the lines are
        // measured at each request until the list is filled again.
        return TKsmListItemDelegate::sizeHint(option, index);
    }

private:
    static const QStyle* StyleOf(const QStyleOptionViewItem& option) {
        return option.widget ? option.widget->style() : QApplication::style();
    }
    QPixmap m_even, m_odd;
    OneLineModel m_line;
    QFont m_font;
    // Compared as a pointer and not dereferenced. It stays null until LineSize has run, and until
    // then sizeHint measures.
    const QStyle* m_style = nullptr;
};

// The player list: a listed player is dragged as his id, under the register's own payload kind.
class PlayerListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;
    // What the list hands its delegate for a line.
    QStyleOptionViewItem LineOption() const {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        return option;
    }

protected:
    QStringList mimeTypes() const override { return {ksm::DragMimeType(ksm::DragKind::RegisterPlayer)}; }
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        // Returning null makes the view start no drag, so a line without a player cannot be pulled
        // off the list.
        if (items.isEmpty()) return nullptr;
        const QVariant data = items.first()->data(Qt::UserRole);
        if (!data.canConvert<TKsmPlayerSmall>()) return nullptr;
        const TKsmPlayerSmall p = data.value<TKsmPlayerSmall>();
        return ksm::MakeDragMimeData({ksm::DragKind::RegisterPlayer, p.FId, p.FTeamId, {}});
    }
};

// A player slot: takes a player dragged from the player list, nothing else.
class SlotEdit : public QLineEdit {
public:
    SlotEdit(TfrmRegPl* form, QWidget* parent) : QLineEdit(parent), m_form(form) {}

protected:
    // The payload kind decides, so text dragged from elsewhere is refused although a QLineEdit
    // would take it.
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (ksm::ReadDragPayload(e->mimeData(), ksm::DragKind::RegisterPlayer))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    // Tested again while moving: without this override QLineEdit's own handling would decide
    // whether the drop is allowed.
    void dragMoveEvent(QDragMoveEvent* e) override {
        if (ksm::ReadDragPayload(e->mimeData(), ksm::DragKind::RegisterPlayer))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    void dropEvent(QDropEvent* e) override {
        // The form places the player and its answer is passed on: a refused drop is ignored, which
        // tells the drag source that nothing was taken.
        if (m_form->DropOnSlot(this, e->mimeData()))
            e->acceptProposedAction();
        else
            e->ignore();
    }

private:
    TfrmRegPl* m_form;
};

// A drop-down whose list takes its look (a delegate, a least width) when it
// is first opened: a combo box makes its list, its frame and their scroll
// bars as soon as anything is set on the list, and the window opens on a
// handful of closed drop-downs.
class LateListCombo : public QComboBox {
public:
    explicit LateListCombo(QWidget* parent) : QComboBox(parent) {}
    void SetListDelegate(QAbstractItemDelegate* delegate) {
        // The combo takes ownership at once, so the delegate is deleted with it even if the list
        // is never opened.
        delegate->setParent(this);
        m_delegate = delegate;
    }
    void SetListMinimumWidth(int width) { m_listWidth = width; }
    void showPopup() override {
        // The exchange clears the pending value, so the delegate is set at the first opening and
        // later openings skip this; the least width below works the same way.
        if (m_delegate) setItemDelegate(std::exchange(m_delegate, nullptr));
        if (m_listWidth > 0) view()->setMinimumWidth(std::exchange(m_listWidth, 0));
        QComboBox::showPopup();
    }

private:
    QAbstractItemDelegate* m_delegate = nullptr;
    int m_listWidth = 0;
};

// isVisibleTo asks whether the control would show once the form does. isVisible would be false for
// a form not on screen yet.
bool Shown(const QWidget* w, const QWidget* form) { return w->isVisibleTo(form); }

// The lines of SetListItems (drtListsUi.h), made with the bar moved along
// (`made` lines so far). Until they are all in, the list is not painted and
// lays its lines out as of one size: a layout between two steps of the bar
// would measure every line made so far. Then every line is measured once,
// as the list always measures them.
void FillPlayerLines(QListWidget* list, const KsmSmallPlayerItems& items, const std::function<void(qint64)>& made) {
    // With another list or delegate the casts give null; the lines are then made without a kept
    // size and the list measures them itself.
    auto* players = dynamic_cast<PlayerListWidget*>(list);
    auto* delegate = dynamic_cast<PlayerItemDelegate*>(list->itemDelegate());
    const QStyleOptionViewItem option = players ? players->LineOption() : QStyleOptionViewItem();
    const bool uniform = list->uniformItemSizes();
    list->setUpdatesEnabled(false);
    list->setUniformItemSizes(true);
    // Runs however the function is left, also by an exception. The uniform flag goes back first,
    // so that the layout uses each line's own size, and painting is allowed last.
    const auto shown = qScopeGuard([&] {
        list->setUniformItemSizes(uniform);
        // A hidden list lays its lines out when it is shown.
        if (list->isVisible()) list->doItemsLayout();
        list->setUpdatesEnabled(true);
    });
    list->clear();
    qint64 n = 0;
    for (const KsmSmallPlayerItem& item : items) {
        // The item gets its data before it joins the list: an item already in a list reports a
        // change for each setData.
        auto* line = new QListWidgetItem(item.text);
        line->setData(Qt::UserRole, QVariant::fromValue(item.object));
        if (players && delegate) line->setData(Qt::SizeHintRole, delegate->LineSize(option, item.text));
        list->addItem(line);
        made(++n);
    }
}

// The editor's rows (the kind, player type and team, the display name and
// up to 13 slots): they scroll where the window is too low for them all,
// instead of being squeezed until no text shows. Wide enough for its rows
// always; as high as they are where there is room.
class EditorScroll : public QScrollArea {
public:
    explicit EditorScroll(QWidget* parent) : QScrollArea(parent) {
        setObjectName(QStringLiteral("scrEditor"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The page shows through: the rows stand on it as before.
        viewport()->setAutoFillBackground(false);
    }
    QSize sizeHint() const override { return Around(widget() ? widget()->sizeHint() : QSize()); }
    QSize minimumSizeHint() const override {
        // At a text height of 16 the least height is 3 * 16 = 48, or less when the rows need less.
        const QSize rows = widget() ? widget()->minimumSizeHint() : QSize();
        // The first row in sight at least.
        return Around(QSize(rows.width(), std::min(rows.height(), 3 * fontMetrics().height())));
    }

private:
    // Room for the upright bar is counted even while it is hidden, since there is no sideways bar
    // to reach a covered edge: rows 300 wide with a bar of 16 ask for 316, as the frame has no
    // width.
    QSize Around(const QSize& content) const {
        const int bar = verticalScrollBar()->sizeHint().width();
        return {content.width() + bar + 2 * frameWidth(), content.height() + 2 * frameWidth()};
    }
};

// The controls of a page made as it is shown (`rows`, made whole off
// screen) put on it: shown and laid out at once, so that the page's first
// paint, and a click right after the tab's, find them in place.
void PutOnShownPage(QWidget* page, QWidget* rows) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rows);
    // A widget added to a page already on screen stays hidden until it is shown itself; activate
    // then runs the layout now instead of at a later event.
    rows->setVisible(true);
    layout->activate();
}

struct FilterMode {
    const char* name;
    const char* caption;
};

// A tool button that runs a filter; its drop-down offers two checkable modes.
QToolButton* NewFilterButton(QWidget* parent, const char* name, const QString& caption, FilterMode first,
                             FilterMode second, QAction*& firstAction, QAction*& secondAction) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(button);
    const auto mode = [menu](FilterMode m) {
        QAction* a = menu->addAction(QString::fromLatin1(m.caption));
        a->setObjectName(QString::fromLatin1(m.name));
        // The two modes are not an exclusive group: ticking one does not untick the other, so the
        // code that handles a choice sets both, as FilterModeChosen does.
        a->setCheckable(true);
        return a;
    };
    firstAction = mode(first);
    secondAction = mode(second);
    button->setMenu(menu);
    return button;
}

}  // namespace

// ---- creation -----------------------------------------------------------------------

TfrmRegPl::TfrmRegPl(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmRegPl"));
    setWindowTitle(QStringLiteral("Add players and teams"));
    // Closing the window deletes it, so a pointer to the form is not to be kept past that;
    // closeEvent holds the close back while LoadPlayers is reading.
    setAttribute(Qt::WA_DeleteOnClose);
    setParentWindow(MainWindowHandle);
    CreateControls();
    chkDefT->setText(QString());
    connect(qApp, &QApplication::focusChanged, this, &TfrmRegPl::FocusChanged);
}

// Qt would drop this connection by itself in the QObject destructor, but that runs after this
// class's members are gone and after the QWidget part.
TfrmRegPl::~TfrmRegPl() {
    // The focus handler must not run while the widget part is torn down.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// Builds the controls first, then the options menu and the tab order, and connects the handlers
// last, so that start values set on the way, such as the one of spPlayers, reach no handler. The
// import and attendance pages get an empty widget here and their controls from MakeImportPage and
// MakeAttendancePage.
void TfrmRegPl::CreateControls() {
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(2);

    tbMain = new QToolBar(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    cmdCloseA = tbMain->addAction(QStringLiteral("Close"));
    cmdCloseA->setObjectName(QStringLiteral("cmdCloseA"));
    cmdSaveA = tbMain->addAction(QStringLiteral("Save"));
    cmdSaveA->setObjectName(QStringLiteral("cmdSaveA"));
    cmdClearA = tbMain->addAction(QStringLiteral("New/clear"));
    cmdClearA->setObjectName(QStringLiteral("cmdClearA"));
    cmdHelp = tbMain->addAction(QStringLiteral("Help"));
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    main->addWidget(tbMain);

    pgMain = new QTabWidget(this);
    pgMain->setObjectName(QStringLiteral("pgMain"));
    main->addWidget(pgMain, 1);

    // ---- editor page: player list left, editor right ----
    tbEditor = new QWidget;
    tbEditor->setObjectName(QStringLiteral("tbEditor"));
    auto* page = new QHBoxLayout(tbEditor);

    auto* left = new QVBoxLayout;
    auto* filterBar = new QHBoxLayout;
    cmdFilter = NewFilterButton(tbEditor, "cmdFilter", QStringLiteral("Filter"), {"mnuF1", "Filter by team"},
                                {"mnuF2", "Filter by last name"}, mnuF1, mnuF2);
    txtFilter = new QLineEdit(QStringLiteral("*"), tbEditor);
    txtFilter->setObjectName(QStringLiteral("txtFilter"));
    txtFilter->setMaxLength(10);
    cmdAddpl = new QToolButton(tbEditor);
    cmdAddpl->setObjectName(QStringLiteral("cmdAddpl"));
    cmdAddpl->setText(QStringLiteral("Add players"));
    cmdOptions = new QToolButton(tbEditor);
    cmdOptions->setObjectName(QStringLiteral("cmdOptions"));
    cmdOptions->setText(QStringLiteral("Options"));
    cmdOptions->setPopupMode(QToolButton::InstantPopup);
    filterBar->addWidget(cmdFilter);
    filterBar->addWidget(txtFilter, 1);
    filterBar->addWidget(cmdAddpl);
    filterBar->addWidget(cmdOptions);
    left->addLayout(filterBar);
    lstPlayers = new PlayerListWidget(tbEditor);
    lstPlayers->setObjectName(QStringLiteral("lstPlayers"));
    lstPlayers->setItemDelegate(new PlayerItemDelegate(lstPlayers));
    lstPlayers->setDragEnabled(true);
    lstPlayers->setDragDropMode(QAbstractItemView::DragOnly);
    lstPlayers->setMinimumWidth(260);
    left->addWidget(lstPlayers, 1);
    page->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    scrEditor = new EditorScroll(tbEditor);
    auto* editorRows = new QWidget;
    auto* grid = new QGridLayout(editorRows);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // The local pointer keeps the LateListCombo type that SetListDelegate needs; the delegate is
    // made without a parent because the combo takes it over.
    auto* kinds = new LateListCombo(tbEditor);
    cmdType = kinds;
    cmdType->setObjectName(QStringLiteral("cmdType"));
    kinds->SetListDelegate(new TKsmListItemDelegate(-1, ListIcon(QColor(60, 160, 90))));
    grid->addWidget(new QLabel(QStringLiteral("List"), tbEditor), row, 0);
    grid->addWidget(cmdType, row, 1);
    cmbTType = new QComboBox(tbEditor);
    cmbTType->setObjectName(QStringLiteral("cmbTType"));
    grid->addWidget(cmbTType, row, 2, 1, 2);
    ++row;
    labPlayerType = new QLabel(QStringLiteral("Player type"), tbEditor);
    auto* playerTypes = new LateListCombo(tbEditor);
    cmbPlayerType = playerTypes;
    cmbPlayerType->setObjectName(QStringLiteral("cmbPlayerType"));
    playerTypes->SetListDelegate(new TKsmListItemDelegate(-1, ListIcon(QColor(70, 120, 200))));
    spPlayers = new QSpinBox(tbEditor);
    spPlayers->setObjectName(QStringLiteral("spPlayers"));
    spPlayers->setRange(kSuperLeagueMin, kSuperLeagueMax);
    spPlayers->setValue(kSuperLeagueDefault);
    spCounty = new QSpinBox(tbEditor);
    spCounty->setObjectName(QStringLiteral("spCounty"));
    grid->addWidget(labPlayerType, row, 0);
    grid->addWidget(cmbPlayerType, row, 1);
    grid->addWidget(spPlayers, row, 2);
    grid->addWidget(spCounty, row, 3);
    ++row;
    txtTeam = new QLabel(QStringLiteral("Team"), tbEditor);
    txtTeam->setObjectName(QStringLiteral("txtTeam"));
    auto* teams = new LateListCombo(tbEditor);
    cmbTeams = teams;
    cmbTeams->setObjectName(QStringLiteral("cmbTeams"));
    teams->SetListDelegate(new TKsmListItemDelegate(0, ListIcon(QColor(230, 150, 40))));
    cmbTeams->setMaxVisibleItems(16);
    // The combo is filled after the layout asked its size: it keeps room
    // for its first item whatever the list holds then.
    KeepComboTextWhole(cmbTeams, QStringLiteral("<select team from list>"));
    chkDefT = new QCheckBox(tbEditor);
    chkDefT->setObjectName(QStringLiteral("chkDefT"));
    chkDefT->setToolTip(QStringLiteral("Default team"));
    grid->addWidget(txtTeam, row, 0);
    grid->addWidget(cmbTeams, row, 1, 1, 2);
    grid->addWidget(chkDefT, row, 3);
    ++row;
    labDisplay = new QLabel(QStringLiteral("Display"), tbEditor);
    txtDisplay = new QLineEdit(tbEditor);
    txtDisplay->setObjectName(QStringLiteral("txtDisplay"));
    txtDisplay->setMaxLength(40);
    auto* displays = new LateListCombo(tbEditor);
    cmbDisplay = displays;
    cmbDisplay->setObjectName(QStringLiteral("cmbDisplay"));
    displays->SetListDelegate(new TKsmListItemDelegate(0, ListIcon(QColor(230, 150, 40))));
    auto* display = new QHBoxLayout;
    display->addWidget(txtDisplay);
    display->addWidget(cmbDisplay);
    grid->addWidget(labDisplay, row, 0);
    grid->addLayout(display, row, 1, 1, 2);
    ++row;
    labDiv = new QLabel(QStringLiteral("Division"), tbEditor);
    // Setup casts cmbDiv back to LateListCombo to set the list's width, so it has to stay of this
    // type.
    cmbDiv = new LateListCombo(tbEditor);
    cmbDiv->setObjectName(QStringLiteral("cmbDiv"));
    grid->addWidget(labDiv, row, 0);
    grid->addWidget(cmbDiv, row, 1, 1, 2);
    ++row;

    // Five rows lie above the slots, so this is 5; the optional fields then stand in column 3 over
    // rows 5 to 11, beside the slots.
    const int firstSlotRow = row;
    for (int i = 0; i < kSlotCount; ++i) {
        plr[i] = new QLabel(QStringLiteral("Player %1").arg(i + 1), tbEditor);
        plr[i]->setObjectName(QStringLiteral("plr%1").arg(i + 1));
        txtPlayer[i] = new SlotEdit(this, tbEditor);
        txtPlayer[i]->setObjectName(kSlotPrefix + QString::number(i + 1));
        txtPlayer[i]->setMaxLength(40);
        // Slots are filled from the player list by a click or a drop. LayoutForKind opens the
        // first two for typing when the kind is singles.
        txtPlayer[i]->setReadOnly(true);
        txtPlayer[i]->setAcceptDrops(true);
        grid->addWidget(plr[i], row, 0);
        grid->addWidget(txtPlayer[i], row, 1, 1, 2);
        ++row;
    }
    // The single player's optional fields beside the first slots.
    auto* optional = new QGridLayout;
    chkPaid = new QCheckBox(QStringLiteral("Paid"), tbEditor);
    chkPaid->setObjectName(QStringLiteral("chkPaid"));
    labEntry = new QLabel(QStringLiteral("Entry #"), tbEditor);
    txtEntry = new QLineEdit(QStringLiteral("0"), tbEditor);
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->setReadOnly(true);
    labSuf = new QLabel(QStringLiteral("Suffix"), tbEditor);
    txtSuf = new QLineEdit(tbEditor);
    txtSuf->setObjectName(QStringLiteral("txtSuf"));
    txtSuf->setMaxLength(4);
    labBdoId = new QLabel(QStringLiteral("Player Id"), tbEditor);
    txtBdoId = new QLineEdit(tbEditor);
    txtBdoId->setObjectName(QStringLiteral("txtBdoId"));
    txtBdoId->setMaxLength(9);
    // textEdited follows typing and not setText, so the correction does not call itself. setText
    // moves the cursor to the end, hence the position is read before and put back after.
    connect(txtBdoId, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int at = txtBdoId->cursorPosition();
            txtBdoId->setText(t.toUpper());
            txtBdoId->setCursorPosition(at);
        }
    });
    labSound = new QLabel(QStringLiteral("Sound file *"), tbEditor);
    txtSound = new QLineEdit(tbEditor);
    txtSound->setObjectName(QStringLiteral("txtSound"));
    txtSound->setMaxLength(20);
    connect(txtSound, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toLower()) {
            const int at = txtSound->cursorPosition();
            txtSound->setText(t.toLower());
            txtSound->setCursorPosition(at);
        }
    });
    labSoundNote = new QLabel(QStringLiteral("*  The sound files from the \"ZeZ\" pc game must be present in the "
                                             "\"\\ksmsound\" directory for this option to work"),
                              tbEditor);
    KeepWrappedTextWhole(labSoundNote);
    optional->addWidget(chkPaid, 0, 0, 1, 2);
    optional->addWidget(labEntry, 1, 0);
    optional->addWidget(txtEntry, 1, 1);
    optional->addWidget(labSuf, 2, 0);
    optional->addWidget(txtSuf, 2, 1);
    optional->addWidget(labBdoId, 3, 0);
    optional->addWidget(txtBdoId, 3, 1);
    optional->addWidget(labSound, 4, 0);
    optional->addWidget(txtSound, 4, 1);
    optional->addWidget(labSoundNote, 5, 0, 1, 2);
    grid->addLayout(optional, firstSlotRow, 3, 7, 1, Qt::AlignTop);
    // Sized by the scroll area as it is laid out: the rows are not measured
    // here, before the kind shows and hides them.
    editorRows->resize(0, 0);
    // setWidget turns the widget's own background on, so the line that turns it off has to follow.
    // Because the rows were given a size before, setWidget does not ask for their size hint.
    scrEditor->setWidget(editorRows);
    editorRows->setAutoFillBackground(false);
    right->addWidget(scrEditor);

    lstSavedTeams = new QListWidget(tbEditor);
    lstSavedTeams->setObjectName(QStringLiteral("lstSavedTeams"));
    lstSavedTeams->setItemDelegate(new TKsmListItemDelegate(-1, ListIcon(QColor(60, 160, 90)), lstSavedTeams));
    right->addWidget(lstSavedTeams, 1);
    page->addLayout(right, 1);
    pgMain->addTab(tbEditor, QStringLiteral("Singles"));

    // The other pages stand empty until they are first shown (MakeImportPage,
    // MakeAttendancePage): most openings never visit them, and their grid,
    // edits and menus were made, polished and measured at every opening.
    tbImport = new QWidget;
    tbImport->setObjectName(QStringLiteral("tbImport"));
    pgMain->addTab(tbImport, QStringLiteral("Download -Import"));
    tbBicc = new QWidget;
    tbBicc->setObjectName(QStringLiteral("tbBicc"));
    pgMain->addTab(tbBicc, QStringLiteral("BICC"));

    // The players "Open players in Excel" sends: a grid that is never shown.
    strExcel = new TKsmGridModel(this);
    strExcel->Reset(6);
    strExcel->SetHeaders({QStringLiteral("PT"), QStringLiteral("Firstname"), QStringLiteral("Lastname"),
                          QStringLiteral("Team"), QStringLiteral("ST"), QStringLiteral("Paid")});

    stBar = new QStatusBar(this);
    stBar->setObjectName(QStringLiteral("stBar"));
    for (int i = 0; i < 3; ++i) StatusPanel(stBar, i)->setMinimumWidth(90);
    prgStatus = new QProgressBar(stBar);
    prgStatus->setObjectName(QStringLiteral("prgStatus"));
    prgStatus->setMaximumHeight(14);
    prgStatus->hide();
    stBar->addPermanentWidget(prgStatus);
    main->addWidget(stBar);

    CreateOptionsMenu();

    // Tab order of the editor: kind, player type, team, display, slots.
    setTabOrder(cmdType, cmbPlayerType);
    // Each call places the second control right after the first, so the chain has to be built in
    // this order. Enter in the singles fields and cmbTeamsChange walk along it with
    // focusNextChild.
    setTabOrder(cmbPlayerType, cmbTeams);
    setTabOrder(cmbTeams, txtDisplay);
    setTabOrder(txtDisplay, cmbDisplay);
    setTabOrder(cmbDisplay, txtPlayer[0]);
    setTabOrder(txtPlayer[0], txtPlayer[1]);
    setTabOrder(txtPlayer[1], txtSuf);
    setTabOrder(txtSuf, txtBdoId);
    setTabOrder(txtBdoId, txtSound);

    // ---- handlers ----
    connect(cmdCloseA, &QAction::triggered, this, [this] {
        // Inside the main window the frame closes, and the register with it.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->close();
        else
            close();
    });
    connect(cmdSaveA, &QAction::triggered, this, [this] { SaveEntry(Kind()); });
    connect(cmdClearA, &QAction::triggered, this, [this] {
        ClearEditor();
        // With no team chosen in the combo, an id left in the tag is dropped too; for a team still
        // chosen the tag is left alone here.
        if (cmbTeams->currentIndex() <= 0) SetTeamTag(0);
        // The players the discarded card took off the list go back on it.
        if (Kind() != rkSingles) LoadPlayers(FSearchField);
    });
    connect(cmdHelp, &QAction::triggered, this, &TfrmRegPl::cmdHelpClick);
    // Choosing a mode in the menu sets FSearchField without reading; the list is read when the
    // filter is run by this button or by Enter in txtFilter.
    connect(cmdFilter, &QToolButton::clicked, this, [this] { LoadPlayers(FSearchField); });
    connect(mnuF1, &QAction::triggered, this, [this] { FilterModeChosen(true); });
    connect(mnuF2, &QAction::triggered, this, [this] { FilterModeChosen(false); });
    connect(cmdAddpl, &QToolButton::clicked, this, &TfrmRegPl::cmdAddplClick);
    // The combos are connected by activated, which follows the user's choice and not
    // setCurrentIndex. Setup, ShowKind and the refill methods can therefore set an index without
    // starting a handler, and have to do the handler's work themselves where it is needed.
    connect(cmdType, &QComboBox::activated, this, &TfrmRegPl::KindChanged);
    connect(cmbPlayerType, &QComboBox::activated, this, &TfrmRegPl::cmbPlayerTypeChange);
    connect(cmbTeams, &QComboBox::activated, this, &TfrmRegPl::cmbTeamsChange);
    connect(cmbDisplay, &QComboBox::activated, this, &TfrmRegPl::cmbDisplayChange);
    connect(cmbTType, &QComboBox::activated, this, &TfrmRegPl::cmbTTypeChange);
    connect(cmbDiv, &QComboBox::activated, this, &TfrmRegPl::cmbDivChange);
    // valueChanged also follows a value set by code, so such changes are wrapped in a
    // QSignalBlocker, or SpinChange would rebuild the page.
    connect(spPlayers, &QSpinBox::valueChanged, this, &TfrmRegPl::SpinChange);
    connect(spCounty, &QSpinBox::valueChanged, this, &TfrmRegPl::SpinChange);
    // clicked, not toggled: ShowKind and DeleteSelectedTeamName change the tick by code, and that
    // must not overwrite the stored setting.
    connect(chkDefT, &QCheckBox::clicked, this,
            [](bool checked) { ksm::setting::DefaultTeam.write(checked); });
    // Singles take a player over with one click, the other kinds need a double click; the two
    // handlers test the kind so that just one of them acts.
    connect(lstPlayers, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (Kind() == rkSingles) PlaceFromList(item, nullptr);
    });
    connect(lstPlayers, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (Kind() != rkSingles) PlaceFromList(item, nullptr);
    });
    connect(lstSavedTeams, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { LoadSavedEntry(item->data(Qt::UserRole).toInt(), Kind()); });
    // Connected after the tabs were added, so the first one becoming current makes no call. The
    // attendance figures are read at each visit of their page, while its controls are made once.
    connect(pgMain, &QTabWidget::currentChanged, this, [this](int index) {
        QWidget* page = pgMain->widget(index);
        if (page == tbImport) MakeImportPage();
        if (page == tbBicc) {
            MakeAttendancePage();
            LoadAttendance();
        }
    });
    // eventFilter gets the keys of these controls: Enter and a double click in the filter, Delete
    // in the two lists, Enter in the singles fields.
    for (QObject* o : {static_cast<QObject*>(txtFilter), static_cast<QObject*>(lstPlayers),
                       static_cast<QObject*>(lstSavedTeams), static_cast<QObject*>(txtPlayer[0]),
                       static_cast<QObject*>(txtPlayer[1]), static_cast<QObject*>(txtSuf),
                       static_cast<QObject*>(txtBdoId), static_cast<QObject*>(txtSound)})
        o->installEventFilter(this);
}

void TfrmRegPl::CreateOptionsMenu() {
    mnuPop = new QMenu(this);
    mnuPop->setObjectName(QStringLiteral("mnuPop"));
    cmdOptions->setMenu(mnuPop);
    const auto item = [](QMenu* menu, const char* name, const QString& caption, bool enabled) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(enabled);
        return a;
    };
    mnuImpCsv = item(mnuPop, "mnuImpCsv", QStringLiteral("Import players from CSV file"), true);
    mnuExpCsv = item(mnuPop, "mnuExpCsv", QStringLiteral("Export players to CSV file"), true);
    mnuExcel = item(mnuPop, "mnuExcel", QStringLiteral("Open players in Excel"), true);
    mnuPrintPlayers = mnuPop->addMenu(QStringLiteral("Print players"));
    mnuPrintPlayers->setObjectName(QStringLiteral("mnuPrintPlayers"));
    mnuPAlpha = item(mnuPrintPlayers, "mnuPAlpha", QStringLiteral("Print alpha list of listed players"), true);
    mnuPrintAlpha = item(mnuPrintPlayers, "mnuPrintAlpha",
                         QStringLiteral("Print alpha list of listed players including the \"Paid\" status"), true);
    mnuPentry = item(mnuPrintPlayers, "mnuPentry", QStringLiteral("Print listed players ordered by entry number"),
                     true);
    mnuPP = item(mnuPrintPlayers, "mnuPP",
                 QStringLiteral("Print listed players including \"Paid\" status ordered by entry number"), true);
    mnuRenEnt = item(mnuPop, "mnuRenEnt", QStringLiteral("Renumber entries"), true);
    mnuPairsSeparator = mnuPop->addSeparator();
    mnuPairsSeparator->setObjectName(QStringLiteral("mnuPairsSeparator"));
    mnuPrintPairs = mnuPop->addMenu(QStringLiteral("Print pairs"));
    mnuPrintPairs->setObjectName(QStringLiteral("mnuPrintPairs"));
    mnuPP1 = item(mnuPrintPairs, "mnuPP1", QStringLiteral("Print alpha list of listed pairs"), true);
    mnuPP2 = item(mnuPrintPairs, "mnuPP2",
                  QStringLiteral("Print alpha list of listed pairs including the \"Paid\" status"), true);
    mnuPP3 = item(mnuPrintPairs, "mnuPP3", QStringLiteral("Print listed pairs ordered by entry number"), true);
    mnuPP4 = item(mnuPrintPairs, "mnuPP4",
                  QStringLiteral("Print listed pairs including \"Paid\" status ordered by entry number"), true);
    mnuImpPairs = item(mnuPop, "mnuImpPairs", QStringLiteral("Import pairs from CSV file"), true);
    mnuExpPairs = item(mnuPop, "mnuExpPairs", QStringLiteral("Export pairs to CSV file"), true);
    mnuBlindPairs = item(mnuPop, "mnuBlindPairs", QStringLiteral("Create blind pairs from selected players"), true);
    mnuBlindTrip = item(mnuPop, "mnuBlindTrip", QStringLiteral("Create blind triples"), true);
    mnuPop->addSeparator();

    QMenu* names = mnuPop->addMenu(QStringLiteral("Capitalize"));
    names->setObjectName(QStringLiteral("mnuNameCase"));
    mnuLower = item(names, "mnuLower", QStringLiteral("Capitalize names"), true);
    mnuUpper = item(names, "mnuUpper", QStringLiteral("Convert all names to upper case"), true);
    mnuCase = item(names, "mnuCase", QStringLiteral("Capitalize first name, last name in uppercase"), true);
    mnuTeamNames = mnuPop->addMenu(QStringLiteral("Team names"));
    mnuTeamNames->setObjectName(QStringLiteral("mnuTeamNames"));
    mnuAddTeam = item(mnuTeamNames, "mnuAddTeam", QStringLiteral("Add new team/country"), true);
    mnuAddTeams = item(mnuTeamNames, "mnuAddTeams", QStringLiteral("Add multiple teams"), true);
    mnuEditTeam = item(mnuTeamNames, "mnuEditTeam", QStringLiteral("Edit selected team name"), true);
    mnuDeleteTeam = item(mnuTeamNames, "mnuDeleteTeam", QStringLiteral("Delete selected team name"), true);

    connect(mnuLower, &QAction::triggered, this, [this] { NormaliseNames(0); });
    connect(mnuUpper, &QAction::triggered, this, [this] { NormaliseNames(1); });
    connect(mnuCase, &QAction::triggered, this, [this] { NormaliseNames(2); });
    connect(mnuAddTeam, &QAction::triggered, this, &TfrmRegPl::AddNewTeam);
    connect(mnuAddTeams, &QAction::triggered, this, &TfrmRegPl::AddMultipleTeams);
    connect(mnuEditTeam, &QAction::triggered, this, &TfrmRegPl::EditSelectedTeam);
    connect(mnuDeleteTeam, &QAction::triggered, this, &TfrmRegPl::DeleteSelectedTeamName);
    ConnectBulkCommands();
}

void TfrmRegPl::MakeImportPage() {
    // cmdDown doubles as the mark that the page has been made: the tab handler calls this at each
    // visit, and a second run would put a second set of controls on the page.
    if (cmdDown) return;
    auto* pageWidget = new QWidget;
    auto* layout = new QVBoxLayout(pageWidget);
    auto* bar = new QHBoxLayout;
    cmdDown = new QToolButton(pageWidget);
    cmdDown->setObjectName(QStringLiteral("cmdDown"));
    cmdDown->setText(QStringLiteral("Download"));
    cmdDown->setToolTip(QStringLiteral("Download players from ranking tables\r\nor import players from Ksm databases."));
    cmdDown->setPopupMode(QToolButton::InstantPopup);
    auto* downMenu = new QMenu(cmdDown);
    downMenu->setObjectName(QStringLiteral("mnuDown"));
    QAction** pageItems[] = {&mnuDwdf, &mnuDbdo, &mnuDownW, &mnuBdoW};
    const char* pageNames[] = {"mnuDwdf", "mnuDbdo", "mnuDownW", "mnuBdoW"};
    // The three tables go together by index: mnuDownW takes the caption of RankingPages()[2] and
    // carries Tag 2. A reordering in one has to be made in the others.
    for (int i = 0; i < 4; ++i) {
        *pageItems[i] = downMenu->addAction(RankingPages()[i].Caption);
        (*pageItems[i])->setObjectName(QString::fromLatin1(pageNames[i]));
        (*pageItems[i])->setProperty("Tag", i);
    }
    mnuImpKsm = downMenu->addMenu(QStringLiteral("Import players from Ksm database"));
    mnuImpKsm->setObjectName(QStringLiteral("mnuImpKsm"));
    QAction** orderItems[] = {&mnuImpKsm1, &mnuImpKsm2, &mnuImpKsm3, &mnuImpKsm4};
    const QString orderCaptions[] = {QStringLiteral("Order players by lastname firstname"),
                                     QStringLiteral("Order players by firstname lastname"),
                                     QStringLiteral("Order players by team, firstname, lastname"),
                                     QStringLiteral("Order players by team, lastname firstname")};
    for (int i = 0; i < 4; ++i) {
        *orderItems[i] = mnuImpKsm->addAction(orderCaptions[i]);
        (*orderItems[i])->setObjectName(QStringLiteral("mnuImpKsm%1").arg(i + 1));
        (*orderItems[i])->setProperty("Tag", i);
    }
    cmdDown->setMenu(downMenu);
    cmdSaveD = new QPushButton(QStringLiteral("Save"), pageWidget);
    cmdSaveD->setObjectName(QStringLiteral("cmdSaveD"));
    cmdCheck = new QPushButton(QStringLiteral("Check"), pageWidget);
    cmdCheck->setObjectName(QStringLiteral("cmdCheck"));
    cmdCheck->setToolTip(QStringLiteral("Click to check/uncheck the \r\nplayers you want to import"));
    txtImpfilter = new QLineEdit(QStringLiteral("*"), pageWidget);
    txtImpfilter->setObjectName(QStringLiteral("txtImpfilter"));
    txtImpfilter->setMaxLength(20);
    txtImpfilter->setToolTip(QStringLiteral(
        "Use * as a wildcard....\r\nPress \"ENTER\" key to run the filter.\r\nDouble click to turn off filter."));
    cmdImpFilter = NewFilterButton(pageWidget, "cmdImpFilter", QStringLiteral("Set filter"),
                                   {"mnuImp1", "Filter by team"}, {"mnuImp2", "Filter by name"}, mnuImp1, mnuImp2);
    mnuOffImp = cmdImpFilter->menu()->addAction(QStringLiteral("Turn off filter"));
    mnuOffImp->setObjectName(QStringLiteral("mnuOffImp"));
    bar->addWidget(cmdDown);
    bar->addWidget(cmdSaveD);
    bar->addWidget(cmdCheck);
    bar->addStretch();
    bar->addWidget(txtImpfilter);
    bar->addWidget(cmdImpFilter);
    layout->addLayout(bar);
    // The grid's data belongs to the form, its view to the page.
    FImpGrid = new TKsmGridModel(this);
    strImp = new TKsmGridView(pageWidget);
    strImp->setObjectName(QStringLiteral("strImp"));
    strImp->setModel(FImpGrid);
    // Column "No." numbers the rows.
    strImp->verticalHeader()->hide();
    layout->addWidget(strImp, 1);
    stBar2 = new QStatusBar(pageWidget);
    stBar2->setObjectName(QStringLiteral("stBar2"));
    for (int i = 0; i < 3; ++i) StatusPanel(stBar2, i)->setMinimumWidth(90);
    prgImport = new QProgressBar(stBar2);
    prgImport->setObjectName(QStringLiteral("prgImport"));
    prgImport->setMaximumHeight(14);
    prgImport->hide();
    stBar2->addPermanentWidget(prgImport);
    layout->addWidget(stBar2);
    const bool byTeam = ksm::setting::ImportFilterByTeam.read();
    mnuImp1->setChecked(byTeam);
    mnuImp2->setChecked(!byTeam);
    ClearImportGrid();
    ConnectImportPage();
    // Comes last, when the controls, their start values and their handlers are in place, since
    // this is the moment the page becomes visible.
    PutOnShownPage(tbImport, pageWidget);
}

void TfrmRegPl::MakeAttendancePage() {
    // num1 marks the page as made, as cmdDown does for the import page.
    if (num1) return;
    auto* pageWidget = new QWidget;
    auto* layout = new QGridLayout(pageWidget);
    layout->addWidget(new QLabel(QStringLiteral("BICC - Attendance and venue"), pageWidget), 0, 0, 1, 2);
    num1 = new TNumEdit(pageWidget);
    num1->setObjectName(QStringLiteral("num1"));
    num2 = new TNumEdit(pageWidget);
    num2->setObjectName(QStringLiteral("num2"));
    num3 = new TNumEdit(pageWidget);
    num3->setObjectName(QStringLiteral("num3"));
    num3->setReadOnly(true);
    // The sum is kept in a field that stays hidden and takes no typing; the handlers below and
    // LoadAttendance write it.
    num3->hide();
    memVenue = new QPlainTextEdit(pageWidget);
    memVenue->setObjectName(QStringLiteral("memVenue"));
    cmdSaveAtt = new QPushButton(QStringLiteral("Save"), pageWidget);
    cmdSaveAtt->setObjectName(QStringLiteral("cmdSaveAtt"));
    layout->addWidget(new QLabel(QStringLiteral("Saturday"), pageWidget), 1, 0);
    layout->addWidget(num1, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Sunday"), pageWidget), 2, 0);
    layout->addWidget(num2, 2, 1);
    layout->addWidget(num3, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("Venue"), pageWidget), 4, 0);
    layout->addWidget(memVenue, 4, 1);
    layout->addWidget(cmdSaveAtt, 5, 1);
    auto* note = new QLabel(
        QStringLiteral("The number of attendance and venue will be printed to the BDO styled printout."), pageWidget);
    note->setWordWrap(true);
    layout->addWidget(note, 6, 0, 1, 2);
    layout->setRowStretch(7, 1);

    const auto total = [this] { num3->setIValue(num1->iValue() + num2->iValue()); };
    connect(num1, &QLineEdit::textChanged, this, total);
    connect(num2, &QLineEdit::textChanged, this, total);
    connect(memVenue, &QPlainTextEdit::textChanged, this, [this] {
        // The venue holds at most 200 characters.
        const QString text = memVenue->toPlainText();
        if (text.size() > kVenueLength) {
            // Without the blocker setPlainText would call this handler again from inside itself. A
            // pasted text of 250 characters keeps its first 200, and as setPlainText puts the
            // cursor at the start, it is moved back to the end for further typing.
            QSignalBlocker block(memVenue);
            memVenue->setPlainText(text.left(kVenueLength));
            QTextCursor c = memVenue->textCursor();
            c.movePosition(QTextCursor::End);
            memVenue->setTextCursor(c);
        }
    });
    connect(cmdSaveAtt, &QPushButton::clicked, this, &TfrmRegPl::SaveAttendance);
    PutOnShownPage(tbBicc, pageWidget);
}

// ---- messages ---------------------------------------------------------------------------

void TfrmRegPl::dispatchMessage(ksm::WindowMessage& m) {
    if (m.msg == KM_PLAYERSCHANGED) {
        // A notice that arrives while the list is being read does not start a second read:
        // LoadPlayers notes the request and serves it afterwards.
        LoadPlayers(0);
        m.handled = true;
    }
}

void TfrmRegPl::NotifyCaller(int kind) {
    if (FCallerWnd <= 0) return;
    // The handle and the message go into the lambda by value and the form does not: the commit may
    // come when this window is already closed and deleted.
    const ksm::WindowHandle caller = FCallerWnd;
    const int msg = RegisterKindMessage(kind);
    // Never while a change is still open: the caller reloads what was stored.
    KsmTransaction::afterCommit(SharedDb(), [caller, msg] { ksm::SendMessage(caller, msg, 0, 0); });
}

// ---- set-up -------------------------------------------------------------------------------

void TfrmRegPl::Setup(ksm::WindowHandle callerWnd, int playerType, int teamSize, int kind) {
    // While this is set SpinChange does nothing and ShowKind leaves the focus alone. The steps
    // below depend on their order: the kind and the division have to be in their combos before the
    // teams are filled, since RefillTeamCombo reads them there.
    m_settingUp = true;
    kind = ValidRegisterKind(kind);
    // 1. Player type and team size.
    if (playerType < 0) playerType = 0;
    // A size of 0 means that the caller asks for none, as ShowPlayerRegister does, and the spin
    // boxes keep their defaults.
    if (teamSize > 0) {
        QSignalBlocker b1(spPlayers), b2(spCounty);
        if (kind == rkSuperLeague) spPlayers->setValue(teamSize);
        if (kind == rkCounty) spCounty->setValue(teamSize);
    }
    // 2. Caller, the entry store, the first page.
    FCallerWnd = callerWnd;
    FTeamData = std::make_unique<TKsmTeamData>();
    FTeamData->SetConnection(SharedDb());
    pgMain->setCurrentWidget(tbEditor);
    // 3. Kinds.
    cmdType->clear();
    cmdType->addItems(RegisterKindNames());
    // Kind() reads the kind back from this index, so the names must come in the order of the kind
    // numbers.
    cmdType->setCurrentIndex(kind);
    // 4. Divisions.
    TKsmUtil::FillDivisionNames(cmbDiv);
    QStringList divisions;
    for (int i = 0; i < cmbDiv->count(); ++i) divisions << cmbDiv->itemText(i);
    static_cast<LateListCombo*>(cmbDiv)->SetListMinimumWidth(
        TKsmUtil::MaxTextWidth(divisions, cmbDiv->fontMetrics(), cmbDiv->width(), 24));
    const int division = ksm::setting::Division.read();
    cmbDiv->setCurrentIndex(division >= 0 && division < cmbDiv->count() ? division : 0);
    // 5. Team types.
    KsmItems groups;
    TKsmUtil::FillTeamGroupNames(0, 2, groups);
    TKsmUtil::SetComboItems(cmbTType, groups);
    const int group = ksm::setting::TeamKind.read();
    cmbTType->setCurrentIndex(group >= 0 && group < cmbTType->count() ? group : 0);
    // County teams are picked by division, so the team type is fixed and locked; setting the index
    // by code starts no handler.
    if (kind == rkCounty) {
        cmbTType->setCurrentIndex(tgCounties);
        cmbTType->setEnabled(false);
    }
    // 6. Stored choices.
    chkDefT->setChecked(ksm::setting::DefaultTeam.read());
    const bool byTeam = ksm::setting::FilterByTeam.read();
    mnuF1->setChecked(byTeam);
    mnuF2->setChecked(!byTeam);
    // The search field is 0 for the team and 1 for the last name, as FilterModeChosen sets it too.
    FSearchField = mnuF2->isChecked() ? 1 : 0;
    // 7. The county display names take the display name's place.
    cmbDisplay->hide();
    // 8. Teams.
    if (kind == rkCounty)
        ReloadCountyTeams();
    else
        RefillTeamCombo();
    // 9. Kind menus and the county size.
    UpdateKindMenus(true);
    if (kind == rkCounty) {
        // SetCountyLimits puts in the default size of the player type, which wipes the size set in
        // step 1, so the caller's size is entered once more afterwards.
        SetCountyLimits(playerType);
        if (teamSize > 0) {
            QSignalBlocker block(spCounty);
            spCounty->setValue(teamSize);
        }
    }
    // 10. The kind itself.
    ShowKind(true, kind, playerType);
    m_settingUp = false;
}

void TfrmRegPl::RefillTeamCombo() {
    KsmItems items;
    GuardCommand([&] {
        if (Kind() == rkCounty)
            TKsmList(SharedDb()).FillTeams(items, CountyTeamsFilter(cmbDiv->currentIndex()), true, false);
        else
            FillTeamNames(items, cmbTType->currentIndex(), true);
    });
    SetListItems(cmbTeams, items);
    // Index 0 counts as no team throughout this class. The team id in the combo's tag is left as
    // it was, so the callers reset it or select a team.
    cmbTeams->setCurrentIndex(0);
}

void TfrmRegPl::SetCountyLimits(int playerType) {
    const TCountySize size = CountySizeOf(playerType);
    // Blocked because setRange can push the old value and setValue sets a new one; either would
    // start SpinChange and so ShowKind. The range has to come first: with an old maximum of 8 a
    // default of 12 would be held at 8.
    QSignalBlocker block(spCounty);
    spCounty->setRange(size.Min, size.Max);
    spCounty->setSingleStep(size.Step);
    spCounty->setValue(size.Default);
}

int TfrmRegPl::Kind() const { return ValidRegisterKind(cmdType->currentIndex()); }

int TfrmRegPl::PlayerType() const { return qMax(0, cmbPlayerType->currentIndex()); }

// The chosen team's id is kept as a tag on the combo, apart from the combo's index. Moving the
// index by code does not change it, so code that does one has to see to the other.
int TfrmRegPl::TeamTag() const { return TKsmUtil::ControlTag(cmbTeams); }

void TfrmRegPl::SetTeamTag(int id) { TKsmUtil::SetControlTag(cmbTeams, id); }

// A second number, kept on the team label; it is not the team id of TeamTag.
int TfrmRegPl::EntryTag() const { return TKsmUtil::ControlTag(txtTeam); }

int TfrmRegPl::SlotsOfKind(int kind) const {
    return RegisterSlots(kind, PlayerType(), spPlayers->value(), spCounty->value());
}

// ---- kinds ----------------------------------------------------------------------------------

void TfrmRegPl::KindChanged() {
    const int kind = Kind();
    // 1. The kind's team group, not kept as the user's choice.
    const TKindTeamGroup group = KindTeamGroup(kind);
    cmbTType->setCurrentIndex(group.Group);
    cmbTType->setEnabled(group.Enabled);
    if (kind == rkCounty)
        ReloadCountyTeams();
    else
        RefillTeamCombo();
    // 2. The kind.
    int playerType = PlayerType();
    // The player type is carried over from the old kind when the new one has it: index 2 survives
    // a list of 4 names, index 5 becomes 0. The combo still holds the old kind's names here;
    // LayoutForKind replaces them.
    if (playerType >= RegisterPlayerTypeNames(kind).size()) playerType = 0;
    ShowKind(true, kind, playerType);
    UpdateKindMenus(false);
    // 3. County: the size of the player type, its layout and its teams.
    if (kind == rkCounty) {
        // ShowKind has worked with the size left in the spin box. The new limits are set with
        // signals blocked, so the layout and the saved entries have to be redone here for the
        // default size.
        SetCountyLimits(PlayerType());
        LayoutForKind(kind, spCounty->value(), PlayerType());
        RefillSavedEntries(spCounty->value(), false);
    }
    ShowCounts();
}

void TfrmRegPl::ShowKind(bool selector, int kind, int playerType) {
    // 1. No team, no display name, no entries.
    cmbTeams->setCurrentIndex(cmbTeams->count() > 0 ? 0 : -1);
    // Setting the combo's index above does not touch the id, so it is cleared by itself. The
    // county filter goes too, before the players are read, or the new list would still be narrowed
    // to the old county.
    SetTeamTag(0);
    DropCountyFilter();
    txtDisplay->clear();
    lstSavedTeams->clear();
    // 2. Default team.
    chkDefT->setChecked(kind == rkCounty ? false : ksm::setting::DefaultTeam.read());
    // 3. Layout and the saved entries.
    if (kind == rkSingles) {
        StatusPanel(stBar, 1)->clear();
        LayoutForKind(kind, 2, playerType);
    } else {
        // The slots are worked out from the playerType passed in, since cmbPlayerType gets it
        // within LayoutForKind; SlotsOfKind, which reads the combo, can be used after that call.
        // Kinds without a squad size ask for entries with 0 players.
        LayoutForKind(kind, RegisterSlots(kind, playerType, spPlayers->value(), spCounty->value()), playerType);
        RefillSavedEntries(RegisterKindHasSquadSize(kind) ? SlotsOfKind(kind) : 0, false);
    }
    // 4. Players.
    if (kind == rkCounty)
        ReloadCountyTeams();
    else
        LoadPlayers(FSearchField);
    // 5. The page names the kind.
    if (selector) {
        // SpinChange passes false for `selector`: the kind is the same then, so the tab keeps its
        // text and the focus stays in the spin box.
        pgMain->setTabText(pgMain->indexOf(tbEditor), RegisterKindName(kind));
        // A kind chosen by the user moves the focus on; during Setup, or when the focus is
        // elsewhere, it stays.
        if (!m_settingUp && cmdType->hasFocus()) cmdType->nextInFocusChain()->setFocus();
    }
    ShowCounts();
}

void TfrmRegPl::SetPlayerTypeItems(int kind, int playerType) {
    const KsmItems names = RegisterPlayerTypeNames(kind);
    TKsmUtil::SetComboItems(cmbPlayerType, names);
    // A type the kind does not offer becomes the first one, so a caller that goes on with a player
    // type has to read it back, as LayoutForKind does.
    cmbPlayerType->setCurrentIndex(playerType >= 0 && playerType < names.size() ? playerType : 0);
}

void TfrmRegPl::LayoutForKind(int kind, int slotCount, int playerType) {
    // Starts from a bare editor: the slots are emptied, the controls that not every kind has are
    // hidden, and the switch below shows those of this kind. A new control of that sort has to be
    // added to the hide list as well, or it stays visible after a change of kind.
    TKsmUtil::ClearNumberedControls(kSlotPrefix, this, 1, kSlotCount);
    for (QLineEdit* e : {txtSuf, txtBdoId, txtSound}) e->clear();
    txtEntry->setText(QStringLiteral("0"));
    for (QWidget* w : std::initializer_list<QWidget*>{chkPaid, labDisplay, txtDisplay, cmbDisplay, labEntry, txtEntry,
                                                      spPlayers, spCounty, labDiv, cmbDiv, labSuf, txtSuf, labBdoId,
                                                      txtBdoId, labSound, txtSound, labSoundNote})
        w->hide();
    plr[0]->setText(QStringLiteral("Player 1"));
    plr[1]->setText(QStringLiteral("Player 2"));
    txtTeam->setText(kind == rkCounty ? QStringLiteral("County") : QStringLiteral("Team"));
    chkDefT->setVisible(OffersDefaultTeam(kind));
    SetPlayerTypeItems(kind, playerType);
    playerType = PlayerType();
    // Undoes what singles does to the first two slots, so that they take dropped players again.
    for (QLineEdit* slot : txtPlayer) {
        slot->setReadOnly(true);
        slot->setAcceptDrops(true);
    }
    lstSavedTeams->show();

    switch (kind) {
    case rkSingles:
        plr[0]->setText(QStringLiteral("First name"));
        plr[1]->setText(QStringLiteral("Last name"));
        for (int i = 0; i < 2; ++i) {
            txtPlayer[i]->setReadOnly(false);
            txtPlayer[i]->setAcceptDrops(false);
        }
        lstSavedTeams->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{labSuf, txtSuf, labBdoId, txtBdoId, labSound, txtSound,
                                                          labSoundNote, labEntry, txtEntry, chkPaid})
            w->show();
        break;
    case rkPairs:
    case rkTriples:
        for (QWidget* w : std::initializer_list<QWidget*>{labEntry, txtEntry, chkPaid, labDisplay, txtDisplay})
            w->show();
        labDisplay->setText(QStringLiteral("Display"));
        break;
    case rkCounty:
        spCounty->show();
        labDisplay->setText(QStringLiteral("Team"));
        labDisplay->show();
        // Player types with county display names choose the name from a combo and the county by
        // division; the others type the name.
        if (UsesCountyDisplayNames(kind, playerType)) {
            cmbDisplay->show();
            labDiv->show();
            cmbDiv->show();
        } else {
            txtDisplay->show();
        }
        break;
    default:
        if (kind == rkSuperLeague) spPlayers->show();
        labDisplay->setText(QStringLiteral("Display"));
        labDisplay->show();
        txtDisplay->show();
        break;
    }

    const bool hideUnused = kind == rkSingles || kind == rkCounty;
    TKsmUtil::SetNumberedControlsState(kSlotPrefix, this, 1, slotCount, true, false, true);
    // Edits are numbered from 1 and labels indexed from 0. With slotCount 4 the first call covers
    // edits 1 to 4, this one starts at 5, and plr[0] to plr[3] are the enabled labels. Singles and
    // county hide the labels of unused slots; the other kinds leave them greyed.
    TKsmUtil::SetNumberedControlsState(kSlotPrefix, this, slotCount + 1, kSlotCount, false, false, !hideUnused);
    for (int i = 0; i < kSlotCount; ++i) {
        plr[i]->setVisible(i < slotCount || !hideUnused);
        plr[i]->setEnabled(i < slotCount);
    }
    // Comes last, because the height wanted depends on which rows are visible now.
    ShowEditorRows();
}

void TfrmRegPl::ShowEditorRows() {
    // A kind of more rows than the window has room for (the slots of a
    // team) makes the window taller, as far as its work area allows; the
    // rows left over scroll.
    QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Outside the main window the form is its own frame; as a child of some other widget it has no
    // frame to size and the method ends.
    if (!frame) frame = isWindow() ? this : nullptr;
    if (!frame || !frame->isVisible() ||
        frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const int missing = scrEditor->sizeHint().height() - scrEditor->height();
    const QRect area = ksm::VisibleAreaOf(frame);
    const QRect now = frame->isWindow() ? frame->frameGeometry() : frame->geometry();
    // With 120 pixels missing, a work area 900 high and a window of 840, the window grows by 60
    // and the editor scrolls the rest.
    const int grow = std::min(missing, area.isValid() ? area.height() - now.height() : missing);
    // A kind with fewer rows does not shrink the window.
    if (grow <= 0) return;
    frame->resize(frame->width(), frame->height() + grow);
    // Growing downwards can push the lower edge past the area, so the window is fitted in again
    // afterwards.
    ksm::FitIntoVisibleArea(frame);
}

void TfrmRegPl::RefillSavedEntries(int players, bool fullFirstNames) {
    const int kind = Kind();
    KsmItems items;
    // Singles have no saved entries: the list is emptied by handing over no items.
    if (kind != rkSingles) {
        GuardCommand([&] {
            FillTeamEntries(items, PlayerType(), players, RegisterListKind(kind), fullFirstNames);
        });
    }
    SetListItems(lstSavedTeams, items);
}

void TfrmRegPl::ShowCounts() {
    ShowListCounts(stBar, lstPlayers, Kind() == rkSingles ? nullptr : lstSavedTeams);
}

void TfrmRegPl::UpdateKindMenus(bool countyReset) {
    const int kind = Kind();
    const bool pairs = kind == rkPairs;
    // A submenu is hidden through its menuAction, the entry it has in the parent menu.
    for (QAction* a : {mnuPairsSeparator, mnuPrintPairs->menuAction(), mnuImpPairs, mnuExpPairs, mnuBlindPairs})
        a->setVisible(pairs);
    mnuBlindTrip->setVisible(kind == rkTriples);
    // Setup asks for the county reset; KindChanged passes false, as it sets the limits itself
    // right after.
    if (countyReset && kind == rkCounty) SetCountyLimits(PlayerType());
}

// ---- lists -----------------------------------------------------------------------------------

void TfrmRegPl::LoadPlayers(int searchField) {
    // The read lets the program's paints and timers through: a notice that
    // asks for the list meanwhile has it read again once this read is done.
    if (m_readingPlayers || m_listWhenShown) {
        // A later request replaces an earlier one, so however many come in during a read, one more
        // read follows, with the field asked for last.
        m_readAgain = searchField;
        return;
    }
    const int kind = Kind();
    // Stars are dropped from the text wherever they stand: "*son*" searches for "son", and a lone
    // "*" gives an empty search text.
    QString search = txtFilter->text();
    search.remove(QLatin1Char('*'));
    KsmSmallPlayerItems items;
    {
        // A national register takes seconds: the bar moves from the start
        // and the window is painted along the read. A run that reloads the
        // list keeps its bar as it was.
        ksm::WaitCursor busy;
        // Blocks a second read and, in closeEvent, the closing of the window while events are let
        // through.
        m_readingPlayers = true;
        const bool barShown = prgStatus->isVisibleTo(stBar);
        const int barMinimum = prgStatus->minimum(), barMaximum = prgStatus->maximum(), barValue = prgStatus->value();
        // Declared before `bar`, so it runs after that object's destructor and its values are the
        // last ones set. It also runs when an exception passes through.
        const auto done = qScopeGuard([&] {
            m_readingPlayers = false;
            prgStatus->setRange(barMinimum, barMaximum);
            // A progress bar not started yet has a value below its minimum. setValue ignores a
            // value out of range, so reset is used to get back there.
            if (barValue < barMinimum)
                prgStatus->reset();
            else
                prgStatus->setValue(barValue);
            prgStatus->setVisible(barShown);
        });
        // Two thirds of the bar for the read and its order, a third for the lines.
        constexpr int kRead = 2000, kWhole = 3000;
        TKsmProgressSteps bar(prgStatus, kWhole, TKsmProgressSteps::kPaintWindows);
        // A window opened just now is painted whole at the first step after
        // its command (a national register's read takes seconds), waited for
        // until the window system shows it; a club's opening is done before
        // a step.
        if (std::exchange(m_paintBeforeRead, false)) bar.PaintNowAtFirstStep(m_opened);
        GuardCommand([&] {
            ReadPlayersFiltered(items, searchField, PlayerListPosition(kind, PlayerType()), search,
                                PlayerTeamFilter(kind, cmbTType->currentIndex(), cmbDiv->currentIndex()),
                                [&bar](int position, int count) {
                                    // Entry 300 of 1200 gives 300 * 2000 / 1200 = 500 of 3000. The
                                    // product is made in 64 bits, since an int would overflow past
                                    // about a million entries, and a count of 0 is raised to 1 for
                                    // the division.
                                    bar.Show(int(qint64(position) * kRead / std::max(count, 1)), kWhole);
                                });
        });
        const qint64 lines = std::max<qint64>(items.size(), 1);
        // The lines carry on from 2000: 250 of 500 gives 2000 + 250 * 1000 / 500 = 2500, and the
        // last line reaches 3000.
        FillPlayerLines(lstPlayers, items, [&bar, lines](qint64 made) {
            bar.Show(kRead + int(made * (kWhole - kRead) / lines), kWhole);
        });
    }
    ShowListCounts(stBar, lstPlayers, nullptr);
    if (m_readAgain) {
        // The request is taken out before the call; left in place it would be served over and
        // over. By now the block above has ended and m_readingPlayers is false, or the call would
        // just note itself again.
        const int again = *std::exchange(m_readAgain, std::nullopt);
        LoadPlayers(again);
    }
}

void TfrmRegPl::ReloadCountyTeams() {
    RefillTeamCombo();
    // The team chosen before may not be a county of this division.
    SetTeamTag(0);
    DropCountyFilter();
    LoadPlayers(FSearchField);
}

void TfrmRegPl::DropCountyFilter() {
    // The filter is taken out only while it still holds the county name that TakeChosenTeam put
    // in; a text typed since then is the user's and stays.
    if (!m_countyFilter.isEmpty() && txtFilter->text() == m_countyFilter) txtFilter->setText(QStringLiteral("*"));
    m_countyFilter.clear();
}

void TfrmRegPl::FillCountyDisplayNames(int playerType) {
    KsmItems items;
    TKsmUtil::FillCountyTeamNames(playerType, cmbTeams->currentIndex() > 0 ? cmbTeams->currentText() : QString(),
                                  items);
    TKsmUtil::SetComboItems(cmbDisplay, items);
    cmbDisplay->setCurrentIndex(cmbDisplay->count() > 0 ? 0 : -1);
}

void TfrmRegPl::FilterModeChosen(bool byTeam) {
    // A click on a ticked mode would untick it, so the two ticks are set from the choice itself.
    // The list is not read here; the new mode counts from the next read that uses FSearchField.
    mnuF1->setChecked(byTeam);
    mnuF2->setChecked(!byTeam);
    ksm::setting::FilterByTeam.write(byTeam);
    FSearchField = byTeam ? 0 : 1;
}

// ---- selector handlers ----------------------------------------------------------------------

void TfrmRegPl::cmbPlayerTypeChange() {
    const int kind = Kind();
    const int playerType = PlayerType();
    ClearEditor();
    LoadPlayers(FSearchField);
    switch (kind) {
    case rkCounty:
        // The limits go first: they put the default size in spCounty, and the layout and the
        // entries are made for that size.
        SetCountyLimits(playerType);
        LayoutForKind(kind, spCounty->value(), playerType);
        // LayoutForKind can have brought the display-name combo into view, so it is filled again
        // when a county is chosen.
        if (cmbTeams->currentIndex() > 0 && UsesCountyDisplayNames(kind, playerType))
            FillCountyDisplayNames(playerType);
        RefillSavedEntries(spCounty->value(), true);
        break;
    case rkSixNations:
    case rkCelticCup:
        // In these two kinds the number of slots is worked out again for the new player type; the
        // default branch keeps the layout.
        LayoutForKind(kind, SlotsOfKind(kind), playerType);
        RefillSavedEntries(0, true);
        break;
    case rkSingles: break;
    default: RefillSavedEntries(0, true); break;
    }
    ShowCounts();
}

void TfrmRegPl::cmbTeamsChange() {
    const int kind = Kind();
    const int index = cmbTeams->currentIndex();
    // Moves on to the next field when there is one to fill in: the names of a single player or a
    // display name.
    if (index > 0 && (kind == rkSingles || Shown(txtDisplay, this) || Shown(cmbDisplay, this))) focusNextChild();
    if (index <= 0) {
        // Going back to no team undoes what TakeChosenTeam does: the id, the filter and the
        // display names. The list is read with field 0, the team, and not by the stored mode.
        SetTeamTag(0);
        txtFilter->setText(QStringLiteral("*"));
        txtDisplay->clear();
        if (cmbDisplay->count() > 0) cmbDisplay->clear();
        LoadPlayers(0);
        return;
    }
    TakeChosenTeam();
}

void TfrmRegPl::TakeChosenTeam() {
    const int kind = Kind();
    SetTeamTag(cmbTeams->currentData().toInt());
    if (DisplayTakesTeamName(kind, PlayerType()) && Shown(txtDisplay, this)) txtDisplay->setText(cmbTeams->currentText());
    if (UsesCountyDisplayNames(kind, PlayerType())) {
        FillCountyDisplayNames(PlayerType());
        txtDisplay->clear();
        txtFilter->setText(cmbTeams->currentText());
        // Read back from the edit and not from the combo: the edit keeps 10 characters, so
        // Northumberland becomes Northumber, and DropCountyFilter has to compare with what the
        // edit really holds.
        m_countyFilter = txtFilter->text();
        LoadPlayers(0);
    }
}

void TfrmRegPl::cmbDisplayChange() {
    // The chosen name goes into txtDisplay even while that edit is hidden, as it is for the player
    // types that show the combo.
    if (cmbDisplay->currentIndex() <= 0)
        txtDisplay->clear();
    else
        txtDisplay->setText(cmbDisplay->currentText());
}

void TfrmRegPl::cmbTTypeChange() {
    GuardCommand([&] {
        SelectTeamType(cmbTeams, cmbTType->currentIndex(), txtDisplay);
    });
    ClearEditor();
    LoadPlayers(FSearchField);
}

void TfrmRegPl::cmbDivChange() {
    if (PlayerType() == 0 || PlayerType() == 1)
        ksm::setting::Division.write(cmbDiv->currentIndex());
    // Noted before ReloadCountyTeams, which sets the tag to 0.
    const int team = TeamTag();
    ClearEditor();
    ReloadCountyTeams();
    // A county chosen before the division stays when it is one of the division's.
    const int index = team > 0 ? cmbTeams->findData(team) : -1;
    // Index 0 is no team and -1 means not found; in both cases the county stays cleared. activated
    // does not follow setCurrentIndex, so TakeChosenTeam is called directly.
    if (index > 0) {
        cmbTeams->setCurrentIndex(index);
        TakeChosenTeam();
    }
}

void TfrmRegPl::SpinChange() {
    // Setup calls ShowKind itself at its end, so a value change during it must not rebuild the
    // page.
    if (m_settingUp) return;
    // The size decides the number of slots, so the page is laid out afresh; this also clears the
    // chosen team and the display name.
    ShowKind(false, Kind(), PlayerType());
}

// ---- team names -----------------------------------------------------------------------------

void TfrmRegPl::SelectTeam(int teamId) {
    // An id of 0 or less, or a team not in the present list, ends with index 0 and tag 0, so index
    // and tag agree.
    const int index = teamId > 0 ? cmbTeams->findData(teamId) : -1;
    if (index > 0) {
        cmbTeams->setCurrentIndex(index);
        SetTeamTag(teamId);
    } else {
        cmbTeams->setCurrentIndex(0);
        SetTeamTag(0);
    }
}

void TfrmRegPl::AddNewTeam() {
    // 0 stands for a team not stored yet. After the dialog the id is looked up in the refilled
    // combo; if the list shown does not have it, no team is selected.
    int teamId = 0;
    if (!EditTeam(teamId, cmbTType->currentIndex() == tgCounties ? 1 : 0)) return;
    RefillTeamCombo();
    SelectTeam(teamId);
}

void TfrmRegPl::AddMultipleTeams() {
    if (!ShowTeamEditor()) return;
    ClearEditor();
    RefillTeamCombo();
    SetTeamTag(0);
}

void TfrmRegPl::EditSelectedTeam() {
    int teamId = TeamTag();
    if (teamId <= 0) {
        ErrorMessageBox(QStringLiteral("No team selected !"), QStringLiteral("Kestrum"), handle());
        return;
    }
    // The id was noted before the refill, which drops the selection, and is selected again after
    // it.
    if (!EditTeam(teamId, 0)) return;
    RefillTeamCombo();
    SelectTeam(teamId);
    LoadPlayers(0);
}

void TfrmRegPl::DeleteSelectedTeamName() {
    // The helper calls back to delete the team. The inner `deleted` starts as false and becomes
    // true only by the answer of Delete, so a command that does not get that far reports no
    // deletion.
    const bool deleted = TKsmUtil::DeleteSelectedTeam(cmbTeams, [](int teamId) {
        TTeam team;
        team.SetConnection(SharedDb());
        bool deleted = false;
        GuardCommand([&] { deleted = team.Delete(teamId); });
        return deleted;
    });
    if (!deleted) return;
    // The default-team tick is off while the combo is refilled and the editor cleared, and comes
    // back at the end; its handler follows clicks alone, so the stored setting is not touched.
    const bool keep = chkDefT->isChecked();
    chkDefT->setChecked(false);
    RefillTeamCombo();
    SetTeamTag(0);
    txtFilter->setText(QStringLiteral("*"));
    ClearEditor();
    LoadPlayers(0);
    chkDefT->setChecked(keep);
}

void TfrmRegPl::NormaliseNames(int mode) {
    GuardCommand([&] {
        TKsmUtil::NormaliseNameCase(SharedDb(), mode);
    });
    txtFilter->setText(QStringLiteral("*"));
    LoadPlayers(0);
}

// ---- other commands -----------------------------------------------------------------------

void TfrmRegPl::cmdAddplClick() {
    if (Kind() == rkSingles) {
        ShowInfo(QStringLiteral("Not available in selected mode !"));
        return;
    }
    auto* dialog = new TfrmAddpl(this);
    dialog->Setup(cmbPlayerType->currentIndex(), cmbTeams->currentIndex() > 0 ? cmbTeams->currentData().toInt() : 0,
                  handle());
    dialog->show();
}

void TfrmRegPl::cmdHelpClick() {
    QDesktopServices::openUrl(
        QUrl(QStringLiteral("https://") + ProductWebAddress() + QStringLiteral("/howto/addplayers.html")));
}

void TfrmRegPl::LoadAttendance() {
    GuardCommand([&] {
        // The fourth argument gives the shared function its direction: 0 loads, and SaveAttendance
        // passes 1 to store.
        LoadOrSaveAttendance(memVenue, num1, num2, 0, nullptr);
    });
    num3->setIValue(num1->iValue() + num2->iValue());
}

void TfrmRegPl::SaveAttendance() {
    GuardCommand([&] {
        LoadOrSaveAttendance(memVenue, num1, num2, 1, nullptr);
    });
}

// ---- keys, mouse and focus --------------------------------------------------------------------

bool TfrmRegPl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == txtFilter && enter) {
            LoadPlayers(FSearchField);
            return true;
        }
        // Enter steps through the singles fields along the tab order. In the other kinds the slots
        // are not typed into, and the key goes on to the control.
        if (enter && Kind() == rkSingles &&
            (watched == txtPlayer[0] || watched == txtPlayer[1] || watched == txtSuf || watched == txtBdoId ||
             watched == txtSound)) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Delete && watched == lstPlayers) {
            DeleteListedPlayer();
            return true;
        }
        if (key == Qt::Key_Delete && watched == lstSavedTeams) {
            DeleteSavedEntry();
            return true;
        }
    }
    // A double click clears the filter and lists the players by field 0 whatever mode is ticked;
    // the edit does not get the click, so no word is selected.
    if (event->type() == QEvent::MouseButtonDblClick && watched == txtFilter) {
        txtFilter->setText(QStringLiteral("*"));
        LoadPlayers(0);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmRegPl::closeEvent(QCloseEvent* event) {
    // The read fills the list when it is done: the window stays until then.
    if (m_readingPlayers) {
        // LoadPlayers lets events through, so a close can arrive while it is on the stack. With
        // Qt::WA_DeleteOnClose, accepting it would delete the form under the running read.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TfrmRegPl::FocusChanged(QWidget* old, QWidget* now) {
    // The editor's edits turn light yellow while they have the focus.
    const auto colour = [this](QWidget* w, bool focused) {
        auto* edit = qobject_cast<QLineEdit*>(w);
        // Either widget can be null, when the focus enters or leaves the program; the cast passes
        // null on and the test ends it. Edits outside the editor page and disabled ones keep their
        // colour.
        if (!edit || !tbEditor->isAncestorOf(edit) || !edit->isEnabled()) return;
        QPalette pal = edit->palette();
        // The plain colour is taken from the form's palette, as the edit's own still holds the
        // yellow.
        pal.setColor(QPalette::Base, focused ? kFocusColour : palette().color(QPalette::Base));
        edit->setPalette(pal);
    };
    colour(old, false);
    colour(now, true);
}

// ---- opening ---------------------------------------------------------------------------------

TfrmRegPl* OpenRegisterWindow(QMdiArea* area, ksm::WindowHandle callerWnd, int playerType, int teamSize, int kind) {
    // Started before the form is made, so the time of building it counts; LoadPlayers hands this
    // timer to the progress bar at the first read.
    QElapsedTimer opened;
    opened.start();
    auto* form = new TfrmRegPl;
    form->m_opened = opened;
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(form);
        sub->setWindowTitle(form->windowTitle());
    } else {
        // Without a main window area the register floats as a tool window above the others; the
        // flags are set before show, as changing them hides a window.
        form->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    }
    // The window is shown before its player list is read, so that a
    // national register's read is seen from its start.
    form->m_listWhenShown = true;
    // With m_listWhenShown set, the reads that Setup asks for are noted in m_readAgain and not
    // run, however many of its steps ask for one.
    form->Setup(callerWnd, playerType, teamSize, kind);
    form->show();
    // Cleared before the read, or LoadPlayers would note the request once more and return.
    form->m_listWhenShown = false;
    if (form->m_readAgain) {
        const int searchField = *std::exchange(form->m_readAgain, std::nullopt);
        // Used up by the next LoadPlayers, so later reads do not force a paint.
        form->m_paintBeforeRead = true;
        form->LoadPlayers(searchField);
    }
    return form;
}

TfrmRegPl* ShowPlayerRegister(QMdiArea* area, ksm::WindowHandle notifyHandle, int playerType, int listKind) {
    // The player type and kind that open the window are those of the launch and can differ from
    // the arguments; team size 0 leaves the sizes at their defaults.
    const TRegisterLaunch launch = PrepareRegisterLaunch(playerType, listKind);
    return OpenRegisterWindow(area, notifyHandle, launch.playerType, 0, launch.listKind);
}
