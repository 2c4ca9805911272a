// The settings model of the "Options" window: defaults with an empty store,
// where each value is stored, ranges and lengths, and the messages a change
// sends to the main window, the floating scoreboard and the test scorers.
#include "data/base/drtUtils_Program.h"
#include "data/base/drtUtils_Settings.h"
#include "match/KmMessages.h"
#include "platform/KsmMessages.h"
#include "settings/KsmPrefs.h"
#include "support/TestEnv.h"

#include <QColor>
#include <QSet>

namespace prefs = ksm::prefs;

namespace {

// A fake window that is found by class name and caption and records the messages it receives, in
// order, for the tests to compare.
class Window : public ksm::MessageTarget {
public:
    Window(QString cls, QString caption = {}) : m_cls(std::move(cls)), m_caption(std::move(caption)) {}
    QString windowClassName() const override { return m_cls; }
    QString windowCaption() const override { return m_caption; }
    void dispatchMessage(ksm::WindowMessage& m) override {
        // The parameters are narrowed to int so that they compare with plain numbers in the
        // expected lists.
        got.append({m.msg, int(m.wParam), int(m.lParam)});
        m.handled = true;
    }
    struct Got {
        int msg, wParam, lParam;
        bool operator==(const Got&) const = default;
    };
    QList<Got> got;

private:
    QString m_cls, m_caption;
};

class PrefsModelTest : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        // The main window is reached through this global handle. TearDown sets it back to 0, so it
        // does not outlive the window it refers to.
        MainWindowHandle = main.handle();
    }
    void TearDown() override {
        MainWindowHandle = 0;
        KsmTestBase::TearDown();
    }
    static QVariant read(const char* control) {
        const prefs::Setting* s = prefs::Find(QString::fromLatin1(control));
        EXPECT_NE(s, nullptr) << control;
        // EXPECT_NE does not end the function, so a missing setting must not be dereferenced. The
        // invalid value returned then reads as false, 0 or an empty text.
        return s ? prefs::Read(*s) : QVariant();
    }
    Window main{QStringLiteral("TfrmMDImain")};
};

TEST_F(PrefsModelTest, EmptyStoreShowsTheDefaults) {
    struct Case {
        const char* control;
        QVariant value;
    };
    // Colours are stored with red in the lowest byte: 0x0000FF is red and 0xFF0000 blue. The type
    // written for a value matters, as it selects the comparison below.
    const Case cases[] = {
        {"chkAve3", false},      {"chkShowAve", true},      {"chkStartmax", true},
        {"cmbSound", false},     {"chkSound", false},       {"chkShowTip", true},
        {"chkShowStats", true},  {"chkDunk", true},         {"chkTie", false},
        {"spRows", 5},           {"cmbDivider", true},      {"cmbAveSize", 1},
        {"txtScPre", "an_"},     {"txtOpre", "yr_"},        {"txtLeg", "gl_"},
        {"txtSet", "gls_"},      {"txtGsm", "gsm"},         {"vsMlogBDO", 39},
        {"spMaxLegs", 25},       {"cmbWbdo", 1},            {"chkAuto", true},
        {"spMax", 180},          {"cmbAlign", 0},           {"txtWallpaper", ""},
        {"clScores", 0x0000FF},  {"clTons", 0xFF0000},      {"clDivider", 0xC0C0C0},
        {"clLegset", 0xEDF1F1},  {"clFontLs", 0x00FFFF},    {"clBackTop", 0x282828},
        {"clLeft", 0},           {"clM2", 86 << 16 | 192 << 8 | 250},
    };
    for (const Case& c : cases) {
        const QVariant v = read(c.control);
        if (c.value.metaType().id() == QMetaType::Bool) EXPECT_EQ(v.toBool(), c.value.toBool()) << c.control;
        else if (c.value.metaType().id() == QMetaType::Int) EXPECT_EQ(v.toInt(), c.value.toInt()) << c.control;
        else EXPECT_EQ(v.toString(), c.value.toString()) << c.control;
    }
    // The divider box shows what the grids draw with nothing stored: "Show".
    EXPECT_EQ(prefs::DividerIndex(read("cmbDivider").toBool()), 0);
    // Automatic mode is on by default, and that disables the darts box.
    EXPECT_FALSE(prefs::DartsBoxEnabled(read("chkAuto").toBool()));
    // The menu's last colour is the system's info background.
    EXPECT_EQ(static_cast<quint32>(read("clM9").toInt()), 0x80000018u);
    EXPECT_EQ(prefs::ReadColour(*prefs::Find(QStringLiteral("clScores"))), QColor(255, 0, 0));
}

