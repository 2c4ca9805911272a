#pragma once
// The "Options" window: a stay-on-top window, not modal, whose controls store
// their value the moment they change. What is stored and which messages a
// change sends is the settings model's (settings/KsmPrefs.h); this window
// fills its controls from it and hands every change to it.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QTabWidget;

class TfrmPrefs : public QWidget {
    Q_OBJECT
public:
    // Placed over the centre of `over` (the main window) when given.
    explicit TfrmPrefs(QWidget* over = nullptr);

    // Fills every control from the stored settings.
    void LoadSettings();

    QTabWidget* pg1 = nullptr;
    QWidget* tb1 = nullptr;
    QWidget* tb2 = nullptr;
    QWidget* tb3 = nullptr;
    QWidget* tbMenu = nullptr;

    // page "Prefs"
    QCheckBox* chkAve3 = nullptr;
    QCheckBox* chkShowAve = nullptr;
    QCheckBox* chkStartmax = nullptr;
    QComboBox* cmbSound = nullptr;
    QCheckBox* chkSound = nullptr;
    QCheckBox* chkBull = nullptr;
    QCheckBox* chkRegDbl = nullptr;
    QCheckBox* chkShowscmax = nullptr;
    QCheckBox* chkShowTip = nullptr;
    QCheckBox* chkShowStats = nullptr;
    QCheckBox* chkTotalwon = nullptr;
    QCheckBox* chkFloat = nullptr;
    QComboBox* cmbAlign = nullptr;
    QComboBox* cmbWallpaper = nullptr;
    QCheckBox* chkDunk = nullptr;
    QCheckBox* chkInd = nullptr;
    QCheckBox* chk177 = nullptr;
    QCheckBox* chkTie = nullptr;
    QCheckBox* chkFloatAlign = nullptr;

private:
    QCheckBox* addCheck(const char* name, const QString& caption, const QString& tip = {});
    QComboBox* addCombo(const char* name, const QString& caption, const QStringList& items);
    void storeCheck(QCheckBox* box);
    void storeCombo(QComboBox* box);
    void buildPrefsPage();

    bool m_loading = false;
};
