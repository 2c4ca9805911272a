// The player pool: what each pool kind lists and how, its count, double
// clicks, drops and "Add to draw" into a draw sheet or to the tournament
// window, the team and type filters, and the one pool of the program. The
// last case fills a draw from the pool and redraws it at random.
#include "PoolFixture.h"
#include "support/KsmDrive.h"

#include "data/base/randomgen.h"
#include "match/KmMessages.h"
#include "platform/KsmDragPayload.h"
#include "tournament/entries/ui/drtAutodraw.h"
#include "tournament/entries/ui/drtTourplayer.h"
#include "support/KsmDialogScript.h"
#include "tournament/knockout/store/DrawResult_DbStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

// The tournament window as the pool's messages reach it.
class RecordingWindow : public ksm::MessageTarget {
public:
    // Kept in order of arrival, so a test can compare the whole list at once and notice a message
    // sent twice or out of turn.
    QList<QPair<int, int>> received;  // message, LParam
    QString windowClassName() const override { return QStringLiteral("TfrmDraw"); }
    void dispatchMessage(ksm::WindowMessage& m) override {
        received << qMakePair(m.msg, int(m.lParam));
        m.handled = true;
    }
};

// Holds a pool of its own, apart from the program's one pool. A test first stores players and draw
// rows, then fills the pool through DrawPool or by setting Tag and calling LoadPool; players
// stored after that are not listed until the next load.
class PoolTest : public PoolFixture {
protected:
    int eng = 0, wal = 0;
    std::unique_ptr<TfrmTourplayers> pool;

    void SetUp() override {
        PoolFixture::SetUp();
        eng = AddTeam(QStringLiteral("England"));
        wal = AddTeam(QStringLiteral("Wales"));
        pool = std::make_unique<TfrmTourplayers>();
    }
    void TearDown() override {
        // The pool was handed a raw pointer to `play` in DrawPool, so it goes before the base
        // fixture is torn down. The program's one pool, which a test may have left open, is closed
        // for the same reason.
        pool.reset();
        CloseTournamentPool();
        PoolFixture::TearDown();
    }
    // The team filter's lines as its list shows them, opened with the keys
    // (the teams are read as it opens) and closed again.
    QStringList TeamLines() {
        QTest::keyClick(pool->cmbTeams, Qt::Key_Down, Qt::AltModifier);
        QStringList lines;
        for (int i = 0; i < pool->cmbTeams->count(); ++i) lines << pool->cmbTeams->itemText(i);
        pool->cmbTeams->hidePopup();
        return lines;
    }
    QStringList Texts() {
        QStringList t;
        for (int i = 0; i < pool->EntryCount(); ++i) t << pool->EntryText(i);
        return t;
    }
    // Ids in row order, so an index into this list is also a row of the pool; Row() and the double
    // clicks rely on that.
    QList<int> Ids() {
        QList<int> ids;
        for (int i = 0; i < pool->EntryCount(); ++i) ids << pool->EntryId(i);
        return ids;
    }
    // Sets everything the load depends on and calls LoadPool last. The sheet's bracket and the
    // pool's tag must name the same kind of entry, so both are set from `matchType`.
    void DrawPool(int drawPlayerType = 0, int matchType = 0) {
        sheet.Bracket().Matchtype = matchType;
        pool->SetOwner(play.get());
        // Triples are match type 5 on the sheet but tag 15 in the pool, because a pool with tag 5
        // is the pentathlon's. The other match types used here pass through unchanged: 0 stays 0,
        // 1 stays 1 and 4 stays 4.
        pool->Tag = matchType == 5 ? 15 : matchType;
        pool->SetListTag(drawPlayerType);
        pool->ByeRow = true;
        pool->LoadPool();
    }
    void DoubleClick(int row) { drive::DoubleClickRow(pool->lstPlayers, row); }
    // Gives -1 for an id that is not listed, which the tests use as the sign that an entry has
    // left the pool. Don't pass that value on to DoubleClick.
    int Row(int id) { return int(Ids().indexOf(id)); }
};

namespace {

// Every caption of the pool whole and inside it at its design size.
void ExpectCaptionsWhole(TfrmTourplayers* pool) {
    int captions = 0;
    for (QWidget* c : pool->findChildren<QWidget*>()) {
        // Asks whether the widget would show inside the pool, so one hidden by itself or by a
        // panel around it is passed over.
        if (!c->isVisibleTo(pool)) continue;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(c)) text = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(c)) text = b->text();
        // Widgets that are neither labels nor buttons leave `text` empty and are skipped here, as
        // are labels and buttons without a caption.
        if (text.isEmpty()) continue;
        ++captions;
        SCOPED_TRACE(text.toStdString());
        auto* label = qobject_cast<QLabel*>(c);
        if (label && label->wordWrap()) {
            // A wrapped text needs its height at the width it has.
            EXPECT_GE(c->height(), label->heightForWidth(c->width()));
        } else {
            EXPECT_GE(c->width(), c->sizeHint().width());
        }
        // A widget's own geometry is relative to its direct parent. Mapping its corner to the pool
        // makes the check hold for captions nested in panels as well.
        const QRect r(c->mapTo(pool, QPoint(0, 0)), c->size());
        EXPECT_TRUE(pool->rect().contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
    // Without a minimum the loop would pass even if it found no caption at all.
    EXPECT_GE(captions, 5);
}

} // namespace

