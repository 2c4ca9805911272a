#pragma once
// The "Options" window: a stay-on-top window, not modal, whose controls store
// their value the moment they change. What is stored and which messages a
// change sends is the settings model's (settings/KsmPrefs.h); what a change
// does to the open X01 windows is drtPrefs_Apply's. This window fills its
// controls from the model and hands every change to both.

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class THLabel;
class TKsmColorButton;
class TValueSpinEdit;
namespace ksm::prefs {
struct Setting;
}

class TfrmPrefs : public QWidget {
    Q_OBJECT
public:
    // Placed over the centre of `over` (the main window) when given.
    explicit TfrmPrefs(QWidget* over = nullptr);

    // Fills every control from the stored settings (the F-key boxes and the
    // menu colours are filled when their page is shown).
    void LoadSettings();
    // The F-key boxes from table Fkeys of the shared connection.
    void LoadFunctionKeyBoxes();
    // Asks for a new value of one F-key box and stores it when it is a legal
    // score (zero allowed); open X01 windows then reload their F-keys.
    void EditFunctionKey(QPushButton* box);
    // The print dialog, then the key strip with the boxes' values on the
    // program's printer (only when a printer is known).
    void cmdPrintTemplateClick();
    // Stores `text` as the preset of a key (112..123) and Shift state (0 or 1).
    void StoreFunctionKey(const QString& text, int fkey, int shiftNumber);
    // The menu colour boxes from the settings.
    void LoadMenuColourBoxes();
    // The F-key box of a key (112..123) and Shift state (0 or 1).
    QPushButton* FunctionKeyBox(int fkey, int shiftNumber) const;

    QToolBar* tbMain = nullptr;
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
    QComboBox* cmbSetWall = nullptr;
    QLabel* txtWallpaper = nullptr;
    THLabel* labLs = nullptr;
    THLabel* labStats = nullptr;
    TKsmColorButton* clLegset = nullptr;
    TKsmColorButton* clFontHls = nullptr;
    TKsmColorButton* clBackLS = nullptr;
    TKsmColorButton* clFontLs = nullptr;
    TKsmColorButton* clHstats = nullptr;
    TKsmColorButton* clFontStats = nullptr;
    TKsmColorButton* clBackStats = nullptr;
    TKsmColorButton* clStatFont = nullptr;
    QCheckBox* chkDunk = nullptr;
    QCheckBox* chkInd = nullptr;
    QCheckBox* chk177 = nullptr;
    QCheckBox* chkTie = nullptr;
    QCheckBox* chkFloatAlign = nullptr;

    // page "Shortcuts - Printing"
    std::array<QPushButton*, 24> FKeyBoxes{};  // F1..F12 without Shift, then with Shift
    QComboBox* cmbWbdo = nullptr;
    QCheckBox* chkAuto = nullptr;
    TValueSpinEdit* vsMlogBDO = nullptr;
    TValueSpinEdit* spMaxLegs = nullptr;
    QCheckBox* chkLeft = nullptr;
    QCheckBox* chkFullName = nullptr;  // hidden, no function
    QPushButton* cmdPrintTemplate = nullptr;

    // page "Extended settings"
    TKsmColorButton* clDivider = nullptr;
    QComboBox* cmbDivider = nullptr;
    TKsmColorButton* clScores = nullptr;
    TKsmColorButton* clLeft = nullptr;
    TValueSpinEdit* spRows = nullptr;
    TKsmColorButton* clTons = nullptr;
    TKsmColorButton* clBackTop = nullptr;
    TKsmColorButton* clBackM = nullptr;
    TKsmColorButton* clBackL = nullptr;
    TKsmColorButton* clBackR = nullptr;
    TKsmColorButton* clBorder = nullptr;
    TKsmColorButton* clMax = nullptr;
    TValueSpinEdit* spMax = nullptr;
    QComboBox* cmbAveSize = nullptr;
    QLineEdit* txtScPre = nullptr;
    QLineEdit* txtOpre = nullptr;
    QLineEdit* txtLeg = nullptr;
    QLineEdit* txtSet = nullptr;
    QLineEdit* txtGsm = nullptr;
    QComboBox* cmbNames = nullptr;

    // page "Menu and background": clM1 .. clM9
    std::array<TKsmColorButton*, 9> MenuColourBoxes{};

private:
    // Builders (drtPrefs.cpp: page "Prefs"; drtPrefs_Pages.cpp: the others).
    void buildPrefsPage();
    void buildShortcutsPage();
    void buildExtendedPage();
    void buildMenuPage();
    QCheckBox* newCheck(QWidget* page, const char* name, const QString& caption, const QString& tip = {});
    QComboBox* newCombo(QWidget* page, const char* name, const QStringList& items);
    TKsmColorButton* newColour(QWidget* page, const char* name, const QString& tip = {}, bool showName = true);
    TValueSpinEdit* newSpin(QWidget* page, const char* name, int min, int max, int step);
    QLineEdit* newText(QWidget* page, const char* name);

    // Shows the stored value of `s` in its control `w`.
    void showStored(const ksm::prefs::Setting& s, QWidget* w);
    // Handlers: store the control's value, then apply it; a value the
    // settings file refused is taken back from the control.
    void storeValue(QWidget* control, const QVariant& value);
    void storeCombo(QComboBox* box);
    void setWallClick(int index);
    void showLabelPreviews();
    void pageShown(int index);

    bool m_loading = false;
};