TEST_F(PrefsModelTest, EachValueIsStoredUnderItsOwnSectionAndName) {
    prefs::Store(QStringLiteral("clScores"), QColor(1, 2, 3));
    // Red 1, green 2 and blue 3 become 3 << 16 | 2 << 8 | 1. The fallback -1 is no colour, so a
    // missing entry shows up.
    EXPECT_EQ(RegInt(true, QStringLiteral("Colours"), QStringLiteral("clScores"), -1), 0x030201);
    // The points-left colour is read by the scoring windows from "Settings".
    prefs::Store(QStringLiteral("clLeft"), 0x123456);
    EXPECT_EQ(RegInt(true, QStringLiteral("Settings"), QStringLiteral("clLeft"), -1), 0x123456);
    EXPECT_EQ(RegInt(true, QStringLiteral("Colours"), QStringLiteral("clLeft"), -1), -1);
    // The stored name need not resemble the control: cmbSound is kept as "Robotic". The fallback
    // in each Boolean check is the opposite of the value stored, so a missing entry fails.
    prefs::Store(QStringLiteral("cmbSound"), true);
    EXPECT_TRUE(RegBool(true, QStringLiteral("Settings"), QStringLiteral("Robotic"), false));
    prefs::Store(QStringLiteral("chkShowAve"), false);
    EXPECT_FALSE(RegBool(true, QStringLiteral("Average"), QStringLiteral("ShowAverages"), true));
    prefs::Store(QStringLiteral("txtGsm"), QStringLiteral("end_"));
    EXPECT_EQ(read("txtGsm").toString(), QStringLiteral("end_"));
    // Removing the wallpaper stores an empty name rather than the default.
    prefs::Store(QStringLiteral("txtWallpaper"), QString());
    // Starts with a text so that a read that left the variable alone would fail.
    QString wall = QStringLiteral("unset");
    ReadRegString(QStringLiteral("Layout"), QStringLiteral("WallpaperTop"), wall);
    EXPECT_TRUE(wall.isEmpty());
    // Every control names one value of its own.
    QSet<QString> places;
    // Two controls with the same section and name would overwrite each other's value.
    for (const prefs::Setting& s : prefs::AllSettings()) {
        const QString place = QString::fromLatin1(s.section) + '\\' + QString::fromLatin1(s.ident);
        EXPECT_FALSE(places.contains(place)) << s.control;
        places.insert(place);
    }
}

