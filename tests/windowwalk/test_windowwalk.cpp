// Every window the program opens, as a person meets it on a 1280 x 800
// screen: one row per window, opened through its command.

#include "WalkHarness.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>

#ifndef KSM_WALK_SCREEN
#error "KSM_WALK_SCREEN names the offscreen screen's configuration file"
#endif

namespace {

// The offscreen platform's screen is 1280 x 800 (its configuration file);
// set before the application starts. Another platform is left as chosen.
const bool kScreenChosen = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + KSM_WALK_SCREEN);
    return true;
}();

template <typename T>
T* Typed(QWidget* window, const char* name) {
    return WindowWalk::Find<T>(window, QString::fromLatin1(name));
}

std::function<void(WindowWalk&)> MenuItem(const char* item) {
    return [item](WindowWalk& w) { w.Menu(QString::fromLatin1(item)); };
}

const QStringList kNone;

std::vector<WalkRow> Rows() {
    return {
        // ---- the main window's commands ----
        {"MatchWizard", MenuItem("M1_1"),
         [](WindowWalk&, QWidget* w) {
             WindowWalk::ClickRowAt(Typed<QListWidget>(w, "lstPlayer1"), 0);
             WindowWalk::ClickRowAt(Typed<QListWidget>(w, "lstPlayer2"), 1);
         },
         QSize(440, 331), QSize(), {"cmdCancel", "cmdCont", "cmdAddPl", "cmdMatch"}, {"cmdStart", "cmdCancel"}},
        {"Tournaments", MenuItem("M1_2"), nullptr, QSize(), QSize(876, 600), {"cmdClose", "cmdNew", "cmdPrint"}, kNone,
         "the tool bar overflows at the design size and Print starts disabled (fault 6)"},
        {"SuperLeague", MenuItem("mnuLeague"), nullptr, QSize(), QSize(), {"cmdCloseA", "cmbLs"}, kNone},
        {"ResumeMatch", MenuItem("M1_3"), nullptr, QSize(), QSize(), kNone, kNone},
        {"AutoplayEditor", MenuItem("mnuConfigAuto"), nullptr, QSize(), QSize(), kNone, kNone},
        {"PercentEditor", MenuItem("mnuPercent"), nullptr, QSize(), QSize(), kNone, kNone},
        {"MatchEditor", MenuItem("mnuMatchEdit"), nullptr, QSize(), QSize(), kNone, kNone},
        {"ImportMatch", MenuItem("mnuImport"), nullptr, QSize(), QSize(), kNone, kNone,
         "Tools > Import match is never enabled (fault 4)"},
        {"Downloads", MenuItem("mnuDownlDb"), nullptr, QSize(), QSize(), kNone, kNone},
        {"Legs", MenuItem("Legs1"), nullptr, QSize(), QSize(), kNone, kNone},
        {"Outshots", MenuItem("Outshots1"), nullptr, QSize(), QSize(), kNone, kNone},
        {"Averages", MenuItem("mnuAve"), nullptr, QSize(), QSize(), kNone, kNone},
        {"AveragesByMatch", MenuItem("mnuAveDetail"), nullptr, QSize(), QSize(), kNone, kNone},
        {"SingleAverages", MenuItem("mnuSave"), nullptr, QSize(), QSize(), kNone, kNone},
        {"MatchLog", MenuItem("Matchlog2"), nullptr, QSize(), QSize(), kNone, kNone},
        {"Options", MenuItem("Preference1"), nullptr, QSize(466, 375), QSize(), kNone, kNone},
        {"About", MenuItem("About2"), nullptr, QSize(), QSize(), kNone, kNone},
        {"PlayerRegister", MenuItem("mnuSubAdd"),
         [](WindowWalk&, QWidget* w) { WindowWalk::Choose(Typed<QComboBox>(w, "cmdType"), QStringLiteral("Pairs")); },
         QSize(), QSize(), {"cmdCloseA", "cmdSaveA", "cmdClearA", "cmdAddpl"}, {"cmdSaveA", "cmdAddpl"}},
    };
}

class WindowRows : public WindowWalk, public ::testing::WithParamInterface<WalkRow> {};

} // namespace

TEST(WindowWalkScreen, IsTheWalksScreen) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP() << "another platform's screen";
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 800));
}

TEST_P(WindowRows, OpensInSightWithItsCommands) { Walk(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Window, WindowRows, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<WalkRow>& info) { return std::string(info.param.name); });
