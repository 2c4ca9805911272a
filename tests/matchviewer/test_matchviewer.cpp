// The saved-match viewer driven offscreen through its buttons: where it
// opens, stepping through the legs, winner markers, county and team
// headers, the player-label fit, the settings it reads, its exports and
// prints, and that it never writes the database.

#include "support/KsmDrive.h"
#include "support/KsmPlayedMatches.h"
#include "support/KsmRecordsRules.h"
#include "windowwalk/WalkPaint.h"

#include "controls/TBgPanel.h"
#include "controls/THLabel.h"
#include "data/base/drtUtils_Settings.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/stats/drtMatchStats.h"
#include "data/stats/drtPlayerDelete.h"
#include "match/ui/ScGrid.h"
#include "platform/KsmPrintServices.h"
#include "platform/ui/KsmDesktopPrintServices.h"
#include "records/ui/drtShow.h"
#include "settings/ui/drtPrefs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

class MatchViewerTest : public KsmReportMatchTest {
protected:
    void TearDown() override {
        for (auto& v : viewers) v.reset();
        KsmReportMatchTest::TearDown();
    }
    TfrmShow& open(int matchId, int legNo) {
        viewers.push_back(std::make_unique<TfrmShow>());
        TfrmShow& v = *viewers.back();
        v.setAttribute(Qt::WA_DeleteOnClose, false);
        v.resize(900, 600);
        v.show();
        v.LoadMatch(matchId, legNo);
        return v;
    }
    // Rows changed by this connection so far.
    int changes() { return ScalarSql(db, QStringLiteral("SELECT total_changes()")).toInt(); }
    static int shownLeg(const TfrmShow& v) { return v.strScore1->LegNum; }

    std::vector<std::unique_ptr<TfrmShow>> viewers;
};

} // namespace

TEST_F(MatchViewerTest, OpensAtTheGivenLeg) {
    const KsmPlayedMatch m = PlayCountyMatch();  // 8 legs
    struct Case {
        int legNo, leg;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{8, 8}, Case{9, 8}}) {
        SCOPED_TRACE(c.legNo);
        TfrmShow& v = open(m.MatchId, c.legNo);
        EXPECT_EQ(v.LegCount(), 8);
        EXPECT_EQ(v.LegPosition(), c.leg);
        EXPECT_EQ(shownLeg(v), c.leg);
        EXPECT_EQ(v.strScore2->LegNum, c.leg);
        EXPECT_EQ(v.strScore1->SidePos, ssLeft);
        EXPECT_EQ(v.strScore2->SidePos, ssRight);
        EXPECT_EQ(v.MatchId(), m.MatchId);
    }
    EXPECT_EQ(viewers.front()->windowTitle(), m.Title);
}

TEST_F(MatchViewerTest, SteppingThroughTheLegs) {
    const KsmPlayedMatch m = PlayCountyMatch();
    TfrmShow& v = open(m.MatchId, 0);
    const QString firstLeft = v.strScore1->Cells(0, 0);
    // On the first leg First and Previous do nothing.
    v.cmdFirst->click();
    v.cmdPrev->click();
    EXPECT_EQ(shownLeg(v), 1);
    EXPECT_EQ(v.LegPosition(), 1);
    EXPECT_EQ(v.strScore1->Cells(0, 0), firstLeft);
    v.cmdNext->click();
    EXPECT_EQ(shownLeg(v), 2);
    EXPECT_EQ(v.strScore2->LegNum, 2);
    EXPECT_EQ(v.LegPosition(), 2);
    // After Last, Next does nothing and Previous shows the leg before the last.
    v.cmdLast->click();
    EXPECT_EQ(shownLeg(v), 8);
    EXPECT_EQ(v.strScore2->LegNum, 8);
    EXPECT_EQ(v.LegPosition(), 8);
    v.cmdNext->click();
    EXPECT_EQ(shownLeg(v), 8);
    EXPECT_EQ(v.strScore2->LegNum, 8);
    v.cmdPrev->click();
    EXPECT_EQ(shownLeg(v), 7);
    EXPECT_EQ(v.strScore2->LegNum, 7);
    EXPECT_EQ(v.LegPosition(), 7);
    v.cmdFirst->click();
    EXPECT_EQ(shownLeg(v), 1);
    EXPECT_EQ(v.LegPosition(), 1);
    EXPECT_EQ(v.strScore1->Cells(0, 0), firstLeft);
}

