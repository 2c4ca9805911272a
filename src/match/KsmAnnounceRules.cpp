/*
 * Turns a scoring event into an ordered list of sound names or phrases, without playing them.
 * ScoreAnnouncement reads both grids and puts the score, leg or set call first, then, after a
 * visit, what the side to throw next requires. In speech mode the wording comes from SpeechPhrase,
 * which builds on ScoreWords and SpeakingName; otherwise sound names are joined from prefixes and
 * numbers. Nothing is kept between calls.
 */
#include "match/KsmAnnounceRules.h"

#include "match/ScGridRules.h"

namespace {

TAnnounceItem Sound(const QString& name) { return {false, name}; }
TAnnounceItem Phrase(const QString& text) { return {true, text}; }

const char* const kOrdinals[] = {"",      "first",   "second", "third", "fourth",
                                 "fifth", "sixth",   "seventh", "eight", "ninth"};

} // namespace

QString ScoreWords(int n) {
    if (n == 0) return QStringLiteral("no score");
    if (n >= 1 && n <= 99) return QString::number(n);
    if (n == 100) return QStringLiteral("one, hundred");
    if (n >= 101 && n <= 180) return QStringLiteral("100, and ") + QString::number(n - 100);
    return {};
}

QString SpeakingName(const QString& caption, bool left) {
    const int blank = caption.indexOf(QLatin1Char(' '));
    if (blank < 0) return left ? QStringLiteral("player 1") : QStringLiteral("player 2");
    return caption.left(blank);
}

// `value` has two ranges: 0 to 180 is a score and is spoken first, while 1000 and up carries a
// number for the phrase itself. So leg 3 comes as 1003 and is not read out as a score as well; -1
// carries neither.
QString SpeechPhrase(int kind, int value, int wordIndex, const QString& leftCaption, const QString& rightCaption) {
    QString out = value >= 0 && value <= 180 ? ScoreWords(value) : QString();
    auto add = [&out](const QString& s) {
        if (s.isEmpty()) return;
        out = out.isEmpty() ? s : out + QLatin1Char(' ') + s;
    };
    switch (kind) {
    case 1: add(QStringLiteral("game shot, and the match")); break;
    case 2: {
        // 1023 gives n = 23, tens 20 and the ordinal "third": "game shot, and the 20 third leg".
        const int n = value - 1000;
        const int tens = n / 10 * 10;
        const QString tensText = tens == 0 ? QString() : QString::number(tens);
        // A remainder keeps the sign in C++, so adding 10 holds the index within 0..9 even for a
        // value below 1000.
        const QString ordinal = QLatin1String(kOrdinals[((n % 10) + 10) % 10]);
        add(QStringLiteral("game shot, and the %1 %2 %3")
                .arg(tensText, ordinal, wordIndex == 1 ? QStringLiteral("set") : QStringLiteral("leg")));
        break;
    }
    case 3: add(SpeakingName(leftCaption, true)); break;
    case 4: add(SpeakingName(rightCaption, false)); break;
    case 6:
    case 7:
        // Kind 6 with 1040 and a caption without a blank gives "player 1, you require 40"; 1170
        // ends in "100, and 70".
        add(SpeakingName(kind == 6 ? leftCaption : rightCaption, kind == 6) + QStringLiteral(", you require ") +
            ScoreWords(value - 1000));
        break;
    default: break;
    }
    return out;
}

// A separator could lead out of the sound folder, and the leading-dot test also catches "." and
// "..". Only the spelling is checked, not whether the file exists.
bool IsPlainSoundName(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

QList<TAnnounceItem> ScoreAnnouncement(const TAnnounceState& st, const TScoreGridRules& left,
                                       const TScoreGridRules& right, int side, int value, bool suppress,
                                       const std::function<bool(const QString&)>& soundExists,
                                       const std::function<int()>& random1to3) {
    QList<TAnnounceItem> out;
    // SoundFilesFound counts in speech mode too: without it the list stays empty.
    if (!st.SoundOn || suppress || !st.SoundFilesFound) return out;
    const bool speech = st.UseSpeech;
    // Drops empty phrases, so a value without words leaves no blank item in the list.
    auto phrase = [&](int kind, int v, int word) {
        const QString p = SpeechPhrase(kind, v, word, st.LeftCaption, st.RightCaption);
        if (!p.isEmpty()) out << Phrase(p);
    };
    const bool matchOver = left.MatchOver || right.MatchOver;
    const QString winnerSound = left.GameShot ? st.LeftSoundName : right.GameShot ? st.RightSoundName : QString();
    // The winner is read from GameShot, so the grids must still show the finished leg when its end
    // is announced.
    auto winnerName = [&] {
        if (speech) {
            if (left.GameShot) phrase(3, -1, 0);
            if (right.GameShot) phrase(4, -1, 0);
        } else if (!winnerSound.isEmpty()) {
            out << Sound(winnerSound);
        }
    };

    // At a match end the match call stands alone, without leg number or winner. Otherwise speech
    // adds up the legs, 2 and 1 giving 1003, while sound names run to leg 35 and then fall back to
    // "gameshot".
    if (value == kAnnounceLegEnd) {
        if (matchOver) {
            if (speech) phrase(1, -1, 0);
            else out << Sound(st.MatchEndPrefix);
        } else {
            if (speech) phrase(2, left.LegsWon + right.LegsWon + 1000, 0);
            else out << Sound(left.LegNum <= 35 ? st.LegEndPrefix + QString::number(left.LegNum)
                                                : QStringLiteral("gameshot"));
            winnerName();
        }
    } else if (value == kAnnounceSetEnd) {
        // With the match over, speech says only the match phrase, but sound mode still adds the
        // winner's name. Set numbers have their own sound up to 19.
        const int sets = left.SetsWon + right.SetsWon;
        if (speech) {
            if (matchOver) phrase(1, -1, 0);
            else phrase(2, sets + 1000, 1);
            if (!matchOver) winnerName();
        } else {
            out << Sound(matchOver ? st.MatchEndPrefix
                         : sets <= 19 ? st.SetEndPrefix + QString::number(sets)
                                      : QStringLiteral("gameshot"));
            winnerName();
        }
    } else if (speech) {
        phrase(0, value, 0);
    } else if (value >= 0 && value < 180) {
        out << Sound(st.ScorePrefix + QString::number(value));
    } else if (value == 180) {
        // With the default prefix and a pick of 2 this is "an_180v2"; if that sound does not
        // exist, "180" is used.
        const QString variant = QStringLiteral("%1%2v%3").arg(st.ScorePrefix).arg(180).arg(random1to3());
        out << Sound(soundExists(variant) ? variant : QStringLiteral("180"));
    }

    // Keeps out the codes 201 and 202: a requirement is called only after a visit. For side 1 with
    // a legal outshot of 40 the items are "Player2" and "yr_40", or in speech kind 7 with 1040.
    if (value < 200) {
        const TScoreGridRules& g = side == 1 ? right : left;
        const int p = g.PointsLeft;
        if (g.IsLegalOutshot(p, true)) {
            if (speech) {
                phrase(side == 1 ? 7 : 6, p + 1000, 0);
            } else {
                out << Sound(side == 1 ? st.RightSoundName : st.LeftSoundName)
                    << Sound(st.RestPrefix + QString::number(p));
            }
        }
    }
    return out;
}
