#include "X01WindowFixture.h"
#include "support/KsmDrive.h"

#include "controls/KsmClickLabel.h"
#include "controls/TBgPanel.h"
#include "controls/valuespin.h"
#include "data/base/drtUtils_Settings.h"
#include "data/base/randomgen.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/objects/drtObjects_Teams.h"
#include "match/KmMessages.h"
#include "match/autoplay.h"
#include "match/ui/KsmOpponents.h"
#include "settings/keys/MatchSettings.h"
#include "support/KsmDialogScript.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTest>

namespace {

// Rows of the grid as "score/left" texts.
QStringList Rows(const TScoreGrid* g) {
    QStringList out;
    for (int r = 0; r < g->CurrentPos; ++r) out << g->Cells(0, r) + QLatin1Char('/') + g->Cells(1, r);
    return out;
}

} // namespace

class X01EntryTest : public X01WindowTest {
protected:
    void SetUp() override {
        X01WindowTest::SetUp();
        // Every checkout in these tests takes three darts.
        AnswerEveryDialog<TfrmNumDarts>(prompts(), [](TfrmNumDarts& d) { d.Choose(3); });
    }
    void TearDown() override {
        SetOpponentDrawSource({});
        X01WindowTest::TearDown();
    }

    // A best-of-5 leg match from `start`, the left side throwing first.
    TfrmMain* openMatch(int start, TMatchType type = mtSingles, int matchId = 7) {
        TfrmMain* w = open();
        configure(*w, QStringLiteral("Ann"), QStringLiteral("Bob"), 1, 2, 5, msLeft, matchId);
        for (TScoreGrid* g : {w->strScore1, w->strScore2}) {
            g->SetGameFormat(start);
            g->MatchType = type;
        }
        w->SetTurn(msLeft, false);
        return w;
    }

    // Types the text into the entry box and presses Return.
    static void visit(TfrmMain* w, const QString& score) {
        QTest::keyClicks(w->txtInput, score);
        QTest::keyClick(w->txtInput, Qt::Key_Return);
        QApplication::processEvents();
    }
    static void key(TfrmMain* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(w->txtInput, static_cast<Qt::Key>(k), mods);
        QApplication::processEvents();
    }

