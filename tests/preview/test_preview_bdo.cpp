// The BDO-style sheet in the preview window: a played county fixture,
// landscape pages under its titles, and a leg stored for one side only.
#include "bdosheet/BdoSheetFixture.h"

#include "reports/reports_Preview.h"
#include "reports/ui/drtPreview.h"

#include <QLabel>

namespace {

class PreviewBdo : public BdoSheetTest {};

} // namespace

TEST_F(PreviewBdo, FixtureInLandscapeUnderItsTitles) {
    // The odd games are three of the six, which agrees with the 3-3 passed below.
    const int match = playFixture(6, [](int g) { return g % 2 == 1; });
    TfrmPreview form;
    form.PreviewBdoStyleSheet(match, "Kent v Essex 2", "3-3", 3);
    ASSERT_GE(form.prtPre->PageCount(), 1);
    EXPECT_EQ(form.prtPre->Pages().orientation(), kLandscape);
    // The job title drops the " v " and the trailing 2, while the heading on the page keeps both.
    EXPECT_EQ(form.prtPre->Pages().Title, "KentEssex");
    EXPECT_NE(form.prtPre->Pages().find("Kent v Essex 2 3-3"), nullptr);
    EXPECT_EQ(form.prtPre->CurrentPage(), 1);
    EXPECT_EQ(form.txtPages->text(), "1");
    // Layouts above 3 join the titles with " * ".
    TKsmPreviewPanel other;
    // With a panel of its own the call draws there, so the check reads other and not the form.
    form.PreviewBdoStyleSheet(match, "Kent v Essex", "3-3", 4, &other);
    EXPECT_NE(other.Pages().find("Kent v Essex * 3-3"), nullptr);
}

TEST_F(PreviewBdo, LegOfOneSideOnlyIsLeftOut) {
    const int match = playFixture(6, [](int g) { return g <= 4; });
    const QVector<TStreamRec> all = ReadPreviewLegs(match);
    // Six legs with one record per side make 12.
    ASSERT_EQ(all.size(), 12);
    ExecSql(SharedDb(), "DELETE FROM SavedLegs WHERE FMatchId=? AND FLegNum=3 AND FScoreside=1", {match});
    const QVector<TStreamRec> legs = ReadPreviewLegs(match);
    // Only one row was deleted, but the other side's row of leg 3 goes too: 12 - 2 = 10.
    ASSERT_EQ(legs.size(), 10);
    // The two sides of a leg stand next to each other, so a step of two visits each leg once.
    for (int i = 0; i < legs.size(); i += 2) {
        EXPECT_NE(legs.at(i).LegNum, 3);
        EXPECT_EQ(legs.at(i).LegNum, legs.at(i + 1).LegNum);
    }
    TfrmPreview form;
    form.PreviewBdoStyleSheet(match, "Kent v Essex", "4-2", 3);
    EXPECT_GE(form.prtPre->PageCount(), 1);
}