TEST_F(PoolTest, EveryCaptionIsShownWholeAtTheDesignSize) {
    DrawPool(0);
    pool->show();
    // Lets the pending show and layout events run, so the sizes measured next are the final ones.
    QApplication::processEvents();
    ExpectCaptionsWhole(pool.get());
}

// Long team names in the team filter leave the captions beside it whole.
TEST_F(PoolTest, LongTeamNamesLeaveTheCaptionsWhole) {
    const int club = AddTeam(QStringLiteral("Darts & Dragons Société Sportive de Montréal-Est"));
    AddPlayer(QStringLiteral("Chloé Marie-Thérèse"), QStringLiteral("Dubois-Lefèvre"), club);
    DrawPool(0);
    pool->show();
    QApplication::processEvents();
    ExpectCaptionsWhole(pool.get());
}

// A line longer than the pool is wide is drawn whole: every line is as wide
// as the longest needs (not the short "bye" line first in the list), and a
// sideways scroll bar brings its end into view.
TEST_F(PoolTest, LongLinesAreWholeAndScrollSideways) {
    const int club = AddTeam(QStringLiteral("Darts & Dragons Société Sportive de Montréal-Est"));
    AddPlayer(QStringLiteral("Chloé Marie-Thérèse"), QStringLiteral("Dubois-Lefèvre"), club);
    AddPlayer(QStringLiteral("Al"), QStringLiteral("Bo"), eng);
    DrawPool(0);
    pool->show();
    QApplication::processEvents();
    TPoolList* list = pool->lstPlayers;
    // Makes a fresh index for a row on each call; visualRect takes a model index, not a row
    // number.
    const auto line = [list](int row) { return list->model()->index(row, 0); };
    ASSERT_EQ(pool->EntryCount(), 3);
    ASSERT_EQ(pool->EntryText(0), QStringLiteral("bye"));
    // Starts at row 1, past the bye. The loop compares characters, not pixels, which is enough
    // here because one player line is several times as long as the other.
    int longest = 1;
    for (int i = 0; i < pool->EntryCount(); ++i)
        if (pool->EntryText(i).size() > pool->EntryText(longest).size()) longest = i;
    const QString text = pool->EntryText(longest);
    QFont bold = list->font();
    bold.setBold(true);
    // Picture and gap, the bold first character and the rest, as the pool draws them.
    const int need = 19 + QFontMetrics(bold).horizontalAdvance(text.left(1)) + 1 +
                     list->fontMetrics().horizontalAdvance(text.mid(1));
    // If the line fitted the viewport no sideways scrolling would be needed, and the checks on the
    // scroll bar would prove nothing.
    ASSERT_GT(need, list->viewport()->width()) << "the line must be longer than the pool for this case";
    EXPECT_GE(list->visualRect(line(longest)).width(), need);
    EXPECT_GE(list->visualRect(line(0)).width(), need);
    QScrollBar* bar = list->horizontalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    // The bar's maximum plus the visible width is the full width that can be reached. With a line
    // of 600 pixels in a viewport of 250, the maximum has to be at least 350.
    EXPECT_GE(bar->maximum() + list->viewport()->width(), need);
}

