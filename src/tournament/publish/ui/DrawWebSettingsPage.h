#pragma once
// The tournament window's "HTML output settings" page: the colours of the
// draw's web page with a sample, its refresh rate, its character set and the
// (hidden) switch that leaves out group captions. Every value is stored the
// moment it changes; the page writer reads them through Options().

#include "tournament/publish/DrawWebSettings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class TKsmColorButton;

class TDrawWebSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit TDrawWebSettingsPage(QWidget* parent = nullptr);

    // Fills every control from the stored values (quietly).
    void LoadSettings();
    // The page writer's options as the controls stand.
    TDrawWebOptions Options(const QDateTime& updated) const;
    bool NoGroups() const;
    // The sample name and result in the four cell colours.
    void ShowHtmlSample();

    TKsmColorButton *csPlayer = nullptr, *csPlFont = nullptr, *csResBk = nullptr, *csResFcol = nullptr,
                    *csBackground = nullptr;
    QLabel *labPln1 = nullptr, *labRes1 = nullptr;
    QSpinBox* spRefresh = nullptr;
    QComboBox* cmbChar = nullptr;
    QCheckBox* chkNoGroup = nullptr;

private:
    TKsmColorButton* Button(TDrawWebColor which) const;
    TDrawWebSettings Current() const;
};
