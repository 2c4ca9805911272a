/*
 * Plays a computer opponent by picking a visit score from a list, fitting it to the points left
 * and sending it to the grid. The throw timer drives Throw, which calls NextScore, sends the
 * message, then runs DoScore and OnThrowDone; the sound timer runs PlayDunk on its own. SetEnabled
 * starts and stops both timers, while SetActive sets the grid's flags and tells the window without
 * touching the timers.
 */
#include "match/autoplay.h"

#include "data/base/randomgen.h"
#include "match/KmMessages.h"
#include "match/ScGridRules.h"
#include "platform/KsmPaths.h"
#include "platform/KsmSound.h"

#include <QTimer>
#include <array>
#include <cmath>

namespace {

class QtAutoplayTimer : public TAutoplayTimer {
public:
    QtAutoplayTimer() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // OnTimer is looked up at each tick, so it may be assigned after construction or left
            // empty.
            if (OnTimer) OnTimer();
        });
    }
    void SetInterval(int ms) override { m_timer.setInterval(ms); }
    int Interval() const override { return m_timer.interval(); }
    void SetActive(bool on) override {
        if (on) m_timer.start();
        else m_timer.stop();
    }
    bool IsActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

// What a finish attempt leaves when it misses from above 40.
constexpr std::array<int, 5> kMissTable{16, 24, 36, 12, 8};

} // namespace

std::unique_ptr<TAutoplayTimer> MakeAutoplayTimer() { return std::make_unique<QtAutoplayTimer>(); }

TAutoplaybase::TAutoplaybase(const TTimerFactory& timers, TRandom random) : m_random(std::move(random)) {
    m_throwTimer = timers ? timers() : MakeAutoplayTimer();
    m_soundTimer = timers ? timers() : MakeAutoplayTimer();
    m_throwTimer->SetInterval(static_cast<int>(m_interval));
    m_soundTimer->SetInterval(2400);
    // The callbacks capture this, so the object has to stay where it was built. A refused tick
    // returns with the timer still running, which is what lets the next tick ask again.
    m_throwTimer->OnTimer = [this] {
        if (MayThrow && !MayThrow()) return;
        Throw();
    };
    m_soundTimer->OnTimer = [this] { PlayDunk(); };
}

TAutoplaybase::~TAutoplaybase() = default;

void TAutoplaybase::SetEnabled(bool on) {
    if (on == m_enabled) return;
    m_enabled = on;
    m_throwTimer->SetActive(on);
    m_soundTimer->SetActive(on);
}

void TAutoplaybase::SetInterval(unsigned ms) {
    if (ms == m_interval) return;
    m_interval = ms;
    m_throwTimer->SetInterval(static_cast<int>(ms));
    // An interval of 1000 gives 400 here.
    m_soundTimer->SetInterval(ms == 0 ? 2400 : static_cast<int>(std::nearbyint(ms / 2.5)));
}

void TAutoplaybase::SetScores(const QVector<int>& values) {
    if (values.size() < 2) return;
    m_scores = values;
}

void TAutoplaybase::LoadTemplate(const QVector<int>& values, int maxOutshot) {
    m_scores = values.isEmpty() ? QVector<int>(7, 0) : values;
    // A list of one is never drawn from, so an index left over from a longer list must not
    // survive.
    m_randomIndex = 0;
    m_maxOutshot = maxOutshot;
}

void TAutoplaybase::SetActive(bool on) {
    if (ScoreGrid) {
        ScoreGrid->AllowEdit = !on;
        ScoreGrid->AutoplayOn = on;
    }
    if (OnSetActive) OnSetActive(on);
}

int TAutoplaybase::Draw(int low, int high) const { return m_random ? m_random(low, high) : ksm::randomInt(low, high); }

// Steps 2 and 3 exclude each other through m_maxOutshot. With a limit of 60, a pick of 100 at 80
// left becomes 48 and leaves 32; a pick below L passes both steps unchanged.
int TAutoplaybase::NextScore(int L) {
    // 1. The pick; a list of one keeps its only index.
    if (m_scores.size() >= 2) m_randomIndex = Draw(0, static_cast<int>(m_scores.size()) - 1);
    if (m_randomIndex < 0 || m_randomIndex >= m_scores.size()) m_randomIndex = 0;
    int S = m_scores.isEmpty() ? 0 : m_scores[m_randomIndex];
    // Stored before the model runs, so CurrentScore gives the raw pick, which can differ from the
    // score returned.
    m_currentScore = S;
    // 2. A finish the computer may try: hit, or miss by the model.
    if (S >= L && L <= m_maxOutshot) {
        S = L;
        if (L > 40) {
            const int r = Draw(1, 10);
            // Four of the ten draws miss. At 50 left, a table entry of 36 gives a score of 14; the
            // largest entry is below 41, so the score stays positive.
            if (r == 2 || r == 3 || r == 8 || r == 9) S = L - kMissTable[static_cast<size_t>(Draw(0, 4))];
        } else if (Draw(0, 1) == 1) {
            // Above 8 the miss leaves 8, otherwise 2: 40 left scores 32, 6 left scores 4.
            S = L > 8 ? L - 8 : L - 2;
        }
    }
    // 3. A finish it may not try: it leaves itself 32, or MaxOutshot below that.
    if (S >= L && L > m_maxOutshot) S = m_maxOutshot > 31 ? L - 32 : L - m_maxOutshot;
    // 4. From 170, one visit in ten is the maximum checkout.
    if (L == 170) {
        // This overrides the earlier steps, even when m_maxOutshot is below 170.
        const int r = Draw(0, 19);
        if (r == 5 || r == 10) S = 170;
    }
    return S;
}

void TAutoplaybase::Throw() {
    if (!ScoreGrid) return;
    const int score = NextScore(ScoreGrid->PointsLeft);
    ksm::SendMessage(ScoreGrid->handle(), KM_ENTERSCORE, 0, score);
    DoScore();
    if (OnThrowDone) OnThrowDone();
}

void TAutoplaybase::PlayDunk() const {
    if (!SoundOn) return;
    const QString file = ksm::findAsset(QStringLiteral("ksmsound/dunk.wav"));
    if (!file.isEmpty()) ksm::soundPlayer().play(file);
}