// Whatever a line holds and in whichever font, the one item width is never
// short of the widest line as the pool draws it (picture and gap, the bold
// first character, the rest), and no more than a few pixels wider.
TEST_F(PoolTest, TheItemWidthHoldsTheWidestLineOfAnyText) {
    struct Case {
        const char* name;
        QStringList lines;
    };
    // Each case upsets a width added up letter by letter. Kerning and ligatures make a run
    // narrower or wider than its letters taken singly, combining marks add to the character count
    // but hardly to the width, and some scripts shape a letter by its neighbours.
    const QList<Case> cases = {
        {"wide letters against narrow ones",
         {QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW, MMMM - WMW"), QStringLiteral("iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii"),
          QStringLiteral("llllllllllllllllllllllllllllllllllllllllllll, Ill - Ilii")}},
        {"kerning pairs and ligatures",
         {QStringLiteral("AVAVAVAVAVAV, To Ty Wa - LTAV"), QStringLiteral("ffi fl ff fj, Taffy - Office"),
          QStringLiteral("f) f] f} f? r. r, y. L' T. - V.A.T.")}},
        {"accents and combining marks",
         {QStringLiteral("Dubois-Lef\u00e8vre, Chlo\u00e9 Marie-Th\u00e9r\u00e8se - Darts & Dragons Soci\u00e9t\u00e9"),
          QStringLiteral("Zoe\u0301 e\u0308e\u0301 n\u0303, A\u030a\u0301 - O\u0302\u0323"),
          QStringLiteral("\u00c6r\u00f8sk\u00f8bing \u0141\u00f3d\u017a, \u015etefan - \u0110or\u0111e")}},
        {"Greek, Cyrillic and scripts laid out whole",
         {QStringLiteral("\u0418\u0432\u0430\u043d\u043e\u0432, \u0418\u0432\u0430\u043d - "
                         "\u041c\u043e\u0441\u043a\u0432\u0430"),
          QStringLiteral("\u03a0\u03b1\u03c0\u03b1\u03b4\u03cc\u03c0\u03bf\u03c5\u03bb\u03bf\u03c2, "
                         "\u039d\u03af\u03ba\u03bf\u03c2"),
          QStringLiteral("\u6771\u4eac\u90fd, \u5c71\u7530 - \u0645\u062d\u0645\u062f \u0639\u0644\u064a"),
          QStringLiteral("Tab\tin a name - and a very long team name after it")}},
        {"many lines of figures",
         {QStringLiteral("Surname12345, First123 - Club 123 Jr"), QStringLiteral("Surname11111, First111 - Club 111 Jr"),
          QStringLiteral("Surname88888, First888 - Club 888 Jr")}},
    };
    QFont serif(QStringLiteral("Serif"), 13);
    serif.setItalic(true);
    // The list's own font comes first, then a large one, a slanted one and a small fixed-width
    // one, so the width can't depend on one size or style.
    const QList<QFont> fonts = {pool->lstPlayers->font(), QFont(QStringLiteral("Sans Serif"), 20), serif,
                                QFont(QStringLiteral("Monospace"), 7)};
    pool->show();
    for (const QFont& font : fonts) {
        // Set before the entries go in. The expected width below reads the list's own metrics, so
        // both sides of the comparison use the same font.
        pool->lstPlayers->setFont(font);
        QFont bold = font;
        bold.setBold(true);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + font.toString().toStdString());
            QList<TPoolEntry> entries;
            // The id is taken from the size before the append, so the lines are numbered 1, 2, 3
            // and no two entries of a case share an id.
            for (const QString& line : c.lines) entries << TPoolEntry{line, int(entries.size()) + 1, 0};
            pool->SetEntries(entries);
            int widest = 0;
            for (const QString& line : c.lines) {
                const int need = 19 + QFontMetrics(bold).horizontalAdvance(line.left(1)) + 1 +
                                 pool->lstPlayers->fontMetrics().horizontalAdvance(line.mid(1));
                // Checked for each line and not just for the one with the most characters, since a
                // short line of wide letters can be the widest.
                EXPECT_GE(pool->lstPlayers->WidestLine(), need) << line.toStdString();
                widest = std::max(widest, need);
            }
            // The upper bound allows a tenth of the widest line plus ten pixels. A widest line of
            // 400 may give an item width of up to 450; without this limit a hugely oversized width
            // would pass the check above.
            EXPECT_LE(pool->lstPlayers->WidestLine(), widest + widest / 10 + 10);
        }
    }
}

