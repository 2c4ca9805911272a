// The "Options" window driven through its own controls: what it shows with an
// empty settings store, and that each change is stored at once and reaches
// the main window.
#include "data/base/drtUtils_Program.h"
#include "support/KsmDrive.h"
#include "data/base/drtUtils_Settings.h"
#include "match/KmMessages.h"
#include "platform/KsmMessages.h"
#include "settings/ui/drtPrefs.h"
#include "platform/KsmSettings.h"
#include "support/FullDisk.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QComboBox>
#include <QPointer>
#include <QTabWidget>

namespace {

class MainStandIn : public ksm::MessageTarget {
public:
    QString windowClassName() const override { return QStringLiteral("TfrmMDImain"); }
    void dispatchMessage(ksm::WindowMessage& m) override { got.append({m.msg, int(m.lParam)}); }
    QList<QPair<int, int>> got;
};

class PrefsWindowTest : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        MainWindowHandle = main.handle();
    }
    void TearDown() override {
        MainWindowHandle = 0;
        KsmTestBase::TearDown();
    }
    // A plain member, so it exists before SetUp takes its handle and is still there when TearDown
    // clears it.
    MainStandIn main;
};

TEST_F(PrefsWindowTest, EmptyStoreShowsTheDefaultsOnTheFirstPage) {
    TfrmPrefs w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kestrum preferences"));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.testAttribute(Qt::WA_DeleteOnClose));
    ASSERT_EQ(w.pg1->count(), 4);
    EXPECT_EQ(w.pg1->currentIndex(), 0);
    EXPECT_EQ(w.pg1->tabText(1), QStringLiteral("Shortcuts - Printing"));
    EXPECT_FALSE(w.chkAve3->isChecked());
    EXPECT_TRUE(w.chkShowAve->isChecked());
    EXPECT_TRUE(w.chkStartmax->isChecked());
    EXPECT_TRUE(w.chkDunk->isChecked());
    EXPECT_EQ(w.cmbSound->currentText(), QStringLiteral("Sound from the ZeZ game"));
    EXPECT_EQ(w.cmbAlign->currentIndex(), 0);
    // This window is never shown, so isVisible() would be false for every control. isVisibleTo
    // asks whether the box would appear along with w.
    EXPECT_FALSE(w.chkFloatAlign->isVisibleTo(&w));
    EXPECT_TRUE(w.chkTie->toolTip().startsWith(QStringLiteral("Singles only.\r\n")));
    // Filling the controls stored nothing and sent nothing.
    EXPECT_TRUE(main.got.isEmpty());
}

TEST_F(PrefsWindowTest, ChangesAreStoredAtOnceAndShownNextTime) {
    {
        TfrmPrefs w;
        w.chkAve3->setChecked(true);
        w.cmbSound->setCurrentIndex(1);
        w.cmbAlign->setCurrentIndex(2);
        w.chkShowStats->setChecked(false);
        // Read while the window is still open: the change must be stored when it is made, not on
        // closing. The fallback is false, so true can only come from the store.
        EXPECT_TRUE(RegBool(true, QStringLiteral("Average"), QStringLiteral("Average3"), false));
        EXPECT_TRUE(RegBool(true, QStringLiteral("Settings"), QStringLiteral("Robotic"), false));
        EXPECT_EQ(RegInt(true, QStringLiteral("Align"), QStringLiteral("StatsPanels"), -1), 2);
    }
    TfrmPrefs again;
    EXPECT_TRUE(again.chkAve3->isChecked());
    EXPECT_EQ(again.cmbSound->currentIndex(), 1);
    EXPECT_EQ(again.cmbAlign->currentText(), QStringLiteral("Hide stats panels"));
    EXPECT_FALSE(again.chkShowStats->isChecked());
}

// Ticking "Show 3 dart average" with 4 KB left in the settings folder used
// to replace a settings file of 16 values by an empty one, with no word. The
// file stays whole, one box says why, and the box shows what is stored; with
// room again the tick is stored.
TEST_F(PrefsWindowTest, ATickTheDiskCannotStoreIsSaidAndTakenBack) {
    const QString file = ksm::SettingsFilePath(QStringLiteral("Ksm"));
    const QString folder = QFileInfo(file).absolutePath();
    ksmtest::SmallDisk disk(folder, 64);
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be made here";
    // The small disk is made before the values are written, because the settings file has to lie
    // on it for a later store to run out of room.
    for (int i = 1; i <= 16; ++i) WriteRegInt(QStringLiteral("Settings"), QStringLiteral("Value%1").arg(i), i);
    // The whole file is compared byte for byte later, so an emptied, shortened or half-written one
    // is noticed.
    const QByteArray before = ReadFileBytes(file);
    TfrmPrefs w;
    w.show();
    ASSERT_FALSE(w.chkAve3->isChecked());
    // Filled only now, so the window was built and read its values while there was still room.
    disk.fillLeaving(4096);
    drive::Click(w.chkAve3);
    EXPECT_FALSE(w.chkAve3->isChecked()) << "the box shows what is stored";
    EXPECT_EQ(ReadFileBytes(file), before);
    // Exactly one message: taking the tick back changes the box a second time, and that must not
    // start another store with a message of its own.
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(prompts().records()[0].icon, ksm::BoxIcon::Error);
    EXPECT_TRUE(prompts().records()[0].text.contains(QStringLiteral(": the disk is full. The change was not kept.")))
        << prompts().records()[0].text.toStdString();
    // Removing the filler gives the space back, so the next click can be stored.
    QFile::remove(folder + QStringLiteral("/filler"));
    drive::Click(w.chkAve3);
    EXPECT_TRUE(w.chkAve3->isChecked());
    EXPECT_TRUE(RegBool(true, QStringLiteral("Average"), QStringLiteral("Average3"), false));
    // The last of the sixteen values is still there, so the store that worked kept the rest of the
    // file as well.
    EXPECT_EQ(RegInt(true, QStringLiteral("Settings"), QStringLiteral("Value16"), 0), 16);
    // Still the one record of the refused tick: a store that works says nothing.
    EXPECT_EQ(prompts().records().size(), 1);
}

