/*
 * Opens real match windows and checks what they show, what they store and what they tell the main
 * window. The tests of stored settings write their values before open(), so that the new window
 * comes up with them; tests that need a match then call configure() for the players, the starter
 * and the match id. After that they act through direct calls, mouse clicks and menu triggers, and
 * read the outcome from labels, panels, grids and the Match() state. Messages to the main window
 * collect in main->got, which some tests clear just before the step whose messages they count.
 */
#include "X01WindowFixture.h"
#include "support/KsmDrive.h"

#include "controls/KsmClickLabel.h"
#include "controls/TBgPanel.h"
#include "data/base/drtUtils_Settings.h"
#include "match/KmMessages.h"
#include "match/drtRules.h"
#include "platform/KsmSettings.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QTest>

namespace {
// The colour expected wherever no area colour is stored: on the four background panels and behind
// the grids' dart counts.
const QColor kDarkGrey(0x28, 0x28, 0x28);
}

// With nothing stored, each value checked here is a built-in default. A changed default therefore
// shows up in this test first.
TEST_F(X01WindowTest, FirstStartWithEmptySettings) {
    TfrmMain* w = open();
    // The window must be shown and the events processed first: isVisible() is true only once the
    // window itself is shown, and pending layout work has to run before sizes are read.
    w->show();
    QApplication::processEvents();
    // Design client 784 x 522 within the window's minimum of 790 x 480.
    EXPECT_EQ(w->ClientSize().height(), 522);
    // The frame is the outer width less the client width, so the expected width is 784 plus the
    // frame, but at least 790. A frame of 2 gives 786 and thus 790; a frame of 16 gives 800.
    EXPECT_EQ(w->width(), std::max(790, 784 + w->width() - w->ClientSize().width()));
    EXPECT_GE(w->width(), 790);
    EXPECT_GE(w->height(), 480);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Player A v Player B"));
    EXPECT_EQ(w->stPanels[0]->text(), QStringLiteral("Autoplay OFF"));
    EXPECT_EQ(w->windowTag(), KM_TAG_X01);
    EXPECT_EQ(w->parentWindow(), main->handle());

    EXPECT_TRUE(w->VSnitt->isVisible());
    EXPECT_TRUE(w->HSnitt->isVisible());
    EXPECT_EQ(w->AverageSize(), 1);
    EXPECT_FALSE(w->Match().SoundOn);
    EXPECT_FALSE(w->Match().RegisterDoubles);
    EXPECT_EQ(w->Match().ImportDarts, -1);
    EXPECT_EQ(w->Match().ScorePrefix, QStringLiteral("an_"));
    EXPECT_EQ(w->Match().MatchEndPrefix, QStringLiteral("gsm"));
    for (TScoreGrid* g : {w->strScore1, w->strScore2}) {
        EXPECT_EQ(g->VisibleRows(), 5);
        EXPECT_EQ(g->ScoreColor(), QColor(255, 0, 0));
        EXPECT_EQ(g->LeftColor(), QColor(0, 0, 0));
        EXPECT_EQ(g->TonColor, QColor(0, 0, 255));
        EXPECT_EQ(g->MaxColor(), QColor(0, 0, 255));
        EXPECT_EQ(g->DividerColor(), QColor(192, 192, 192));
        EXPECT_TRUE(g->ShowDivider());
        EXPECT_EQ(g->MaxValueFrom(), 180);
        EXPECT_EQ(g->NumDartsBgColor, kDarkGrey);
        EXPECT_EQ(g->TonValue, 100);
        EXPECT_EQ(g->TonPlusValue, 140);
    }
    for (TBgPanel* p : {w->panTop, w->panMiddle, w->panDataLeft, w->panDataRight})
        EXPECT_EQ(p->Color(), kDarkGrey) << p->objectName().toStdString();
    EXPECT_EQ(w->labPlayerL->Caption(), QStringLiteral("PLAYER"));
    EXPECT_EQ(w->VSnitt->Caption(), QStringLiteral("0.00"));
    EXPECT_EQ(w->VSnitt->Header(), QStringLiteral("AVERAGE"));
    EXPECT_EQ(w->txtVlegs->Header(), QStringLiteral("LEGS"));
    EXPECT_FALSE(w->Vsets->isVisible());
    EXPECT_FALSE(w->txtScoreL->isVisible());
    EXPECT_FALSE(w->txtPPointsL->isVisible());
    EXPECT_EQ(w->StatsPanelsMode(), 0);
    EXPECT_TRUE(w->TopPanelAtTop());
    // The computer icon: 16 x 16 at the right end of panel 0, 1 pixel down,
    // inside the panel at the status bar's least height.
    EXPECT_EQ(w->AutoplayIcon->geometry(), QRect(w->stPanels[0]->width() - 17, 1, 16, 16));

    // An open window keeps the recovery flag set. The closing test further down shows that the
    // flag falls with the last window.
    EXPECT_TRUE(GetRecoveryFlag());
    EXPECT_EQ(main->count(KM_MATCHOPENED), 1);
}