// Rows taken out at once (the entries "Add to draw" placed) leave the other
// lines in their order; the line the user chose stays chosen and the view
// does not jump, and taking out the chosen line leaves none chosen.
TEST_F(PoolTest, RowsTakenOutAtOnceKeepTheOtherLinesTheChosenLineAndTheView) {
    // Every id is its row plus one, so the entry on row 120 has id 121. That makes it possible to
    // tell a row that moved from an entry that changed.
    QList<TPoolEntry> entries;
    for (int i = 0; i < 200; ++i)
        entries << TPoolEntry{QStringLiteral("Line %1").arg(i, 3, 10, QLatin1Char('0')), i + 1, 0};
    pool->SetEntries(entries);
    pool->show();
    QApplication::processEvents();
    TPoolList* list = pool->lstPlayers;
    drive::ClickRow(list, 120);
    ASSERT_EQ(list->currentRow(), 120);
    QScrollBar* bar = list->verticalScrollBar();
    // The view has to be scrolled away from the top, or a jump back to the start could not be
    // noticed.
    ASSERT_GT(bar->value(), 0);
    // Remembers the row at the upper edge of the view, to be compared after the removal.
    const int top = list->indexAt(QPoint(1, 1)).row();

    // Rows out of order and twice, rows past the chosen one and one beyond the list.
    pool->lstPlayers->RemoveRows({199, 150, 121, 150, 130, 250});
    // The six numbers passed in name four rows of the list: 150 comes twice and 250 lies past the
    // end. So 196 entries stay. The rows must be read as positions before the call, not as
    // positions that shift with each removal.
    QList<int> expected;
    for (int i = 0; i < 200; ++i)
        if (i != 121 && i != 130 && i != 150 && i != 199) expected << i + 1;
    EXPECT_EQ(Ids(), expected);
    // All the removed rows lie below row 120, so the chosen line keeps both its row and its entry.
    EXPECT_EQ(list->currentRow(), 120);
    EXPECT_EQ(pool->EntryId(list->currentRow()), 121);
    // The current row and the selection are separate states in Qt, so each is checked; one can
    // survive a removal while the other is lost.
    EXPECT_EQ(list->selectionModel()->selectedRows(), QModelIndexList{list->model()->index(120, 0)});
    // A view may put off its layout until events are handled, so the top row is read only after
    // that.
    QApplication::processEvents();
    EXPECT_EQ(list->indexAt(QPoint(1, 1)).row(), top);

    // Rows before the chosen line move it up with its entry.
    pool->lstPlayers->RemoveRows({0, 5, 10});
    // Three rows above the chosen one are gone, so 120 becomes 117 while the id stays 121, and the
    // count falls from 196 to 193.
    EXPECT_EQ(list->currentRow(), 117);
    EXPECT_EQ(pool->EntryId(list->currentRow()), 121);
    EXPECT_EQ(pool->EntryCount(), 193);

    pool->lstPlayers->RemoveRows({117});
    // The choice must not slide to the neighbour that moves into row 117, or the user would act on
    // an entry never chosen.
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_TRUE(list->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(pool->EntryCount(), 192);
}

TEST_F(PoolTest, ASinglesDrawPoolListsTheByeAndTheUndrawnPlayersOfItsTypeByName) {
    const int smith = AddPlayer(QStringLiteral("John"), QStringLiteral("Smith"), eng);
    const int devries = AddPlayer(QStringLiteral("Jan"), QStringLiteral("de Vries"), wal);
    const int adams = AddPlayer(QStringLiteral("Zed"), QStringLiteral("Adams"), eng, 0, QStringLiteral("Jr"));
    // Written in small letters to show that the order ignores case. By plain character codes
    // "Adams, Zed" would come before "adams, anne", and "de Vries" would land after "Smith".
    const int adamsA = AddPlayer(QStringLiteral("anne"), QStringLiteral("adams"), eng);
    AddPlayer(QStringLiteral("Mary"), QStringLiteral("Brown"), eng, 1);  // a woman
    QList<int> drawn;
    for (int i = 0; i < 3; ++i) drawn << AddPlayer(QStringLiteral("D%1").arg(i), QStringLiteral("Drawn"), eng);
    SetDrawType(dr8);
    // Being in the draw is what keeps these three out of the pool; in type and team they are like
    // the players that are listed.
    for (int id : drawn) play->AddEntry(id);
    AddPlayer(QStringLiteral("No"), QStringLiteral("Team"), 0);  // no Teams row: not listed

    DrawPool(0);
    // The first line is the bye, then surname, first name and team. "Jr" follows the team name,
    // not the surname, so it plays no part in the order of the surnames.
    EXPECT_EQ(Texts(), (QStringList{"bye", "adams, anne - England", "Adams, Zed - England Jr", "de Vries, Jan - Wales",
                                    "Smith, John - England"}));
    EXPECT_EQ(Ids(), (QList<int>{kByeId, adamsA, adams, devries, smith}));
    // Five lines but four players, because the count leaves out the bye.
    EXPECT_EQ(pool->labPl->text(), QStringLiteral("4 player(s)"));
    EXPECT_TRUE(pool->labPlType->isEnabled());
    EXPECT_FALSE(pool->cmbPlayerType->isEnabled());
    EXPECT_EQ(TeamLines(), (QStringList{"<select team to filter>", "England", "Wales"}))
        << "the select line and the two men's teams";
}

TEST_F(PoolTest, TheTeamFilterStepsToATeamWithTheKeysWithoutOpening) {
    const int smith = AddPlayer(QStringLiteral("John"), QStringLiteral("Smith"), eng);
    AddPlayer(QStringLiteral("Jan"), QStringLiteral("de Vries"), wal);
    SetDrawType(dr8);
    DrawPool(0);
    // The teams are read as the keys first want them, the list closed.
    QTest::keyClick(pool->cmbTeams, Qt::Key_Down);
    // A Down key on a closed combo box moves to the next line, which works only if the teams are
    // already read by then. One step leads from the select line to England.
    EXPECT_EQ(pool->cmbTeams->currentText(), QStringLiteral("England"));
    // The bye belongs to no team, yet it stays listed under a team filter.
    EXPECT_EQ(Ids(), (QList<int>{kByeId, smith}));
    pool->cmdReload->click();
    EXPECT_EQ(TeamLines(), (QStringList{"<select team to filter>", "England", "Wales"})) << "read again after a reload";
}

TEST_F(PoolTest, TheByeIsKnownByItsIdNotByItsText) {
    const int smith = AddPlayer(QStringLiteral("John"), QStringLiteral("Smith"), eng);
    // A real entrant whose name could be taken for the bye. Below his line is set to the exact
    // text "bye", and he still counts: two players with his id on that line, one with kByeId
    // there.
    const int named = AddPlayer(QStringLiteral("Bye"), QStringLiteral("Bye"), eng);
    SetDrawType(dr8);
    DrawPool(0);
    // An entry whose line reads "bye" counts as the entrant it is.
    pool->SetEntries({{QStringLiteral("bye"), named, 0}, {QStringLiteral("Smith"), smith, 0}});
    EXPECT_EQ(pool->labPl->text(), QStringLiteral("2 player(s)"));
    pool->SetEntries({{QStringLiteral("bye"), kByeId, 0}, {QStringLiteral("Smith"), smith, 0}});
    EXPECT_EQ(pool->labPl->text(), QStringLiteral("1 player(s)")) << "the bye is no entrant";
}

TEST_F(PoolTest, EntryTextsOfPairsTriplesAndTeamsOfFour) {
    const int john = AddPlayer(QStringLiteral("John"), QStringLiteral("Smith"), eng);
    const int peter = AddPlayer(QStringLiteral("Peter"), QStringLiteral("Jones"), eng);
    const int ann = AddPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"), eng);
    const int bo = AddPlayer(QStringLiteral("Bo"), QStringLiteral("Kim"), eng);
    // A pair's line is its display name followed by the full names of both players, joined with a
    // slash.
    AddPair(john, peter, QStringLiteral("Display"), eng);
    Insert(QStringLiteral("INSERT INTO Triples (Player1, Player2, Player3, PlayerType, TeamID, DisplayName) "
                          "VALUES (?, ?, ?, 0, ?, 'Trio')"),
           {john, peter, ann, eng});
    // TeamID 0 matches no team, so this triple must stay out of the list and out of the count.
    Insert(QStringLiteral("INSERT INTO Triples (Player1, Player2, Player3, PlayerType, TeamID, DisplayName) "
                          "VALUES (?, ?, ?, 0, 0, 'No team')"),
           {john, peter, ann});
    Insert(QStringLiteral("INSERT INTO FourPersTeam (Player1, Player2, Player3, Player4, PlayerType, TeamName, "
                          "Display, TeamID) VALUES (?, ?, ?, ?, 0, 'Four', 'Four of us', ?)"),
           {john, peter, ann, bo, eng});

    DrawPool(0, 1);
    EXPECT_EQ(Texts(), (QStringList{"bye", "Display - John Smith/Peter Jones"}));
    EXPECT_EQ(pool->labPl->text(), QStringLiteral("1 pair(s)"));
    // Goes through tag 15. The line shortens first names to initials, unlike those of pairs and
    // teams of four.
    DrawPool(0, 5);
    EXPECT_EQ(Texts(), (QStringList{"bye", "Trio - J.Smith/P.Jones/A.Lee"})) << "only triples with a team";
    EXPECT_EQ(pool->labPl->text(), QStringLiteral("1 triple"));
    DrawPool(0, 4);
    EXPECT_EQ(Texts(), (QStringList{"bye", "Four of us - John Smith/Peter Jones/Ann Lee/Bo Kim"}));
    EXPECT_EQ(pool->labPl->text(), QStringLiteral("1 team(s)"));
}

TEST_F(PoolTest, DoubleClicksPlaceEntriesAndTheByeAnyNumberOfTimes) {
    QList<int> ids;
    for (int i = 0; i < 3; ++i) ids << AddPlayer(QStringLiteral("P%1").arg(i), QStringLiteral("L%1").arg(i), eng);
    SetDrawType(dr8);
    DrawPool(0);
    // The bye is on row 0. Each double click fills the next free place, so two of them take both
    // places of the first box.
    DoubleClick(0);  // the bye
    DoubleClick(0);
    EXPECT_EQ(Ids().first(), kByeId) << "the bye entry stays";
    DoubleClick(Row(ids[1]));
    EXPECT_EQ(Row(ids[1]), -1);
    // FirstRound lists the places box by box, upper before lower. Index 2 is therefore the upper
    // place of box 1, the first one free after the two byes.
    EXPECT_EQ(FirstRound().mid(0, 3), (QList<int>{kByeId, kByeId, ids[1]}));
    EXPECT_EQ(pool->labPl->text(), QStringLiteral("2 player(s)"));
    // The sheet refuses an entry already drawn: it stays listed.
    pool->SetEntries({{QStringLiteral("again"), ids[1], 0}});
    // SetEntries replaced the whole list, so row 0 is now the player already drawn and no longer
    // the bye.
    DoubleClick(0);
    EXPECT_EQ(Ids(), (QList<int>{ids[1]}));
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Error: Player exists in the draw !"));
}

TEST_F(PoolTest, WithRemoveUncheckedNothingEverLeavesTheList) {
    QList<int> ids;
    for (int i = 0; i < 4; ++i) ids << AddPlayer(QStringLiteral("P%1").arg(i), QStringLiteral("L%1").arg(i), eng);
    SetDrawType(dr8);
    DrawPool(0);
    pool->chkRem->setChecked(false);
    const QList<int> before = Ids();
    pool->cmdAll->click();
    EXPECT_EQ(Ids(), before);
    // Four rows, though the pool lists five lines: "Add to draw" places the players and leaves the
    // bye for the user. The double click that follows adds the fifth row.
    EXPECT_EQ(DrawRows().size(), 4);
    DoubleClick(0);  // a bye placed
    // Ending a drag only tidies the list and places nothing by itself, so the draw stays at five
    // rows.
    pool->lstPlayersEndDrag(2, true);
    EXPECT_EQ(Ids(), before);
    EXPECT_EQ(DrawRows().size(), 5);
}

TEST_F(PoolTest, ADropTakesTheEntryOutAndItsPayloadCarriesIdAndTag) {
    const int a = AddPlayer(QStringLiteral("A"), QStringLiteral("A"), eng);
    SetDrawType(dr8);
    DrawPool(0);
    // The caller owns the returned data, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(pool->lstPlayers->EntryMimeData(Row(a)));
    const std::optional<ksm::DragPayload> payload = ksm::ReadDragPayload(data.get(), ksm::DragKind::PoolEntry);
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->Id, a);
    // Extra carries the tag, which is 0 for a singles pool.
    EXPECT_EQ(payload->Extra, 0);
    // Plays the two halves of a drag by hand: the sheet takes the entry first, and then the pool
    // hears that the drag has ended.
    play->DropPoolEntry(2, false, payload->Id);
    pool->lstPlayersEndDrag(Row(a), true);
    EXPECT_EQ(Row(a), -1);
    // Each row reads match, side and entry id. Passing false for the upper side put the entry in
    // the lower place of box 2.
    EXPECT_EQ(DrawRows(), (QStringList{QStringLiteral("2:L:%1").arg(a)}));
    pool->lstPlayersEndDrag(0, true);  // the bye never leaves
    pool->lstPlayersEndDrag(-1, true);
    EXPECT_EQ(Ids(), (QList<int>{kByeId}));
}

