#include "WalkHarness.h"

#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"
#include "data/base/drtUtils_Settings.h"
#include "data/db/drtDb.h"
#include "data/stats/drtCheckouts.h"
#include "match/ui/drtStatistics.h"
#include "data/objects/drtObjects_Tournament.h"
#include "tournament/knockout/DrawSheet_Rules.h"
#include "tournament/knockout/TournamentRecords_Rules.h"
#include "tournament/knockout/store/Tournament_DbStore.h"
#include "data/ui/KsmWindowPlacement.h"
#include "support/KsmPlayedMatches.h"
#include "data/objects/drtLists.h"
#include "settings/keys/MatchSettings.h"
#include "data/stats/drtRestore.h"
#include "tournament/pentathlon/PentathlonRules.h"
#include "tournament/pentathlon/store/Pentathlon_DbStore.h"
#include "tournament/roundrobin/store/RoundRobin_DbStore.h"
#include "WalkPaint.h"
#include "controls/THLabel.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <iostream>

QByteArray WindowWalk::s_database;
int WindowWalk::s_singles = 0;
int WindowWalk::s_county = 0;
int WindowWalk::s_longNames = 0;

namespace {

QString Describe(const QWidget* c) {
    QString text;
    if (const auto* b = qobject_cast<const QAbstractButton*>(c)) text = b->text();
    else if (const auto* l = qobject_cast<const QLabel*>(c)) text = l->text();
    else if (const auto* combo = qobject_cast<const QComboBox*>(c)) text = combo->currentText();
    QString out = QString::fromLatin1(c->metaObject()->className());
    if (!c->objectName().isEmpty()) out += QLatin1Char(' ') + c->objectName();
    if (!text.isEmpty()) out += QStringLiteral(" \"%1\"").arg(text.left(40));
    return out;
}

QString RectText(const QRect& r) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A control placed in a scroll area's viewport scrolls: being partly out of
// sight is what scrolling is for.
bool ScrollsInItsParent(const QWidget* c) {
    const QWidget* p = c->parentWidget();
    const auto* area = p ? qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) : nullptr;
    return area && area->viewport() == p;
}

// The caption as drawn: "&&" shows "&", a single "&" marks the mnemonic.
QString ShownCaption(QString text) {
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(1), QLatin1Char('&'));
    return text;
}

// The width a control's caption needs, or 0 when it has none to check.
int CaptionNeed(const QWidget* c) {
    if (const auto* l = qobject_cast<const QLabel*>(c)) {
        if (l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull()) return 0;
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            return 0;
        // The longest line, with the label's margins, frame and indent.
        return l->minimumSizeHint().width();
    }
    if (qobject_cast<const QCheckBox*>(c) || qobject_cast<const QRadioButton*>(c)) {
        const auto* b = static_cast<const QAbstractButton*>(c);
        return b->text().isEmpty() ? 0 : b->sizeHint().width();
    }
    if (const auto* b = qobject_cast<const QPushButton*>(c)) {
        if (b->text().isEmpty()) return 0;
        const QStyle* st = b->style();
        int need = b->fontMetrics().horizontalAdvance(ShownCaption(b->text())) +
                   st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                   2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        if (!b->icon().isNull()) need += b->iconSize().width() + 4;
        if (b->menu()) need += st->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, b);
        return need;
    }
    if (const auto* t = qobject_cast<const QToolButton*>(c)) {
        if (t->text().isEmpty() || t->toolButtonStyle() == Qt::ToolButtonIconOnly) return 0;
        if (t->objectName().startsWith(QLatin1String("qt_"))) return 0;
        return t->sizeHint().width();
    }
    return 0;
}

// A header label (the boards, the scoring window's banners) that paints its
// caption wider than its body: a name cut at its ends. Empty when the
// caption shows whole across.
QString HeaderLabelCut(const QWidget* c) {
    const auto* h = qobject_cast<const THLabel*>(c);
    if (!h || h->Caption().isEmpty()) return {};
    const QRect room = h->CaptionTextRect();
    const QRect need = QFontMetrics(h->CaptionPaintFont()).boundingRect(room, h->CaptionFlags(), h->Caption());
    if (need.left() >= room.left() && need.right() <= room.right()) return {};
    return QStringLiteral("%1 cuts its caption \"%2\": it needs %3 px, has %4")
        .arg(Describe(c), h->Caption())
        .arg(need.width())
        .arg(room.width());
}

