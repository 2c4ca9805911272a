/*
 * Checks the numbers of the window messages, the moment they arrive and the windows they reach. A
 * small test window registers as a message target, keeps what it receives, and can be found again
 * by class name, caption, tag or parent. A sent message is there when the call returns. A posted
 * one waits until the event loop runs, which is why processEvents stands between a post and the
 * check of its arrival.
 */
#include "match/KmMessages.h"
#include "support/TestEnv.h"

#include <QCoreApplication>

namespace {

class Window : public ksm::MessageTarget {
public:
    explicit Window(QString cls, QString caption = {}) : m_cls(std::move(cls)), m_caption(std::move(caption)) {}
    QString windowClassName() const override { return m_cls; }
    QString windowCaption() const override { return m_caption; }
    void dispatchMessage(ksm::WindowMessage& m) override {
        // The copy is taken before the handler runs, so changes a handler makes to m do not show
        // in got.
        got.append(m);
        if (onMessage) onMessage(m);
    }
    QList<ksm::WindowMessage> got;
    std::function<void(ksm::WindowMessage&)> onMessage;

private:
    QString m_cls, m_caption;
};

} // namespace

class KmMessagesTest : public KsmTestBase {};

TEST_F(KmMessagesTest, NumbersOfTheMessageTable) {
    // The numbers have gaps and are not unique: KM_SETWINDOWSTATE, KM_CHECKROUNDROBIN and
    // KM_CLOSEROUNDROBIN share 0x040D, so a receiver cannot tell these three apart by the number.
    const std::pair<int, int> table[] = {
        {KM_ENTERSCORE, 0x040A},        {KM_MATCHCLOSED, 0x040B},        {KM_MATCHOPENED, 0x040C},
        {KM_SETWINDOWSTATE, 0x040D},    {KM_CHECKROUNDROBIN, 0x040D},    {KM_CLOSEROUNDROBIN, 0x040D},
        {KM_AUTOPLAYSTATE, 0x040E},     {KM_RELOADTEMPLATES, 0x040F},    {KM_UNDO, 0x0411},
        {KM_UNDOAVAILABLE, 0x0412},     {KM_PLAYERSCHANGED, 0x0413},     {KM_PAIRSCHANGED, 0x0414},
        {KM_TEAMSCHANGED, 0x0415},      {KM_COUNTYTEAMSCHANGED, 0x0416}, {KM_DRAWRESULT, 0x0418},
        {KM_USETEMPLATE, 0x0419},       {KM_SIXNATIONSCHANGED, 0x041A},  {KM_SETBOARD, 0x041B},
        {KM_SETTIME, 0x041C},           {KM_STARTREPLAY, 0x041D},        {KM_FLOATCOMMAND, 0x041E},
        {KM_CELTICCUPCHANGED, 0x041F},  {KM_SUPERLEAGUECHANGED, 0x0420}, {KM_ADDTOROUNDROBIN, 0x0421},
        {KM_ADDTOPENTATHLON, 0x0422},   {KM_SETSESSIONS, 0x0423},        {KM_TRIPLESCHANGED, 0x0424},
        {KM_REFRESHROUNDROBIN, 0x0425}, {KM_ADDPLAYERS, 0x0426},         {KM_FLOATLAYOUT, 0x0427},
        {KM_ROUNDROBINRESULT, 0x0428},  {KM_SETSIDE, 0x0429},            {KM_TIEBREAKCHECK, 0x042A},
        {KM_SHOWAVERAGES, 0x042B},      {KM_COUNTYCOUNTERS, 0x042C},     {KM_RECOLOR, 0x042D},
        {KM_DARTSCHOICE, 0x0464}};
    for (const auto& [name, number] : table) EXPECT_EQ(name, number);
}