TEST_F(MatchViewerTest, WinnerMarkerFollowsTheLeg) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();  // legs won by Ann, Bob, Ann
    TfrmShow& v = open(m.MatchId, 1);
    const auto marker = [&] {
        return std::pair(v.imgV->isVisibleTo(&v), v.imgH->isVisibleTo(&v));
    };
    EXPECT_EQ(marker(), std::pair(true, false));
    v.cmdNext->click();
    EXPECT_EQ(marker(), std::pair(false, true));
    v.cmdNext->click();
    EXPECT_EQ(marker(), std::pair(true, false));
    // The singles labels carry the country (team) as header and the name in capitals.
    EXPECT_EQ(v.labPlayerL->Caption(), QStringLiteral("ANN ARCHER"));
    EXPECT_EQ(v.labPlayerR->Caption(), QStringLiteral("BOB BAKER"));
    // A leg nobody finished shows the left marker.
    ksmtest::SkipRecordsRulesCheck("a stored leg made unfinished, as a damaged match has");
    ExecSql(db, QStringLiteral("UPDATE SavedLegs SET FPointsLeft=40 WHERE FMatchId=? AND FLegNum=2"), {m.MatchId});
    TfrmShow& unfinished = open(m.MatchId, 2);
    EXPECT_TRUE(unfinished.imgV->isVisibleTo(&unfinished));
    EXPECT_FALSE(unfinished.imgH->isVisibleTo(&unfinished));
}

TEST_F(MatchViewerTest, CountyHeadersCountTheGame) {
    // Game 1 Kent 2-0 (legs 1, 2), game 2 from leg 3 on.
    const KsmPlayedMatch m = PlayCountyMatch();
    TfrmShow& v = open(m.MatchId, 1);
    EXPECT_EQ(v.labPlayerL->Header(), QStringLiteral("(1) Kent"));
    EXPECT_EQ(v.labPlayerR->Header(), QStringLiteral("(1) Essex"));
    // Game 1 has ended and no leg of game 2 is won yet: still 1.
    v.cmdNext->click();
    EXPECT_EQ(v.labPlayerL->Header(), QStringLiteral("(1) Kent"));
    EXPECT_EQ(v.labPlayerR->Header(), QStringLiteral("(1) Essex"));
    // A leg of game 2 is won: 2.
    v.cmdNext->click();
    EXPECT_EQ(v.labPlayerL->Header(), QStringLiteral("(2) Kent"));
    EXPECT_EQ(v.labPlayerR->Header(), QStringLiteral("(2) Essex"));
    // Opened directly at that leg, the same.
    TfrmShow& direct = open(m.MatchId, 3);
    EXPECT_EQ(direct.labPlayerL->Header(), QStringLiteral("(2) Kent"));
}

TEST_F(MatchViewerTest, DecidingTeamLegShowsFinalLegHeaders) {
    const KsmPlayedMatch m = PlayTeamOfFourMatch();  // leg 17: Leo Lamb 3 v Tom Tate 4
    TfrmShow& direct = open(m.MatchId, 17);
    EXPECT_EQ(direct.labPlayerL->Header(), QStringLiteral("FINAL LEG-Leo Lamb 3"));
    EXPECT_EQ(direct.labPlayerR->Header(), QStringLiteral("FINAL LEG-Tom Tate 4"));
    TfrmShow& stepped = open(m.MatchId, 16);
    EXPECT_FALSE(stepped.labPlayerL->Header().startsWith(QStringLiteral("FINAL LEG-")));
    EXPECT_TRUE(stepped.labPlayerL->Header().startsWith(QStringLiteral("Leo Lamb")))
        << stepped.labPlayerL->Header().toStdString();
    stepped.cmdNext->click();
    EXPECT_EQ(stepped.labPlayerL->Header(), QStringLiteral("FINAL LEG-Leo Lamb 3"));
    EXPECT_EQ(stepped.labPlayerR->Header(), QStringLiteral("FINAL LEG-Tom Tate 4"));
    TfrmShow& last = open(m.MatchId, 1);
    last.cmdLast->click();
    EXPECT_EQ(last.labPlayerR->Header(), QStringLiteral("FINAL LEG-Tom Tate 4"));
}