// On a disk that stays full every refused tick is said, not only the first
// of the run: each change gets its box, and each box shows what is stored.
TEST_F(PrefsWindowTest, EveryTickTheDiskRefusesIsSaid) {
    const QString file = ksm::SettingsFilePath(QStringLiteral("Ksm"));
    const QString folder = QFileInfo(file).absolutePath();
    ksmtest::SmallDisk disk(folder, 64);
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be made here";
    for (int i = 1; i <= 16; ++i) WriteRegInt(QStringLiteral("Settings"), QStringLiteral("Value%1").arg(i), i);
    const QByteArray before = ReadFileBytes(file);
    TfrmPrefs w;
    w.show();
    disk.fillLeaving(4096);
    // chkAve3 comes twice, so a control that was already refused must be reported again.
    // chkShowAve and chkDunk start ticked, which covers refused unticking as well.
    QCheckBox* const ticks[] = {w.chkAve3, w.chkShowAve, w.chkAve3, w.chkDunk};
    int said = 0;
    for (QCheckBox* box : ticks) {
        // Nothing gets stored in this test, so the state before the click is also the stored one
        // that the box must return to.
        const bool shown = box->isChecked();
        drive::Click(box);
        EXPECT_EQ(box->isChecked(), shown) << box->objectName().toStdString() << ": the box shows what is stored";
        // The count has to grow by exactly one with each click, from 1 up to 4. It ends the test
        // on failure because the next lines read the last record.
        ASSERT_EQ(prompts().records().size(), ++said) << box->objectName().toStdString();
        EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
        EXPECT_TRUE(prompts().records().last().text.contains(QStringLiteral(": the disk is full. The change was not kept.")))
            << prompts().records().last().text.toStdString();
    }
    EXPECT_EQ(ReadFileBytes(file), before);
}

TEST_F(PrefsWindowTest, StartMaximizedTellsTheMainWindow) {
    TfrmPrefs w;
    // The box starts ticked, so it is unticked first; ticking it straight away would be no change
    // and send nothing.
    w.chkStartmax->setChecked(false);
    w.chkStartmax->setChecked(true);
    // lParam is 0 for the untick and 2 for the tick. The whole list is compared, so an extra
    // message, for instance one sent while the window was built, fails too.
    EXPECT_EQ(main.got, (QList<QPair<int, int>>{{KM_SETWINDOWSTATE, 0}, {KM_SETWINDOWSTATE, 2}}));
}

TEST_F(PrefsWindowTest, ClosingFreesTheWindow) {
    QPointer<TfrmPrefs> w = new TfrmPrefs;
    w->show();
    w->close();
    // Delete-on-close only posts the deletion, and no event loop runs here to carry it out.
    // Sending that kind of event by hand destroys the window, and the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

} // namespace

// ---- from the main window --------------------------------------------------------

#include "app/MainWindowFixture.h"
#include "data/ui/KsmColorButton.h"

#include <QAction>
#include <QApplication>

namespace {

class PrefsFromMainTest : public MainWindowTest {};

TEST_F(PrefsFromMainTest, OptionsOpensAWindowWhoseMenuColoursRecolourTheMain) {
    auto main = start();
    QAction* options = main->MenuItem(QStringLiteral("Preference1"));
    ASSERT_TRUE(options->isEnabled());
    drive::Trigger(options);
    drive::Trigger(options);
    // The Options windows are children of the main window, which is how they are found here.
    QList<TfrmPrefs*> open = main->findChildren<TfrmPrefs*>();
    ASSERT_EQ(open.size(), 2);  // each choice opens another one
    TfrmPrefs* w = open.first();
    EXPECT_TRUE(w->isVisible());
    w->pg1->setCurrentWidget(w->tbMenu);
    w->MenuColourBoxes[3]->ChooseColor(QColor(0, 0, 128));  // "Font"
    EXPECT_EQ(RegInt(true, QStringLiteral("Colours"), QStringLiteral("clM4"), -1), 0x800000);
    EXPECT_EQ(main->mnuMain.FontColor, QColor(0, 0, 128));
    // close() puts off the deletion, so the pointers in the list stay valid while the loop runs.
    for (TfrmPrefs* p : open) p->close();
}

} // namespace
