/*
 * Gives a test a competition database, a message recorder posing as the main window, and a way to
 * open X01 windows. SetUp publishes the recorder's handle in MainWindowHandle, so what is sent
 * there lands in got as pairs of message and lParam. TearDown deletes the windows first, then
 * clears the handle before the recorder dies.
 */
#pragma once
// The "Options" window beside open X01 windows on a fresh competition
// database, with a stand-in main window that records its messages.

#include "data/base/drtUtils_Program.h"
#include "data/db/drtDbTables.h"
#include "match/ui/drtMain.h"
#include "platform/KsmMessages.h"
#include "settings/ui/drtPrefs.h"
#include "support/KsmCompetitionDbTest.h"

#include <QPointer>
#include <memory>

class PrefsMainStandIn : public ksm::MessageTarget {
public:
    QString windowClassName() const override { return QStringLiteral("TfrmMDImain"); }
    void dispatchMessage(ksm::WindowMessage& m) override { got.append({m.msg, int(m.lParam)}); }
    int count(int msg) const {
        int n = 0;
        for (const auto& g : got) n += g.first == msg;
        return n;
    }
    QList<QPair<int, int>> got;
};

class PrefsFixture : public KsmCompetitionDbTest {
protected:
    void SetUp() override {
        KsmCompetitionDbTest::SetUp();
        main = std::make_unique<PrefsMainStandIn>();
        MainWindowHandle = main->handle();
    }
    void TearDown() override {
        // A QPointer turns null when its window is deleted elsewhere, so a window already gone is
        // not deleted twice.
        for (const QPointer<TfrmMain>& w : windows) delete w.data();
        windows.clear();
        MainWindowHandle = 0;
        main.reset();
        KsmCompetitionDbTest::TearDown();
    }
    TfrmMain* openX01() {
        auto* w = new TfrmMain;
        windows << w;
        return w;
    }

    std::unique_ptr<PrefsMainStandIn> main;
    QList<QPointer<TfrmMain>> windows;
};