// The room a combo box gives its current text, and what the text needs.
bool ComboTextCut(const QComboBox* combo, int* need, int* room) {
    if (combo->currentText().isEmpty()) return false;
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    opt.currentText = combo->currentText();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    *need = combo->fontMetrics().horizontalAdvance(combo->currentText());
    *room = field.width();
    if (!combo->itemIcon(combo->currentIndex()).isNull()) *room -= combo->iconSize().width() + 4;
    return *need > *room;
}

// Controls that show a text of their own where the check can find it
// (drawn labels place their texts themselves and are left out).
bool ShowsText(const QWidget* c) {
    if (const auto* l = qobject_cast<const QLabel*>(c)) return !l->text().isEmpty() && l->pixmap().isNull();
    if (const auto* b = qobject_cast<const QAbstractButton*>(c)) return !b->text().isEmpty();
    return c->inherits("QLineEdit") || c->inherits("QComboBox");
}

// Where a control's text is drawn, in its parent's coordinates: a label's
// text where its alignment puts it, any other control's anywhere on it.
QRect TextRect(const QWidget* c) {
    const auto* l = qobject_cast<const QLabel*>(c);
    if (!l || l->wordWrap()) return c->geometry();
    const QRect inside = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QSize text = l->fontMetrics().size(Qt::TextShowMnemonic, l->text());
    return QStyle::alignedRect(l->layoutDirection(), l->alignment(), text, inside).translated(l->pos()) &
           l->geometry();
}

// A label whose text lies over another control's text.
QString OverlapOf(const QWidget* label) {
    const QWidget* p = label->parentWidget();
    const QRect text = TextRect(label);
    for (const QObject* o : p->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(o);
        if (!sibling || sibling == label || sibling->isWindow() || !sibling->isVisibleTo(p) || !ShowsText(sibling))
            continue;
        if (text.intersects(TextRect(sibling)))
            return QStringLiteral("%1 %2 lies over %3 %4")
                .arg(Describe(label), RectText(text), Describe(sibling), RectText(TextRect(sibling)));
    }
    return {};
}

bool IsToolBarOverflow(const QWidget* c) {
    return c->objectName() == QLatin1String("qt_toolbar_ext_button") && qobject_cast<const QToolBar*>(c->parentWidget());
}

bool IsTabScroller(const QWidget* c) {
    return qobject_cast<const QToolButton*>(c) && qobject_cast<const QTabBar*>(c->parentWidget());
}

// A knock-out draw of one group and session, every round best of 5 legs
// from 501; its id.
int CreateWalkDraw(const QSqlDatabase& db, const QString& name, const QString& description, int drawType,
                   int matchType) {
    TKsmTournaments t(db);
    t.FName = name;
    t.FDescription = description;
    t.FDrawType = drawType;
    t.FMatchType = matchType;
    t.FGroups = 1;
    t.FSessions = 1;
    TRoundBestOf bestOf;
    bestOf.Legs.fill(5);
    return TTournamentDbStore(db).CreateTournament(t, BuildRoundFormats(0, drawType, 501, bestOf), {}, {});
}

// One entry of a draw's first round, on its board at its time.
void PlaceWalkEntry(const QSqlDatabase& db, int tid, int position, int id, const QString& board, const QString& time) {
    ExecSql(db,
            QStringLiteral("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId, Board, BTime, MatchId, "
                           "LegsWon) VALUES (?, ?, ?, ?, ?, ?, 0, 0)"),
            {tid, position / 2, position % 2 == 0 ? 1 : 0, id, board, time});
}

} // namespace

