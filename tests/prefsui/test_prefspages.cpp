// The pages of the "Options" window beyond the switches: defaults, the F-key
// presets of table Fkeys, the wallpaper box, the menu colours and the fit of
// the first page.
#include "PrefsFixture.h"
#include "support/KsmDrive.h"

#include "controls/THLabel.h"
#include "controls/valuespin.h"
#include "data/base/KsmMainLook.h"
#include "data/base/drtUtils_Settings.h"
#include "data/db/KsmSql.h"
#include "data/ui/KsmColorButton.h"
#include "match/KmMessages.h"
#include "platform/KsmPrintServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

class PrefsPagesTest : public PrefsFixture {
protected:
    // Reads the row straight from the database, so a check does not lean on the text the window
    // shows. Key code and shift state together name the row: 116 with 0 is the plain F5.
    QVariant keyValue(int fkey, int shift) {
        return ScalarSql(db, QStringLiteral("SELECT Keyvalue FROM Fkeys WHERE FKey=? AND Shift=?"), {fkey, shift});
    }
};

TEST_F(PrefsPagesTest, EmptyStoreShowsTheDefaultsOnEveryPage) {
    TfrmPrefs w;
    EXPECT_EQ(w.spRows->AsInteger(), 5);
    EXPECT_EQ(w.cmbDivider->currentText(), QStringLiteral("Show"));  // as the grids draw it
    EXPECT_EQ(w.cmbAveSize->currentText(), QStringLiteral("Large"));
    const QStringList prefixes{w.txtScPre->text(), w.txtOpre->text(), w.txtLeg->text(), w.txtSet->text(),
                               w.txtGsm->text()};
    EXPECT_EQ(prefixes, (QStringList{"an_", "yr_", "gl_", "gls_", "gsm"}));
    EXPECT_EQ(w.txtScPre->maxLength(), 8);
    EXPECT_EQ(w.vsMlogBDO->AsInteger(), 39);
    EXPECT_EQ(w.spMaxLegs->AsInteger(), 25);
    EXPECT_EQ(w.cmbWbdo->currentText(), QStringLiteral("Print only scores"));
    EXPECT_EQ(w.cmbNames->currentText(), QStringLiteral("Firstname Lastname"));
    // "Automatic" is on, so the darts box is off.
    EXPECT_TRUE(w.chkAuto->isChecked());
    EXPECT_FALSE(w.vsMlogBDO->isEnabled());
    EXPECT_EQ(w.clScores->ColorValue(), 0x0000FF);
    EXPECT_EQ(w.clDivider->ColorName(), QStringLiteral("Silver"));
    EXPECT_EQ(w.clLegset->Color(), QColor(241, 241, 237));
    EXPECT_EQ(w.clFontLs->Color(), QColor(255, 255, 0));
    EXPECT_EQ(w.clBackTop->Color(), QColor(40, 40, 40));
    EXPECT_EQ(w.cmbSetWall->currentText(), QStringLiteral("<select wallpaper option>"));
    EXPECT_TRUE(w.txtWallpaper->text().isEmpty());
    EXPECT_TRUE(w.cmdPrintTemplate->isEnabled());
    // The previews show their group's four colours.
    EXPECT_EQ(w.labLs->FontColor(), QColor(255, 255, 0));
    EXPECT_EQ(w.labStats->HeaderColor(), QColor(241, 241, 237));
    // The F-keys and the menu colours are read when their page shows.
    EXPECT_TRUE(w.FunctionKeyBox(116, 0)->text().isEmpty());
    w.pg1->setCurrentWidget(w.tb2);
    // The object name joins key code and shift state, so F112_0 is the unshifted box of key 112.
    EXPECT_EQ(w.FunctionKeyBox(112, 0)->objectName(), QStringLiteral("F112_0"));
    EXPECT_EQ(w.FunctionKeyBox(116, 0)->text(), keyValue(116, 0).toString());
    EXPECT_EQ(w.FunctionKeyBox(123, 1)->text(), keyValue(123, 1).toString());
    w.pg1->setCurrentWidget(w.tbMenu);
    // Menu colours count from 1 and their boxes from 0, so colour n sits in box n - 1. The cast
    // drops the sign that a system colour such as 0x80000018 has as an int.
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(static_cast<quint32>(w.MenuColourBoxes[size_t(n - 1)]->ColorValue()), ksm::MenuColourDefault(n)) << n;
    // Filling the controls stored nothing and sent nothing.
    EXPECT_TRUE(main->got.isEmpty());
    // The window shows 5 rows, so a 5 here would mean that filling the box had stored it. Getting
    // the fallback of -1 back means the key is still absent.
    EXPECT_EQ(RegInt(true, QStringLiteral("Settings"), QStringLiteral("Rows"), -1), -1);
}