TEST_F(PoolTest, RoundRobinPoolsOfPlayersHaveNoByeAndOfPairsHaveOne) {
    const int a = AddPlayer(QStringLiteral("A"), QStringLiteral("Able"), eng);
    const int b = AddPlayer(QStringLiteral("B"), QStringLiteral("Baker"), wal, 1);
    const int in = AddPlayer(QStringLiteral("C"), QStringLiteral("Entrant"), eng);
    AddPlayer(QStringLiteral("W"), QStringLiteral("Woman"), wal, 1);
    // The round robin id 4 matches RoundRobinId below, and this row is what makes the player an
    // entrant to be left out.
    Insert(QStringLiteral("INSERT INTO RoundRobinLines (RRid, Groupnum, Player, Line) VALUES (4, 1, ?, 1)"), {in});
    const int pair = AddPair(a, b, QStringLiteral("AB"), eng);
    RecordingWindow window;
    // Tag 10 is the round robin pool of players and 11, further down, that of pairs. Tag, id and
    // target window are all set before LoadPool.
    pool->Tag = 10;
    pool->RoundRobinId = 4;
    pool->NotifyWindow = true;
    pool->TargetWindow = window.handle();
    pool->LoadPool();
    EXPECT_FALSE(Ids().contains(kByeId));
    // One is a man and the other a woman, so a round robin pool starts out open to all types.
    EXPECT_TRUE(Ids().contains(a) && Ids().contains(b));
    EXPECT_FALSE(Ids().contains(in)) << "entrants of the round robin are left out";
    EXPECT_TRUE(pool->cmbPlayerType->isEnabled());
    EXPECT_EQ(pool->cmbPlayerType->currentText(), QStringLiteral("<all types>"));
    // The team filter: teams of men's entries only (the list's tag is 0).
    EXPECT_EQ(TeamLines(), (QStringList{"<select team to filter>", "England"}));

    DoubleClick(Row(a));
    // The entry goes to the window as a message with its id as LParam, instead of into a draw
    // sheet. It leaves the list afterwards, just as a placed entry does.
    EXPECT_EQ(window.received, (QList<QPair<int, int>>{{KM_ADDTOROUNDROBIN, a}}));
    EXPECT_EQ(Row(a), -1);

    // Only Baker and Woman are of this type, and with no bye line that makes two entries.
    drive::Choose(pool->cmbPlayerType, 2);  // "Women"
    EXPECT_EQ(pool->EntryCount(), 2);

    pool->Tag = 11;
    pool->LoadPool();
    EXPECT_EQ(Ids(), (QList<int>{kByeId, pair}));
}

