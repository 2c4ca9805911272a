/*
 * Builds the new-match wizard and runs it from the first choice to the opening of a scoring
 * window. The controls hold no logic of their own: a handler passes the user's choice to m_rules,
 * which is constructed on m_setup, and Sync then writes the rules' state back to the controls.
 * While Sync or a list refill runs, m_syncing keeps those writes from coming back as user input.
 * Starting goes through ConfirmAndStart, which completes m_setup, asks for confirmation and hands
 * it to the scorer. A second path covers the sides with the play-against panel and starts against
 * recorded legs. Closing deletes the window, and its destructor decides whether the last-used
 * values are stored.
 */
#include "match/ui/drtMatchWiz.h"

#include "controls/THLabel.h"
#include "controls/valuespin.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/drtDb.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtMatchStartSides.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/ui/drtListsUi.h"
#include "data/ui/KsmCommandGuard.h"
#include "data/ui/KsmWindowPlacement.h"
#include "data/ui/drtUtilsUi.h"
#include "match/KmMessages.h"
#include "match/drtMatchStart.h"
#include "match/ui/drtCricket.h"
#include "match/ui/drtMatchStart.h"
#include "match/ui/drtMatchWiz_Against.h"
#include "match/ui/drtScoreStart.h"
#include "platform/KsmPrompter.h"
#include "match/ui/drtRestorePrev.h"
#include "records/ui/drtRegPlayers.h"
#include "reports/ui/drtOrderOfPlay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

namespace {

// The constructor loads and the destructor saves under this path and section, so a change to
// either name means that values stored before are no longer found.
const QString kKeyPath = QStringLiteral("Software\\Ksm");
const QString kSection = QStringLiteral("MatchWiz");
const QString kEmptyList =
    QStringLiteral("No players or teams of the chosen type in database.\r\nPlease add before you continue");
// This is the size inside the frame. The panels start at x 3 and are 434 wide, which leaves the
// same 3 pixels free on the right: 3 + 434 + 3 = 440.
constexpr int kClientWidth = 440;
constexpr int kClientHeight = 331;

QComboBox* NewList(QWidget* parent, const QString& name, const QString& hint, QRect at) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setToolTip(hint);
    c->setItemDelegate(new TKsmListItemDelegate(-1, {}, c));
    c->setGeometry(at);
    return c;
}

// The limits given here are only the starting ones for spLegs, whose range Sync replaces from the
// rules each time.
TValueSpinEdit* NewSpin(QWidget* parent, const QString& name, const QString& hint, QRect at, int min, int max,
                        int step, int tag) {
    auto* s = new TValueSpinEdit(parent);
    s->setObjectName(name);
    s->setToolTip(hint);
    s->setMinValue(min);
    s->setMaxValue(max);
    s->setIncrement(step);
    s->setEditorEnabled(false);
    s->setMaxLength(4);
    s->setInt(tag);
    s->setGeometry(at);
    return s;
}

QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption, QRect at) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(at);
    b->setAutoDefault(false);
    return b;
}

// A button whose caption needs more room than its design width grows to
// the left, its right edge kept.
void WidenToCaption(QPushButton* b) {
    const QStyle* st = b->style();
    QString caption = b->text();
    // The ampersand marks the shortcut letter and is not drawn as a character, so it must not
    // count towards the width.
    caption.remove(QLatin1Char('&'));
    const int need = b->fontMetrics().horizontalAdvance(caption) + st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                     2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    if (need <= b->width()) return;
    const QRect at = b->geometry();
    // QRect::right() is x + width - 1, hence the + 1. A button at x 240 and 190 wide has right()
    // 429; if it needs 210 it moves to x 430 - 210 = 220 and still ends at 429.
    b->setGeometry(at.right() + 1 - need, at.y(), need, at.height());
}

void SetItems(QComboBox* combo, const QStringList& items, int index) {
    // The list is rebuilt only when its texts differ. The counts are compared first, so the loop
    // never reads past either list. Clearing and refilling change the current index, so a caller
    // with bound handlers has to block the combo's signals, as Sync does.
    if (combo->count() != items.size() || [&] {
            for (int i = 0; i < items.size(); ++i)
                if (combo->itemText(i) != items[i]) return true;
            return false;
        }())
    {
        combo->clear();
        combo->addItems(items);
    }
    // The index is set even when the items stayed the same, since the rules may have moved the
    // choice within an unchanged list.
    combo->setCurrentIndex(index);
}

} // namespace

