/*
 * Shows the look of the web page in controls and stores a value from the control's own change
 * signal, so there is no save step. LoadSettings() goes the other way and fills the controls from
 * the store. Current() gathers them into a TDrawWebSettings again, which Options() turns into the
 * writer's options. Loading and gathering both reach the colour buttons through Button() and count
 * on the TDrawWebColor values being 0 to 4, the indexes of Colors.
 */
#include "tournament/publish/ui/DrawWebSettingsPage.h"

#include "data/base/drtUtils_Text.h"
#include "data/ui/KsmColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

void Colour(QLabel* label, const QColor& back, const QColor& font) {
    label->setAutoFillBackground(true);
    // Each call replaces the label's whole style sheet, so colours from an earlier call do not
    // linger.
    label->setStyleSheet(
        QStringLiteral("QLabel { background-color: %1; color: %2 }").arg(ColorToHtml(back), ColorToHtml(font)));
}

}  // namespace

TDrawWebSettingsPage::TDrawWebSettingsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tbHtml"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    lay->addLayout(form);
    // Each entry holds the address of a member pointer, so the loop can create the button and fill
    // the member in one pass.
    const struct {
        TKsmColorButton** button;
        const char* name;
        const char* caption;
        TDrawWebColor which;
    } colours[] = {
        {&csPlayer, "csPlayer", "Player background colour", dwcPlayerBack},
        {&csPlFont, "csPlFont", "Player font colour", dwcPlayerFont},
        {&csResBk, "csResBk", "Results background colour", dwcResultBack},
        {&csResFcol, "csResFcol", "Results font colour", dwcResultFont},
        {&csBackground, "csBackground", "Background colour", dwcBackground},
    };
    for (const auto& c : colours) {
        auto* b = new TKsmColorButton(this);
        b->setObjectName(QLatin1String(c.name));
        *c.button = b;
        form->addRow(QString::fromLatin1(c.caption), b);
        // Copied because the table is local to the constructor and gone by the time a colour is
        // chosen.
        const TDrawWebColor which = c.which;
        connect(b, &TKsmColorButton::colorChosen, this, [this, which](int value) {
            StoreDrawWebColor(which, quint32(value));
            // The page background is not part of the sample, so changing it needs no repaint
            // there.
            if (which != dwcBackground) ShowHtmlSample();
        });
    }
    auto* sample = new QHBoxLayout;
    labPln1 = new QLabel(QStringLiteral("Firstname Lastname"), this);
    labPln1->setObjectName(QStringLiteral("labPln1"));
    labRes1 = new QLabel(QStringLiteral("0"), this);
    labRes1->setObjectName(QStringLiteral("labRes1"));
    labRes1->setAlignment(Qt::AlignCenter);
    sample->addWidget(labPln1);
    sample->addWidget(labRes1);
    sample->addStretch(1);
    form->addRow(QString(), sample);

    spRefresh = new QSpinBox(this);
    spRefresh->setObjectName(QStringLiteral("spRefresh"));
    spRefresh->setRange(0, 9999);
    form->addRow(QStringLiteral("HTML page autorefresh rate in seconds"), spRefresh);
    // Connected after setRange, so setting up the box cannot store a value.
    connect(spRefresh, &QSpinBox::valueChanged, this, [](int v) { StoreDrawWebRefresh(v); });

    cmbChar = new QComboBox(this);
    cmbChar->setObjectName(QStringLiteral("cmbChar"));
    cmbChar->addItems(DrawWebCharsets());
    form->addRow(QStringLiteral("Characterset"), cmbChar);
    // Connected after addItems: the first entry added to an empty box becomes current and emits
    // this signal, which would overwrite the stored character set with 0 each time the page is
    // built.
    connect(cmbChar, &QComboBox::currentIndexChanged, this, [](int i) {
        // The index is -1 when nothing is selected, and that is not stored.
        if (i >= 0) StoreDrawWebCharset(i);
    });

    chkNoGroup = new QCheckBox(QStringLiteral("Exclude group numbers in HTML output"), this);
    chkNoGroup->setObjectName(QStringLiteral("chkNoGroup"));
    // Though hidden, the box is still loaded and read, so a stored setting keeps its effect.
    chkNoGroup->setVisible(false);
    lay->addWidget(chkNoGroup);
    connect(chkNoGroup, &QCheckBox::toggled, this, [](bool on) { StoreDrawWebNoGroups(on); });
    lay->addStretch(1);
}

TKsmColorButton* TDrawWebSettingsPage::Button(TDrawWebColor which) const {
    switch (which) {
    case dwcPlayerBack: return csPlayer;
    case dwcPlayerFont: return csPlFont;
    case dwcResultBack: return csResBk;
    case dwcResultFont: return csResFcol;
    // Leaves the switch for the return below, which also catches a value outside the enum.
    case dwcBackground: break;
    }
    return csBackground;
}

void TDrawWebSettingsPage::LoadSettings() {
    const TDrawWebSettings s = LoadDrawWebSettings();
    for (int i = 0; i < 5; ++i) Button(TDrawWebColor(i))->SetColorValue(int(s.Colors[i]));
    {
        // Without the blockers each assignment would write back what was just read, and a refresh
        // rate clamped to 9999 would replace the stored one. They end with this block, so later
        // edits are stored again.
        const QSignalBlocker a(spRefresh), b(cmbChar), c(chkNoGroup);
        spRefresh->setValue(s.Refresh);
        cmbChar->setCurrentIndex(s.Charset);
        chkNoGroup->setChecked(s.NoGroups);
    }
    // Reads the buttons, so it has to follow the loop that sets them.
    ShowHtmlSample();
}

TDrawWebSettings TDrawWebSettingsPage::Current() const {
    TDrawWebSettings s;
    for (int i = 0; i < 5; ++i) s.Colors[i] = quint32(Button(TDrawWebColor(i))->ColorValue());
    s.Refresh = spRefresh->value();
    // No selection (-1) counts as the first character set, which keeps the index from going
    // negative.
    s.Charset = std::max(0, cmbChar->currentIndex());
    s.NoGroups = chkNoGroup->isChecked();
    return s;
}

TDrawWebOptions TDrawWebSettingsPage::Options(const QDateTime& updated) const {
    // Built from the controls at each call, with no read from the store.
    return DrawWebOptionsOf(Current(), updated);
}

bool TDrawWebSettingsPage::NoGroups() const { return chkNoGroup->isChecked(); }

void TDrawWebSettingsPage::ShowHtmlSample() {
    Colour(labPln1, csPlayer->Color(), csPlFont->Color());
    Colour(labRes1, csResBk->Color(), csResFcol->Color());
}
