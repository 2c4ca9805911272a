/*
 * Checks window messages and lookups with Probe targets that record what reaches them. A sent
 * message is delivered and answered within the call, while a posted one waits for processEvents().
 * Lookups by class, tag, caption and parent give the handles of living probes, and a destroyed
 * probe's handle takes no more messages.
 */
#include "platform/KsmMessages.h"
#include "support/TestEnv.h"

#include <QCoreApplication>

namespace {
class Probe : public ksm::MessageTarget {
public:
    Probe(QString cls, QString caption = {}) : m_cls(std::move(cls)), m_caption(std::move(caption)) {}
    QString windowClassName() const override { return m_cls; }
    QString windowCaption() const override { return m_caption; }
    void dispatchMessage(ksm::WindowMessage& m) override {
        // Copied before the answer is filled in, so got holds each message as it arrived.
        got.append(m);
        m.result = m.lParam + 1;
        m.handled = true;
    }
    QList<ksm::WindowMessage> got;

private:
    QString m_cls, m_caption;
};
} // namespace

class MessagesTest : public KsmTestBase {};

TEST_F(MessagesTest, SentArrivesAtOncePostedAfterTheCurrentEvent) {
    Probe a(QStringLiteral("TfrmDraw"));
    EXPECT_EQ(ksm::SendMessage(a.handle(), 0x418, 7, ksm::MakeLParam(3, 1)), ksm::MakeLParam(3, 1) + 1);
    ASSERT_EQ(a.got.size(), 1);
    // The first argument is the high word: 3 * 65536 + 1 = 196609, so the send above returned
    // 196610.
    EXPECT_EQ(a.got[0].lParam, 3 * 65536 + 1);
    EXPECT_EQ(ksm::HiWord(a.got[0].lParam), 3);
    EXPECT_EQ(ksm::LoWord(a.got[0].lParam), 1);

    EXPECT_TRUE(ksm::PostMessage(a.handle(), 0x41A, 1, 2, QStringLiteral("Board 4")));
    EXPECT_EQ(a.got.size(), 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(a.got.size(), 2);
    EXPECT_EQ(a.got[1].payload.toString(), QStringLiteral("Board 4"));
}

TEST_F(MessagesTest, LookupsAndClosedWindows) {
    Probe main(QStringLiteral("TfrmMDImain"));
    Probe d1(QStringLiteral("TfrmDraw")), d2(QStringLiteral("TfrmDraw")), wiz(QStringLiteral("TfrmMatchWiz"), QStringLiteral("Setup match"));
    d1.setParentWindow(main.handle());
    d2.setParentWindow(main.handle());
    wiz.setParentWindow(main.handle());
    d2.setWindowTag(1);
    // QList compares in order, so d1 must come before d2.
    EXPECT_EQ(ksm::WindowRegistry::byClass(QStringLiteral("TfrmDraw")), (QList<int>{d1.handle(), d2.handle()}));
    EXPECT_EQ(ksm::WindowRegistry::byTag(1), QList<int>{d2.handle()});
    EXPECT_EQ(ksm::WindowRegistry::findChildByCaption(main.handle(), QStringLiteral("Setup match")), wiz.handle());
    EXPECT_EQ(ksm::WindowRegistry::childrenOf(main.handle()).size(), 3);

    int gone = 0;
    {
        Probe tmp(QStringLiteral("X"));
        gone = tmp.handle();
        // Accepted while tmp lives, but still queued when the block's end destroys its target.
        EXPECT_TRUE(ksm::PostMessage(gone, 0x401));
    }
    QCoreApplication::processEvents();  // delivery to a closed window is dropped
    EXPECT_EQ(ksm::SendMessage(gone, 0x401), 0);
    EXPECT_FALSE(ksm::PostMessage(gone, 0x401));
}