// ---- creation ---------------------------------------------------------------------------

TfrmConfigMatch::TfrmConfigMatch(QMdiArea* area) : QMdiSubWindow(nullptr), m_rules(m_setup) {
    // 1. Caption, size, the set-up object (cleared with the window).
    setAttribute(Qt::WA_DeleteOnClose);
    setParentWindow(MainWindowHandle);
    setWindowTitle(KmWizardCaption());
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The controls are made before the window is added to the area and sized, because resizeEvent
    // works on cmdStart and SetClientSize needs the frame of the placed window.
    CreateControls();
    if (area) area->addSubWindow(this);
    SetClientSize(QSize(kClientWidth, kClientHeight));

    // The rules get the county numbers and the refilling of the side lists through these three
    // hooks, which are in place before Create and RestoreLastUsed run.
    m_rules.CountyGames = &TKsmUtil::CountyGames;
    m_rules.CountyLegs = &TKsmUtil::CountyLegs;
    m_rules.OnReloadLists = [this](bool complain) { ReloadLists(complain); };

    // 2-4, 8. The lists, the defaults, the singles preset and both side lists.
    KsmItems types;
    TKsmUtil::FillPlayerTypeNames(0, 5, types);
    for (const KsmItem& t : types) cmdPlayertype->addItem(t.text, t.object);
    cmbGametype->addItems({QStringLiteral("Legs"), QStringLiteral("Sets")});
    cmdMatchtype->addItems({QStringLiteral("Singles"), QStringLiteral("Pairs"), QStringLiteral("Team of 4"),
                            QStringLiteral("County"), QStringLiteral("Six Nations"), QStringLiteral("Super League"),
                            QStringLiteral("Celtic Cup"), QStringLiteral("Premier League"), QStringLiteral("Cricket")});
    // 6. The computer-opponent templates.
    FillTemplates();
    // The order matters: Create sets the defaults, Sync shows them, and only then are the signals
    // bound. Filling the combos above already moves their index from -1 to 0, and bound handlers
    // would take that for a choice by the user.
    m_rules.Create();
    Sync();
    BindControls();

    // 9. The last-used values; the first load ends.
    TKsmLastUsed stored;
    stored.Load(kKeyPath, kSection);
    // The stored values go straight into the rules and not through the controls, so a second Sync
    // is needed to show them.
    m_rules.RestoreLastUsed(stored);
    Sync();
}

TfrmConfigMatch::~TfrmConfigMatch() {
    // The window deletes itself on close, so this is where a session ends. Values are kept only if
    // the last button recorded was the wizard's own Start, which sets mrOk; resuming a match does
    // not touch m_lastButton.
    if (m_lastButton != mrOk) return;
    TKsmLastUsed used;
    // The cast assigns just the TLastUsedValues part of the object, which is what the rules
    // return; Save then writes it.
    static_cast<TLastUsedValues&>(used) = m_rules.LastUsed();
    used.Save(kKeyPath, kSection);
}