TEST_F(PrefsModelTest, NumbersStayInRangeAndTheScorePrefixIsCut) {
    struct Case {
        const char* control;
        int given, stored;
    };
    // The limits seen here are 4 to 8 rows, 101 to 180 for spMax, at most 63 for vsMlogBDO and at
    // least 1 for spMaxLegs. The last two cases are in range and stay as given.
    const Case cases[] = {{"spRows", 9, 8},       {"spRows", 3, 4},          {"spMax", 100, 101},
                          {"spMax", 200, 180},    {"vsMlogBDO", 99, 63},     {"spMaxLegs", 0, 1},
                          {"cmbAlign", 2, 2},     {"cmbAveSize", 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(prefs::Store(QString::fromLatin1(c.control), c.given).toInt(), c.stored) << c.control << c.given;
    // A value out of range in the file is shown within it.
    WriteRegInt(QStringLiteral("Settings"), QStringLiteral("Rows"), 40);
    EXPECT_EQ(read("spRows").toInt(), 8);
    // Ten characters go in and the first eight are kept; the returned value is the cut one, so a
    // caller can show what was stored.
    EXPECT_EQ(prefs::Store(QStringLiteral("txtScPre"), QStringLiteral("abcdefghij")).toString(),
              QStringLiteral("abcdefgh"));
    EXPECT_EQ(read("txtScPre").toString(), QStringLiteral("abcdefgh"));
}

TEST_F(PrefsModelTest, UnknownControlStoresNothing) {
    // An invalid result marks an unknown control, and no message may go out for it.
    EXPECT_FALSE(prefs::Store(QStringLiteral("chkNoSuchBox"), true).isValid());
    EXPECT_TRUE(main.got.isEmpty());
}

TEST_F(PrefsModelTest, ChangesReachTheWindowsThatFollowThem) {
    // The scoreboard needs the right caption as well as its class to be found.
    Window board(QStringLiteral("TfrmFloat"), KmFloatCaption());
    Window scorer1(QStringLiteral("TfrmScore")), scorer2(QStringLiteral("TfrmScore"));
    Window x01(QStringLiteral("TfrmMain"));
    using G = Window::Got;

    // The message carries the state in lParam: 2 when switched on, 0 when switched off.
    prefs::Store(QStringLiteral("chkStartmax"), true);
    prefs::Store(QStringLiteral("chkStartmax"), false);
    EXPECT_EQ(main.got, (QList<G>{{KM_SETWINDOWSTATE, 0, 2}, {KM_SETWINDOWSTATE, 0, 0}}));

    prefs::Store(QStringLiteral("chkFloatAlign"), true);
    prefs::Store(QStringLiteral("chkFloatAlign"), false);
    EXPECT_EQ(board.got, (QList<G>{{KM_FLOATLAYOUT, 0, 1}, {KM_FLOATLAYOUT, 0, 0}}));

    prefs::Store(QStringLiteral("chkShowAve"), false);
    // Both scorers must get the message, once each, so sending cannot stop at the first window of
    // the class.
    for (Window* w : {&scorer1, &scorer2}) EXPECT_EQ(w->got, (QList<G>{{KM_SHOWAVERAGES, 0, 0}}));
    EXPECT_TRUE(x01.got.isEmpty());  // scoring windows take direct calls

    // Drops the two window state messages, so the list below holds just what the colour change
    // sends.
    main.got.clear();
    prefs::Store(QStringLiteral("clM4"), QColor(Qt::green));
    EXPECT_EQ(main.got, (QList<G>{{KM_RECOLOR, 0, 0}}));
    EXPECT_EQ(RegInt(true, QStringLiteral("Colours"), QStringLiteral("clM4"), -1), 0x00FF00);

    // A setting without a message sends none.
    main.got.clear();
    board.got.clear();
    prefs::Store(QStringLiteral("chkLeft"), true);
    // The maximum colour is a grid colour, not a menu colour.
    prefs::Store(QStringLiteral("clMax"), QColor(Qt::green));
    EXPECT_TRUE(main.got.isEmpty());
    EXPECT_TRUE(board.got.isEmpty());
}

TEST_F(PrefsModelTest, FloatLayoutWithoutABoardSendsNothing) {
    // The class fits but the caption does not, so this window must be left alone. The setting is
    // still stored, ready for a board opened later.
    Window other(QStringLiteral("TfrmFloat"), QStringLiteral("other"));
    EXPECT_TRUE(prefs::Store(QStringLiteral("chkFloatAlign"), true).toBool());
    EXPECT_TRUE(other.got.isEmpty());
    EXPECT_TRUE(RegBool(true, QStringLiteral("Settings"), QStringLiteral("LeftFloat"), false));
}

} // namespace