    int stat(int playerId, const char* column) {
        return ScalarSql(db, QStringLiteral("SELECT %1 FROM SingleStats WHERE MatchId=7 AND PlayerId=?")
                                 .arg(QString::fromLatin1(column)),
                         {playerId}, 0)
            .toInt();
    }
    // The template database with its default template and, when `ton`, a
    // template "Ton" of the one score 100 and no highest checkout.
    static void makeTemplates(bool ton) {
        ASSERT_EQ(CreateAutoplayDatabase(), 1);
        KsmConnection c(QStringLiteral("tpl"));
        ASSERT_TRUE(c.open(AutoplayDatabasePath()));
        const QSqlDatabase t = c.database();
        CreateAutoplayTable(t);
        CreateAutoplayScTable(t);
        if (!ton) return;
        ExecSql(t, QStringLiteral("INSERT INTO Autoplay (Title,RecNums,HighestOut) VALUES ('Ton',1,0)"));
        const int id = ScalarSql(t, QStringLiteral("SELECT ID FROM Autoplay WHERE Title='Ton'")).toInt();
        ExecSql(t, QStringLiteral("INSERT INTO AutoplaySc (Score,AutoplayId) VALUES (100,?)"), {id});
    }
    int dartsOutRows() { return ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE MatchId=7")).toInt(); }
};

TEST_F(X01EntryTest, EndKeyEntersTheRestWhenItIsAnOutshot) {
    TfrmMain* w = openMatch(101);
    key(w, Qt::Key_End);  // no visit yet in the leg: nothing
    EXPECT_EQ(w->strScore1->CurrentPos, 0);
    visit(w, QStringLiteral("61"));
    visit(w, QStringLiteral("0"));
    key(w, Qt::Key_End);
    EXPECT_EQ(w->strScore1->LegsWon, 1);
    EXPECT_EQ(w->txtVlegs->Caption(), QStringLiteral("1"));
    EXPECT_EQ(w->strScore1->CurrentPos, 0);  // the next leg has started

    TfrmMain* w2 = openMatch(200);
    visit(w2, QStringLiteral("41"));
    visit(w2, QStringLiteral("0"));
    prompts().clear();
    key(w2, Qt::Key_Period, Qt::KeypadModifier);  // the keypad point works as End
    EXPECT_EQ(prompts().lastText(), QStringLiteral("159 is not a legal outshot !"));
    EXPECT_EQ(Rows(w2->strScore1), QStringList{QStringLiteral("41/159")});
    EXPECT_EQ(w2->Match().ThrowingSide, msLeft);
}

TEST_F(X01EntryTest, EntryBoxCharactersSpaceAndInvalidText) {
    TfrmMain* w = openMatch(501);
    QTest::keyClicks(w->txtInput, QStringLiteral("1a2.34"));
    EXPECT_EQ(w->txtInput->text(), QStringLiteral("123"));  // letters refused, three digits at most
    key(w, Qt::Key_Backspace);
    EXPECT_EQ(w->txtInput->text(), QStringLiteral("12"));
    w->txtInput->clear();
    key(w, Qt::Key_Space);
    EXPECT_EQ(Rows(w->strScore1), QStringList{QStringLiteral("0/501")});
    EXPECT_EQ(w->Match().ThrowingSide, msRight);
    EXPECT_EQ(w->ArrowTag(msRight), 1);
    EXPECT_TRUE(w->txtInput->text().isEmpty());

    prompts().clear();
    w->txtInput->setText(QStringLiteral("-"));
    key(w, Qt::Key_Return);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Not a valid score !"));
    EXPECT_EQ(w->strScore2->CurrentPos, 0);
    EXPECT_TRUE(w->txtInput->isEnabled());

    // The on-screen keypad types, deletes and submits.
    w->txtInput->clear();
    drive::Trigger(w->mnuVirtualKeyboard);
    EXPECT_TRUE(w->panVirtKey->isVisible());
    for (const char* k : {"7", "BS", "4", "5", "1"}) w->VirtKey(QString::fromLatin1(k))->click();
    EXPECT_EQ(w->txtInput->text(), QStringLiteral("451"));
    w->VirtKey(QStringLiteral("7"))->click();
    EXPECT_EQ(w->txtInput->text(), QStringLiteral("451"));  // a fourth is not taken
    w->txtInput->setText(QStringLiteral("7"));
    w->VirtKey(QStringLiteral("ENTER"))->click();
    EXPECT_EQ(Rows(w->strScore2), QStringList{QStringLiteral("7/494")});
    w->VirtKey(QStringLiteral("H"))->click();
    EXPECT_FALSE(w->panVirtKey->isVisible());
}

TEST_F(X01EntryTest, FunctionKeyPresets) {
    ExecSql(db, QStringLiteral("DELETE FROM Fkeys"));
    for (int i = 1; i <= 13; ++i) {
        const int plain = i == 5 ? 100 : 0, shifted = i == 5 ? 45 : 0;
        ExecSql(db, QStringLiteral("INSERT INTO Fkeys (FKey,Keyvalue,Shift) VALUES (?,?,0)"),
                {i, plain == 0 ? QVariant() : QVariant(plain)});
        ExecSql(db, QStringLiteral("INSERT INTO Fkeys (FKey,Keyvalue,Shift) VALUES (?,?,1)"),
                {i, shifted == 0 ? QVariant() : QVariant(shifted)});
    }
    TfrmMain* w = openMatch(501);  // the presets are read when the window is shown
    EXPECT_EQ(w->Match().FKeyScores[4], QStringLiteral("100"));
    EXPECT_EQ(w->Match().ShiftFKeyScores[4], QStringLiteral("45"));
    key(w, Qt::Key_F4);  // no preset: nothing
    EXPECT_EQ(w->strScore1->CurrentPos, 0);
    key(w, Qt::Key_F5);
    key(w, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(Rows(w->strScore1), QStringList{QStringLiteral("100/401")});
    EXPECT_EQ(Rows(w->strScore2), QStringList{QStringLiteral("45/456")});
}

TEST_F(X01EntryTest, UndoAfterARefusedBust) {
    TfrmMain* w = openMatch(101);
    visit(w, QStringLiteral("61"));
    visit(w, QStringLiteral("0"));
    visit(w, QStringLiteral("60"));  // bust: refused, the left side throws again
    EXPECT_EQ(w->Match().ThrowingSide, msLeft);
    const QStringList before = Rows(w->strScore1);
    key(w, Qt::Key_Minus);  // the refused visit: no cell changes, the left side throws
    EXPECT_EQ(Rows(w->strScore1), before);
    EXPECT_EQ(w->Match().ThrowingSide, msLeft);
    EXPECT_EQ(w->ArrowTag(msLeft), 1);
    key(w, Qt::Key_Minus);  // then the right side's 0
    EXPECT_EQ(w->strScore2->CurrentPos, 0);
    EXPECT_EQ(w->Match().ThrowingSide, msRight);
    EXPECT_EQ(Rows(w->strScore1), before);
}

TEST_F(X01EntryTest, UndoRightAfterALegWasWonGoesBackIntoIt) {
    TfrmMain* w = openMatch(101);
    visit(w, QStringLiteral("61"));
    visit(w, QStringLiteral("20"));
    visit(w, QStringLiteral("40"));
    ASSERT_EQ(w->strScore1->LegsWon, 1);
    ASSERT_EQ(dartsOutRows(), 1);  // the leg end's row
    EXPECT_EQ(w->UndoLParam(), 2);
    key(w, Qt::Key_Minus);
    EXPECT_EQ(w->strScore1->LegsWon, 0);
    EXPECT_EQ(w->strScore1->LegNum, 0);
    EXPECT_EQ(w->strScore2->LegNum, 0);
    EXPECT_EQ(Rows(w->strScore1), QStringList{QStringLiteral("61/40")});
    EXPECT_EQ(Rows(w->strScore2), QStringList{QStringLiteral("20/81")});
    EXPECT_EQ(w->Match().ThrowingSide, msLeft);
    EXPECT_EQ(dartsOutRows(), 0);
    // The checkout again.
    visit(w, QStringLiteral("40"));
    EXPECT_EQ(w->strScore1->LegsWon, 1);
}

TEST_F(X01EntryTest, UndoOfTheFirstVisitOfALegStaysInThatLeg) {
    for (const char* first : {"0", "200"}) {  // a visit of no score, a refused one
        SCOPED_TRACE(first);
        ExecSql(db, QStringLiteral("DELETE FROM DartsOut"));
        TfrmMain* w = openMatch(101);
        visit(w, QStringLiteral("61"));
        visit(w, QStringLiteral("20"));
        visit(w, QStringLiteral("40"));  // the leg end stores its DartsOut row
        const int opener = w->Match().ThrowingSide;
        visit(w, QString::fromLatin1(first));
        EXPECT_EQ(w->UndoLParam(), opener);
        key(w, Qt::Key_Minus);
        EXPECT_EQ(w->strScore1->LegsWon, 1);
        EXPECT_EQ(w->strScore1->LegNum, 1);
        EXPECT_EQ(w->strScore2->LegNum, 1);
        EXPECT_EQ(w->strScore1->CurrentPos, 0);
        EXPECT_EQ(w->strScore2->CurrentPos, 0);
        EXPECT_EQ(w->Match().ThrowingSide, opener);
        EXPECT_EQ(dartsOutRows(), 1);
        EXPECT_EQ(w->Match().LeftUndoStack.size() + w->Match().RightUndoStack.size(), 4);
        closeAndFree(w);
    }
}

TEST_F(X01EntryTest, UndoOfTheFirstVisitOfTheMatch) {
    TfrmMain* w = openMatch(501);
    visit(w, QStringLiteral("0"));
    EXPECT_EQ(w->UndoLParam(), 0);
    key(w, Qt::Key_Minus);
    EXPECT_EQ(w->strScore1->CurrentPos, 0);
    EXPECT_TRUE(w->Match().LeftUndoStack.isEmpty());
    EXPECT_TRUE(w->Match().RightUndoStack.isEmpty());
    EXPECT_EQ(w->Match().ThrowingSide, msLeft);
    // An empty stack: nothing more, the throw stays with LastSide.
    key(w, Qt::Key_Minus);
    EXPECT_EQ(w->Match().ThrowingSide, msLeft);
    EXPECT_EQ(main->count(KM_UNDOAVAILABLE) > 0, true);
}

TEST_F(X01EntryTest, PairsCreditTheThrowerOfEachRowAndCorrections) {
    TfrmMain* w = openMatch(501, mtDoubles);
    w->strScore1->PairPlayer1 = 11;
    w->strScore1->PairPlayer2 = 12;
    w->strScore2->PairPlayer1 = 21;
    w->strScore2->PairPlayer2 = 22;
    const int left[6] = {10, 20, 30, 40, 50, 60};
    for (int v : left) {
        visit(w, QString::number(v));
        visit(w, QStringLiteral("1"));
    }
    EXPECT_EQ(stat(11, "Points"), 10 + 30 + 50);
    EXPECT_EQ(stat(12, "Points"), 20 + 40 + 60);
    EXPECT_EQ(stat(11, "Deror"), 9);
    EXPECT_EQ(stat(21, "Points"), 3);
    EXPECT_EQ(stat(22, "Points"), 3);
    // Row 2 (30) corrected to 35: PairPlayer1's points move, PairPlayer2's stay.
    prompts().answerInput(true, QStringLiteral("35"));
    w->strScore1->EditScore(2);
    EXPECT_EQ(w->strScore1->Cells(0, 2), QStringLiteral("35"));
    EXPECT_EQ(stat(11, "Points"), 95);
    EXPECT_EQ(stat(11, "Deror"), 9);
    EXPECT_EQ(stat(12, "Points"), 120);
}

TEST_F(X01EntryTest, CorrectingATonPlusLowersEachCounterOnce) {
    TfrmMain* w = openMatch(501);
    visit(w, QStringLiteral("140"));
    visit(w, QStringLiteral("0"));
    ASSERT_EQ(w->strScore1->TonPlus, 1);
    ASSERT_EQ(stat(1, "TonPlus"), 1);
    prompts().answerInput(true, QStringLiteral("60"));
    w->strScore1->EditScore(0);
    EXPECT_EQ(w->strScore1->TonPlus, 0);
    EXPECT_EQ(stat(1, "TonPlus"), 0);
    EXPECT_EQ(stat(1, "Points"), 60);
    EXPECT_EQ(w->txtVTonPlus->Caption(), QStringLiteral("0"));
}

TEST_F(X01EntryTest, ThrowsOnDoubleOffers) {
    struct Case {
        int start, first, second;
        int offered;  // -1: the box stays closed
    };
    const Case cases[] = {{101, 69, 16, 3}, {101, 40, 25, 2}, {301, 131, 120, 1}, {301, 130, 121, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start - c.first);
        TfrmMain* w = openMatch(c.start);
        drive::Trigger(w->mnuRegDoublesOn);
        visit(w, QString::number(c.first));
        visit(w, QStringLiteral("0"));
        visit(w, QString::number(c.second));
        EXPECT_EQ(w->panHitsond->isVisible(), c.offered >= 0);
        if (c.offered >= 0) {
            EXPECT_EQ(w->numThrows->AsInteger(), c.offered);
            EXPECT_TRUE(w->imgLeft->isVisible());
            QTest::keyClick(w->numThrows, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(w->numThrows, QStringLiteral("2"));
            QTest::keyClick(w->numThrows, Qt::Key_Return);
            EXPECT_FALSE(w->panHitsond->isVisible());
            EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT ThrowsOnDouble FROM Hits WHERE MatchId=7 AND PlayerId=1 "
                                                   "AND Legnum=1"))
                          .toInt(),
                      2);
            EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Hits FROM Hits WHERE MatchId=7")).toInt(), 0);
        }
        ExecSql(db, QStringLiteral("DELETE FROM Hits"));
        closeAndFree(w);
    }
    EXPECT_TRUE(RegBool(true, QStringLiteral("Settings"), QStringLiteral("regondoubles"), false));
}