void TfrmConfigMatch::CreateControls() {
    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("client"));
    client->setAutoFillBackground(true);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, QColor(0xB4, 0xBA, 0xC5));
    client->setPalette(pal);
    setWidget(client);

    panConf = new QWidget(client);
    panConf->setObjectName(QStringLiteral("panConf"));
    panConf->setGeometry(3, 3, 434, 111);
    cmdPlayertype = NewList(panConf, QStringLiteral("cmdPlayertype"), QStringLiteral("Select type of player"),
                            {5, 5, 110, 24});
    // From 201 in steps of 100 the box passes 301, 401 and 501, and it meets its upper limit of
    // 3001 exactly after 28 steps.
    spFormat = NewSpin(panConf, QStringLiteral("spFormat"), QStringLiteral("Spin the box up or down to select format"),
                       {120, 5, 70, 24}, 201, 3001, 100, 0);
    cmbGametype = NewList(panConf, QStringLiteral("cmbGametype"), QStringLiteral("Select game type..."),
                          {195, 5, 70, 24});
    cmbPlayers = NewList(panConf, QStringLiteral("cmbPlayers"),
                         QStringLiteral("Select number of players in County or Super League"), {270, 5, 52, 24});
    cmbPlayers->setEnabled(false);
    spLegs = NewSpin(panConf, QStringLiteral("spLegs"), QStringLiteral("Select the number of legs...Can be set to zero"),
                     {327, 5, 50, 24}, 0, 99, 2, 1);
    spSets = NewSpin(panConf, QStringLiteral("spSets"), QStringLiteral("Select the number of sets...."),
                     {380, 5, 50, 24}, 0, 99, 2, 2);
    spSets->setEnabled(false);
    cmdMatchtype = NewList(panConf, QStringLiteral("cmdMatchtype"), QStringLiteral("Select match type..."),
                           {5, 32, 140, 24});
    cmdMatchtype->setMaxVisibleItems(9);
    chkSIxNat = new QCheckBox(panConf);
    chkSIxNat->setObjectName(QStringLiteral("chkSIxNat"));
    chkSIxNat->setGeometry(5, 84, 200, 24);
    chkSIxNat->hide();
    cmbAutoplay = new QComboBox(panConf);
    cmbAutoplay->setObjectName(QStringLiteral("cmbAutoplay"));
    cmbAutoplay->setToolTip(QStringLiteral("Select a template if you want to play against the computer"));
    cmbAutoplay->setGeometry(150, 32, 280, 24);
    labMatchConfig = new QLabel(QStringLiteral("Configuration"), panConf);
    labMatchConfig->setObjectName(QStringLiteral("labMatchConfig"));
    // The summary has a line of its own: long formats read whole.
    labMatchConfig->setGeometry(5, 59, 425, 22);
    cmdMatch = NewButton(panConf, QStringLiteral("cmdMatch"), QStringLiteral("Play against match or players"),
                         {240, 84, 190, 24});
    WidenToCaption(cmdMatch);
    cmdMatch->setToolTip(QStringLiteral("Play against matches/players from a ksm database"));

    panPlayers = new QWidget(client);
    panPlayers->setObjectName(QStringLiteral("panPlayers"));
    panPlayers->setGeometry(3, 117, 434, 171);
    // The init-capture gives the lambda its own copy of the member pointer, so it needs no this.
    // The Tag property starts at 0 and is later overwritten by Sync with the tag of the side in
    // the rules.
    const auto sideLabel = [panPlayers = panPlayers](const QString& name, const QString& header, int x) {
        auto* l = new THLabel(panPlayers);
        l->setObjectName(name);
        l->SetHeader(header);
        l->SetCaptionFits(true);  // a long team's name shows whole, smaller
        l->setGeometry(x, 2, 210, 40);
        l->setProperty("Tag", 0);
        return l;
    };
    txtPlayer1 = sideLabel(QStringLiteral("txtPlayer1"), QStringLiteral("LEFT SIDE"), 5);
    txtPlayer2 = sideLabel(QStringLiteral("txtPlayer2"), QStringLiteral("RIGHT SIDE"), 220);
    // The clear parameter is a reference to a member, so each call fills mnuClearLeft or
    // mnuClearRight. The side number is captured by value in the connection because that lambda
    // outlives this call.
    const auto sideList = [this, panPlayers = panPlayers](const QString& name, int x, QAction*& clear, int side) {
        auto* l = new QListWidget(panPlayers);
        l->setObjectName(name);
        l->setToolTip(QStringLiteral("Click to select player ot team...."));
        l->setItemDelegate(new TKsmListItemDelegate(-1, {}, l));
        l->setGeometry(x, 46, 210, 92);
        l->setContextMenuPolicy(Qt::ActionsContextMenu);
        clear = new QAction(QStringLiteral("Clear selection"), l);
        l->addAction(clear);
        connect(clear, &QAction::triggered, this, [this, side] { ClearSide(side); });
        return l;
    };
    lstPlayer1 = sideList(QStringLiteral("lstPlayer1"), 5, mnuClearLeft, 0);
    lstPlayer2 = sideList(QStringLiteral("lstPlayer2"), 220, mnuClearRight, 1);
    auto* titleLabel = new QLabel(QStringLiteral("Match log title"), panPlayers);
    titleLabel->setGeometry(5, 143, 90, 22);
    txtMatchtitle = new QLineEdit(panPlayers);
    txtMatchtitle->setObjectName(QStringLiteral("txtMatchtitle"));
    txtMatchtitle->setGeometry(95, 143, 155, 22);
    cmdAddPl = NewButton(panPlayers, QStringLiteral("cmdAddPl"), QStringLiteral("Add"), {254, 142, 50, 24});
    cmdAddPl->setToolTip(QStringLiteral("Add new players or teams to the list"));
    cmdPrintC = NewButton(panPlayers, QStringLiteral("cmdPrintC"), QStringLiteral("Print order of play"),
                          {308, 142, 122, 24});
    WidenToCaption(cmdPrintC);
    cmdPrintC->setEnabled(false);
    mnuPc = new QMenu(this);
    mnuPc->setObjectName(QStringLiteral("mnuPc"));
    mnuPscoresheet = mnuPc->addAction(QStringLiteral("Print as scoresheet"));
    mnuPasList = mnuPc->addAction(QStringLiteral("Print as list"));
    mnuPc->addSeparator();
    mnuPc->addAction(QStringLiteral("Close menu"));

    chktest = new QCheckBox(QStringLiteral(" "), client);
    chktest->setObjectName(QStringLiteral("chktest"));
    chktest->setToolTip(QStringLiteral("For testing only"));
    chktest->setGeometry(6, 298, 16, 16);
    // Although hidden, the box is still read by ConfirmAndStart, where a checked state leads to
    // another scorer.
    chktest->hide();
    cmdCancel = NewButton(client, QStringLiteral("cmdCancel"), QStringLiteral("Cancel and close"), {28, 294, 120, 28});
    cmdCont = NewButton(client, QStringLiteral("cmdCont"), QStringLiteral("Resume a match"), {154, 294, 120, 28});
    cmdCont->setToolTip(QStringLiteral("Continue a previous match...."));
    cmdStart = NewButton(client, QStringLiteral("cmdStart"), QStringLiteral("Start the match"), {312, 294, 120, 28});
    cmdStart->setEnabled(false);
    // Narrower than its design the window moves "Start the match" in; the
    // button itself is the least width.
    client->setMinimumWidth(cmdStart->width() + 8);

    // The play-against panel covers the configuration and the sides while it
    // shows (both are disabled then), tall enough to hold its list with its
    // own Start, Cancel and All below it.
    panMatch = new TPlayAgainstPanel(client);
    // The panel is created last so that it is stacked above the siblings it overlaps. At x 3 its
    // width of 437 reaches the client's right edge at 440.
    panMatch->setGeometry(3, 45, kClientWidth - 3, 263);
    panMatch->hide();
}