QStringList WindowFaults(QWidget* w, const QSize& designClient, const QSize& designFrame) {
    QStringList out;
    if (!w->isVisible()) {
        out << QStringLiteral("the window is not visible");
        return out;
    }
    const QRect area = ksm::VisibleAreaOf(w);
    const QRect frame = w->isWindow() ? w->frameGeometry() : w->geometry();
    const QSize decoration = frame.size() - w->size();
    if (area.isValid() && !area.contains(frame))
        out << QStringLiteral("the window %1 lies partly outside the visible area %2").arg(RectText(frame), RectText(area));
    const QSize room = area.isValid() ? area.size() : frame.size();
    // A window may be smaller than its design where the area is.
    const auto below = [&out, room](const QString& what, const QSize& has, const QSize& design, const QSize& edge) {
        const QSize want = design.boundedTo(room - edge);
        if (has.width() < want.width() || has.height() < want.height())
            out << QStringLiteral("its %1 opens at %2 x %3, below its design size %4 x %5")
                       .arg(what).arg(has.width()).arg(has.height()).arg(want.width()).arg(want.height());
    };
    const auto* sub = qobject_cast<const QMdiSubWindow*>(w);
    const QWidget* client = sub && sub->widget() ? sub->widget() : w;
    if (designClient.isValid()) below(QStringLiteral("client area"), client->size(), designClient, frame.size() - client->size());
    if (designFrame.isValid()) below(QStringLiteral("window"), frame.size(), designFrame, QSize(0, 0));
    const QSize least = (ksm::LeastSizeOf(w) + decoration).boundedTo(room);
    if (frame.width() < least.width() || frame.height() < least.height())
        out << QStringLiteral("the window opens at %1 x %2, below the %3 x %4 its controls need")
                   .arg(frame.width()).arg(frame.height()).arg(least.width()).arg(least.height());

    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (c->isWindow() || !c->isVisibleTo(w) || c->size().isEmpty()) continue;
        if (IsToolBarOverflow(c)) {
            out << QStringLiteral("%1 hides commands behind its overflow button").arg(Describe(c->parentWidget()));
            continue;
        }
        if (IsTabScroller(c)) {
            out << QStringLiteral("%1 shows scroll arrows: tabs are out of sight").arg(Describe(c->parentWidget()));
            continue;
        }
        if (ScrollsInItsParent(c)) continue;
        const QWidget* p = c->parentWidget();
        if (!p->rect().contains(c->geometry()))
            out << QStringLiteral("%1 %2 lies outside %3 %4")
                       .arg(Describe(c), RectText(c->geometry()), Describe(p), RectText(p->rect()));
        if (const QString cut = HeaderLabelCut(c); !cut.isEmpty()) out << cut;
        if (const int need = CaptionNeed(c); need > c->width())
            out << QStringLiteral("%1 cuts its caption: it needs %2 px, has %3").arg(Describe(c)).arg(need).arg(c->width());
        if (const auto* l = qobject_cast<const QLabel*>(c); l && l->wordWrap() && !l->text().isEmpty()) {
            // A wrapped text needs its lines' height at the label's width.
            const int high = l->heightForWidth(l->width());
            if (high > l->height())
                out << QStringLiteral("%1 cuts its lines: they need %2 px, it has %3").arg(Describe(c)).arg(high).arg(l->height());
        }
        if (qobject_cast<const QLabel*>(c) && ShowsText(c))
            if (const QString over = OverlapOf(c); !over.isEmpty()) out << over;
        if (const auto* combo = qobject_cast<const QComboBox*>(c)) {
            int need = 0, has = 0;
            if (ComboTextCut(combo, &need, &has))
                out << QStringLiteral("%1 cuts its text: it needs %2 px, has %3").arg(Describe(c)).arg(need).arg(has);
        }
    }
    return out;
}

// ---- the fixture -------------------------------------------------------------------------

void WindowWalk::SetUp() {
    KsmTestBase::SetUp();
    // The program's folder as deep as a person's often is (a fresh clone's
    // is): what shows the database's path shows a long one.
    const QString home = tempPath(QStringLiteral("County darts league club records/home"));
    QDir().mkpath(home);
    qputenv("KSM_HOME", QFile::encodeName(home));
    // The main window places a file in the user's Templates folder: never the real one.
    m_templates = qgetenv("XDG_TEMPLATES_DIR");
    qunsetenv("XDG_TEMPLATES_DIR");
    if (s_database.isEmpty()) BuildDatabase();
    ASSERT_FALSE(s_database.isEmpty());
    WriteFileBytes(DatabaseFolder() + QStringLiteral("/kestrum.ksm"), s_database);
    // Three-dart averages, as most clubs show them: figures of three digits.
    ksm::setting::Average3.write(true);
    // As the program does: the match end and "Current match statistics"
    // show the full-screen board.
    RegisterStatsBoard();
    // The walk looks at each dialog as a person sees it: the dialogs run
    // modally, as the desktop prompter runs them, and the walk closes them.
    prompts().onDialog = [](QDialog& dialog) { return dialog.exec(); };
    m_main = std::make_unique<TfrmMDImain>(QStringList{});
    m_main->show();
    m_main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    prompts().clear();
}