TEST_F(X01EntryTest, ScoreListOpponentPlaysTheRightSide) {
    makeTemplates(false);
    TfrmMain* w = openMatch(501);
    ASSERT_EQ(w->mnuAutoplay->actions().size(), 1);  // filled when the window is made
    ksm::SendMessage(w->handle(), KM_RELOADTEMPLATES, 0, 0);
    ASSERT_EQ(w->mnuAutoplay->actions().size(), 1);
    QAction* item = w->mnuAutoplay->actions()[0];
    main->got.clear();
    drive::Trigger(item);  // chosen while the left side throws: it waits
    EXPECT_TRUE(w->Match().ComputerActive);
    EXPECT_EQ(w->stPanels[0]->text(), QStringLiteral("Autoplay ON"));
    EXPECT_EQ(w->stPanels[1]->text(), QStringLiteral("Default autoplay"));
    EXPECT_EQ(w->AutoplayImage(), 1);
    EXPECT_EQ(main->count(KM_AUTOPLAYSTATE), 1);
    EXPECT_FALSE(w->apAutoplay->Enabled());
    EXPECT_EQ(w->apAutoplay->Scores().size(), 7);

    visit(w, QStringLiteral("60"));
    EXPECT_TRUE(w->apAutoplay->Enabled());
    EXPECT_FALSE(w->txtInput->isEnabled());
    EXPECT_NE(w->ThrowingBox(), nullptr);
    EXPECT_FALSE(w->strScore2->AllowEdit);
    // The keyboard is ignored while the computer throws.
    w->txtInput->setEnabled(true);
    QTest::keyClicks(w->txtInput, QStringLiteral("5"));
    EXPECT_TRUE(w->txtInput->text().isEmpty());
    w->txtInput->setEnabled(false);

    ksm::setRandomSeed(5);
    w->apAutoplay->Throw();
    QApplication::processEvents();
    EXPECT_EQ(w->strScore2->CurrentPos, 1);
    EXPECT_EQ(w->strScore2->Cells(0, 0).toInt(), w->apAutoplay->CurrentScore());
    EXPECT_EQ(w->Match().ThrowingSide, msLeft);
    EXPECT_FALSE(w->apAutoplay->Enabled());
    EXPECT_TRUE(w->txtInput->isEnabled());
    EXPECT_EQ(w->ThrowingBox(), nullptr);
    EXPECT_TRUE(w->strScore2->AllowEdit);

    // A double click on the icon stops it.
    QTest::mouseDClick(w->AutoplayIcon, Qt::LeftButton);
    EXPECT_FALSE(w->Match().ComputerActive);
    EXPECT_EQ(w->stPanels[0]->text(), QStringLiteral("Autoplay OFF"));
    EXPECT_TRUE(w->stPanels[1]->text().isEmpty());
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(w->AutoplayImage(), 0);
}