// ---- size and place ---------------------------------------------------------------------

void TfrmConfigMatch::SetClientSize(const QSize& client) {
    // The frame around the client area is the window's contents margins
    // (title bar and border), known once the window is in its area.
    resize(size() - contentsRect().size() + client);
}

void TfrmConfigMatch::showEvent(QShowEvent* e) {
    QMdiSubWindow::showEvent(e);
    // Sizing and centring happen on the first show only; a later show would otherwise throw away
    // the place and size the user gave the window.
    if (m_shown) return;
    m_shown = true;
    // The style may give the title bar another height once it is polished.
    SetClientSize(QSize(kClientWidth, kClientHeight));
    ksm::CentreInVisibleArea(this);
}

void TfrmConfigMatch::resizeEvent(QResizeEvent* e) {
    QMdiSubWindow::resizeEvent(e);
    KeepStartInside();
}

void TfrmConfigMatch::KeepStartInside() {
    // Resize events can come before CreateControls has made the button.
    if (!cmdStart) return;
    const QSize client = contentsRect().size();
    const QRect start = cmdStart->geometry();
    // The button moves only when it would be cut off. In a client 400 wide its right edge at 432
    // is too far, so it goes to x 400 - 4 - 120 = 276. It is not moved back when the window grows
    // again.
    if (start.right() + 1 > client.width()) cmdStart->move(client.width() - 4 - start.width(), start.y());
    const int need = start.bottom() + 1 + 5;
    // With the button at y 294 and 28 high, need is 321 + 1 + 5 = 327, so a client 300 high grows
    // by 27. The resize calls this method again, but the height then suffices and the recursion
    // ends.
    if (client.height() < need) resize(width(), height() + need - client.height());
}