TEST_F(PrefsPagesTest, StoredValuesOfTheOtherPagesAreShown) {
    {
        // The block ends this window's life, so the second one can know the values only from the
        // store.
        TfrmPrefs w;
        w.cmbDivider->setCurrentIndex(1);
        w.chkAuto->setChecked(false);
        EXPECT_TRUE(w.vsMlogBDO->isEnabled());
        w.vsMlogBDO->setAsInteger(45);
        // QLineEdit cuts a text set from code to maxLength: of these ten letters the first eight
        // remain and are stored.
        w.txtScPre->setText(QStringLiteral("abcdefghij"));
        w.cmbNames->setCurrentIndex(1);
    }
    // Index 1 is "Hide", which is stored as a false flag. The fallback is true, so false can only
    // come from the store.
    EXPECT_FALSE(RegBool(true, QStringLiteral("Settings"), QStringLiteral("Divider"), true));
    TfrmPrefs again;
    EXPECT_EQ(again.cmbDivider->currentText(), QStringLiteral("Hide"));
    EXPECT_FALSE(again.chkAuto->isChecked());
    EXPECT_TRUE(again.vsMlogBDO->isEnabled());
    EXPECT_EQ(again.vsMlogBDO->AsInteger(), 45);
    EXPECT_EQ(again.txtScPre->text(), QStringLiteral("abcdefgh"));
    EXPECT_EQ(again.cmbNames->currentText(), QStringLiteral("Lastname"));
}

TEST_F(PrefsPagesTest, AnIllegalFunctionKeyValueIsRefusedAndZeroIsStored) {
    TfrmMain* a = openX01();
    TfrmMain* b = openX01();
    // Both windows hold their presets before the edit, so the check further down sees loaded
    // presets being replaced and not a first load.
    a->LoadFunctionKeys();
    b->LoadFunctionKeys();
    TfrmPrefs w;
    w.pg1->setCurrentWidget(w.tb2);
    QPushButton* f5 = w.FunctionKeyBox(116, 0);
    const QVariant before = keyValue(116, 0);
    const QVariant shifted = keyValue(116, 1);

    // The input box opens inside click(), so its answer has to be queued before.
    prompts().answerInput(true, QStringLiteral("163"));
    f5->click();
    // 163 is below the highest score of 180, yet three darts cannot make it, so a plain range
    // check would let it through.
    EXPECT_TRUE(prompts().texts().contains(QStringLiteral("163 is not a legal score !")));
    EXPECT_EQ(keyValue(116, 0), before);
    // The refused text stays in the box until the page shows again.
    EXPECT_EQ(f5->text(), QStringLiteral("163"));

    prompts().answerInput(true, QStringLiteral("0"));
    f5->click();
    EXPECT_EQ(keyValue(116, 0).toInt(), 0);
    EXPECT_EQ(keyValue(116, 1), shifted);
    // The presets count from key 112, so F5 with code 116 is index 4.
    for (TfrmMain* x : {a, b}) EXPECT_EQ(x->Match().FKeyScores[4], QStringLiteral("0"));

    // Cancel changes nothing.
    prompts().answerInput(false, QStringLiteral("60"));
    // The cancelled answer carries 60, a legal score. The 0 that stays therefore shows that the
    // cancel counted, not the score check.
    f5->click();
    EXPECT_EQ(keyValue(116, 0).toInt(), 0);
    EXPECT_EQ(f5->text(), QStringLiteral("0"));
}

TEST_F(PrefsPagesTest, ShiftedKeysAreStoredInTheirOwnRow) {
    TfrmPrefs w;
    w.pg1->setCurrentWidget(w.tb2);
    const QVariant plain = keyValue(112, 0);
    prompts().answerInput(true, QStringLiteral("140"));
    w.FunctionKeyBox(112, 1)->click();
    EXPECT_EQ(keyValue(112, 1).toInt(), 140);
    // Both rows share key 112 and differ only in Shift, so a store that ignored the shift state
    // would change this one.
    EXPECT_EQ(keyValue(112, 0), plain);
}