// The stored values differ from the defaults checked in the first test, such as 7 rows instead of
// 5 or 171 instead of 180, so a setting that is not read cannot pass unnoticed.
TEST_F(X01WindowTest, StoredSettingsAreApplied) {
    WriteRegInt(QStringLiteral("Settings"), QStringLiteral("Rows"), 7);
    WriteRegBool(QStringLiteral("Average"), QStringLiteral("ShowAverages"), false);
    WriteRegInt(QStringLiteral("Settings"), QStringLiteral("AveSize"), 0);
    WriteRegBool(QStringLiteral("Settings"), QStringLiteral("SoundOn"), true);
    WriteRegBool(QStringLiteral("Average"), QStringLiteral("DartsOnDoubles"), true);
    WriteRegBool(QStringLiteral("Settings"), QStringLiteral("Throwforbull"), true);
    WriteRegInt(QStringLiteral("Settings"), QStringLiteral("MaxValFrom"), 171);
    WriteRegString(QStringLiteral("Settings"), QStringLiteral("ScorePre"), QStringLiteral("xx_"));
    WriteRegInt(QStringLiteral("Settings"), QStringLiteral("SCwidth"), 900);
    WriteRegInt(QStringLiteral("Settings"), QStringLiteral("SCheight"), 300);  // below the minimum
    TfrmMain* w = open();
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->strScore1->VisibleRows(), 7);
    EXPECT_EQ(w->strScore2->VisibleRows(), 7);
    EXPECT_FALSE(w->VSnitt->isVisible());
    EXPECT_EQ(w->AverageSize(), 0);
    EXPECT_TRUE(w->Match().SoundOn);
    EXPECT_TRUE(w->Match().RegisterDoubles);
    EXPECT_TRUE(w->Match().BullNotice);
    EXPECT_EQ(w->strScore2->MaxValueFrom(), 171);
    EXPECT_EQ(w->Match().ScorePrefix, QStringLiteral("xx_"));
    // The stored width of 900 is above the minimum of 790 and stays; the stored height of 300 is
    // raised to 480.
    EXPECT_EQ(w->size(), QSize(900, 480));
}

TEST_F(X01WindowTest, StoredColoursReachTheirLabelGroups) {
    // One stored colour name, the Id of the labels it must reach, and the THLabel getter that
    // reads the colour it sets. The member pointer lets one loop check four different colours.
    struct Case {
        const char* ident;
        int id;
        QColor (THLabel::*get)() const;
    };
    // Four colours (header, header font, body, font) for each of the two groups, Ids 1000 and 100.
    // Each name may change one colour of one group.
    const Case cases[] = {{"Bground", 1000, &THLabel::HeaderColor},  {"Fground", 1000, &THLabel::HeaderFontColor},
                          {"BgroundHS", 100, &THLabel::HeaderColor}, {"FgroundHS", 100, &THLabel::HeaderFontColor},
                          {"BgroundV", 1000, &THLabel::Color},       {"FgroundV", 1000, &THLabel::FontColor},
                          {"BgroundS", 100, &THLabel::Color},        {"FgroundS", 100, &THLabel::FontColor}};
    for (const Case& c : cases) {
        // $00BBGGRR: 0x00336699 is red 0x99, green 0x66, blue 0x33.
        WriteRegInt(QStringLiteral("Colours"), QString::fromLatin1(c.ident), 0x00336699);
        TfrmMain* w = open();
        const QColor want(0x99, 0x66, 0x33);
        for (THLabel* l : w->Client()->findChildren<THLabel*>()) {
            // Labels outside the group are checked as well, through the same getter, so a colour
            // that spills over into the other group fails here.
            if (l->Id() == c.id) EXPECT_EQ((l->*c.get)(), want) << c.ident;
            else EXPECT_NE((l->*c.get)(), want) << c.ident << " Id " << l->Id();
        }
        // A window recolouring by group never reaches the county counters.
        w->ColorLabelsById(Qt::green, 1000, true);
        // Both groups are painted green, so the two black counters below prove that they belong to
        // neither, while txtVTons and Hsets prove that the calls took effect.
        w->ColorLabelsById(Qt::green, 100, true);
        EXPECT_EQ(w->txtScoreL->Color(), QColor(Qt::black));
        EXPECT_EQ(w->txtPPointsR->Color(), QColor(Qt::black));
        EXPECT_EQ(w->txtVTons->Color(), QColor(Qt::green));
        EXPECT_EQ(w->Hsets->Color(), QColor(Qt::green));
        delete w;
        // The stored colour must go before the next round. If Bground stayed, the labels with Id
        // 1000 would still have that header colour in the BgroundHS round, where only Id 100 may
        // have it.
        ksm::SettingsFile().remove(QStringLiteral("Colours"), QString::fromLatin1(c.ident));
    }
}

