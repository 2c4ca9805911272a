#pragma once
// The replay computer opponent: it throws back, visit by visit, real legs a
// player won (loaded from a database or from a leg file), in a shuffled
// order, and shows a text for each dart ("TREBLE 20", "DOUBLE 16") while the
// visit is thrown. The legs come in through SetLegs and SetLegsFromFile; the
// window shows the dart window and its three texts through the callbacks.
// Timers can be replaced, so tests run without waiting.

#include "match/autoplay.h"

#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <memory>

class TScoreGridRules;

// One recorded leg.
struct TThelegs {
    QVector<int> Visits;  // the visit scores in order
    QString PlayerName;   // the player who threw the leg
    int LastVisit = -1;   // Visits.size() - 1
};
using TArrLegs = QVector<TThelegs>;

// A leg of `visits` thrown by `name`, LastVisit set.
TThelegs MakeLeg(const QString& name, const QVector<int>& visits);

class TAutobase {
public:
    using TTimerFactory = TAutoplaybase::TTimerFactory;

    // Without a factory the timers are QTimers.
    explicit TAutobase(const TTimerFactory& timers = {});
    virtual ~TAutobase();
    TAutobase(const TAutobase&) = delete;
    TAutobase& operator=(const TAutobase&) = delete;

    // The grid of the computer's side.
    TScoreGridRules* ScoreGrid = nullptr;
    // Plays "ksmsound/dunk.wav" with each dart text when the file exists.
    bool SoundOn = true;
    // Shown in the window's status bar: the replayed player's or pair's name.
    QString PlayerTitle = QStringLiteral("Computer Player");
    // 1 while this is the opponent in use in its window.
    int Tag = 0;
    // The background colour handed over by the window; -1 for none. The dart
    // window is black whatever it holds.
    int BackgroundColour = -1;

    TArrLegs Legs;
    int LegIndex = 0;   // the leg being replayed
    int DartIndex = 0;  // the next dart text to show

    bool Enabled() const { return m_enabled; }
    // Both timers follow.
    void SetEnabled(bool on);
    unsigned Interval() const { return m_interval; }
    // The throw timer takes it, the dart timer a third of it (rounded).
    void SetInterval(unsigned ms);
    int CurrentScore() const { return m_currentScore; }
    // Whether the dart window shows (the opponent's turn is prepared).
    bool Active() const { return m_active; }

    // Recorded legs replace the list and are shuffled.
    void SetLegs(const TArrLegs& legs);
    // Legs read from a leg file replace the list as they come: LegIndex,
    // CurrentScore and DartIndex start again from 0.
    void SetLegsFromFile(const TArrLegs& legs);
    // With two legs or more, a new random order of them.
    void ShuffleLegs();

    // On: the grid is no longer editable, the dart window is shown and the
    // visit prepared, and the first dart text appears at once. Off: the
    // grid is editable again and the dart window closes. On while already
    // on changes nothing, so one visit is prepared once.
    void SetActive(bool on);
    // Hides the entry box, moves on to the next recorded leg when a new leg
    // has begun, takes the visit due from the recorded leg (0 beyond its
    // last visit) and tells who threw it. Without legs: "ERROR: No scores !".
    void PrepareVisit();
    // One tick of the dart timer: the next of the three texts, with a dunk.
    void DartTick();
    // One tick of the throw timer: the visit goes to the grid, then OnScore;
    // the dart window closes and the entry box comes back.
    void Throw();

    // The text of dart 0, 1 or 2 of CurrentScore with the grid's points left.
    QString DartText(int index) const;

    TAutoplayTimer& ThrowTimer() const { return *m_throwTimer; }
    TAutoplayTimer& DartTimer() const { return *m_dartTimer; }

    // The dart window shown (true) or closed (false); the window hides and
    // disables the entry box while it shows.
    std::function<void(bool show)> OnDartWindow;
    // Dart `index` of the visit shows `text`.
    std::function<void(int index, const QString& text)> OnDartText;
    // After the throw: the entry box shown, enabled and focused.
    std::function<void()> OnThrowDone;
    // Asked at each tick of the throw timer; while it says no the tick is
    // skipped and the next one asks again (see TAutoplaybase::MayThrow).
    std::function<bool()> MayThrow;

protected:
    virtual void DoScore() {}
    virtual void DoChangeWho(const QString& who) { Q_UNUSED(who); }

private:
    void PlayDunk() const;

    std::unique_ptr<TAutoplayTimer> m_throwTimer, m_dartTimer;
    bool m_enabled = false;
    bool m_active = false;
    unsigned m_interval = 6000;
    int m_currentScore = 0;
};

class TAutoplayer : public TAutobase {
public:
    using TAutobase::TAutobase;
    // After each visit was handed to the grid.
    std::function<void(TAutoplayer&)> OnScore;
    // Whenever a visit is prepared: the name of the player whose leg is replayed.
    std::function<void(TAutoplayer&, const QString& who)> OnChangeWho;

protected:
    void DoScore() override {
        if (OnScore) OnScore(*this);
    }
    void DoChangeWho(const QString& who) override {
        if (OnChangeWho) OnChangeWho(*this, who);
    }
};