void WindowWalk::TearDown() {
    SetMatchEndBoardShow({});
    if (m_main) {
        m_main->CloseChildWindows();
        Settle();
        m_main.reset();
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu*>(w)) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (m_templates.isNull()) qunsetenv("XDG_TEMPLATES_DIR");
    else qputenv("XDG_TEMPLATES_DIR", m_templates);
    KsmTestBase::TearDown();
}

void WindowWalk::BuildDatabase() {
    // The program makes its database at its first start; the walk's rows
    // are then stored on the main window's connection as the program
    // stores them, and the closed file is copied into every case.
    auto window = std::make_unique<TfrmMDImain>(QStringList{});
    window->show();
    s_singles = PlaySinglesLegMatch().MatchId;
    PlayPairsMatch();
    PlayTeamOfFourMatch();
    s_county = PlayCountyMatch().MatchId;
    PlaySixNationsMatch(false);
    const KsmPlayedMatch longNames = PlayLongNamesMatch();
    s_longNames = longNames.MatchId;
    // Matches the resume picker offers, the long title among them.
    int minutes = 0;
    for (const KsmPlayedMatch& m : {longNames, KsmPlayedMatch{s_singles, QStringLiteral("Ann Archer v Bob Baker")},
                                    KsmPlayedMatch{s_county, QStringLiteral("Kent v Essex")}}) {
        TRestorePoint p;
        p.Title = m.Title;
        p.MatchDate = QDateTime(QDate(2026, 3, 14), QTime(19, 30)).addSecs(60 * (minutes += 17));
        p.Left.FMatchId = m.MatchId;
        WriteRestorePoint(SharedConnection()->database(), p);
    }
    AddLongNamedPlayers();
    AddTournament();
    AddPairsDraw();
    AddRoundRobin(QStringLiteral("Walk Round Robin & Friends"), 1);
    AddRoundRobin(QStringLiteral("Walk Round Robin Twice & Co"), 2);
    AddPentathlonEvent();
    window.reset();
    const QString file = DatabaseFolder() + QStringLiteral("/kestrum.ksm");
    s_database = ReadFileBytes(file);
    QFile::remove(file);
}

void WindowWalk::AddPairsDraw() {
    // A pairs draw of 8 with its first round filled: two pairs of long
    // names and the register's two pairs.
    const QList<int> players = LongestNamedPlayers(4);
    QList<int> pairs{ksmtest::AddPair(players[0], players[1], QStringLiteral("Fairweather & Brontë-Smythe / Lindqvist")),
                     ksmtest::AddPair(players[2], players[3], QStringLiteral("O'Donoghue-Delacroix / Müller-Lüdenscheidt"))};
    KsmQuery q(SharedConnection()->database());
    q.run(QStringLiteral("SELECT ID FROM Pairs WHERE ID NOT IN (?, ?) ORDER BY ID"), {pairs[0], pairs[1]});
    while (q.next()) pairs << q.value(0).toInt();
    const QSqlDatabase db = SharedConnection()->database();
    const int tid = CreateWalkDraw(db, QStringLiteral("Walk Pairs"), QStringLiteral("Pairs night"), dr8, 1);
    for (int position = 0; position < pairs.size(); ++position)
        PlaceWalkEntry(db, tid, position, pairs[position], QString::number(position / 2 + 1), QStringLiteral("20:00"));
}