TEST_F(PoolTest, AddToDrawInAPentathlonPoolSendsExactlyTwentyPlayers) {
    // Types run 0, 1, 2, 3 in turn, so a full list of 25 shows that this pool doesn't filter by
    // type. All are in one team, which gives the filter two lines: the select line and England.
    for (int i = 0; i < 25; ++i) AddPlayer(QStringLiteral("P%1").arg(i), QStringLiteral("L%1").arg(i, 2, 10, QChar('0')), eng, i % 4);
    RecordingWindow window;
    pool->Tag = 5;
    pool->SetListTag(5);
    // NotifyWindow is not set here, unlike in the round robin case; for tag 5 the target window
    // alone is enough for the messages to be sent.
    pool->TargetWindow = window.handle();
    pool->LoadPool();
    ASSERT_EQ(pool->EntryCount(), 25);
    EXPECT_EQ(TeamLines().size(), 2) << "every player's team";
    // The players are picked at random; a fixed seed makes each run of the test pick the same
    // ones.
    ksm::setRandomSeed(3);
    pool->cmdAll->click();
    ASSERT_EQ(window.received.size(), 20);
    QSet<int> sent;
    for (const auto& m : window.received) {
        EXPECT_EQ(m.first, KM_ADDTOPENTATHLON);
        sent.insert(m.second);
    }
    // A set drops repeats, so 20 different ids mean that no player was sent twice.
    EXPECT_EQ(sent.size(), 20);
    EXPECT_EQ(pool->EntryCount(), 5);
    for (int id : Ids()) EXPECT_FALSE(sent.contains(id));

    // A double click sends one player and takes it out.
    window.received.clear();
    const int next = pool->EntryId(0);
    DoubleClick(0);
    EXPECT_EQ(window.received, (QList<QPair<int, int>>{{KM_ADDTOPENTATHLON, next}}));
    EXPECT_EQ(pool->EntryCount(), 4);
}

