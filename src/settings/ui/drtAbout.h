#pragma once
// The about box: a splash at start that closes itself, and Info > About with
// a Continue button.

#include <QDialog>
#include <QLabel>
#include <QUrl>
#include <functional>

class QPlainTextEdit;
class QPushButton;
class QTimer;
class QFrame;

// A yellow link label that underlines its text while the mouse is over it.
class TfrmAboutLink : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

class TfrmA : public QDialog {
    Q_OBJECT
public:
    // `versionText` is the program's version, empty when it has none.
    explicit TfrmA(const QString& versionText, QWidget* parent = nullptr);

    // Splash: closed by its timer, no button; otherwise the button closes it.
    void SetSplashMode(bool splash);

    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QPlainTextEdit* txtInfo = nullptr;
    TfrmAboutLink* uLab = nullptr;
    TfrmAboutLink* uMail = nullptr;
    TfrmAboutLink* urlDown = nullptr;
    QPushButton* cmdClose = nullptr;
    QTimer* tmClose = nullptr;

    // Opens the links (the desktop's handler unless a test replaces it).
    std::function<bool(const QUrl&)> OpenUrl;

    void tmCloseTimer() { close(); }
    void cmdCloseClick() { close(); }
    void uLabClick();
    void uMailClick();
    void urlDownClick();

protected:
    // Closing ends the modal display with OK.
    void closeEvent(QCloseEvent* e) override;

private:
    void FormCreate(const QString& versionText);
};

// The box while it is open (null otherwise).
extern TfrmA* frmA;
// Shows the box modally; `splash` at program start, not from the menu.
void ShowAboutBox(bool splash);