TEST_F(MatchViewerTest, LongNamesShrinkBothPlayerLabels) {
    TfrmShow& v = open(0, 0);
    for (THLabel* l : {v.labPlayerL, v.labPlayerR}) {
        QFont f = l->font();
        f.setPixelSize(40);
        l->setFont(f);
        l->resize(120, l->height());
    }
    // "PLAYER" is never fitted, however narrow the label.
    v.labPlayerL->SetCaption(QStringLiteral("PLAYER"));
    EXPECT_EQ(v.labPlayerL->font().pixelSize(), 40);
    // A long name shrinks in 5 % steps, six at most: 40 -> 38 -> 36 -> 34 -> 32 -> 30 -> 29.
    v.labPlayerL->SetCaption(QStringLiteral("Bartholomew Featherstonehaugh-Cholmondeley"));
    EXPECT_EQ(v.labPlayerL->Caption(), QStringLiteral("BARTHOLOMEW FEATHERSTONEHAUGH-CHOLMONDELEY"));
    EXPECT_EQ(v.labPlayerL->font().pixelSize(), 29);
    EXPECT_EQ(v.labPlayerR->font().pixelSize(), 29);
    // A short name that fits keeps its size.
    v.labPlayerR->SetCaption(QStringLiteral("Al"));
    EXPECT_EQ(v.labPlayerR->font().pixelSize(), 29);
}

// Long names (accents, "&") at the viewer's design size, at a maximised
// size on a small screen and on a large one: each name is drawn inside its
// banner's text room, whole where it has room, else from its start and cut
// once at its end; never centred past both ends of the banner.
TEST_F(MatchViewerTest, LongNamesStayInsideTheirBannersFromTheirStart) {
    const KsmPlayedMatch m = PlayLongNamesMatch();
    TfrmShow& v = open(m.MatchId, 1);
    int cut = 0;
    for (const QSize size : {QSize(782, 523), QSize(1280, 760), QSize(1600, 1000)}) {
        v.resize(size);
        QApplication::processEvents();
        for (THLabel* l : {v.labPlayerL, v.labPlayerR}) {
            SCOPED_TRACE(l->objectName().toStdString() + " at " + std::to_string(size.width()));
            const QString caption = l->Caption();
            const QRectF room = l->CaptionTextRect();
            int names = 0;
            for (const PaintedText& t : PaintedTexts(l)) {
                if (t.ink.top() < room.top()) continue;  // the team's name in the header strip
                ++names;
                if (t.text != caption) {
                    ++cut;
                    EXPECT_TRUE(t.text.endsWith(QChar(0x2026))) << t.text.toStdString();
                    EXPECT_TRUE(caption.startsWith(t.text.chopped(1))) << t.text.toStdString();
                }
                EXPECT_GE(t.ink.left(), room.left() - 1) << t.text.toStdString();
                EXPECT_LE(t.ink.right(), room.right() + 2) << t.text.toStdString();
            }
            EXPECT_EQ(names, 1);
        }
    }
    EXPECT_GT(cut, 0) << "the design size has no room for these names";
}