void WindowWalk::AddLongNamedPlayers() {
    // Names as a club's register holds them: long, with accents and "&".
    const int club = ksmtest::AddTeam(QStringLiteral("Ye Olde Kings Head & Bell Darts Club"));
    const char* const names[][2] = {
        {"Bartholomew", "O'Donoghue-Delacroix"}, {"Anne-Sophie", "Müller-Lüdenscheidt"},
        {"Jean-Baptiste", "Lefèvre & Fils"},      {"Mårten", "Björklund-Øverås"},
        {"Siobhán", "Ní Bhriain-Fitzgerald"},     {"Maximilian", "von Württemberg-Holz"},
        {"Guðrún", "Sigurðardóttir-Hansen"},     {"Ignacio", "Fernández de Córdoba"},
        {"Przemysław", "Wójcik-Brzęczyszczyk"},  {"Ülkü", "Çelikkaya & Associates"},
        {"Dominique", "Château-Renaud"},          {"Christopher", "Featherstonehaugh"},
    };
    for (const auto& n : names) ksmtest::AddPlayer(QString::fromUtf8(n[0]), QString::fromUtf8(n[1]), club);
}

QList<int> WindowWalk::LongestNamedPlayers(int count) {
    QList<int> ids;
    KsmQuery q(SharedConnection()->database());
    q.run(QStringLiteral("SELECT ID FROM Players WHERE PlayerType = 0 ORDER BY length(Name) DESC, ID LIMIT ?"), {count});
    while (q.next()) ids << q.value(0).toInt();
    return ids;
}

void WindowWalk::AddRoundRobin(const QString& title, int rounds) {
    // A round robin of 5, best of 5 legs. Met once, every result is in:
    // the winner of each match takes 3 legs, the loser 0 to 2. Met more
    // often, no result is in yet and its order of play is drawn up as it
    // opens.
    TRoundRobinData d;
    d.Title = title;
    d.Groups = 1;
    d.Players = 5;
    d.Drawtype = 0;
    d.BestOf = 5;
    d.PtsWin = 2;
    d.PtsDraw = 1;
    d.Rounds = rounds;
    const int rr = InsertRoundRobin(d);
    const QList<int> players = LongestNamedPlayers(5);
    for (int line = 1; line <= players.size(); ++line) SaveGroupLine(players[line - 1], line, 1, rr);
    if (rounds > 1) return;
    for (int a = 1; a <= players.size(); ++a)
        for (int b = a + 1; b <= players.size(); ++b) {
            const bool aWins = (a + b) % 2 == 1;
            const int loser = (a * b) % 3;
            const int forA = aWins ? 3 : loser, forB = aWins ? loser : 3;
            SaveGroupResult(rr, players[a - 1], a, 1, b, forA, forB);
            SaveGroupResult(rr, players[b - 1], b, 1, a, forB, forA);
        }
}

void WindowWalk::AddPentathlonEvent() {
    // A pentathlon of 6 with every game scored: totals over 100.
    const int pent = ::AddPentathlon(QStringLiteral("Walk Pentathlon"), QDateTime(QDate(2026, 3, 14), QTime(19, 30)));
    TPentathlonDbStore store(SharedConnection()->database());
    const QList<int> players = LongestNamedPlayers(6);
    for (int line = 1; line <= players.size(); ++line) {
        store.SetLine(pent, players[line - 1], line);
        for (int col = pent::kFirstScoreColumn; col < pent::kTotalColumn; ++col)
            if (pent::IsScoreColumn(col)) store.WritePoints(pent, players[line - 1], col, line, 40 + (col * line) % 60);
    }
}

void WindowWalk::AddTournament() {
    // A knock-out draw of 32 with its first round drawn from the register,
    // each match on its board at its time.
    const QSqlDatabase db = SharedConnection()->database();
    const int tid = CreateWalkDraw(db, QStringLiteral("Walk Open"), QStringLiteral("Club night"), dr32, 0);
    int position = 0;
    for (const int player : LongestNamedPlayers(32)) {
        const int match = position / 2;
        const QString time = QStringLiteral("%1:%2").arg(19 + match / 8).arg(match % 4 * 15, 2, 10, QLatin1Char('0'));
        PlaceWalkEntry(db, tid, position, player, QString::number(match % 8 + 11), time);
        ++position;
    }
}

// ---- walking one window ------------------------------------------------------------------