TEST_F(PrefsPagesTest, WallpaperBoxSetsAndRemovesThePicture) {
    TfrmPrefs w;
    // Removing with nothing set stores an empty value.
    drive::Choose(w.cmbSetWall, 2);
    // Both the start value and the fallback are "unset", so an empty result below means that an
    // empty value is really stored, not that the key is absent.
    QString stored = QStringLiteral("unset");
    RegString(true, QStringLiteral("Layout"), QStringLiteral("WallpaperTop"), stored, QStringLiteral("unset"));
    EXPECT_TRUE(stored.isEmpty());
    // The box works like a menu: it returns to entry 0 after each action, so the same entry can be
    // chosen again.
    EXPECT_EQ(w.cmbSetWall->currentIndex(), 0);

    const QString file = tempPath(QStringLiteral("wall.png"));
    prompts().answerFile(file);
    drive::Choose(w.cmbSetWall, 1);
    EXPECT_EQ(w.txtWallpaper->text(), file);
    RegString(true, QStringLiteral("Layout"), QStringLiteral("WallpaperTop"), stored, QString());
    EXPECT_EQ(stored, file);
    EXPECT_EQ(w.cmbSetWall->currentIndex(), 0);

    // A cancelled dialog keeps the picture.
    prompts().answerFile(QString());
    drive::Choose(w.cmbSetWall, 1);
    EXPECT_EQ(w.txtWallpaper->text(), file);

    drive::Choose(w.cmbSetWall, 2);
    EXPECT_TRUE(w.txtWallpaper->text().isEmpty());
    RegString(true, QStringLiteral("Layout"), QStringLiteral("WallpaperTop"), stored, QStringLiteral("unset"));
    EXPECT_TRUE(stored.isEmpty());
}

TEST_F(PrefsPagesTest, MenuColourIsStoredAndRecoloursTheMainWindow) {
    TfrmPrefs w;
    w.pg1->setCurrentWidget(w.tbMenu);
    w.MenuColourBoxes[3]->ChooseColor(QColor(0, 0, 128));
    // Box 3 is the fourth, hence clM4, and blue 128 is 0x80 in the third byte.
    EXPECT_EQ(RegInt(true, QStringLiteral("Colours"), QStringLiteral("clM4"), -1), 0x800000);
    // Counted and not just looked for, so a colour announced twice fails as well.
    EXPECT_EQ(main->count(KM_RECOLOR), 1);
}

TEST_F(PrefsPagesTest, EveryPageFitsTheWindow) {
    TfrmPrefs w;
    w.show();
    EXPECT_EQ(w.size(), QSize(466, 375));
    for (QWidget* page : {w.tb1, w.tb2, w.tb3, w.tbMenu}) {
        w.pg1->setCurrentWidget(page);
        // Lets the pending layout of the newly shown page run before its sizes are read.
        QApplication::processEvents();
        // A page that needs more room than the tab gives it would have its controls squeezed or
        // cut off.
        EXPECT_LE(page->minimumSizeHint().height(), page->height()) << page->objectName().toStdString();
        EXPECT_LE(page->minimumSizeHint().width(), page->width()) << page->objectName().toStdString();
    }
    const QRect area = w.tb1->rect();
    for (QWidget* c : w.tb1->findChildren<QWidget*>()) {
        // findChildren goes down through every level, but a geometry is relative to the direct
        // parent, so only direct children can be held against area. Another page is showing by
        // now, which is why isVisibleTo asks about tb1 and not about the screen.
        if (!c->isVisibleTo(w.tb1) || c->parentWidget() != w.tb1) continue;
        EXPECT_TRUE(area.contains(c->geometry())) << c->objectName().toStdString();
    }
}

TEST_F(PrefsPagesTest, OpeningAgainGivesASecondWindow) {
    QPointer<TfrmPrefs> one = new TfrmPrefs;
    QPointer<TfrmPrefs> two = new TfrmPrefs;
    EXPECT_NE(one.data(), two.data());
    // Neither window was closed, so delete-on-close does not free them and the test has to.
    delete one.data();
    delete two.data();
}

} // namespace

TEST_F(PrefsPagesTest, PrintTemplateAsksForALandscapePrinterFirst) {
    ksm::ScriptedPrintServices& printing = ksm::installScriptedPrintServices();
    // The dialog is turned down, but the request for it is recorded all the same, and its
    // landscape flag is what the test looks at.
    printing.answerDialog(false);
    TfrmPrefs w;
    w.cmdPrintTemplate->click();
    // An assertion that ends the test, because the next line reads the first request.
    ASSERT_EQ(printing.requests().size(), 1);
    EXPECT_TRUE(printing.requests()[0].landscape);
    ksm::setPrintServices(nullptr);
}