void TfrmConfigMatch::FillTemplates() {
    // The placeholder carries id 0, which means no template. It also shifts the templates by one
    // row, which ConfirmAndStart takes off again.
    cmbAutoplay->addItem(QStringLiteral("<choose template/level>"), 0);
    // Without a template database there is no computer opponent to choose.
    ReadQuietly([&] {
        for (const AutoplayTemplateItem& t : OpenAutoplayTemplates()) cmbAutoplay->addItem(t.title, t.id);
    });
    cmbAutoplay->setCurrentIndex(0);
}

void TfrmConfigMatch::BindControls() {
    // Each combo is tied to one handler of the rules. Sync follows every handler because one
    // choice can change the values, limits and enabled state of other controls.
    const auto bindList = [this](QComboBox* combo, void (TMatchWizRules::*handler)(int)) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, handler](int index) {
            if (m_syncing) return;
            (m_rules.*handler)(index);
            Sync();
        });
    };
    bindList(cmdPlayertype, &TMatchWizRules::PlayerTypeChanged);
    bindList(cmbGametype, &TMatchWizRules::GameTypeChanged);
    bindList(cmdMatchtype, &TMatchWizRules::MatchTypeChanged);
    bindList(cmbPlayers, &TMatchWizRules::PlayersChanged);
    bindList(cmbAutoplay, &TMatchWizRules::TemplateChanged);
    // The up and down clicks share their handlers, which read the resulting value from the box. As
    // clicks are bound and not value changes, the setValue calls in Sync do not come back here.
    for (auto signal : {&TValueSpinEdit::OnTopClick, &TValueSpinEdit::OnBottomClick}) {
        connect(spFormat, signal, this, [this] {
            m_rules.StartScoreSpun(spFormat->AsInteger());
            Sync();
        });
        connect(spLegs, signal, this, [this] { SpinClicked(spLegs); });
        connect(spSets, signal, this, [this] { SpinClicked(spSets); });
    }
    connect(cmdAddPl, &QPushButton::clicked, this, &TfrmConfigMatch::cmdAddPlClick);
    connect(cmdCont, &QPushButton::clicked, this, [this] {
        // The wizard closes only when a match was really resumed; otherwise it stays open with its
        // choices.
        if (ResumeInterruptedMatch(mdiArea())) close();
    });
    // The clicked signal is used because setChecked in Sync does not emit it, whereas toggled
    // would.
    connect(chkSIxNat, &QCheckBox::clicked, this, [this](bool checked) {
        m_rules.PlayAllClicked(checked);
        Sync();
    });
    connect(txtMatchtitle, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_syncing) m_rules.TitleChanged(text);
    });
    // Row -1 means that the current row was taken away, as on clearing, and is not a pick. Refills
    // are kept out by m_syncing.
    connect(lstPlayer1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_syncing && row >= 0) PickSide(0);
    });
    connect(lstPlayer2, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_syncing && row >= 0) PickSide(1);
    });
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStartClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancelClick(); });
    connect(cmdPrintC, &QPushButton::clicked, this, [this] { cmdPrintCClick(); });
    connect(cmdMatch, &QPushButton::clicked, this, [this] { cmdMatchClick(); });
    connect(panMatch, &TPlayAgainstPanel::CloseClicked, this, [this] { cmdCloseClick(); });
    connect(panMatch, &TPlayAgainstPanel::StartClicked, this, [this] { cmdStartMatchClick(); });
    connect(mnuPscoresheet, &QAction::triggered, this, [this] { mnuPscoresheetClick(); });
    connect(mnuPasList, &QAction::triggered, this, [this] { mnuPasListClick(); });
}

// ---- showing the rules' state ------------------------------------------------------------------