namespace {

// Records the windows shown while a command runs: child windows of the
// main window and top-level windows, not menus, tips or drop-down lists.
class ShownWindows : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        const Qt::WindowType type = w->windowType();
        const bool window = qobject_cast<QMdiSubWindow*>(w) ||
                            (w->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
                             !w->inherits("QComboBoxPrivateContainer"));
        if (window) m_shown.append(w);
        return false;
    }
    QWidget* Last() const {
        for (auto it = m_shown.crbegin(); it != m_shown.crend(); ++it)
            if (*it && (*it)->isVisible()) return *it;
        return nullptr;
    }

private:
    QList<QPointer<QWidget>> m_shown;
};

void CloseModal(QWidget* m) {
    if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
    else m->close();
}

} // namespace

void PrintTo(const WalkRow& row, std::ostream* out) { *out << row.name; }

void WindowWalk::RestartAtUsualSize() {
    m_main.reset();
    WriteRegBool(QStringLiteral("Layout"), QStringLiteral("ShowMaximized"), false);
    m_main = std::make_unique<TfrmMDImain>(QStringList{});
    m_main->show();
    m_main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    prompts().clear();
}

void WindowWalk::Walk(const WalkRow& row) {
    // KSM_WALK_KNOWN_FAULTS=1 walks these rows too, to see whether their
    // faults are mended.
    if (row.knownFault && qEnvironmentVariableIsEmpty("KSM_WALK_KNOWN_FAULTS")) GTEST_SKIP() << row.knownFault;
    if (row.usualSize) {
        RestartAtUsualSize();
        ASSERT_FALSE(Main().isMaximized());
    }
    const QString name = QString::fromLatin1(row.name);
    bool inspected = false;
    const auto inspect = [&](QWidget* w) {
        inspected = true;
        Settle();
        if (row.window) {
            EXPECT_TRUE(IsWindowOf(w, row.window))
                << row.name << ": opened " << w->metaObject()->className() << ", not " << row.window;
        }
        Check(w, row, QStringLiteral("as it opens"), row.enabledAtOpen);
        Shot(w, name);
        if (qobject_cast<QMdiSubWindow*>(w)) Shot(&Main(), name + QStringLiteral("-main"));
        if (!row.act) return;
        row.act(*this, w);
        Settle();
        Check(w, row, QStringLiteral("after its action"), row.enabledAfterAction);
        Shot(w, name + QStringLiteral("-after"));
    };

    // A modal window is checked inside its own loop, then closed.
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m && row.popup) m = QApplication::activePopupWidget();
        if (!m || inspected) return;
        watch.stop();
        inspect(m);
        CloseModal(m);
    });
    // A row without a command walks the main window itself.
    if (!row.open) {
        inspect(&Main());
        return;
    }
    watch.start();
    ShownWindows shown;
    qApp->installEventFilter(&shown);
    row.open(*this);
    Settle();
    qApp->removeEventFilter(&shown);
    watch.stop();
    if (inspected) return;
    // The window the command showed last (a command may show the window it
    // lives in first).
    QWidget* w = shown.Last();
    ASSERT_TRUE(w) << row.name << ": the command opened no window";
    inspect(w);
}

bool IsWindowOf(QWidget* w, const char* window) {
    if (w->inherits(window)) return true;
    const auto* sub = qobject_cast<const QMdiSubWindow*>(w);
    return sub && sub->widget() && sub->widget()->inherits(window);
}

void WindowWalk::Check(QWidget* w, const WalkRow& row, const QString& state, const QStringList& enabled) {
    QStringList faults = WindowFaults(w, row.designClient, row.designFrame);
    faults += PaintFaults(w);
    faults += ContrastFaults(w);
    for (const QString& fault : faults) {
        const WalkSkip* skip = nullptr;
        for (const WalkSkip& s : row.skips)
            if (fault.contains(QString::fromUtf8(s.fault))) skip = &s;
        if (skip)
            std::cout << "[ let pass ] " << row.name << " (" << state.toStdString() << "): " << fault.toStdString()
                      << " -- " << skip->reason << std::endl;
        else
            ADD_FAILURE() << row.name << " (" << state.toStdString() << "): " << fault.toStdString();
    }
    for (const QString& command : enabled) {
        QObject* o = w->findChild<QAction*>(command);
        if (!o) o = w->findChild<QWidget*>(command);
        if (!o && w == &Main()) o = Main().MenuItem(command);
        if (!o) {
            ADD_FAILURE() << row.name << ": no command " << command.toStdString();
            continue;
        }
        const bool on = qobject_cast<QAction*>(o) ? static_cast<QAction*>(o)->isEnabled()
                                                   : static_cast<QWidget*>(o)->isEnabled();
        EXPECT_TRUE(on) << row.name << " (" << state.toStdString() << "): " << command.toStdString()
                        << " is disabled";
    }
}

