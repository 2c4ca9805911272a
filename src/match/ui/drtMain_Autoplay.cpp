// The score-list computer opponent on the scoring window: the template menu,
// choosing and stopping a template, switching the opponent on for the right
// side's turns, the "Throwing..." box and the status bar's icon and texts.
#include "match/ui/drtMain.h"

#include "controls/KsmClickLabel.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "match/KmMessages.h"
#include "match/autoplay.h"
#include "match/autoplaybig.h"
#include "match/ui/KsmOpponents.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

namespace {

// The 16 x 16 computer pictures: 0 off (grey screen), 1 score list (blue),
// 2 replay (green).
QPixmap AutoplayPicture(int image) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(1, 1, 13, 9);
    const QColor screen = image == 1 ? QColor(30, 90, 200) : image == 2 ? QColor(30, 160, 60) : QColor(110, 110, 110);
    p.fillRect(3, 3, 10, 6, screen);
    p.fillRect(6, 11, 4, 2, QColor(90, 90, 90));
    p.fillRect(3, 13, 10, 2, QColor(90, 90, 90));
    return pm;
}

} // namespace

void TfrmMain::CreateAutoplay() {
    apAutoplay = MakeListOpponent().release();  // freed by the window's destructor
    apAutoplay->ScoreGrid = strScore2;
    apAutoplay->MayThrow = OpponentMayThrow;
    apAutoplay->SoundOn = DunkSound;
    apAutoplay->OnSetActive = [this](bool on) {
        ShowThrowingBox(on);
        txtInput->setEnabled(!on);
    };
    apAutoplay->OnScore = [this](TAutoplay& ap) {
        // The computer's visit is in the entry box: the box takes it.
        if (!m_match->ComputerActive) return;
        ap.SetEnabled(false);
        strScore2->AllowEdit = true;
        txtInput->setEnabled(true);
    };
    apAutoplay->OnThrowDone = [this] {
        ShowThrowingBox(false);
        txtInput->setEnabled(true);
        txtInput->setFocus();
    };
    SetAutoplayImage(0);
}

bool TfrmMain::ComputerThrowing() const {
    return m_match->ComputerActive &&
           ((apAutoplay && apAutoplay->Enabled()) || (apAutoplayBig && apAutoplayBig->Enabled()));
}

void TfrmMain::ShowThrowingBox(bool on) {
    if (m_boxes.ShowThrowing(on)) apAutoplay->PlayDunk();
}

void TfrmMain::SetAutoplayImage(int image) {
    m_autoplayImage = image;
    AutoplayIcon->setPixmap(AutoplayPicture(image));
}

void TfrmMain::FillTemplateMenu(QMenu* menu) {
    ::FillTemplateMenu(*menu, this, [this](QAction* item) { TemplateItemClicked(item); });
}

void TfrmMain::TemplateItemClicked(QAction* item) {
    // The item's check has already been toggled by the click.
    const bool checked = item->isChecked();
    const int index = static_cast<int>(mnuAutoplay->actions().indexOf(item));
    SelectTemplate(item->property("Tag").toInt(), index, TemplateItemCaption(*mnuAutoplay, index), checked);
    ksm::SendMessage(MainWindowHandle, KM_AUTOPLAYSTATE, checked ? 1 : 0, index);
}

void TfrmMain::SelectTemplate(int templateId, int index, const QString& caption, bool checked) {
    stPanels[0]->setText(checked ? QStringLiteral("Autoplay ON") : QStringLiteral("Autoplay OFF"));
    CheckTemplateItem(*mnuAutoplay, index, checked);
    SetAutoplayImage(checked ? 1 : 0);
    stPanels[1]->setText(checked ? caption : QString());  // the title as stored
    m_match->ComputerActive = checked;
    m_autoplayTemplateId = checked ? templateId : 0;
    if (checked) {
        UseTemplateOpponent(*apAutoplay, *apAutoplayBig, strScore2, templateId);
    } else {
        SwitchOpponent(*apAutoplay, *apAutoplayBig, false, false);
    }
}

void TfrmMain::LoadTemplateScores(TAutoplay& opponent, int templateId) { ::LoadTemplateScores(opponent, templateId); }

void TfrmMain::SwitchComputerOpponent(bool replay) {
    SwitchOpponent(*apAutoplay, *apAutoplayBig, replay, m_match->ThrowingSide == msRight);
    SetAutoplayImage(replay ? 2 : 1);
    AutoplayIcon->setToolTip(QStringLiteral("Doubleclick to turn off autoplay"));
}

void TfrmMain::StopComputerOpponent(bool replay) {
    ksm::SendMessage(MainWindowHandle, KM_AUTOPLAYSTATE, 0, 0);
    stPanels[0]->setText(QStringLiteral("Autoplay OFF"));
    SetAutoplayImage(0);
    StopOpponent(*apAutoplay, *apAutoplayBig, replay, *mnuAutoplay);
    stPanels[1]->clear();
    m_match->ComputerActive = false;
    m_autoplayTemplateId = 0;
}

void TfrmMain::ResumeTemplateOpponent(int templateId) {
    if (templateId <= 0) return;
    const QList<QAction*> items = mnuAutoplay->actions();
    for (int i = 0; i < items.size(); ++i) {
        if (items[i]->property("Tag").toInt() != templateId) continue;
        // As a start with the template chosen: on at once when the right side throws.
        ksm::SendMessage(handle(), KM_USETEMPLATE, templateId, i);
        return;
    }
}

void TfrmMain::ReportAutoplayState(bool active) {
    int index = -1;
    const QList<QAction*> items = mnuAutoplay->actions();
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked()) index = i;
    if (active && index >= 0 && apAutoplay->Enabled())
        ksm::SendMessage(MainWindowHandle, KM_AUTOPLAYSTATE, 1, index);
    else
        ksm::SendMessage(MainWindowHandle, KM_AUTOPLAYSTATE, 0, 0);
}