TEST_F(KmMessagesTest, PostedArrivesAfterTheCurrentEventSentAtOnce) {
    Window draw(QStringLiteral("TfrmDraw"));
    ksm::SendMessage(draw.handle(), KM_DRAWRESULT, 31, ksm::MakeLParam(3, 1));
    ASSERT_EQ(draw.got.size(), 1);
    EXPECT_EQ(draw.got[0].msg, KM_DRAWRESULT);
    EXPECT_EQ(draw.got[0].wParam, 31);
    EXPECT_EQ(draw.got[0].lParam, 3 * 65536 + 1);

    // The return value says that the message was queued, not that it was handled: got still has
    // one entry until the events are processed. The text travels with it as payload.
    ASSERT_TRUE(ksm::PostMessage(draw.handle(), KM_SETBOARD, ksm::MakeLParam(16, 9), 0, QStringLiteral("Board 4")));
    EXPECT_EQ(draw.got.size(), 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(draw.got.size(), 2);
    // MakeLParam takes the high word first, so 16 and 9 come back as high 16 and low 9.
    EXPECT_EQ(ksm::LoWord(draw.got[1].wParam), 9);
    EXPECT_EQ(ksm::HiWord(draw.got[1].wParam), 16);
    EXPECT_EQ(draw.got[1].payload.toString(), QStringLiteral("Board 4"));
}

TEST_F(KmMessagesTest, BroadcastsReachEveryAddressedWindow) {
    Window main(QStringLiteral("TfrmMDImain"));
    Window d1(QStringLiteral("TfrmDraw")), d2(QStringLiteral("TfrmDraw")), x01(QStringLiteral("TfrmMain"));
    Window wizard(QStringLiteral("TfrmConfigMatch"), QStringLiteral("Setup match"));
    Window board(QStringLiteral("TfrmFloat"), QStringLiteral("FLOATWIN"));
    Window stray(QStringLiteral("TfrmDraw"));  // not a child of the main window
    // The float board gets no parent either, so it is looked up below with findWindow and not
    // among the children of the main window.
    for (Window* w : {&d1, &d2, &x01, &wizard}) w->setParentWindow(main.handle());
    x01.setWindowTag(KM_TAG_X01);

    const auto draws = ksm::WindowRegistry::childrenByClass(main.handle(), QStringLiteral("TfrmDraw"));
    // The result counts the windows reached, here d1 and d2.
    EXPECT_EQ(ksm::SendMessageToAll(draws, KM_DRAWRESULT, 12, ksm::MakeLParam(3, 1)), 2);
    for (Window* w : {&d1, &d2}) {
        ASSERT_EQ(w->got.size(), 1);
        EXPECT_EQ(w->got[0].lParam, 196609);
    }
    EXPECT_TRUE(stray.got.isEmpty());

    const auto scorers = ksm::WindowRegistry::childrenByTag(main.handle(), KM_TAG_X01);
    ASSERT_EQ(scorers.size(), 1);
    EXPECT_TRUE(ksm::PostMessage(scorers.first(), KM_RELOADTEMPLATES));
    EXPECT_TRUE(x01.got.isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(x01.got.size(), 1);
    EXPECT_EQ(x01.got[0].msg, KM_RELOADTEMPLATES);

    EXPECT_EQ(ksm::WindowRegistry::findChildByCaption(main.handle(), KmWizardCaption()), wizard.handle());
    EXPECT_EQ(ksm::WindowRegistry::findWindow(QStringLiteral("TfrmFloat"), KmFloatCaption()), board.handle());

    // A window closed by an earlier handler of the same broadcast is skipped.
    auto* doomed = new Window(QStringLiteral("TfrmDraw"));
    doomed->setParentWindow(main.handle());
    // The delete happens inside the broadcast, while the list being walked still holds the handle
    // of the deleted window. This needs d1 to come before it in the list.
    d1.onMessage = [&](ksm::WindowMessage&) {
        delete doomed;
        doomed = nullptr;
    };
    // The handles are collected before the sending starts: three go in, and the count of 2 leaves
    // out the one that died on the way.
    const auto all = ksm::WindowRegistry::childrenByClass(main.handle(), QStringLiteral("TfrmDraw"));
    EXPECT_EQ(all.size(), 3);
    EXPECT_EQ(ksm::SendMessageToAll(all, KM_ROUNDROBINRESULT, 12), 2);
    EXPECT_EQ(doomed, nullptr);
}