TEST_F(X01WindowTest, AreaColoursAndScoreColour) {
    // Stored colours hold red in the lowest byte: 0x0000FF is red and 0xFF0000 is blue. The three
    // names reach the top panel, the left data panel and the grids' dart count background; the
    // right data panel has no stored value here and keeps the dark grey.
    WriteRegInt(QStringLiteral("Colours"), QStringLiteral("BgroundMainT"), 0x0000FF);
    WriteRegInt(QStringLiteral("Colours"), QStringLiteral("BgroundMainL"), 0x00FF00);
    WriteRegInt(QStringLiteral("Colours"), QStringLiteral("BgroundMainM"), 0xFF0000);
    // A stored ScoreColour gives way to clScores (red unless stored).
    WriteRegInt(QStringLiteral("Colours"), QStringLiteral("ScoreColour"), 0x00FF00);
    TfrmMain* w = open();
    EXPECT_EQ(w->panTop->Color(), QColor(255, 0, 0));
    EXPECT_EQ(w->panDataLeft->Color(), QColor(0, 255, 0));
    EXPECT_EQ(w->panDataRight->Color(), kDarkGrey);
    EXPECT_EQ(w->strScore1->NumDartsBgColor, QColor(0, 0, 255));
    EXPECT_EQ(w->strScore1->ScoreColor(), QColor(255, 0, 0));
    // The first window goes before clScores is written, and a new one is opened to pick it up.
    // With clScores stored the score colour follows it, although ScoreColour is still stored too.
    delete w;
    WriteRegInt(QStringLiteral("Colours"), QStringLiteral("clScores"), 0x008000);
    w = open();
    EXPECT_EQ(w->strScore2->ScoreColor(), QColor(0, 0x80, 0));
}

// One stored file name, WallpaperTop, supplies the picture for all four panels, and a stored
// TiledTop of 1 comes out as pmCentred.
TEST_F(X01WindowTest, WallpaperOnTheFourPanels) {
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString file = tempPath(QStringLiteral("wall.png"));
    // Stops here if the picture cannot be written, since a missing file leaves the panels
    // unchanged and the checks below would blame the window.
    ASSERT_TRUE(img.save(file));
    WriteRegString(QStringLiteral("Layout"), QStringLiteral("WallpaperTop"), file);
    WriteRegInt(QStringLiteral("Layout"), QStringLiteral("TiledTop"), 1);
    TfrmMain* w = open();
    for (TBgPanel* p : {w->panTop, w->panMiddle, w->panDataLeft, w->panDataRight}) {
        EXPECT_TRUE(p->HasPicture());
        EXPECT_EQ(p->PictureMode(), pmCentred);
    }
    // A missing file changes nothing; an empty name removes the pictures.
    w->SetScoreWindowWallpaper(tempPath(QStringLiteral("gone.png")), 2);
    EXPECT_TRUE(w->panMiddle->HasPicture());
    // The call with the missing file also carried a mode of its own, which must not be taken over
    // without its picture.
    EXPECT_EQ(w->panMiddle->PictureMode(), pmCentred);
    w->SetScoreWindowWallpaper(QString(), 0);
    for (TBgPanel* p : {w->panTop, w->panMiddle, w->panDataLeft, w->panDataRight}) EXPECT_FALSE(p->HasPicture());
}