void WindowWalk::Shot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("KSM_SHOTS_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!w->grab().save(file)) ADD_FAILURE() << "cannot save " << file.toStdString();
}

// ---- commands ----------------------------------------------------------------------------

void WindowWalk::Menu(const QString& item) {
    QAction* a = Main().MenuItem(item);
    ASSERT_TRUE(a) << item.toStdString();
    if (a->isVisible()) {
        ASSERT_TRUE(a->isEnabled()) << item.toStdString() << " is disabled";
        a->trigger();
        return;
    }
    // A hidden item is reached through its key alone.
    QShortcut* key = Main().HiddenShortcut(item);
    ASSERT_TRUE(key && key->isEnabled()) << item.toStdString() << " is hidden and has no key";
    Main().activateWindow();
    QTest::keySequence(&Main(), key->key());
}

void WindowWalk::Trigger(QWidget* window, const QString& action) {
    auto* a = window->findChild<QAction*>(action);
    ASSERT_TRUE(a) << action.toStdString();
    ASSERT_TRUE(a->isEnabled()) << action.toStdString() << " is disabled";
    a->trigger();
}

void WindowWalk::Click(QWidget* window, const QString& control) {
    auto* c = window->findChild<QWidget*>(control);
    ASSERT_TRUE(c) << control.toStdString();
    Click(c);
}

void WindowWalk::Click(QWidget* control) {
    ASSERT_TRUE(control->isVisible() && control->isEnabled())
        << control->objectName().toStdString() << " cannot be clicked";
    QTest::mouseClick(control, Qt::LeftButton);
}

void WindowWalk::Choose(QComboBox* combo, const QString& text) {
    ASSERT_TRUE(combo && combo->isEnabled());
    const int target = combo->findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < combo->count() && combo->currentIndex() != target; ++i) QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentIndex(), target);
}

void WindowWalk::ClickRow(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchStartsWith);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

void WindowWalk::ClickRowAt(QListWidget* list, int row) {
    ASSERT_LT(row, list->count());
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void WindowWalk::ClickTab(QTabWidget* tabs, const QString& caption) {
    ASSERT_TRUE(tabs);
    QTabBar* bar = tabs->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        if (ShownCaption(bar->tabText(i)) != caption) continue;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        return;
    }
    ADD_FAILURE() << "no tab " << caption.toStdString();
}

void WindowWalk::ClickInPopup(const QStringList& path) {
    QMenu* expected = nullptr;  // the submenu the last click opens
    for (const QString& caption : path) {
        // A menu, and a submenu after its item was clicked, opens on a timer
        // of its own, which a busy machine may run well after a settle.
        // (The asserts below say what did not open.)
        static_cast<void>(QTest::qWaitFor([&] {
            QWidget* open = QApplication::activePopupWidget();
            return expected ? open == expected : qobject_cast<QMenu*>(open) != nullptr;
        }));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << "no menu is open for " << caption.toStdString();
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->isVisible() && ShownCaption(a->text()).section(QLatin1Char('\t'), 0, 0) == caption) item = a;
        ASSERT_TRUE(item) << "no menu item " << caption.toStdString();
        ASSERT_TRUE(item->isEnabled()) << caption.toStdString() << " is disabled";
        expected = item->menu();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        Settle();
    }
}

void WindowWalk::DoubleClickRow(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchStartsWith);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->scrollToItem(found.first());
    const QPoint at = list->visualItemRect(found.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void WindowWalk::Settle(int ms) {
    QCoreApplication::sendPostedEvents();
    QTest::qWait(ms);
}

QMdiSubWindow* WindowWalk::NewestChild() const {
    const QList<QMdiSubWindow*> all = m_main->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    return all.isEmpty() ? nullptr : all.last();
}