void TfrmConfigMatch::Sync() {
    m_syncing = true;
    const TMatchWizRules& r = m_rules;
    {
        // The blockers cover the controls bound to change signals and end with this inner scope.
        // The spin boxes and the check box are bound to clicks, so they need none.
        const QSignalBlocker b1(cmdPlayertype), b2(cmbGametype), b3(cmbPlayers), b4(cmdMatchtype), b5(cmbAutoplay),
            b6(txtMatchtitle);
        cmdPlayertype->setCurrentIndex(r.PlayerTypeIndex);
        cmbGametype->setCurrentIndex(r.GameTypeIndex);
        cmbGametype->setEnabled(r.GameTypeEnabled);
        SetItems(cmbPlayers, r.PlayersItems, r.PlayersIndex);
        cmbPlayers->setEnabled(r.PlayersEnabled);
        cmdMatchtype->setCurrentIndex(r.MatchTypeIndex);
        cmbAutoplay->setCurrentIndex(r.TemplateIndex);
        cmbAutoplay->setEnabled(r.TemplateEnabled);
        // Setting a line edit's text moves the cursor to the end, so equal text is left alone and
        // the user can go on typing in the middle of the title.
        if (txtMatchtitle->text() != r.Title) txtMatchtitle->setText(r.Title);
    }
    spFormat->setValue(r.StartScore);
    spFormat->setEnabled(r.StartScoreEnabled);
    // The limits go in before the value, so that a new leg count is not set against the former
    // range.
    spLegs->setMinValue(r.LegsMin);
    spLegs->setMaxValue(r.LegsMax);
    spLegs->setValue(r.Legs);
    spLegs->setEnabled(r.LegsEnabled);
    spSets->setValue(r.Sets);
    spSets->setEnabled(r.SetsEnabled);
    chkSIxNat->setText(r.PlayAllCaption);
    chkSIxNat->setChecked(r.PlayAllChecked);
    chkSIxNat->setVisible(r.PlayAllVisible);
    labMatchConfig->setText(r.Summary);
    const std::array<THLabel*, 2> labels{txtPlayer1, txtPlayer2};
    for (int i = 0; i < 2; ++i) {
        labels[i]->SetCaption(r.Sides[i].caption);
        labels[i]->SetHeader(r.Sides[i].header);
        labels[i]->setProperty("Tag", r.Sides[i].tag);
    }
    // While the play-against panel shows, the wizard's own buttons wait.
    const bool against = panMatch->isVisibleTo(this);
    cmdMatch->setEnabled(!against);
    cmdCont->setEnabled(r.ResumeEnabled && !against);
    cmdStart->setEnabled(r.StartEnabled() && !against);
    cmdCancel->setEnabled(!against);
    panConf->setEnabled(!against);
    // Printing needs no check for the play-against panel, because its button sits in panPlayers,
    // which is hidden while that panel shows.
    cmdPrintC->setEnabled(r.PrintEnabled());
    m_syncing = false;
}

void TfrmConfigMatch::SpinClicked(TValueSpinEdit* spin) {
    m_rules.SpinClicked(spin == spSets, spin->AsInteger());
    Sync();
}

// ---- side lists -------------------------------------------------------------------------------

void TfrmConfigMatch::ReloadLists(bool complain) {
    const TWizSideList what = m_rules.SideList();
    const int type = m_rules.PlayerTypeIndex;
    // The earlier value is put back instead of false, so a reload started while a caller has the
    // flag set does not let the handlers react too early.
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    GuardCommand([&] {
        // Both lists get the same entries, since either side may pick from all of them. That is
        // also why the check for an empty result below looks at the left list alone.
        for (QListWidget* list : {lstPlayer1, lstPlayer2}) {
            switch (what.kind) {
            case TWizSideList::Players: FillPlayersOfType(list, type, QString()); break;
            case TWizSideList::MixedPairs: FillPairsList(false, list, type); break;
            case TWizSideList::TeamEntries: {
                KsmItems items;
                FillTeamEntries(items, type, what.players, what.listKind, false);
                SetListItems(list, items);
                break;
            }
            }
        }
    });
    m_syncing = wasSyncing;
    if (complain && lstPlayer1->count() == 0) ShowInfo(kEmptyList);
}

void TfrmConfigMatch::PickSide(int side) {
    QListWidget* list = side == 0 ? lstPlayer1 : lstPlayer2;
    QListWidgetItem* item = list->currentItem();
    if (!item) return;
    const int id = ItemObjectId(item->data(Qt::UserRole));
    // A refused pick ends before anything is loaded or stored, so the rules keep the side they
    // had.
    const QString refusal = m_rules.PickRefusal(side, id);
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    const TWizSide picked = LoadPickedSide(m_rules.PickKind(), id);
    // The pick is stored before the county checks, because the mismatch and both-sides questions
    // have to include it. A mismatch is reported, but the pick stays.
    m_rules.PickSide(side, id, picked.caption, picked.header);
    if (m_rules.MatchTypeIndex == wmCounty) {
        const QString mismatch = m_rules.CountyTypeMismatch();
        if (!mismatch.isEmpty()) ShowError(mismatch);
        if (m_rules.BothSidesChosen()) {
            // The leg check waits for both sides and takes division, player type and match number
            // from the team picked last.
            const auto team = LoadCountyTeam(id);
            const QString info = m_rules.CheckCountyLegs(team->FTeam.FDiv, team->FPlayerType, team->FMatchNo);
            if (!info.isEmpty()) ShowInfo(info);
        }
    }
    Sync();
}