// The right side starts here, against the default of the left, so that the starter's marks cannot
// be right by accident. The ids 11, 12 and 77 are distinct so that a mix-up shows.
TEST_F(X01WindowTest, CreatorConfiguresABestOfFiveLegMatch) {
    TfrmMain* w = open();
    configure(*w, QStringLiteral("Anna Berg"), QStringLiteral("Carl Dahl"), 11, 12, 5, msRight, 77);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Anna Berg v Carl Dahl"));
    EXPECT_EQ(w->labPlayerL->Caption(), QStringLiteral("ANNA BERG"));
    EXPECT_EQ(w->labPlayerR->Caption(), QStringLiteral("CARL DAHL"));
    EXPECT_EQ(w->strScore1->MatchId, 77);
    EXPECT_EQ(w->strScore2->MatchId, 77);
    EXPECT_EQ(w->labBestOf->text(), QStringLiteral("Best of 5 legs."));
    EXPECT_EQ(w->stPanels[2]->text(), QStringLiteral("Best of 5 legs."));
    EXPECT_EQ(w->labBestOf->x(), (w->panTop->width() - w->labBestOf->width()) / 2);
    // QRect::bottom() is the last row inside the rectangle, so adding 2 leaves one free row. A
    // label from row 10 with height 20 ends at row 29, and the text below it starts at 31.
    EXPECT_EQ(w->labBestOf->y(), w->txtVlegs->geometry().bottom() + 2);
    // The starter's arrow is lit and its label carries the leg-opener mark.
    EXPECT_EQ(w->Match().ThrowingSide, msRight);
    EXPECT_EQ(w->ArrowTag(msRight), 1);
    EXPECT_EQ(w->ArrowTag(msLeft), 0);
    EXPECT_TRUE(w->labPlayerR->Marker());
    EXPECT_FALSE(w->labPlayerL->Marker());
    EXPECT_FALSE(w->strScore1->StartedMatch);
    EXPECT_TRUE(w->strScore2->StartedMatch);
    // The thrower's frame takes the border colour (yellow unless stored).
    EXPECT_EQ(w->panScoreR->Color(), QColor(255, 255, 0));
    // The side that is not throwing blends into the middle panel, so the frame is seen around the
    // thrower only.
    EXPECT_EQ(w->panScoreL->Color(), w->panMiddle->Color());
    // Shown: the set-start ids are the players'.
    EXPECT_EQ(w->Match().SetStartLeftId, 11);
    EXPECT_EQ(w->Match().SetStartRightId, 12);
    // The checkout suggestion of 501 is empty: both panels stay hidden.
    EXPECT_FALSE(w->panShotL->isVisible());
}

// Until a visit is entered in the leg, switching the turn also changes who opens it. Afterwards it
// moves the arrow alone.
TEST_F(X01WindowTest, ToggleTurnMovesArrowAndOpenerBeforeTheFirstVisit) {
    TfrmMain* w = open();
    configure(*w, QStringLiteral("A"), QStringLiteral("B"), 1, 2, 5, msLeft, 1);
    // A half-typed score belongs to the side that was throwing, so the switch must empty the
    // field.
    w->txtInput->setText(QStringLiteral("12"));
    drive::Click(w->arrow2);
    EXPECT_EQ(w->Match().ThrowingSide, msRight);
    EXPECT_EQ(w->ArrowTag(msRight), 1);
    EXPECT_EQ(w->ArrowTag(msLeft), 0);
    EXPECT_TRUE(w->labPlayerR->Marker());
    EXPECT_FALSE(w->labPlayerL->Marker());
    EXPECT_TRUE(w->txtInput->text().isEmpty());
    EXPECT_EQ(w->panScoreR->Color(), QColor(255, 255, 0));

    // After a visit in the leg the marks stay with the leg's opener.
    w->strScore2->AutoplayOn = true;
    // The visit goes straight into the right grid and takes it from 501 to 441. From here on the
    // leg has a visit, which fixes its opener.
    ASSERT_TRUE(w->strScore2->EnterScore(60, 3, false, -1));
    drive::Click(w->Arrow1);
    EXPECT_EQ(w->ArrowTag(msLeft), 1);
    EXPECT_TRUE(w->labPlayerR->Marker());
    EXPECT_FALSE(w->labPlayerL->Marker());
    // The checkout suggestion of the side with 441 left stays empty; 100 left shows one.
    w->strScore1->PointsLeft = 100;
    w->SetTurn(msLeft, true);
    EXPECT_EQ(w->panShotL->text(), CheckoutHint(100));
    EXPECT_TRUE(w->panShotL->isVisible());
    WriteRegBool(QStringLiteral("Settings"), QStringLiteral("ShowOutshotTip"), false);
    // The same side still has 100 left, so only the setting just written can hide the panel, and
    // it takes effect at this next SetTurn.
    w->SetTurn(msLeft, true);
    EXPECT_FALSE(w->panShotL->isVisible());
}