// Grown (maximised) and shrunk again, with large or small averages, the
// average panels and the games labels beside them stay clear of the player
// labels: the names and their headers are never covered.
TEST_F(MatchViewerTest, AveragesStayClearOfTheNamesAtEverySize) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    for (const int aveSize : {1, 0}) {
        RegInt(false, QStringLiteral("Settings"), QStringLiteral("AveSize"), aveSize);
        TfrmShow& v = open(m.MatchId, 1);
        for (const QSize size : {QSize(1600, 1000), QSize(782, 523), QSize(1280, 800), QSize(1920, 1200)}) {
            v.resize(size);
            QApplication::processEvents();
            for (const THLabel* ave : {v.VSnitt, v.HSnitt, v.txtScoreL, v.txtScoreR}) {
                if (!ave->isVisibleTo(&v)) continue;
                for (const THLabel* name : {v.labPlayerL, v.labPlayerR})
                    EXPECT_FALSE(ave->geometry().intersects(name->geometry()))
                        << ave->objectName().toStdString() << " over " << name->objectName().toStdString()
                        << " at " << size.width() << " x " << size.height() << ", average size " << aveSize
                        << ": bottom " << ave->geometry().bottom() << ", name from " << name->y();
            }
        }
    }
}

TEST_F(MatchViewerTest, SettingsPlaceAndColourTheAreas) {
    {
        TfrmShow& v = open(0, 0);
        // No area colour stored: dark grey.
        EXPECT_EQ(v.panTop->Color(), ColorFromTColor(0x282828));
        EXPECT_TRUE(v.panDataLeft->isVisibleTo(&v));
        EXPECT_EQ(v.panDataLeft->x(), 0);
        EXPECT_EQ(v.panScoreL->x(), v.panDataLeft->width());
        // The grids' divider as in the scoring windows: shown, silver.
        for (TScoreGrid* g : {v.strScore1, v.strScore2}) {
            EXPECT_TRUE(g->ShowDivider());
            EXPECT_EQ(g->DividerColor(), QColor(192, 192, 192));
        }
    }
    RegInt(false, QStringLiteral("Align"), QStringLiteral("StatsPanels"), 2);
    RegInt(false, QStringLiteral("Colours"), QStringLiteral("BgroundMainT"), 0x0000FF);
    TfrmShow& v = open(0, 0);
    EXPECT_FALSE(v.panDataLeft->isVisibleTo(&v));
    EXPECT_FALSE(v.panDataRight->isVisibleTo(&v));
    EXPECT_EQ(v.panScoreL->x(), 0);
    EXPECT_EQ(v.panScoreR->x() + v.panScoreR->width(), v.width() - 1);
    EXPECT_EQ(v.panTop->Color(), QColor(255, 0, 0));
}

// At its opening size the middle panel's caption is read whole and its
// buttons' captions stand out on the panel's colour, dark by default or a
// light one stored by the user.
TEST_F(MatchViewerTest, MiddlePanelCaptionsAreWholeAndStandOut) {
    const KsmPlayedMatch m = PlayCountyMatch();
    struct Case {
        const char* name;
        int storedColour;  // -1: none stored (dark grey)
        bool lightText;
    };
    for (const Case c : {Case{"dark grey", -1, true}, Case{"white", 0xFFFFFF, false}}) {
        SCOPED_TRACE(c.name);
        if (c.storedColour >= 0) RegInt(false, QStringLiteral("Colours"), QStringLiteral("BgroundMainM"), c.storedColour);
        viewers.push_back(std::make_unique<TfrmShow>());
        TfrmShow& v = *viewers.back();
        v.setAttribute(Qt::WA_DeleteOnClose, false);
        v.show();
        v.LoadMatch(m.MatchId, 1);
        QApplication::processEvents();
        QLabel* l = v.labScL;
        const QRect need = l->fontMetrics().boundingRect(QRect(0, 0, l->width(), 1000),
                                                         Qt::TextWordWrap | Qt::AlignCenter, l->text());
        EXPECT_LE(need.width(), l->width());
        EXPECT_LE(need.height(), l->height());
        EXPECT_TRUE(v.panMiddle->rect().contains(l->geometry()));
        EXPECT_FALSE(l->geometry().intersects(v.spLines->geometry()));
        for (QToolButton* b : {v.cmdFirst, v.cmdPrev, v.cmdNext, v.cmdLast, v.cmdPrint, v.cmdPrintSheets, v.cmdExport}) {
            SCOPED_TRACE(b->objectName().toStdString());
            // As seen on the panel: the button with the panel's colour behind it.
            const QImage shot = v.panMiddle->grab(QRect(b->mapTo(v.panMiddle, QPoint(0, 0)), b->size())).toImage();
            const int ground = qGray(v.panMiddle->Color().rgb());
            int ink = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    const int grey = qGray(shot.pixel(x, y));
                    if (c.lightText ? grey > ground + 120 : grey < ground - 120) ++ink;
                }
            EXPECT_GT(ink, 5) << "caption pixels standing out on grey " << ground;
        }
    }
}