TEST_F(PoolTest, AddToDrawFillsTheFreePlacesAndStopsAtTheFirstRefusal) {
    QList<int> ids;
    for (int i = 0; i < 40; ++i) ids << AddPlayer(QStringLiteral("P%1").arg(i), QStringLiteral("L%1").arg(i), eng);
    SetDrawType(dr32);
    // Takes one of the 32 places, which leaves 31 free for the 39 players still in the pool.
    play->DropPoolEntry(0, true, ids[0]);  // one already drawn
    DrawPool(0);
    ASSERT_EQ(pool->EntryCount(), 40);  // the bye and 39 players
    ksm::setRandomSeed(8);
    pool->cmdAll->click();
    // HasEmptySlot returns a pair whose first part says whether any place is free.
    EXPECT_FALSE(sheet.Bracket().HasEmptySlot().first);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Failed to insert the player. Drawsheet is full !"));
    // 31 of the 39 players are placed, so 8 stay, and the bye makes 9 lines.
    EXPECT_EQ(pool->EntryCount(), 1 + 39 - 31) << "the refused entry and the rest stay listed";
    EXPECT_EQ(DrawRows().size(), 32);
    // Covers the bye as well: the run fills free places with players only.
    for (int id : Ids()) EXPECT_FALSE(FirstRound().contains(id));
}

TEST_F(PoolTest, AddToDrawIsStoredWholeOrNotAtAll) {
    QList<int> ids;
    for (int i = 0; i < 8; ++i) ids << AddPlayer(QStringLiteral("P%1").arg(i), QStringLiteral("L%1").arg(i), eng);
    SetDrawType(dr8);
    DrawPool(0);
    const QList<int> listed = Ids();
    // The fifth placement cannot be stored.
    ExecSql(db, QStringLiteral("CREATE TRIGGER fail_fifth BEFORE INSERT ON Draw WHEN (SELECT COUNT(*) FROM Draw) >= 4 "
                               "BEGIN SELECT RAISE(ABORT, 'refused by test'); END"));
    // The trigger counts rows before each insert, so four placements get through and the fifth is
    // refused. Those four must then be taken back too.
    int reloads = 0;
    // Stands in for the window's own reload. Emptying the matches makes the sheet agree with the
    // table again; otherwise the second run below would start on a sheet that still holds the
    // undone placements.
    pool->ReloadSheet = [&] {
        ++reloads;
        sheet.Bracket().ClearMatches();
    };
    // Earlier prompts are dropped so that the count of one further down covers this run alone.
    prompts().clear();
    ksm::setRandomSeed(5);
    pool->cmdAll->click();
    EXPECT_EQ(DrawRows(), QStringList{}) << "no placement of the run stays";
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(Ids(), listed) << "every entry stays listed";
    ASSERT_EQ(prompts().texts().size(), 1);
    EXPECT_TRUE(prompts().texts().first().contains(QStringLiteral("refused by test")));

    ExecSql(db, QStringLiteral("DROP TRIGGER fail_fifth"));
    // The same pool and sheet then take all eight players, which shows that the failed run left
    // nothing behind to block a new one.
    pool->cmdAll->click();
    EXPECT_EQ(DrawRows().size(), 8);
    EXPECT_EQ(Ids(), (QList<int>{kByeId}));
    EXPECT_FALSE(sheet.Bracket().HasEmptySlot().first);
}

TEST_F(PoolTest, OpenToEveryTypeADrawPoolListsTheChosenType) {
    const int man = AddPlayer(QStringLiteral("M"), QStringLiteral("Man"), eng, 0);
    const int woman = AddPlayer(QStringLiteral("W"), QStringLiteral("Woman"), wal, 1);
    SetDrawType(dr8);
    DrawPool(0);
    EXPECT_EQ(Ids(), (QList<int>{kByeId, man}));
    // Opens the draw's pool to every type, which fills and enables the type filter and lists men
    // and women together.
    pool->chkAll->click();
    EXPECT_TRUE(pool->cmbPlayerType->isEnabled());
    EXPECT_EQ(Ids(), (QList<int>{kByeId, man, woman}));
    drive::Choose(pool->cmbPlayerType, 2);
    EXPECT_EQ(Ids(), (QList<int>{kByeId, woman}));
    // Choosing a team goes back to the draw's own type, 0. Had the choice of women held, only the
    // bye would be left, since England has none.
    drive::Choose(pool->cmbTeams, QStringLiteral("England"));
    EXPECT_EQ(Ids(), (QList<int>{kByeId, man})) << "the team filter keeps to the draw's type";
    pool->chkAll->click();
    EXPECT_FALSE(pool->cmbPlayerType->isEnabled());
    EXPECT_EQ(pool->cmbPlayerType->count(), 0);
}

