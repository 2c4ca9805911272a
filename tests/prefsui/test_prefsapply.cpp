// Each change in the "Options" window reaches the open X01 windows at once.
#include "PrefsFixture.h"

#include "controls/TBgPanel.h"
#include "controls/THLabel.h"
#include "controls/valuespin.h"
#include "data/base/drtUtils_Settings.h"
#include "data/ui/KsmColorButton.h"
#include "match/autoplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <functional>

namespace {

class PrefsApplyTest : public PrefsFixture {};

TEST_F(PrefsApplyTest, ScoresColourRecoloursEveryGridOfEveryWindow) {
    TfrmMain* a = openX01();
    TfrmMain* b = openX01();
    TfrmPrefs w;
    w.clScores->ChooseColor(QColor(0, 128, 0));
    // Green 128 is 0x80 in the second byte. The fallback of -1 would show that nothing was stored.
    EXPECT_EQ(RegInt(true, QStringLiteral("Colours"), QStringLiteral("clScores"), -1), 0x008000);
    for (TfrmMain* x : {a, b})
        for (TScoreGrid* g : {x->strScore1, x->strScore2}) EXPECT_EQ(g->ScoreColor(), QColor(0, 128, 0));
}

// One row per live setting: what the user does in the window, and what an
// open X01 window shows afterwards.
struct LiveCase {
    const char* name;
    // A Qt combo box or check box signals only when its value really changes, so a row must choose
    // something other than what the control shows. The row "divider hidden" picks index 0 first,
    // which makes the step to 1 a change whatever the box held.
    std::function<void(TfrmPrefs&)> change;
    // Has to fail on an untouched window, otherwise the row passes without the change arriving.
    std::function<bool(TfrmMain&)> applied;
};

// Stops at the first grid that fails, so a setting that reaches only one of the two fails the row.
bool bothGrids(TfrmMain& m, const std::function<bool(TScoreGrid&)>& f) { return f(*m.strScore1) && f(*m.strScore2); }

// Shared by the colour rows. The font and header rows also check that a label of the other group
// did not take it.
const QColor kOlive(128, 128, 0);

const LiveCase kCases[] = {
    {"divider colour", [](TfrmPrefs& w) { w.clDivider->ChooseColor(kOlive); },
     [](TfrmMain& m) { return bothGrids(m, [](TScoreGrid& g) { return g.DividerColor() == kOlive; }); }},
    {"divider hidden", [](TfrmPrefs& w) { w.cmbDivider->setCurrentIndex(0); w.cmbDivider->setCurrentIndex(1); },
     [](TfrmMain& m) { return bothGrids(m, [](TScoreGrid& g) { return !g.ShowDivider(); }); }},
    {"tons colour", [](TfrmPrefs& w) { w.clTons->ChooseColor(kOlive); },
     [](TfrmMain& m) { return bothGrids(m, [](TScoreGrid& g) { return g.TonColor == kOlive; }); }},
    {"points left colour", [](TfrmPrefs& w) { w.clLeft->ChooseColor(kOlive); },
     [](TfrmMain& m) { return bothGrids(m, [](TScoreGrid& g) { return g.LeftColor() == kOlive; }); }},
    {"maximum colour", [](TfrmPrefs& w) { w.clMax->ChooseColor(kOlive); },
     [](TfrmMain& m) { return bothGrids(m, [](TScoreGrid& g) { return g.MaxColor() == kOlive; }); }},
    {"maximum from", [](TfrmPrefs& w) { w.spMax->setAsInteger(171); },
     [](TfrmMain& m) { return bothGrids(m, [](TScoreGrid& g) { return g.MaxValueFrom() == 171; }); }},
    {"visible rows", [](TfrmPrefs& w) { w.spRows->setAsInteger(7); },
     [](TfrmMain& m) { return bothGrids(m, [](TScoreGrid& g) { return g.VisibleRows() == 7; }); }},
    {"3-dart average", [](TfrmPrefs& w) { w.chkAve3->setChecked(true); },
     [](TfrmMain& m) { return bothGrids(m, [](TScoreGrid& g) { return g.Show3dartAverage(); }); }},
    {"individual stats", [](TfrmPrefs& w) { w.chkInd->setChecked(true); },
     [](TfrmMain& m) { return bothGrids(m, [](TScoreGrid& g) { return g.PerSetStats; }); }},
    {"average size", [](TfrmPrefs& w) { w.cmbAveSize->setCurrentIndex(0); },
     [](TfrmMain& m) { return m.AverageSize() == 0; }},
    {"averages hidden", [](TfrmPrefs& w) { w.chkShowAve->setChecked(false); },
     [](TfrmMain& m) { return m.VSnitt->isHidden() && m.HSnitt->isHidden(); }},
    {"robotic speech", [](TfrmPrefs& w) { w.cmbSound->setCurrentIndex(1); },
     [](TfrmMain& m) { return m.Match().UseSpeech; }},
    {"bull notice", [](TfrmPrefs& w) { w.chkBull->setChecked(true); },
     [](TfrmMain& m) { return m.Match().BullNotice; }},
    {"sound", [](TfrmPrefs& w) { w.chkSound->setChecked(true); }, [](TfrmMain& m) { return m.Match().SoundOn; }},
    {"darts on doubles", [](TfrmPrefs& w) { w.chkRegDbl->setChecked(true); },
     [](TfrmMain& m) { return m.Match().RegisterDoubles; }},
    {"stats panels hidden", [](TfrmPrefs& w) { w.cmbAlign->setCurrentIndex(2); },
     [](TfrmMain& m) { return m.StatsPanelsMode() == 2 && m.panDataLeft->isHidden() && m.panDataRight->isHidden(); }},
    {"wallpaper stretched", [](TfrmPrefs& w) { w.cmbWallpaper->setCurrentIndex(2); },
     [](TfrmMain& m) {
         for (TBgPanel* p : {m.panTop, m.panMiddle, m.panDataLeft, m.panDataRight})
             if (p->PictureMode() != pmStretched) return false;
         return true;
     }},
    {"legs and sets font", [](TfrmPrefs& w) { w.clFontLs->ChooseColor(kOlive); },
     [](TfrmMain& m) { return m.txtVlegs->FontColor() == kOlive && m.VSnitt->FontColor() != kOlive; }},
    {"statistics header", [](TfrmPrefs& w) { w.clHstats->ChooseColor(kOlive); },
     [](TfrmMain& m) { return m.txtVDarts->HeaderColor() == kOlive && m.txtVlegs->HeaderColor() != kOlive; }},
    {"top and middle backgrounds",
     [](TfrmPrefs& w) {
         // Two changes in one row, with different colours: a background that lands on the wrong
         // panel is noticed, and so is a second change that undoes the first.
         w.clBackTop->ChooseColor(kOlive);
         w.clBackM->ChooseColor(QColor(0, 0, 128));
     },
     [](TfrmMain& m) {
         // The data panel has to keep its 40, 40, 40, while NumDartsBgColor of the grid follows
         // the middle panel.
         return m.panTop->Color() == kOlive && m.panMiddle->Color() == QColor(0, 0, 128) &&
                m.panDataLeft->Color() == QColor(40, 40, 40) && m.strScore1->NumDartsBgColor == QColor(0, 0, 128);
     }},
    {"dunk", [](TfrmPrefs& w) { w.chkDunk->setChecked(false); },
     [](TfrmMain& m) { return !m.DunkSound && m.apAutoplay && !m.apAutoplay->SoundOn; }},
};

TEST_F(PrefsApplyTest, EachLiveSettingReachesOpenWindows) {
    // Nothing clears the settings between rows, so each row starts on what the earlier ones
    // stored. A new row needs a value that no earlier row has left behind.
    for (const LiveCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The X01 windows open before the change is made, so a value that is read only at creation
        // would not pass.
        TfrmMain* a = openX01();
        TfrmMain* b = openX01();
        {
            // The block destroys the Options window before the checks: the X01 windows must hold
            // the new value themselves.
            TfrmPrefs w;
            c.change(w);
        }
        EXPECT_TRUE(c.applied(*a));
        EXPECT_TRUE(c.applied(*b));
        // The pair goes away here, so the next row's change meets only its own two windows.
        // Clearing the list then drops the null pointers.
        for (const QPointer<TfrmMain>& x : windows) delete x.data();
        windows.clear();
    }
}

// Visible rows 5, then 8, then 5 again in the window: both grids of an open
// scoring window hold five rows again, none left over for a scroll bar.
TEST_F(PrefsApplyTest, VisibleRowsSetBackLeaveBothGridsTheirRowsOnly) {
    TfrmMain* m = openX01();
    // Five rows are the default, so 8 comes first to make the step back to 5 a real change. Each
    // pass builds a new Options window, which starts from the stored number.
    for (const int rows : {8, 5}) {
        TfrmPrefs w;
        w.spRows->setAsInteger(rows);
    }
    for (TScoreGrid* g : {m->strScore1, m->strScore2}) {
        // VisibleRows could read 5 while three of the eight rows were still there, so the grid's
        // own count and its model's count are checked too.
        EXPECT_EQ(g->VisibleRows(), 5);
        EXPECT_EQ(g->RowCount(), 5);
        EXPECT_EQ(g->model()->rowCount(), 5);
    }
}

TEST_F(PrefsApplyTest, UncheckingTieBreakShowsTheButtonReleased) {
    TfrmMain* x = openX01();
    x->cmdTieOn->setChecked(true);
    TfrmPrefs w;
    w.chkTie->setChecked(true);
    // Whatever the tick did to the button, it is pressed and hidden again here. The first two
    // checks below can then pass only if the untick shows and releases it.
    x->cmdTieOn->setChecked(true);
    x->cmdTieOn->hide();
    w.chkTie->setChecked(false);
    EXPECT_FALSE(x->cmdTieOn->isHidden());
    EXPECT_FALSE(x->cmdTieOn->isChecked());
    EXPECT_EQ(x->cmdTieOn->text(), QStringLiteral("Tie-break: Off"));
}

TEST_F(PrefsApplyTest, CountyTotalsFollowOnlyInCountyMatches) {
    TfrmMain* legs = openX01();
    TfrmMain* county = openX01();
    // The type is set after opening, so the two windows can be told apart only by looking at
    // GameType when the change arrives.
    county->strScore1->GameType = gtCounty;
    TfrmPrefs w;
    w.chkTotalwon->setChecked(true);
    EXPECT_FALSE(county->txtScoreL->isHidden());
    EXPECT_FALSE(county->txtScoreR->isHidden());
    // The same change reached this window too, but it is no county match, so its total stays
    // hidden.
    EXPECT_TRUE(legs->txtScoreL->isHidden());
    w.chkTotalwon->setChecked(false);
    EXPECT_TRUE(county->txtScoreL->isHidden());
}

TEST_F(PrefsApplyTest, SettingsWithNothingLiveLeaveWindowsAlone) {
    TfrmMain* x = openX01();
    TfrmPrefs w;
    // Read before the first change, because this colour is what the window is compared by
    // afterwards.
    const QColor before = x->strScore1->ScoreColor();
    w.clBorder->ChooseColor(kOlive);
    w.chkShowStats->setChecked(false);
    w.txtScPre->setText(QStringLiteral("xx_"));
    EXPECT_EQ(x->strScore1->ScoreColor(), before);
    // Red 128 and green 128 give 0x008080: the border colour was stored, although the open window
    // kept its look.
    EXPECT_EQ(RegInt(true, QStringLiteral("Colours"), QStringLiteral("Bordercolour"), -1), 0x008080);
}

} // namespace