// After a click the mouse rests on the leg button, which then shows a face
// of its own: its caption still stands out on that face (it turned into a
// blank white square).
TEST_F(MatchViewerTest, ALegButtonUnderTheMouseAfterAClickKeepsItsCaption) {
    const KsmPlayedMatch m = PlayCountyMatch();
    TfrmShow& v = open(m.MatchId, 1);
    QApplication::processEvents();
    for (QToolButton* b : {v.cmdNext, v.cmdPrev, v.cmdFirst, v.cmdLast}) {
        SCOPED_TRACE(b->objectName().toStdString());
        QTest::mouseMove(b);
        drive::Click(b);
        QApplication::processEvents();
        ASSERT_TRUE(b->underMouse());
        const QImage shot = b->grab().toImage();
        // The face: the most common colour of the button's inner part.
        QMap<QRgb, int> counts;
        for (int y = 3; y < shot.height() - 3; ++y)
            for (int x = 3; x < shot.width() - 3; ++x) ++counts[shot.pixel(x, y)];
        QRgb face = 0;
        for (auto it = counts.begin(); it != counts.end(); ++it)
            if (it.value() > counts.value(face)) face = it.key();
        int ink = 0;
        for (int y = 3; y < shot.height() - 3; ++y)
            for (int x = 3; x < shot.width() - 3; ++x)
                if (std::abs(qGray(shot.pixel(x, y)) - qGray(face)) > 100) ++ink;
        EXPECT_GT(ink, 5) << "caption pixels standing out on the face " << qGray(face);
    }
}

TEST_F(MatchViewerTest, MatchWithoutLegsStaysEmpty) {
    TfrmShow& v = open(4711, 3);
    EXPECT_EQ(v.LegCount(), 0);
    for (QToolButton* b : {v.cmdFirst, v.cmdPrev, v.cmdNext, v.cmdLast}) b->click();
    EXPECT_EQ(v.LegPosition(), 0);
    EXPECT_EQ(v.strScore1->Cells(0, 0), QString());
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(MatchViewerTest, ExportProposesAFileInsideTheExportFolder) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    ExecSql(db, QStringLiteral("UPDATE Matchlog SET Title=? WHERE ID=?"), {QStringLiteral("a/../b"), m.MatchId});
    TfrmShow& v = open(m.MatchId, 1);
    v.cmdExport->click();  // the dialog is cancelled
    ASSERT_EQ(prompts().records().size(), 1);
    const ksm::FileDialogRequest& r = prompts().records().first().file;
    QString folder;
    ExportFolder(folder);
    EXPECT_EQ(QFileInfo(r.fileName).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_FALSE(QFileInfo(r.fileName).fileName().contains(QStringLiteral("..")));
    EXPECT_EQ(r.caption, QStringLiteral("Export scores to file"));
    EXPECT_FALSE(v.cmdAdvExpx->isVisibleTo(&v));
    EXPECT_TRUE(v.cmdPrint->isEnabled());
}

TEST_F(MatchViewerTest, StepsPrintsAndExportsWithoutWritingTheDatabase) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    auto services = std::make_unique<ksm::ScriptedPrintServices>();
    auto previous = ksm::setPrintServices(std::move(services));
    QPrinter& printer = ksm::programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = tempPath(QStringLiteral("sheets.pdf"));
    printer.setOutputFileName(pdf);
    const int before = changes();

    TfrmShow& v = open(m.MatchId, 2);
    v.cmdLast->click();
    v.cmdPrev->click();
    v.cmdFirst->click();
    v.cmdNext->click();
    v.cmdPrintSheets->click();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    const QString detailed = tempPath(QStringLiteral("detailed.pdf"));
    printer.setOutputFileName(detailed);
    v.cmdPrint->click();  // the detailed match report
    EXPECT_GT(QFileInfo(detailed).size(), 0);
    const QString scores = tempPath(QStringLiteral("scores.sce"));
    prompts().answerFile(scores);
    v.cmdExport->click();
    EXPECT_TRUE(QFileInfo::exists(scores));
    const QString tagged = tempPath(QStringLiteral("tagged.sce"));
    prompts().answerFile(tagged);
    v.cmdAdvExpx->click();
    EXPECT_TRUE(ReadFileBytes(tagged).startsWith("<PLAYER1>"));
    EXPECT_EQ(changes(), before);

    printer.setOutputFileName(QString());
    ksm::setPrintServices(std::move(previous));
}

