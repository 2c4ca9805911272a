#include "settings/ui/drtPrefs.h"

#include "records/ui/drtShow.h"
#include "settings/KsmPrefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString crlf = QStringLiteral("\r\n");

QVariant storedValue(const QString& control) {
    const ksm::prefs::Setting* s = ksm::prefs::Find(control);
    return s ? ksm::prefs::Read(*s) : QVariant();
}
} // namespace

TfrmPrefs::TfrmPrefs(QWidget* over) : QWidget(over, Qt::Window | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Kestrum preferences"));
    resize(466, 375);
    auto* layout = new QVBoxLayout(this);
    pg1 = new QTabWidget(this);
    pg1->setObjectName(QStringLiteral("pg1"));
    layout->addWidget(pg1);
    const struct {
        QWidget** page;
        const char* name;
        const char* caption;
    } pages[] = {{&tb1, "tb1", "Prefs"},
                 {&tb2, "tb2", "Shortcuts - Printing"},
                 {&tb3, "tb3", "Extended settings"},
                 {&tbMenu, "tbMenu", "Menu and background"}};
    for (const auto& p : pages) {
        *p.page = new QWidget(pg1);
        (*p.page)->setObjectName(QString::fromLatin1(p.name));
        pg1->addTab(*p.page, QString::fromLatin1(p.caption));
    }
    buildPrefsPage();
    LoadSettings();
    pg1->setCurrentIndex(0);
    if (over) move(over->geometry().center() - rect().center());
}

QCheckBox* TfrmPrefs::addCheck(const char* name, const QString& caption, const QString& tip) {
    auto* box = new QCheckBox(caption, tb1);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(tip);
    static_cast<QFormLayout*>(tb1->layout())->addRow(box);
    connect(box, &QCheckBox::toggled, this, [this, box] { storeCheck(box); });
    return box;
}

QComboBox* TfrmPrefs::addCombo(const char* name, const QString& caption, const QStringList& items) {
    auto* box = new QComboBox(tb1);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    static_cast<QFormLayout*>(tb1->layout())->addRow(caption, box);
    connect(box, &QComboBox::currentIndexChanged, this, [this, box] { storeCombo(box); });
    return box;
}

void TfrmPrefs::buildPrefsPage() {
    new QFormLayout(tb1);
    const QString quote = QStringLiteral("\"");
    chkAve3 = addCheck("chkAve3", QStringLiteral("Show 3 dart average"));
    chkShowAve = addCheck("chkShowAve", QStringLiteral("Show averages in score sheet"));
    chkStartmax = addCheck("chkStartmax", QStringLiteral("Start program maximized"));
    cmbSound = addCombo("cmbSound", QStringLiteral("Sound type"),
                        {QStringLiteral("Sound from the ZeZ game"), QStringLiteral("Robotic speech (XP only)")});
    chkSound = addCheck("chkSound", QStringLiteral("Enable sound"));
    chkBull = addCheck("chkBull", QStringLiteral("Show ") + quote + QStringLiteral("Throw for bull") + quote +
                                      QStringLiteral(" in final leg"));
    chkRegDbl = addCheck("chkRegDbl", QStringLiteral("Register darts on doubles"));
    chkShowscmax = addCheck("chkShowscmax", QStringLiteral("Start score sheet maximized"));
    chkShowTip = addCheck("chkShowTip", QStringLiteral("Show outshot tip in score sheet"));
    chkShowStats = addCheck("chkShowStats", QStringLiteral("Show stats after match end"));
    chkTotalwon = addCheck("chkTotalwon", QStringLiteral("BICC - Show total games won"));
    chkFloat = addCheck("chkFloat", QStringLiteral("Show floating window"));
    cmbAlign = addCombo("cmbAlign", QStringLiteral("Stats panels"),
                        {QStringLiteral("Default alignment"), QStringLiteral("Center align"),
                         QStringLiteral("Hide stats panels")});
    cmbWallpaper = addCombo("cmbWallpaper", QStringLiteral("Wallpaper option"),
                            {QStringLiteral("Tiled"), QStringLiteral("Center"), QStringLiteral("Stretched")});
    chkDunk = addCheck("chkDunk", QStringLiteral("Enable the ") + quote + QStringLiteral("dunk") + quote +
                                      QStringLiteral(" in autoplay"));
    chkInd = addCheck("chkInd", QStringLiteral("Individual stats in SL and County"),
                      QStringLiteral("Show individual stats in Super League") + crlf +
                          QStringLiteral("and BICC County matches."));
    chk177 = addCheck("chk177", QStringLiteral("170-180 as a max in Super League"),
                      QStringLiteral("Let all scores from 170 be counted for after the + in the tons column") + crlf +
                          QStringLiteral("in Super League and BICC ") + quote + QStringLiteral("BDO styled printout") +
                          quote);
    chkTie = addCheck("chkTie", QStringLiteral("Show tie-break in leg matches"),
                      QStringLiteral("Singles only.") + crlf + QStringLiteral("The match must be won by two clear legs."));
    chkFloatAlign = addCheck("chkFloatAlign", QStringLiteral("Left align floating data"));
    chkFloatAlign->setVisible(false);
}

void TfrmPrefs::LoadSettings() {
    m_loading = true;
    for (QCheckBox* box : tb1->findChildren<QCheckBox*>())
        box->setChecked(storedValue(box->objectName()).toBool());
    // The sound type is stored as "robotic speech chosen".
    for (QComboBox* box : tb1->findChildren<QComboBox*>()) {
        const QVariant v = storedValue(box->objectName());
        box->setCurrentIndex(v.metaType().id() == QMetaType::Bool ? (v.toBool() ? 1 : 0) : v.toInt());
    }
    m_loading = false;
}

void TfrmPrefs::storeCheck(QCheckBox* box) {
    if (m_loading) return;
    ksm::prefs::Store(box->objectName(), box->isChecked());
    ApplyToViewers();
    // The main window may have come forward when its state changed.
    if (box == chkStartmax) raise();
}

void TfrmPrefs::storeCombo(QComboBox* box) {
    if (m_loading) return;
    const ksm::prefs::Setting* s = ksm::prefs::Find(box->objectName());
    if (!s) return;
    if (s->kind == ksm::prefs::Kind::Bool) ksm::prefs::Store(box->objectName(), box->currentIndex() == 1);
    else ksm::prefs::Store(box->objectName(), box->currentIndex());
    ApplyToViewers();
}
