#pragma once
// What the X01 scoring window announces after a visit and at a leg, set or
// match end: sound names (files "<name>.wav" of the sound folder) or spoken
// phrases. Pure rules: the window plays what they choose.

#include <QList>
#include <QString>
#include <functional>

class TScoreGridRules;

struct TAnnounceItem {
    bool Speech = false;  // a phrase; else a sound name
    QString Text;
    bool operator==(const TAnnounceItem&) const = default;
};

struct TAnnounceState {
    bool SoundOn = false;
    bool SoundFilesFound = false;
    bool UseSpeech = false;
    QString ScorePrefix = QStringLiteral("an_");
    QString RestPrefix = QStringLiteral("yr_");
    QString LegEndPrefix = QStringLiteral("gl_");
    QString SetEndPrefix = QStringLiteral("gls_");
    QString MatchEndPrefix = QStringLiteral("gsm");
    QString LeftSoundName = QStringLiteral("Player1");
    QString RightSoundName = QStringLiteral("Player2");
    // The player labels' captions (speaking names).
    QString LeftCaption, RightCaption;
};

constexpr int kAnnounceLegEnd = 201;
constexpr int kAnnounceSetEnd = 202;

// The announcement of PlayScoreSounds(side, value, suppress): side is the
// side to throw next (0 left, 1 right), value a visit score or 201 (leg end)
// or 202 (set end). `soundExists` answers for a sound name (180 variants);
// `random1to3` picks the variant of a 180.
QList<TAnnounceItem> ScoreAnnouncement(const TAnnounceState& st, const TScoreGridRules& left,
                                       const TScoreGridRules& right, int side, int value, bool suppress,
                                       const std::function<bool(const QString&)>& soundExists,
                                       const std::function<int()>& random1to3);

// "no score", "45", "one, hundred", "100, and 20"; empty outside 0..180.
QString ScoreWords(int n);
// The phrase of speech kind `kind` (value: a score, or a number + 1000, or
// -1; wordIndex 0 leg, 1 set), score words first when value is 0..180.
QString SpeechPhrase(int kind, int value, int wordIndex, const QString& leftCaption, const QString& rightCaption);
// The caption up to its first blank; "player 1" / "player 2" without a blank.
QString SpeakingName(const QString& caption, bool left);
// A sound name usable as a file name inside the sound folder only.
bool IsPlainSoundName(const QString& name);
