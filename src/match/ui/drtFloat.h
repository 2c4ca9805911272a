#pragma once
// The floating scoreboard: a frameless, always-on-top window over the
// desktop for an audience, with the two sides' names, points left, legs and
// sets, and on demand darts and averages. Its scoring window fills it; it
// tells that window when it closes (KM_FLOATCOMMAND 1, WParam its own
// handle) and frees itself.

#include "platform/KsmMessages.h"
#include "settings/keys/KsmSettingKey.h"

#include <QWidget>

class TKsmLabel;

class TfrmFloat : public QWidget, public ksm::MessageTarget {
    Q_OBJECT
public:
    // ownerHandle: the scoring window told of the closing.
    explicit TfrmFloat(int ownerHandle);

    QString windowClassName() const override { return QStringLiteral("TfrmFloat"); }
    QString windowCaption() const override { return windowTitle(); }
    void dispatchMessage(ksm::WindowMessage& m) override;

    // KM_FLOATLAYOUT: WParam the command, LParam its value.
    void FloatLayout(int command, int value);
    // Lays the labels out for the play mode (0 legs, 1 legs and sets).
    void LayoutForMode(int mode);
    int PlayMode() const { return m_mode; }
    int OwnerHandle() const { return m_owner; }

    QWidget* panMid = nullptr;
    TKsmLabel* labAve = nullptr;
    TKsmLabel* aveL = nullptr;
    TKsmLabel* aveR = nullptr;
    TKsmLabel* labDarts = nullptr;
    TKsmLabel* dartsL = nullptr;
    TKsmLabel* dartsR = nullptr;
    TKsmLabel* labBestOf = nullptr;
    TKsmLabel* labPlayer1 = nullptr;
    TKsmLabel* labPlayer2 = nullptr;
    TKsmLabel* labRest1 = nullptr;
    TKsmLabel* labRest2 = nullptr;
    TKsmLabel* labLegs = nullptr;
    TKsmLabel* legs1 = nullptr;
    TKsmLabel* legs2 = nullptr;
    TKsmLabel* labSets = nullptr;
    TKsmLabel* sets1 = nullptr;
    TKsmLabel* sets2 = nullptr;
    TKsmLabel* arrow1 = nullptr;
    TKsmLabel* arrow2 = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    TKsmLabel* NewLabel(const char* name, const QString& caption, int left, int top, int width, int height,
                        const QColor& from, const QColor& to, const QColor& text, const QString& family);
    QList<TKsmLabel*> Column(TKsmLabel* header) const;
    void ToggleColumn(TKsmLabel* header, const ksm::setting::Flag& hidden);
    void FitLabels();
    // The names clear of the leg-opener marker, centred in the room left of it.
    void FitNames();
    // Every caption's ink inside its label's border.
    void FitHeights();
    // The labels of the two player rows.
    QList<TKsmLabel*> RowLabels() const;
    void SetAverageFont(TKsmLabel* label, int kind);
    void StartMove();

    int m_owner = 0;
    int m_mode = 1;
    bool m_widened = false;
    bool m_closing = false;
};