// The score export's writer shows nothing; the viewer's command says once
// what came of it: "Export done !", or why no file was written.
TEST_F(MatchViewerTest, TheScoreExportSaysOnceWhatCameOfIt) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    TfrmShow& v = open(m.MatchId, 1);
    WriteFileBytes(tempPath(QStringLiteral("plain")), QByteArrayLiteral("x"));  // no folder can lie below it
    struct Case {
        const char* file;
        ksm::BoxIcon icon;
        const char* text;
    } cases[] = {{"plain/out.sce", ksm::BoxIcon::Error, "Cannot create file"},
                 {"scores.sce", ksm::BoxIcon::Information, "Export done !"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        prompts().clear();
        prompts().answerFile(tempPath(QString::fromLatin1(c.file)));
        drive::Click(v.cmdExport);
        QList<ksm::PromptRecord> boxes;
        for (const ksm::PromptRecord& r : prompts().records())
            if (r.kind == ksm::PromptRecord::Message) boxes << r;
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].icon, c.icon);
        EXPECT_TRUE(boxes[0].text.startsWith(QLatin1String(c.text))) << boxes[0].text.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(tempPath(QStringLiteral("scores.sce"))));
}

TEST_F(MatchViewerTest, PreferencesWindowChangesReachEveryOpenViewer) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    TfrmShow& a = open(m.MatchId, 1);
    TfrmShow& b = open(m.MatchId, 3);
    TfrmPrefs prefs;
    prefs.chkAve3->setChecked(true);
    prefs.cmbAlign->setCurrentIndex(2);
    for (TfrmShow* v : {&a, &b}) {
        EXPECT_TRUE(v->strScore1->Show3dartAverage());
        EXPECT_TRUE(v->strScore2->Show3dartAverage());
        EXPECT_FALSE(v->panDataLeft->isVisibleTo(v));
        EXPECT_EQ(v->panScoreL->x(), 0);
    }
}

TEST_F(MatchViewerTest, PreferencesReachEveryOpenViewer) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    TfrmShow& a = open(m.MatchId, 1);
    TfrmShow& b = open(m.MatchId, 2);
    RegInt(false, QStringLiteral("Settings"), QStringLiteral("clScores"), 0x00FF00);
    ApplyToViewers();
    for (TfrmShow* v : {&a, &b}) {
        EXPECT_EQ(v->strScore1->ScoreColor(), QColor(0, 255, 0));
        EXPECT_EQ(v->strScore2->ScoreColor(), QColor(0, 255, 0));
    }
}