TEST_F(X01WindowTest, SetTurnOnAMinimizedWindowSaysSoFirst) {
    TfrmMain* w = open();
    configure(*w, QStringLiteral("A"), QStringLiteral("B"), 1, 2, 5, msLeft, 1);
    EXPECT_TRUE(prompts().records().isEmpty());
    w->showMinimized();
    QApplication::processEvents();
    w->SetTurn(msRight, false);
    // Asserted rather than expected, because the next line reads the first record and needs it to
    // exist.
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(prompts().records()[0].text, QStringLiteral("MINIMIZED"));
    // The message does not replace the switch: the turn has still passed to the right side.
    EXPECT_EQ(w->ArrowTag(msRight), 1);
}

TEST_F(X01WindowTest, ResetMatchEmptiesTheStacks) {
    TfrmMain* w = open();
    configure(*w, QStringLiteral("A"), QStringLiteral("B"), 1, 2, 5, msRight, 1);
    // The stacks, last side, history text and arrow are altered by hand, without playing a visit,
    // so that each has something for ResetMatch to undo.
    w->Match().SideStack << true;
    w->Match().LeftUndoStack << TUndo{};
    w->Match().LastSide = msRight;
    w->stPanels[4]->setText(QStringLiteral("15 18"));
    w->Arrow1->setEnabled(false);
    main->got.clear();
    w->ResetMatch();
    // The reset goes back to the left side, not to the starter given to configure(), which was the
    // right.
    EXPECT_EQ(w->Match().ThrowingSide, msLeft);
    EXPECT_EQ(w->Match().LastSide, msLeft);
    EXPECT_TRUE(w->Match().SideStack.isEmpty());
    EXPECT_TRUE(w->Match().LeftUndoStack.isEmpty());
    EXPECT_TRUE(w->stPanels[4]->text().isEmpty());
    EXPECT_TRUE(w->Arrow1->isEnabled());
    EXPECT_EQ(main->count(KM_UNDOAVAILABLE), 1);
}

// The recovery flag is shared by all match windows, so closing one may not clear it while another
// match still runs.
TEST_F(X01WindowTest, ClosingKeepsTheRecoveryFlagWhileAnotherWindowIsOpen) {
    TfrmMain* a = open();
    TfrmMain* b = open();
    a->show();
    b->show();
    main->got.clear();
    // A QPointer turns null when its object is deleted, so it can be tested after the window is
    // gone, where the plain pointer could not be used.
    QPointer<TfrmMain> pa(a);
    closeAndFree(a);
    EXPECT_TRUE(pa.isNull());  // freed on close
    EXPECT_TRUE(GetRecoveryFlag());
    EXPECT_EQ(main->count(KM_MATCHCLOSED), 1);
    QPointer<TfrmMain> pb(b);
    closeAndFree(b);
    EXPECT_TRUE(pb.isNull());
    EXPECT_FALSE(GetRecoveryFlag());
    EXPECT_EQ(main->count(KM_MATCHCLOSED), 2);
}

TEST_F(X01WindowTest, ClosingStoresSizeAndState) {
    TfrmMain* w = open();
    w->show();
    // This size lies above the minimum of 790 x 480, so it is stored and restored without being
    // adjusted.
    w->resize(850, 600);
    QApplication::processEvents();
    closeAndFree(w);
    EXPECT_EQ(RegInt(true, QStringLiteral("Settings"), QStringLiteral("SCwidth"), 0), 850);
    EXPECT_EQ(RegInt(true, QStringLiteral("Settings"), QStringLiteral("SCheight"), 0), 600);
    // The fallback of -1 tells a stored 0 from an entry that was never written.
    EXPECT_EQ(RegInt(true, QStringLiteral("Settings"), QStringLiteral("WMs"), -1), 0);
    // The next window opens at that size.
    TfrmMain* next = open();
    EXPECT_EQ(next->size(), QSize(850, 600));
}