TEST_F(PoolTest, OnePoolForTheProgramOpeningAnotherClosesTheFirst) {
    AddPlayer(QStringLiteral("A"), QStringLiteral("A"), eng);
    // A second sheet of the same tournament, sharing the store, so the two pools differ only in
    // the draw they belong to.
    TDrawSheetModel other;
    other.Bracket().TournamentId = tid;
    TDrawPlayOwner otherPlay(other.Bracket(), store);
    // QPointer turns null when its object is destroyed, so the checks below can tell a freed pool
    // from one that is merely hidden.
    QPointer<TfrmTourplayers> first = &ShowDrawPool(*play);
    EXPECT_EQ(TournamentPool(), first.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(first->EntryCount(), 2) << "the bye and the player";
    QPointer<TfrmTourplayers> second = &ShowDrawPool(otherPlay);
    EXPECT_TRUE(first.isNull()) << "the first window's pool is closed and freed";
    EXPECT_EQ(TournamentPool(), second.data());
    CloseTournamentPool();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(TournamentPool(), nullptr);
    CloseTournamentPool();  // none open: nothing
    EXPECT_TRUE(prompts().records().isEmpty());

    // The exception must reach the caller, and the half-filled pool must be gone by then, or
    // TournamentPool would go on handing it out.
    EXPECT_THROW(ShowTournamentPool([](TfrmTourplayers&) { throw DbError(QStringLiteral("no such table")); }),
                 DbError);
    EXPECT_EQ(TournamentPool(), nullptr) << "a pool that failed to fill is not left open";

    TfrmTourplayers& rr = ShowRoundRobinPagePool();
    // This pool belongs to no draw sheet, so "Add to draw" has nothing to fill and is hidden.
    EXPECT_TRUE(rr.cmdAll->isHidden());
    EXPECT_EQ(rr.Sheet, nullptr);
    EXPECT_EQ(rr.EntryCount(), 1);
}

TEST_F(PoolTest, ADrawFilledFromThePoolIsRedrawnAtRandom) {
    QList<int> ids;
    // Seven players and one bye fill the eight places exactly.
    for (int i = 0; i < 7; ++i) ids << AddPlayer(QStringLiteral("P%1").arg(i), QStringLiteral("L%1").arg(i), eng);
    SetDrawType(dr8);
    DrawPool(0);
    DoubleClick(0);            // a bye into box 0, upper
    DoubleClick(Row(ids[0]));  // its opponent, moved on against the bye
    // The sheet and the pool are told one after the other here as well; leaving out the second
    // call would keep a drawn player listed, and "Add to draw" would try to place him again.
    play->DropPoolEntry(1, true, ids[1]);
    pool->lstPlayersEndDrag(Row(ids[1]), true);
    ksm::setRandomSeed(21);
    pool->cmdAll->click();
    EXPECT_EQ(pool->EntryCount(), 1);
    EXPECT_FALSE(sheet.Bracket().HasEmptySlot().first);
    // The first round has matches 0 to 3, so match 4 opens the second. The player who met the bye
    // in box 0 already stands in its upper place.
    EXPECT_TRUE(DrawRows().contains(QStringLiteral("4:U:%1").arg(ids[0])));
    // Eight places of the first round plus the one entry moved on.
    EXPECT_EQ(DrawRows().size(), 9);

    // The script is set up before the command starts, because the dialog runs inside it. The
    // answer to the prompt is queued ahead of the click on cmdInsert, as that click doesn't return
    // until the prompt is answered.
    AnswerEveryDialog<TfrmAutoDraw>(prompts(), [&](TfrmAutoDraw& d) {
        d.cmdDraw->click();
        prompts().answerButton(0);
        d.cmdInsert->click();
        return d.result();
    });
    QList<int> newOrder;
    // The callback reads the first round once the new draw is in, and the stored rows are compared
    // with that order afterwards.
    const int result = RandomDrawCommand(*play, nullptr, [&] { newOrder = FirstRound(); });
    ASSERT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(newOrder.size(), 8);
    EXPECT_EQ(newOrder[0], kByeId) << "the bye stays seeded";
    QStringList expected;
    // Place i belongs to match i / 2 and is upper when i is even. Index 3, for example, gives
    // "1:L:" and the id.
    for (int i = 0; i < 8; ++i) expected << QStringLiteral("%1:%2:%3").arg(i / 2).arg(i % 2 ? "L" : "U").arg(newOrder[i]);
    // The bye kept place 0, so whoever was drawn into place 1 moves on to match 4 without playing.
    expected << QStringLiteral("4:U:%1").arg(newOrder[1]);
    EXPECT_EQ(DrawRows(), expected);
}

} // namespace

// Entries another window places in the same draw leave this pool's list
// (its placed entries leave it too); with "Remove player on drop or insert"
// off the list keeps them.
TEST_F(PoolTest, EntriesPlacedByAnotherWindowLeaveTheList) {
    QList<int> ids;
    for (int i = 0; i < 6; ++i) ids << AddPlayer(QStringLiteral("P%1").arg(i), QStringLiteral("L%1").arg(i), eng);
    SetDrawType(dr8);
    DrawPool(0);
    ASSERT_TRUE(Ids().contains(ids[3]));
    {
        // Loads the tournament afresh from the database into a sheet of its own. The placement
        // thus never passes through this test's `play`, and the pool has to learn of it another
        // way.
        TStoredDraw other = LoadStoredDraw(db, tid);
        TDrawPlayOwner(*other.Sheet, other.Store, true).AddEntry(ids[3]);
    }
    EXPECT_FALSE(Ids().contains(ids[3]));
    // Six players less the one placed, plus the bye.
    EXPECT_EQ(Ids().size(), 1 + 5) << "the bye and the other five stay listed";

    pool->show();
    QTest::mouseClick(pool->chkRem, Qt::LeftButton);
    // Makes sure the click really hit the box; otherwise the last check would be testing the wrong
    // setting.
    ASSERT_FALSE(pool->chkRem->isChecked());
    {
        TStoredDraw other = LoadStoredDraw(db, tid);
        TDrawPlayOwner(*other.Sheet, other.Store, true).AddEntry(ids[4]);
    }
    EXPECT_TRUE(Ids().contains(ids[4]));
}
