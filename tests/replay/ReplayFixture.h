#pragma once
// The replay opponent on a grid without a window: timers that only record,
// and a grid that records the scores handed to its entry edit.

#include "support/KsmPrintTo.h"
#include "match/ScGridRules.h"
#include "match/autoplaybig.h"
#include "support/TestEnv.h"

#include <ostream>

class ManualReplayTimer : public TAutoplayTimer {
public:
    void SetInterval(int ms) override { interval = ms; }
    int Interval() const override { return interval; }
    void SetActive(bool on) override { active = on; }
    bool IsActive() const override { return active; }
    int interval = 0;
    bool active = false;
};

class ReplayGrid : public TScoreGridRules {
public:
    QList<int> posted;

protected:
    void PostScoreToInput(int score) override { posted << score; }
};

inline std::unique_ptr<TAutoplayer> MakeReplayer() {
    auto ap = std::make_unique<TAutoplayer>([] { return std::make_unique<ManualReplayTimer>(); });
    ap->SoundOn = false;
    return ap;
}
