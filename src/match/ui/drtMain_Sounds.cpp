// The scoring window calls the scores like a referee: sound files of the
// sound folder or spoken phrases after every visit and at a leg, set or
// match end, queued so that the window never waits for them.
#include "match/ui/drtMain.h"

#include "controls/THLabel.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "match/KsmAnnounceRules.h"
#include "platform/KsmAnnouncer.h"
#include "platform/KsmPaths.h"
#include "settings/keys/MatchSettings.h"

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>

namespace {

// The file of a sound name: the sound folder of the program folder first,
// then the program's own sounds; empty when there is none or the name
// reaches outside the folder.
QString SoundFile(const QString& name) {
    if (!IsPlainSoundName(name)) return {};
    return ksm::findAsset(QStringLiteral("ksmsound/") + name + QStringLiteral(".wav"));
}

} // namespace

void TfrmMain::CreateSoundMenu() {
    mnuSound = mnuTurnOffAve->addMenu(QStringLiteral("Sound"));
    mnuSoundOn = mnuSound->addAction(QStringLiteral("On"));
    mnuSoundOff = mnuSound->addAction(QStringLiteral("Off"));
    connect(mnuSoundOn, &QAction::triggered, this, [this] {
        CheckSoundFiles();
        if (!m_match->SoundFilesFound) {
            ShowInfo(QStringLiteral("No compatible sound files found in \"ksmsound\" folder !"));
            return;
        }
        m_match->SoundOn = true;
        ksm::setting::SoundOn.write(true);
    });
    connect(mnuSoundOff, &QAction::triggered, this, [this] {
        ksm::setting::SoundOn.write(false);
        m_match->SoundOn = false;
    });
}

void TfrmMain::PrepareSounds() {
    QDir().mkpath(SoundDir());
    CheckSoundFiles();
    m_announcer = new ksm::Announcer(this);
    connect(m_announcer, &ksm::Announcer::finished, this, [this] { AnnouncementDone(); });
    // Without a voice speech turns itself off with one message; the sound
    // files serve from then on.
    connect(m_announcer, &ksm::Announcer::speechFailed, this, [this] {
        if (!m_match->UseSpeech) return;
        m_match->UseSpeech = false;
        ShowError(QStringLiteral("Speech is not available on this computer: it has been turned off."));
    });
}

void TfrmMain::CheckSoundFiles() {
    const QString prefix = ksm::setting::ScorePrefix.read();
    m_match->SoundFilesFound =
        !SoundFile(prefix + QStringLiteral("100")).isEmpty() || !SoundFile(QStringLiteral("100")).isEmpty();
}

void TfrmMain::SetUseSpeech(bool on) { m_match->UseSpeech = on; }

bool TfrmMain::Announcing() const { return m_announcer && m_announcer->busy(); }

void TfrmMain::BindSoundEvents() {
    // Each announcement follows what the grids' own handlers do.
    for (TScoreGrid* g : {strScore1, strScore2}) {
        const int other = g == strScore1 ? msRight : msLeft;
        auto done = g->OnScoreDone;
        g->OnScoreDone = [this, g, other, done](TScoreGridRules& r, int score) {
            if (done) done(r, score);
            PlayScoreSounds(other, score, g->GameShot);
        };
        auto legEnd = g->OnLegEnd;
        g->OnLegEnd = [this, legEnd](TScoreGridRules& r, int playerId, int matchId, int darts, int outshot,
                                     int format, const QDateTime& date, const TBackupRec& own,
                                     const TBackupRec& opp) {
            if (legEnd) legEnd(r, playerId, matchId, darts, outshot, format, date, own, opp);
            if (!strScore1->SetOver && !strScore2->SetOver) PlayScoreSounds(msRight, kAnnounceLegEnd, false);
        };
        auto setEnd = g->OnSetEnd;
        g->OnSetEnd = [this, setEnd](TScoreGridRules& r, int playerId, int matchId) {
            if (setEnd) setEnd(r, playerId, matchId);
            PlayScoreSounds(msRight, kAnnounceSetEnd, false);
        };
    }
}

void TfrmMain::PlayScoreSounds(int side, int value, bool suppress) {
    const KsmMatchController& m = *m_match;
    TAnnounceState st;
    st.SoundOn = m.SoundOn;
    st.SoundFilesFound = m.SoundFilesFound;
    st.UseSpeech = m.UseSpeech;
    st.ScorePrefix = m.ScorePrefix;
    st.RestPrefix = m.RestPrefix;
    st.LegEndPrefix = m.LegEndPrefix;
    st.SetEndPrefix = m.SetEndPrefix;
    st.MatchEndPrefix = m.MatchEndPrefix;
    st.LeftSoundName = m.LeftSoundName;
    st.RightSoundName = m.RightSoundName;
    st.LeftCaption = labPlayerL->Caption();
    st.RightCaption = labPlayerR->Caption();
    const QList<TAnnounceItem> items = ScoreAnnouncement(
        st, *strScore1, *strScore2, side, value, suppress,
        [](const QString& name) { return !SoundFile(name).isEmpty(); },
        [] { return QRandomGenerator::global()->bounded(1, 4); });
    QList<ksm::Announcement> queue;
    for (const TAnnounceItem& item : items) {
        if (item.Speech) {
            queue.append({ksm::Announcement::Speech, item.Text});
            continue;
        }
        // A missing file is skipped; the rest goes on.
        const QString file = SoundFile(item.Text);
        if (!file.isEmpty()) queue.append({ksm::Announcement::Sound, file});
    }
    m_announcer->enqueue(queue);
    if (!Announcing()) return;
    // The entry box and both grids wait for the announcement.
    txtInput->setEnabled(false);
    strScore1->AllowEdit = false;
    strScore2->AllowEdit = false;
}

void TfrmMain::AnnouncementDone() {
    strScore1->AllowEdit = true;
    strScore2->AllowEdit = true;
    if (ComputerThrowing()) return;
    txtInput->setEnabled(true);
    if (!panHitsond->isVisible() && isActiveWindow()) txtInput->setFocus();
}