// A window that opened maximised (the state it was closed in) showed no
// computer icon, so a computer opponent could be neither stopped nor given
// another template. At every state and size the icon stands on its panel,
// where a double click stops the computer and a right click opens the
// template menu.
TEST_F(X01EntryTest, TheComputerIconStandsOnItsPanelInEveryWindowState) {
    makeTemplates(false);
    QMdiArea area;
    area.resize(1300, 900);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    struct Case {
        const char* what;
        int storedState;  // the state the last scoring window was closed in
        std::function<void(TfrmMain&)> then;
    };
    const Case cases[] = {
        {"opened maximised", 2, {}},
        {"opened normal", 0, {}},
        {"maximised after opening", 0, [](TfrmMain& w) { w.showMaximized(); }},
        {"opened maximised, then restored", 2, [](TfrmMain& w) { w.showNormal(); }},
        {"made smaller", 0, [](TfrmMain& w) { setClientSize(w, QSize(800, 500)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ksm::setting::ScoreWindowState.write(c.storedState);
        TfrmMain* w = open(&area);
        configure(*w, QStringLiteral("Ann"), QStringLiteral("Bob"), 1, 2, 5, msLeft, 7);
        if (c.then) c.then(*w);
        QApplication::processEvents();
        ASSERT_EQ(w->mnuAutoplay->actions().size(), 1);
        // The match starts against the computer's default template.
        QAction* item = w->mnuAutoplay->actions()[0];
        ksm::SendMessage(w->handle(), KM_USETEMPLATE, item->property("Tag").toInt(), 0);
        ASSERT_EQ(w->stPanels[0]->text(), QStringLiteral("Autoplay ON"));
        EXPECT_TRUE(w->stPanels[0]->rect().contains(w->AutoplayIcon->geometry()));

        QMenu* menu = drive::ContextMenu(w->AutoplayIcon);
        EXPECT_EQ(menu, w->mnuAutoplay);
        if (menu) menu->close();
        drive::DoubleClick(w->AutoplayIcon);
        EXPECT_FALSE(w->Match().ComputerActive);
        EXPECT_EQ(w->stPanels[0]->text(), QStringLiteral("Autoplay OFF"));
        EXPECT_FALSE(item->isChecked());
        closeAndFree(w);
    }
}

// The computer's visits with fixed draws: each pick is a position in the
// template's scores as they were stored (60, 140, 26 here, not sorted), and
// the finishing model takes its hit-or-miss draws after the pick.
TEST_F(X01EntryTest, TheComputerThrowsItsFixedDrawsFromTheStoredScores) {
    makeTemplates(false);
    {
        KsmConnection c(QStringLiteral("tpl"));
        ASSERT_TRUE(c.open(AutoplayDatabasePath()));
        ExecSql(c.database(), QStringLiteral("INSERT INTO Autoplay (Title,RecNums,HighestOut) VALUES ('Fixed',3,100)"));
        const int id = ScalarSql(c.database(), QStringLiteral("SELECT ID FROM Autoplay WHERE Title='Fixed'")).toInt();
        for (int score : {60, 140, 26})
            ExecSql(c.database(), QStringLiteral("INSERT INTO AutoplaySc (Score,AutoplayId) VALUES (?,?)"), {score, id});
    }
    QList<int> draws;
    QList<std::pair<int, int>> ranges;
    SetOpponentDrawSource([&](int low, int high) {
        ranges << std::pair<int, int>{low, high};
        return draws.isEmpty() ? low : draws.takeFirst();
    });
    TfrmMain* w = openMatch(301);
    QAction* fixed = nullptr;
    for (QAction* a : w->mnuAutoplay->actions())
        if (a->text() == QStringLiteral("Fixed")) fixed = a;
    ASSERT_NE(fixed, nullptr);
    ASSERT_TRUE(fixed->isEnabled());
    drive::Trigger(fixed);
    ASSERT_EQ(w->apAutoplay->MaxOutshot(), 100);

    const std::pair<int, int> pick{0, 2}, halves{0, 1};
    struct Visit {
        QList<int> draws;
        QString row;  // the computer's row: score/left
        QList<std::pair<int, int>> ranges;
    } visits[] = {
        {{1}, QStringLiteral("140/161"), {pick}},
        {{0}, QStringLiteral("60/101"), {pick}},
        {{1}, QStringLiteral("69/32"), {pick}},            // 101 is above its checkouts: it leaves 32
        {{1, 1}, QStringLiteral("24/8"), {pick, halves}},  // a miss from 32 leaves 8
    };
    QStringList rows;
    for (const Visit& v : visits) {
        visit(w, QStringLiteral("0"));
        ASSERT_TRUE(w->apAutoplay->Enabled());
        draws = v.draws;
        ranges.clear();
        w->apAutoplay->Throw();
        QApplication::processEvents();
        rows << v.row;
        EXPECT_EQ(Rows(w->strScore2), rows);
        EXPECT_EQ(ranges, v.ranges) << v.row.toStdString();
        EXPECT_TRUE(draws.isEmpty()) << v.row.toStdString();
    }
    // A hit from 8: the computer wins the leg, stored with its checkout.
    visit(w, QStringLiteral("0"));
    draws = {2, 0};
    w->apAutoplay->Throw();
    QApplication::processEvents();
    EXPECT_EQ(w->strScore2->LegsWon, 1);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Outshot FROM DartsOut WHERE MatchId=7 AND PlayerId=2")).toInt(), 8);
}

TEST_F(X01EntryTest, TheThrowsOnDoubleBoxPausesTheComputer) {
    makeTemplates(false);
    TfrmMain* w = openMatch(170);  // no pick of the default list can bust the computer
    drive::Trigger(w->mnuRegDoublesOn);
    drive::Trigger(w->mnuAutoplay->actions()[0]);
    visit(w, QStringLiteral("138"));  // 32 left
    ASSERT_TRUE(w->apAutoplay->Enabled());
    // From 170 one visit in ten is the maximum checkout, which would end the
    // leg; a fixed seed keeps the computer's visit an ordinary one.
    ksm::setRandomSeed(5);
    w->apAutoplay->Throw();
    QApplication::processEvents();
    ASSERT_EQ(w->strScore2->CurrentPos, 1);
    visit(w, QStringLiteral("16"));  // the box opens: the computer waits
    ASSERT_TRUE(w->panHitsond->isVisible());
    EXPECT_FALSE(w->Match().ComputerActive);
    EXPECT_FALSE(w->apAutoplay->Enabled());
    w->numThrows->setText(QStringLiteral("0"));  // 0 closes without storing
    QTest::keyClick(w->numThrows, Qt::Key_Return);
    EXPECT_FALSE(w->panHitsond->isVisible());
    EXPECT_TRUE(w->Match().ComputerActive);
    EXPECT_TRUE(w->apAutoplay->Enabled());
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Hits")).toInt(), 0);
}

// Another window may wait for an answer inside its unit of work (an import
// asking whether to keep what it read). The computer must not store its
// visit inside that unit: Cancel would take the visit back with the import
// while the board still shows it. It throws once the unit is over.
TEST_F(X01EntryTest, TheComputerWaitsWhileAnotherUnitOfWorkIsOpen) {
    makeTemplates(false);
    TfrmMain* w = openMatch(501);
    drive::Trigger(w->mnuAutoplay->actions()[0]);
    visit(w, QStringLiteral("60"));
    ASSERT_TRUE(w->apAutoplay->Enabled());
    w->apAutoplay->SetInterval(5);
    // The match's resume point, as stored.
    const auto restorePoint = [&] {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM Restore ORDER BY ID")));
        QStringList values;
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
        return values.join(QLatin1Char('|')).toStdString();
    };
    const std::string before = restorePoint();
    {
        KsmTransaction other(db);
        QTest::qWait(150);  // thirty ticks of the computer's timer
        EXPECT_EQ(w->strScore2->CurrentPos, 0);
        other.rollback();
    }
    QTRY_COMPARE(w->strScore2->CurrentPos, 1);
    QApplication::processEvents();
    EXPECT_NE(restorePoint(), before);  // its visit is stored, outside the undone unit
}

TEST_F(X01EntryTest, TeamPlayerIdStaysInsideTheEntry) {
    TfrmMain* w = openMatch(501);
    EXPECT_EQ(w->TeamPlayerId(1, true), 0);  // no team entry
    auto team = std::make_shared<TKsmTeamData>();
    team->FCount = 2;
    for (int i = 0; i < 2; ++i) team->SetPlayerId(i, 40 + i, false);
    w->Match().LeftTeam = team;
    EXPECT_EQ(w->TeamPlayerId(1, true), 40);
    EXPECT_EQ(w->TeamPlayerId(2, true), 41);
    for (int n : {0, 3, 14, -1}) EXPECT_EQ(w->TeamPlayerId(n, true), 0) << n;
    EXPECT_EQ(w->TeamPlayerId(1, false), 0);
}

TEST_F(X01EntryTest, UseTemplateWhileTheRightSideThrowsStartsAtOnce) {
    // A template of one score: the computer throws it every visit.
    makeTemplates(true);
    TfrmMain* w = openMatch(501);
    ksm::SendMessage(w->handle(), KM_RELOADTEMPLATES, 0, 0);
    ASSERT_EQ(w->mnuAutoplay->actions().size(), 2);
    QAction* ton = w->mnuAutoplay->actions()[1];  // ordered by title
    ASSERT_EQ(ton->text(), QStringLiteral("Ton"));
    visit(w, QStringLiteral("60"));
    ksm::SendMessage(w->handle(), KM_USETEMPLATE, ton->property("Tag").toInt(), 1);
    EXPECT_TRUE(ton->isChecked());
    EXPECT_TRUE(w->apAutoplay->Enabled());
    EXPECT_EQ(w->apAutoplay->MaxOutshot(), 60);  // the template has none
    w->apAutoplay->Throw();
    QApplication::processEvents();
    EXPECT_EQ(Rows(w->strScore2), QStringList{QStringLiteral("100/401")});
    // The left side's next visit gives the computer the throw again.
    visit(w, QStringLiteral("60"));
    EXPECT_TRUE(w->apAutoplay->Enabled());
    // Unchecking the item stops it at once.
    drive::Trigger(ton);
    EXPECT_FALSE(w->Match().ComputerActive);
    EXPECT_FALSE(w->apAutoplay->Enabled());
    EXPECT_TRUE(w->txtInput->isEnabled());
    // The keypad fits the middle panel.
    drive::Trigger(w->mnuVirtualKeyboard);
    QApplication::processEvents();
    EXPECT_LE(w->panVirtKey->width(), w->panMiddle->width());
    EXPECT_TRUE(w->VirtKey(QStringLiteral("ENTER"))->isVisible());
    EXPECT_FALSE(w->grab().isNull());
}

// A template's title with "&" reads as it is stored in the menu and in the
// status bar once chosen.
TEST_F(X01EntryTest, ATemplateTitleWithAnAmpersandReadsAsStored) {
    makeTemplates(true);
    {
        KsmConnection c(QStringLiteral("tpl"));
        ASSERT_TRUE(c.open(AutoplayDatabasePath()));
        ExecSql(c.database(), QStringLiteral("UPDATE Autoplay SET Title='Ton & Bust' WHERE Title='Ton'"));
    }
    TfrmMain* w = openMatch(501);
    ksm::SendMessage(w->handle(), KM_RELOADTEMPLATES, 0, 0);
    QStringList shown;
    for (QAction* a : w->mnuAutoplay->actions()) shown << drive::Shown(a->text());
    ASSERT_TRUE(shown.contains(QStringLiteral("Ton & Bust"))) << shown.join(QLatin1Char('|')).toStdString();
    drive::Trigger(w->mnuAutoplay->actions()[static_cast<int>(shown.indexOf(QStringLiteral("Ton & Bust")))]);
    EXPECT_EQ(w->stPanels[1]->text(), QStringLiteral("Ton & Bust"));
}

TEST_F(X01EntryTest, ARefusedComputerVisitLeavesItTheThrow) {
    makeTemplates(true);
    TfrmMain* w = openMatch(101);
    QAction* ton = w->mnuAutoplay->actions()[1];
    drive::Trigger(ton);
    visit(w, QStringLiteral("60"));
    prompts().clear();
    w->apAutoplay->Throw();  // 100 from 101 busts
    QApplication::processEvents();
    EXPECT_EQ(w->strScore2->CurrentPos, 0);
    EXPECT_EQ(w->Match().ThrowingSide, msRight);
    EXPECT_TRUE(w->apAutoplay->Enabled());  // it throws again on its next tick
    EXPECT_FALSE(w->txtInput->isEnabled());
}

TEST_F(X01EntryTest, KeypadOperatorKeys) {
    TfrmMain* w = openMatch(101);
    QTest::keyClicks(w->txtInput, QStringLiteral("12"));
    key(w, Qt::Key_Asterisk, Qt::KeypadModifier);  // the caret one to the left
    EXPECT_EQ(w->txtInput->cursorPosition(), 1);
    w->txtInput->end(false);
    key(w, Qt::Key_Slash, Qt::KeypadModifier);  // one character deleted
    EXPECT_EQ(w->txtInput->text(), QStringLiteral("1"));
    // "+" moves to the throws-on-double box while it is open.
    drive::Trigger(w->mnuRegDoublesOn);
    w->txtInput->clear();
    visit(w, QStringLiteral("69"));
    visit(w, QStringLiteral("0"));
    visit(w, QStringLiteral("16"));
    ASSERT_TRUE(w->panHitsond->isVisible());
    w->txtInput->setFocus();
    key(w, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(w->numThrows->selectedText(), w->numThrows->text());
    // The keypad "-" undoes like the main keyboard's.
    key(w, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(w->strScore1->PointsLeft, 32);
}