void TfrmConfigMatch::ClearSide(int side) {
    QListWidget* list = side == 0 ? lstPlayer1 : lstPlayer2;
    m_syncing = true;
    list->clearSelection();
    // Clearing the selection alone leaves the current row in place. Setting it to -1 makes a later
    // click on the same name a change of row, so it is seen as a pick again.
    list->setCurrentRow(-1);
    m_syncing = false;
    m_rules.ClearSide(side);
    Sync();
}

// ---- buttons and messages ----------------------------------------------------------------------

bool TfrmConfigMatch::cmdPrintCClick() {
    if (!m_rules.PrintEnabled() || lstPlayer1->count() == 0) return false;
    if (!m_rules.BothSidesChosen()) {
        ShowError(QStringLiteral("Both teams must be selected before you can print !"));
        return false;
    }
    mnuPscoresheet->setVisible(m_rules.PrintAsScoresheetOffered());
    // popup returns at once, so true means that the menu was opened below the button, not that
    // something was printed.
    mnuPc->popup(cmdPrintC->mapToGlobal(QPoint(0, cmdPrintC->height())));
    return true;
}

bool TfrmConfigMatch::mnuPscoresheetClick() {
    return PrintCountyOrderOfPlay(txtMatchtitle->text(), m_rules.Sides[0].tag, m_rules.Sides[1].tag, false);
}

bool TfrmConfigMatch::mnuPasListClick() {
    // Six Nations matches have a sheet printer of their own, which also needs the player type. For
    // the others the final true asks for the list form, where the scoresheet entry passes false.
    if (m_rules.MatchTypeIndex == wmSixNations)
        return PrintNationsCupSheets(txtMatchtitle->text(), QString(), m_rules.PlayerTypeIndex, m_rules.Sides[0].tag,
                                     m_rules.Sides[1].tag);
    return PrintCountyOrderOfPlay(txtMatchtitle->text(), m_rules.Sides[0].tag, m_rules.Sides[1].tag, true);
}

void TfrmConfigMatch::cmdStartClick() {
    // This is the value the destructor looks for; without it the choices would not be stored for
    // the next time.
    m_lastButton = mrOk;
    m_setup.SetStartMode(TKsmSetupGame::StartMatch);
    if (m_setup.FGameType == kCricketGameType) {
        // Nothing of a cricket match is stored: no question, no match log row.
        StartCricketMatch(mdiArea(), m_setup);
        close();
        return;
    }
    // A No to the question leaves the wizard open, so the user can change the set-up and press
    // Start again.
    if (ConfirmAndStart()) close();
}

void TfrmConfigMatch::cmdCancelClick() {
    // This also replaces an mrOk left by a Start that was then declined, so cancelling after it
    // stores nothing.
    m_lastButton = mrCancel;
    close();
}

// Returns true only when a scoring window was asked for; both callers close the wizard on that
// result alone.
bool TfrmConfigMatch::ConfirmAndStart() {
    CurrentPlayerType = m_setup.FPlayerType;
    // The opponent data is emptied on every start and filled only in play-against mode, so a
    // declined play-against start leaves nothing behind for a normal one.
    m_setup.FMatchAgainst.Clear();
    if (m_setup.FStartMode == TKsmSetupGame::StartPlayAgainst) panMatch->FillMatchAgainst(m_setup.FMatchAgainst);
    m_setup.SetAutoplayTemplateId(cmbAutoplay->currentData().toInt());
    // The placeholder row is taken off: the first template, at row 1, gives index 0, and no
    // template gives -1 along with id 0.
    m_setup.SetAutoplayIndex(cmbAutoplay->currentIndex() - 1);
    // A start mode without a confirmation question opens nothing here.
    if (!StartModeAsks(m_setup.FStartMode)) return false;
    if (AskYesNo(QStringLiteral("Yes"), QStringLiteral("No"), ConfirmationText(m_setup)) != mrYes) return false;
    // The test box opens the match in the test scorer.
    if (chktest->isChecked()) {
        StartScoreMatch(mdiArea(), m_setup);
        return true;
    }
    StartX01Match(mdiArea(), m_setup);
    return true;
}

