// The test scorer's computer opponents: the score-list opponent fed from a
// template of the menu, the replay opponent of a play-against start; each
// throws for the right side. Unlike the X01 window it shows no computer icon
// and tells the main window nothing of the opponent's state.
#include "match/ui/drtScore.h"

#include "match/autoplay.h"
#include "match/autoplaybig.h"
#include "match/ui/KsmOpponents.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "controls/cmpKsmLabel.h"

void TfrmScore::CreateOpponents() {
    m_list = MakeListOpponent();
    m_replay = std::make_unique<TAutoplayer>();
    apAutoplay = m_list.get();
    apAutoplayBig = m_replay.get();
    apAutoplay->ScoreGrid = sc2;
    // The entry box waits while the computer throws.
    apAutoplay->OnSetActive = [this](bool on) {
        if (m_boxes.ShowThrowing(on)) apAutoplay->PlayDunk();
        txtInput->setEnabled(!on);
    };
    apAutoplayBig->OnDartWindow = [this](bool show) {
        txtInput->setVisible(!show);
        txtInput->setEnabled(!show);
        m_boxes.ShowDarts(show);
    };
    apAutoplayBig->OnDartText = [this](int index, const QString& text) { m_boxes.SetDartText(index, text); };
    // The computer's visit is in the entry box: the box takes it.
    const auto visitDone = [this](auto& opponent) {
        if (!m_match->ComputerActive) return;
        opponent.SetEnabled(false);
        sc2->AllowEdit = true;
        txtInput->setEnabled(true);
    };
    apAutoplay->OnScore = visitDone;
    apAutoplayBig->OnScore = visitDone;
    const auto throwDone = [this] {
        m_boxes.ShowThrowing(false);
        txtInput->show();
        txtInput->setEnabled(true);
        txtInput->setFocus();
    };
    apAutoplay->OnThrowDone = throwDone;
    apAutoplayBig->OnThrowDone = throwDone;
    apAutoplayBig->OnChangeWho = [this](TAutoplayer&, const QString& who) {
        stPanels[1]->setText(who);
        txtPlayer2->SetCaption(who);
        sc2->SetPlayerName(who);
        sc2->PlayerCountry = QStringLiteral("COMPUTER");
    };
    FillTemplateMenu(*mnuAutoplay, this, [this](QAction* item) { TemplateItemClicked(item); });
}

bool TfrmScore::ReplayInUse() const { return apAutoplayBig->Tag == 1; }

bool TfrmScore::ComputerThrowing() const {
    return m_match->ComputerActive && (apAutoplay->Enabled() || apAutoplayBig->Enabled());
}

void TfrmScore::TemplateItemClicked(QAction* item) {
    // The item's check has already been toggled by the click.
    const int index = static_cast<int>(mnuAutoplay->actions().indexOf(item));
    SelectTemplate(item->property("Tag").toInt(), index, TemplateItemCaption(*mnuAutoplay, index), item->isChecked());
}

void TfrmScore::SelectTemplate(int templateId, int index, const QString& caption, bool checked) {
    stPanels[0]->setText(checked ? QStringLiteral("Autoplay ON") : QStringLiteral("Autoplay OFF"));
    stPanels[1]->setText(checked ? caption : QString());  // the title as stored
    CheckTemplateItem(*mnuAutoplay, index, checked);
    m_match->ComputerActive = checked;
    if (checked)
        UseTemplateOpponent(*apAutoplay, *apAutoplayBig, sc2, templateId);
    else
        SwitchOpponent(*apAutoplay, *apAutoplayBig, false, false);
}

void TfrmScore::UseTemplate(int templateId, int index) {
    SelectTemplate(templateId, index, TemplateItemCaption(*mnuAutoplay, index), true);
    if (m_match->ThrowingSide == msRight) SwitchComputerOpponent(false);
}

void TfrmScore::StartReplay() {
    stPanels[0]->setText(QStringLiteral("Autoplay ON"));
    stPanels[1]->setText(apAutoplayBig->PlayerTitle);
    m_match->ComputerActive = true;
    if (m_match->ThrowingSide == msRight) SwitchComputerOpponent(true);
}

void TfrmScore::SwitchComputerOpponent(bool replay) {
    SwitchOpponent(*apAutoplay, *apAutoplayBig, replay, m_match->ThrowingSide == msRight);
}

void TfrmScore::StopComputerOpponent(bool replay) {
    stPanels[0]->setText(QStringLiteral("Autoplay OFF"));
    stPanels[1]->clear();
    StopOpponent(*apAutoplay, *apAutoplayBig, replay, *mnuAutoplay);
    m_match->ComputerActive = false;
}
