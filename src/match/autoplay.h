#pragma once
// The score-list computer opponent: every Interval milliseconds it picks a
// visit score at random from a short list (a template), lets a small model
// hit or miss the finish, and hands the score to its side's grid as
// KM_ENTERSCORE, so it is entered like a typed visit. A sound timer marks the
// darts in between. The window shows the "Throwing..." box and switches the
// entry box through the callbacks; timers and random draws can be replaced,
// so tests run without waiting.

#include <QVector>
#include <functional>
#include <memory>

class TScoreGridRules;

// A repeating timer. The default one is a QTimer.
class TAutoplayTimer {
public:
    virtual ~TAutoplayTimer() = default;
    virtual void SetInterval(int ms) = 0;
    virtual int Interval() const = 0;
    virtual void SetActive(bool on) = 0;
    virtual bool IsActive() const = 0;
    std::function<void()> OnTimer;
};

// The program's timer (a QTimer), stopped.
std::unique_ptr<TAutoplayTimer> MakeAutoplayTimer();

class TAutoplaybase {
public:
    using TTimerFactory = std::function<std::unique_ptr<TAutoplayTimer>()>;
    // A uniformly drawn whole number of [low, high].
    using TRandom = std::function<int(int low, int high)>;

    // Without a factory the timers are QTimers; without a random source the
    // program's one generator draws.
    explicit TAutoplaybase(const TTimerFactory& timers = {}, TRandom random = {});
    virtual ~TAutoplaybase();
    TAutoplaybase(const TAutoplaybase&) = delete;
    TAutoplaybase& operator=(const TAutoplaybase&) = delete;

    // The grid of the computer's side.
    TScoreGridRules* ScoreGrid = nullptr;
    // Plays "ksmsound/dunk.wav" per dart when the file exists.
    bool SoundOn = true;

    bool Enabled() const { return m_enabled; }
    // Both timers follow.
    void SetEnabled(bool on);
    unsigned Interval() const { return m_interval; }
    // The throw timer takes it, the sound timer Interval / 2.5 (2400 for 0).
    void SetInterval(unsigned ms);
    int MaxOutshot() const { return m_maxOutshot; }
    void SetMaxOutshot(int v) { m_maxOutshot = v; }
    int RandomIndex() const { return m_randomIndex; }
    int CurrentScore() const { return m_currentScore; }
    const QVector<int>& Scores() const { return m_scores; }
    // Two values or more become the list; fewer leave it as it is.
    void SetScores(const QVector<int>& values);
    // A template's scores always replace the list: one score is thrown every
    // visit, none gives the list of seven zeros.
    void LoadTemplate(const QVector<int>& values, int maxOutshot);

    // The grid's AllowEdit and AutoplayOn follow, then OnSetActive (the
    // window's "Throwing..." box and entry box).
    void SetActive(bool on);
    // The score of the next visit with PointsLeft left (the pick and the
    // finishing model); the draws advance.
    int NextScore(int pointsLeft);
    // One tick of the throw timer: the score goes to the grid, then DoScore
    // and OnThrowDone. Nothing without a grid.
    void Throw();
    // The dunk sound, when on and found.
    void PlayDunk() const;

    TAutoplayTimer& ThrowTimer() const { return *m_throwTimer; }
    TAutoplayTimer& SoundTimer() const { return *m_soundTimer; }

    std::function<void(bool on)> OnSetActive;
    std::function<void()> OnThrowDone;
    // Asked at each tick of the throw timer; while it says no the tick is
    // skipped and the next one asks again. The window says no while another
    // window's unit of work holds the database open behind a question, so
    // the computer's visit is never stored inside (and undone with) it.
    std::function<bool()> MayThrow;

protected:
    virtual void DoScore() {}

private:
    int Draw(int low, int high) const;

    std::unique_ptr<TAutoplayTimer> m_throwTimer, m_soundTimer;
    TRandom m_random;
    bool m_enabled = false;
    unsigned m_interval = 6000;
    int m_maxOutshot = 60;
    int m_randomIndex = 0;
    int m_currentScore = 0;
    QVector<int> m_scores = QVector<int>(7, 0);
};

class TAutoplay : public TAutoplaybase {
public:
    using TAutoplaybase::TAutoplaybase;
    // Raised after each visit was handed to the grid.
    std::function<void(TAutoplay&)> OnScore;

protected:
    void DoScore() override {
        if (OnScore) OnScore(*this);
    }
};