TEST_F(MatchViewerTest, PairsHeadersNameBothPlayersOnEveryLeg) {
    const KsmPlayedMatch m = PlayPairsMatch();
    TfrmShow& v = open(m.MatchId, 1);
    for (int leg = 1; leg <= 3; ++leg) {
        SCOPED_TRACE(leg);
        EXPECT_EQ(v.labPlayerL->Header(), QStringLiteral("Carl Cole/Dave Dunn"));
        EXPECT_EQ(v.labPlayerR->Header(), QStringLiteral("Eve Ellis/Fay Ford"));
        EXPECT_EQ(v.labPlayerL->LabelPosition(), lpAbove);
        v.cmdNext->click();
    }
    EXPECT_TRUE(prompts().records().isEmpty()) << prompts().lastText().toStdString();
}

TEST_F(MatchViewerTest, LegWithOneSideMissingShowsThatSideEmpty) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    ksmtest::SkipRecordsRulesCheck("a stored leg with one side taken away, as a damaged match has");
    ExecSql(db, QStringLiteral("DELETE FROM SavedLegs WHERE FMatchId=? AND FLegNum=2 AND FScoreside=1"), {m.MatchId});
    TfrmShow& v = open(m.MatchId, 2);
    EXPECT_EQ(v.LegCount(), 3);
    EXPECT_EQ(shownLeg(v), 2);
    EXPECT_FALSE(v.strScore1->Cells(0, 0).isEmpty());
    EXPECT_TRUE(v.strScore2->Cells(0, 0).isEmpty());
    // The legs after it keep their place on both sides.
    v.cmdNext->click();
    EXPECT_EQ(shownLeg(v), 3);
    EXPECT_EQ(v.strScore2->LegNum, 3);
    EXPECT_EQ(v.labPlayerR->Caption(), QStringLiteral("BOB BAKER"));
}

// A player deleted from the register after his match is named on every leg
// as the match details and the editor name him; the other side keeps the
// name stored with the legs.
TEST_F(MatchViewerTest, APlayerDeletedSinceIsNamedAsEveryOtherRecordNamesHim) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();  // Ann Archer 2-1 Bob Baker, 3 legs
    const int bob = ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM Players WHERE Name='Bob Baker'")).toInt();
    ASSERT_EQ(TKsmUtil::DeletePlayer(bob, db), 1);
    TSinglesStats details;
    FillSinglesStats(m.MatchId, 0, details);
    ASSERT_EQ(details.Names[1], QStringLiteral("(deleted player)"));
    TfrmShow& v = open(m.MatchId, 1);
    for (int leg = 1; leg <= 3; ++leg) {
        SCOPED_TRACE(leg);
        ASSERT_EQ(shownLeg(v), leg);
        EXPECT_EQ(v.labPlayerR->Caption(), details.Names[1].toUpper());
        EXPECT_EQ(v.labPlayerL->Caption(), QStringLiteral("ANN ARCHER"));
        if (leg < 3) v.cmdNext->click();
    }
    v.cmdFirst->click();
    EXPECT_EQ(v.labPlayerR->Caption(), QStringLiteral("(DELETED PLAYER)"));
    EXPECT_TRUE(prompts().records().isEmpty()) << prompts().lastText().toStdString();
}

TEST_F(MatchViewerTest, CountyLegsShowThePlayersOwnFigures) {
    // Game 1 Ken Kay 1 with four tons and a best leg of 15 darts, game 2
    // Ken Kay 2 with none in 27 darts: each under his own name.
    const KsmPlayedMatch m = PlaySuperLeagueIndividualStats();
    TfrmShow& v = open(m.MatchId, 1);
    const auto shown = [&] {
        QStringList s{v.labPlayerL->Caption(), v.VSnitt->Caption()};
        for (int i : {1, 2, 3, 5, 6}) s << v.LeftStats[size_t(i)]->Caption();
        return s.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(shown(), "KEN KAY 1 33.40 4 0 0 41 15");
    drive::Click(v.cmdNext);
    EXPECT_EQ(shown(), "KEN KAY 2 18.56 0 0 0 45 27");
    drive::Click(v.cmdNext);
    EXPECT_EQ(shown(), "KEN KAY 3 8.67 0 0 0 0 0");
}
