/*
 * Replays recorded legs, one visit per turn. SetActive(true) fetches the visit due through
 * PrepareVisit and shows its first dart, DartTick shows the other two, and Throw sends the score
 * and ends the turn. m_currentScore carries the visit between these steps and is 0 after a throw,
 * so a turn must be prepared before the throw timer fires. SetActive does not start the timers;
 * SetEnabled does.
 */
#include "match/autoplaybig.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/base/randomgen.h"
#include "match/KmMessages.h"
#include "match/ScGridRules.h"
#include "match/autoplaybig_Routes.h"
#include "platform/KsmPaths.h"
#include "platform/KsmSound.h"

#include <cmath>

TThelegs MakeLeg(const QString& name, const QVector<int>& visits) {
    TThelegs leg;
    leg.PlayerName = name;
    leg.Visits = visits;
    // An empty leg gives -1.
    leg.LastVisit = static_cast<int>(visits.size()) - 1;
    return leg;
}

TAutobase::TAutobase(const TTimerFactory& timers) {
    m_throwTimer = timers ? timers() : MakeAutoplayTimer();
    m_dartTimer = timers ? timers() : MakeAutoplayTimer();
    m_throwTimer->SetInterval(static_cast<int>(m_interval));
    // A third of the interval spaces three darts over one visit: 6000 gives 2000.
    m_dartTimer->SetInterval(static_cast<int>(std::nearbyint(m_interval / 3.0)));
    m_throwTimer->OnTimer = [this] {
        if (MayThrow && !MayThrow()) return;
        Throw();
    };
    m_dartTimer->OnTimer = [this] { DartTick(); };
}

TAutobase::~TAutobase() = default;

void TAutobase::SetEnabled(bool on) {
    if (on == m_enabled) return;
    m_enabled = on;
    m_throwTimer->SetActive(on);
    m_dartTimer->SetActive(on);
}

void TAutobase::SetInterval(unsigned ms) {
    if (ms == m_interval) return;
    m_interval = ms;
    m_throwTimer->SetInterval(static_cast<int>(ms));
    m_dartTimer->SetInterval(static_cast<int>(std::nearbyint(ms / 3.0)));
}

void TAutobase::SetLegs(const TArrLegs& legs) {
    Legs = legs;
    ShuffleLegs();
}

void TAutobase::SetLegsFromFile(const TArrLegs& legs) {
    Legs = legs;
    LegIndex = 0;
    m_currentScore = 0;
    DartIndex = 0;
}

void TAutobase::ShuffleLegs() {
    const int n = static_cast<int>(Legs.size());
    if (n < 2) return;
    TKsmRandomEngine engine;
    // The loop relies on n draws from 1..n without repeats to keep each leg exactly once; a repeat
    // would duplicate one leg and lose another.
    engine.NoRepeat = true;
    engine.SetMin(1);
    engine.SetMax(n);
    TArrLegs shuffled;
    shuffled.reserve(n);
    for (int i = 0; i < n; ++i) shuffled.append(Legs[engine.Next() - 1]);
    Legs = shuffled;
}

void TAutobase::SetActive(bool on) {
    if (ScoreGrid) {
        ScoreGrid->AllowEdit = !on;
        ScoreGrid->AutoplayOn = on;
    }
    // The grid's flags are set before this check, so a repeated call still refreshes them but does
    // not prepare the visit again.
    if (on == m_active) return;
    m_active = on;
    if (on) {
        if (OnDartWindow) OnDartWindow(true);
        // The visit must be prepared and DartIndex reset before DartTick, which builds its text
        // from both.
        PrepareVisit();
        DartIndex = 0;
        DartTick();
    } else if (OnDartWindow) {
        OnDartWindow(false);
    }
}

void TAutobase::PrepareVisit() {
    if (!ScoreGrid) return;
    // Points left equal to the start points mark a fresh leg. While LegNum is 0 the index stays
    // where it is.
    if (ScoreGrid->LegNum > 0 && ScoreGrid->PointsLeft == ScoreGrid->StartPoints) ++LegIndex;
    if (Legs.isEmpty()) {
        m_currentScore = 0;
        ShowMessage(QStringLiteral("ERROR: No scores !"));
        return;
    }
    if (LegIndex < 0 || LegIndex >= Legs.size()) {
        // Past the last recorded leg the replay starts over in a new order.
        LegIndex = 0;
        ShuffleLegs();
    }
    const TThelegs& leg = Legs[LegIndex];
    // A leg thrown here may need more visits than the recorded one holds
    // (a refused visit, a corrected score): the computer then misses.
    const int pos = ScoreGrid->CurrentPos;
    // With visits 60, 100, 41, position 2 gives 41 and position 3 gives 0.
    m_currentScore = pos >= 0 && pos < leg.Visits.size() ? leg.Visits[pos] : 0;
    DoChangeWho(leg.PlayerName);
}

void TAutobase::DartTick() {
    // After the third dart the index stays at 3, so further timer ticks are silent until SetActive
    // resets it.
    if (DartIndex >= 3) return;
    if (OnDartText) OnDartText(DartIndex, DartText(DartIndex));
    ++DartIndex;
    PlayDunk();
}

void TAutobase::Throw() {
    if (!ScoreGrid) return;
    ksm::SendMessage(ScoreGrid->handle(), KM_ENTERSCORE, 0, m_currentScore);
    DoScore();
    if (m_active) {
        // Cleared here so that the next SetActive(true) counts as a change and prepares a new
        // visit.
        m_active = false;
        if (OnDartWindow) OnDartWindow(false);
    }
    if (OnThrowDone) OnThrowDone();
    // Reset last, so DoScore and OnThrowDone can still read the score thrown.
    m_currentScore = 0;
}

QString TAutobase::DartText(int index) const {
    if (index < 0 || index > 2) return {};
    // Without a grid, 0 points left makes each text a miss. A score of 32 with 32 left gives two
    // misses, then DOUBLE 16.
    const int left = ScoreGrid ? ScoreGrid->PointsLeft : 0;
    return ReplayDartTexts(m_currentScore, left)[static_cast<size_t>(index)];
}

void TAutobase::PlayDunk() const {
    if (!SoundOn) return;
    const QString file = ksm::findAsset(QStringLiteral("ksmsound/dunk.wav"));
    if (!file.isEmpty()) ksm::soundPlayer().play(file);
}
