// The replay opponent on the scoring window: it takes the right grid and the
// entry box from the score-list opponent, shows the dart window while it
// throws, names the replayed player on the status bar and the right label,
// and plays a leg file chosen by a double click on status panel 1.
#include "match/ui/drtMain.h"

#include "controls/KsmClickLabel.h"
#include "controls/THLabel.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/db/drtDb.h"
#include "data/files/drtLegsFile.h"
#include "match/KmMessages.h"
#include "match/autoplay.h"
#include "match/autoplaybig.h"
#include "match/ui/KsmOpponents.h"
#include "platform/KsmPrompter.h"
#include "settings/keys/DisplaySettings.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

void TfrmMain::CreateReplay() {
    apAutoplayBig = new TAutoplayer();  // freed by the window's destructor
    apAutoplayBig->SoundOn = DunkSound;
    apAutoplayBig->MayThrow = OpponentMayThrow;
    apAutoplayBig->OnDartWindow = [this](bool show) { ShowDartWindow(show); };
    apAutoplayBig->OnDartText = [this](int index, const QString& text) { m_boxes.SetDartText(index, text); };
    apAutoplayBig->OnScore = [this](TAutoplayer& ap) {
        // The visit is in the entry box: the box takes it.
        if (!m_match->ComputerActive) return;
        ap.SetEnabled(false);
        strScore2->AllowEdit = true;
        txtInput->setEnabled(true);
    };
    apAutoplayBig->OnThrowDone = [this] {
        txtInput->show();
        txtInput->setEnabled(true);
        txtInput->setFocus();
    };
    apAutoplayBig->OnChangeWho = [this](TAutoplayer&, const QString& who) { ReplayedPlayerChanged(who); };
    connect(this, &TfrmMain::statusPanelDoubleClicked, this, [this](int panel) {
        if (panel != 1) return;
        ChooseLegsFile();
        FocusEntryBox();
    });
}

bool TfrmMain::ReplayInUse() const { return apAutoplayBig && apAutoplayBig->Tag == 1; }

void TfrmMain::HandOpponentGrid(bool replay) { ::HandOpponentGrid(*apAutoplay, *apAutoplayBig, strScore2, replay); }

void TfrmMain::StartReplay() {
    stPanels[0]->setText(QStringLiteral("Autoplay ON"));
    SetAutoplayImage(2);
    stPanels[1]->setText(apAutoplayBig->PlayerTitle);
    m_match->ComputerActive = true;
    m_autoplayTemplateId = 0;  // a replay is not brought back by a Resume
    if (m_match->ThrowingSide == msRight) SwitchComputerOpponent(true);
}

void TfrmMain::ChooseLegsFile() {
    if (strScore2->CurrentPos != 0) return;  // only before the right side's first visit of a leg
    ksm::FileDialogRequest request;
    request.caption = QStringLiteral("Open leg file...");
    request.directory = AutoplayFolder();
    request.filter = QStringLiteral("Leg files (*.mpl)");
    request.defaultSuffix = QStringLiteral("mpl");
    const QString file = ksm::prompter().fileDialog(request);
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    ReplayLegsFile(file);
}

bool TfrmMain::ReplayLegsFile(const QString& fileName) {
    QString error;
    if (!LoadLegsFile(*apAutoplayBig, fileName, &error)) {
        ShowError(error);
        return false;
    }
    // Whichever opponent plays now stops; the replay opponent takes over.
    if (m_match->ComputerActive) StopComputerOpponent(ReplayInUse());
    HandOpponentGrid(true);
    apAutoplayBig->BackgroundColour = ksm::setting::AreaMiddle.read();
    apAutoplayBig->Tag = 1;
    ksm::SendMessage(handle(), KM_STARTREPLAY, 0, 0);
    return true;
}

void TfrmMain::ReplayedPlayerChanged(const QString& name) {
    stPanels[1]->setText(name);
    labPlayerR->SetCaption(name);
    labPlayerR->SetHeader(QStringLiteral("COMPUTER"));
    strScore2->SetPlayerName(name);
    strScore2->PlayerCountry = QStringLiteral("COMPUTER");
}

QWidget* TfrmMain::DartWindow() const { return m_boxes.Darts(); }

QString TfrmMain::DartWindowText(int index) const { return m_boxes.DartText(index); }

void TfrmMain::ShowDartWindow(bool on) {
    // The entry box waits while the computer throws.
    txtInput->setVisible(!on);
    txtInput->setEnabled(!on);
    m_boxes.ShowDarts(on);
}
