#pragma once
// The editor of the score-list opponent's templates: a name, the visit
// scores it picks from and the highest checkout it takes on, kept in the
// template database. Modal; the caller reloads template menus afterwards.

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TValueSpinEdit;

class TfrmConfigAutoplay : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConfigAutoplay(QWidget* parent = nullptr);

    QPushButton* cmdClose = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdSave = nullptr;
    QListWidget* lstSavePractice = nullptr;
    QLineEdit* txtSettingsName = nullptr;
    QListWidget* lstScore = nullptr;  // its "Tag" property: the loaded template's id, 0 for a new one
    TValueSpinEdit* rxCheckout = nullptr;
    QLabel* stPanels[3] = {};

    void FillTemplates();
    void lstSavePracticeDblClick();
    void cmdNewClick();
    // Stores the template being edited; false (with the error shown) when it
    // could not be saved, the editor unchanged.
    bool cmdSaveClick();
    void cmdCloseClick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    int TemplateId() const;
    bool Save(bool refill);
    void ResetEditor();
    void ScoreKey(int key);
    void TemplateKey(int key);
    void ShowScoreCount();

    bool m_closing = false;
};

// Opens the editor modally and frees it afterwards.
void ShowAutoplayEditor(QWidget* parent = nullptr);