TEST_F(X01WindowTest, AverageMenuItems) {
    TfrmMain* w = open();
    configure(*w, QStringLiteral("A"), QStringLiteral("B"), 1, 2, 5, msLeft, 1);
    // The default size is the large one, so its width is measured before the menu changes it and
    // serves as the reference for the way back.
    const int large = w->VSnitt->BodyGeometry().width();
    drive::Trigger(w->mnuAveNormal);
    EXPECT_EQ(w->AverageSize(), 0);
    // The width is a share of the design client width in whole numbers: 784000 / 8886 is 88, with
    // the rest dropped.
    EXPECT_EQ(w->VSnitt->BodyGeometry().width(), 784 * 1000 / 8886);
    EXPECT_LT(w->VSnitt->BodyGeometry().width(), large);
    EXPECT_EQ(w->HSnitt->BodyGeometry().width(), w->VSnitt->BodyGeometry().width());
    drive::Trigger(w->mnuHideAverages);
    EXPECT_FALSE(w->VSnitt->isVisible());
    EXPECT_FALSE(w->HSnitt->isVisible());
    drive::Trigger(w->mnuShowAverages);
    EXPECT_TRUE(w->HSnitt->isVisible());
    drive::Trigger(w->mnuAveLarge);
    EXPECT_EQ(w->VSnitt->BodyGeometry().width(), large);
    // Nothing of the size is stored by the menu.
    EXPECT_EQ(RegInt(true, QStringLiteral("Settings"), QStringLiteral("AveSize"), -1), -1);
}

TEST_F(X01WindowTest, ActivationTellsTheMainWindow) {
    QMdiArea area;
    area.resize(1600, 700);
    area.show();
    TfrmMain* a = open(&area);
    TfrmMain* b = open(&area);
    configure(*a, QStringLiteral("A"), QStringLiteral("B"), 1, 2, 5, msLeft, 1);
    configure(*b, QStringLiteral("C"), QStringLiteral("D"), 3, 4, 5, msLeft, 2);
    // Each opens centred in the area.
    EXPECT_EQ(a->pos(), QPoint((area.viewport()->width() - a->width()) / 2, (area.viewport()->height() - a->height()) / 2));
    // The first window is made active and its messages are cleared away, so that the counts below
    // cover just the change from one window to the other.
    area.setActiveSubWindow(a);
    QApplication::processEvents();
    main->got.clear();
    area.setActiveSubWindow(b);
    QApplication::processEvents();
    // a is left (computer state off), b is entered (undo state and its
    // computer state, off too: no template is in use).
    EXPECT_EQ(main->count(KM_AUTOPLAYSTATE), 2);
    EXPECT_EQ(main->count(KM_UNDOAVAILABLE), 1);
}

TEST_F(X01WindowTest, StatusPanelsReportClicks) {
    TfrmMain* w = open();
    w->show();
    QList<int> clicks, doubles;
    QObject::connect(w, &TfrmMain::statusPanelClicked, [&](int p) { clicks << p; });
    QObject::connect(w, &TfrmMain::statusPanelDoubleClicked, [&](int p) { doubles << p; });
    QTest::mouseClick(w->stPanels[3], Qt::LeftButton);
    QTest::mouseDClick(w->stPanels[4], Qt::LeftButton);
    // Only membership is checked here, because QTest::mouseDClick also sends an ordinary press and
    // release, which may report a click on panel 4 as well.
    EXPECT_TRUE(clicks.contains(3));
    EXPECT_EQ(doubles, QList<int>{4});
    // A double click on a checkout suggestion hides it.
    w->strScore1->PointsLeft = 40;
    w->SetTurn(msLeft, false);
    // The suggestion for 40 must be on show first; otherwise the check after the double click
    // would pass without testing anything.
    ASSERT_TRUE(w->panShotL->isVisible());
    QTest::mouseDClick(w->panShotL, Qt::LeftButton);
    EXPECT_FALSE(w->panShotL->isVisible());
}
