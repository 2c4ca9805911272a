// The "HTML output settings" page: values stored as they change, read back
// by the next window, the sample recoloured at once.
#include "support/TestEnv.h"

#include "data/base/drtUtils_Text.h"
#include "data/ui/KsmColorButton.h"
#include "tournament/publish/ui/DrawWebSettingsPage.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

namespace {

class DrawWebSettingsPageTest : public KsmTestBase {};

TEST_F(DrawWebSettingsPageTest, RefreshBelowAMinuteShowsAMinute) {
    // 30 lies below the floor of 60 and comes back as 60, 0 is exempt and stays 0, and 240 passes
    // through unchanged.
    for (const auto& [stored, shown] : std::vector<std::pair<int, int>>{{30, 60}, {0, 0}, {240, 240}}) {
        StoreDrawWebRefresh(stored);
        TDrawWebSettingsPage page;
        page.LoadSettings();
        EXPECT_EQ(page.spRefresh->value(), shown) << stored;
        // Loading stores nothing.
        EXPECT_EQ(LoadDrawWebSettings().Refresh, shown) << stored;
    }
}

TEST_F(DrawWebSettingsPageTest, CharacterSetIsStoredAndSelectedByTheNextPage) {
    {
        // The inner block destroys the first page before the next one is built, so the second page
        // can get its values only from what was stored.
        TDrawWebSettingsPage page;
        page.LoadSettings();
        EXPECT_EQ(page.cmbChar->currentText(), "charset=iso-8859-1");
        page.cmbChar->setCurrentIndex(page.cmbChar->findText("charset=utf-8"));
        page.spRefresh->setValue(75);
    }
    EXPECT_EQ(LoadDrawWebSettings().Charset, 2);
    TDrawWebSettingsPage next;
    next.LoadSettings();
    EXPECT_EQ(next.cmbChar->currentIndex(), 2);
    EXPECT_EQ(next.spRefresh->value(), 75);
    // The store holds the list index, 2, while Options hands out the text of that entry.
    EXPECT_EQ(next.Options(QDateTime()).Charset, "charset=utf-8");
}

TEST_F(DrawWebSettingsPageTest, ChosenColourRecoloursTheSampleAndIsStored) {
    TDrawWebSettingsPage page;
    page.LoadSettings();
    EXPECT_TRUE(page.labPln1->styleSheet().contains("color: #FFFFFF"));
    page.csPlFont->ChooseValue(0x0000FF);  // $00BBGGRR: red
    EXPECT_TRUE(page.labPln1->styleSheet().contains("color: #FF0000"));
    // The store keeps the chosen value in blue-green-red order; only the style sheet text is
    // turned round to #FF0000.
    EXPECT_EQ(LoadDrawWebSettings().Colors[dwcPlayerFont], 0x0000FFu);
    page.csResBk->ChooseValue(0x00FF00);
    EXPECT_TRUE(page.labRes1->styleSheet().contains("background-color: #00FF00"));
    // Three different bytes make the swap visible: blue 10, green 20, red 30 becomes #302010,
    // while the stored number stays 0x102030.
    page.csBackground->ChooseValue(0x102030);
    EXPECT_EQ(ColorToHtml(page.Options(QDateTime()).Colors.Background), "#302010");
    EXPECT_EQ(LoadDrawWebSettings().Colors[dwcBackground], 0x102030u);
}

}  // namespace