// ---- play against a recorded match ---------------------------------------------------------------

bool TfrmConfigMatch::cmdMatchClick() {
    if (!m_rules.BothSidesChosen()) {
        ShowInfo(QStringLiteral("Select the players first !"));
        return false;
    }
    // Index -1, which a combo has with no entry chosen, is turned away together with the types
    // above 3.
    if (m_rules.MatchTypeIndex != wmSingles || m_rules.PlayerTypeIndex < 0 || m_rules.PlayerTypeIndex > 3) {
        ShowInfo(QStringLiteral("Match type must be set to singles.\r\nPlayer type must be mens, ladies, boys or girls."));
        return false;
    }
    ksm::FileDialogRequest request;
    request.caption = QStringLiteral("Open Ksm database...");
    // Without it the dialog opens where the desktop chooses.
    ReadQuietly([&] { request.directory = DatabaseFolder(); });
    request.filter = QStringLiteral("Kestrum DB (*.ksm);;ZIP compressed ksm file (*.zip)");
    request.fileName = QStringLiteral("*.ksm");
    request.defaultSuffix = QStringLiteral("ksm");
    const QString file = ksm::prompter().fileDialog(request);
    // An empty name means that the dialog was cancelled, so nothing has changed yet.
    if (file.isEmpty()) return false;
    return OpenAgainstDatabase(file);
}

bool TfrmConfigMatch::OpenAgainstDatabase(const QString& fileName) {
    const bool zip = QFileInfo(fileName).suffix() == QLatin1String("zip");
    // A name ending in zip goes on to the panel without this check; any other name must be an
    // existing file.
    if (!zip && !QFileInfo(fileName).isFile()) return false;
    // The template goes back to the placeholder, so that a computer opponent is not left chosen
    // beside the recorded one.
    m_rules.TemplateChanged(0);
    panPlayers->hide();
    // The panel is shown before Sync, which reads its visibility to disable the wizard's own
    // buttons. If the file cannot be opened, cmdCloseClick undoes this whole switch.
    panMatch->show();
    Sync();
    if (!panMatch->OpenFile(fileName, m_rules.StartScore)) {
        cmdCloseClick();
        return false;
    }
    m_rules.RecordedMatchesListed();
    Sync();
    return true;
}

void TfrmConfigMatch::cmdCloseClick() {
    panMatch->ClearChoice();
    // The panel must be hidden before Sync runs, or the configuration and the buttons would stay
    // disabled.
    panMatch->hide();
    panPlayers->show();
    m_rules.PlayAgainstClosed();
    Sync();
}

void TfrmConfigMatch::cmdStartMatchClick() {
    // Side 0 means that nothing is chosen in the panel, so its Start does nothing. ReplayQuery has
    // cases for sides 1 to 4.
    if (panMatch->Side() == 0) return;
    m_lastButton = 5;
    m_setup.SetStartMode(TKsmSetupGame::StartPlayAgainst);
    // If the question is declined, the panel stays open with its choice and the user can try
    // again.
    if (ConfirmAndStart()) close();
}

void TfrmConfigMatch::cmdAddPlClick() {
    // The register stays above the wizard and tells it of every change to its lists.
    const TWizRegisterLaunch launch = m_rules.RegisterLaunch();
    OpenRegisterWindow(nullptr, handle(), m_rules.PlayerTypeIndex, launch.count, launch.listKind);
}

void TfrmConfigMatch::dispatchMessage(ksm::WindowMessage& m) {
    switch (m.msg) {
    case KM_PLAYERSCHANGED:
    case KM_PAIRSCHANGED:
    case KM_TEAMSCHANGED:
    case KM_COUNTYTEAMSCHANGED:
    case KM_SIXNATIONSCHANGED:
    case KM_CELTICCUPCHANGED:
    case KM_SUPERLEAGUECHANGED:
        // All seven messages refill both lists, whichever kind changed. Only the rows are renewed;
        // the sides already chosen stay in the rules. During the first load an empty list is not
        // complained about.
        ReloadLists(!m_rules.FirstLoad);
        m.handled = true;
        break;
    case KM_ADDPLAYERS:
        cmdAddPlClick();
        m.handled = true;
        break;
    default: break;
    }
}
