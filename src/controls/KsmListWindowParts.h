#pragma once
// Pieces every list window shares: the tool bar kept at the top left across
// the client width on every resize, and the status bar's first panel with
// the number of listed records.

#include <QLabel>
#include <QObject>
#include <QString>

class QAbstractItemModel;
class QStatusBar;
class QWidget;

// Keeps `bar` at the top left of its parent widget, as wide as the parent
// less `widthLess` pixels, now and on every resize of the parent. The bar
// keeps its own height.
void KsmKeepBarAcrossTop(QWidget* bar, int widthLess = 0);

// The rows of a list that hold a record: those whose `keyColumn` is not
// blank (a list window keeps an empty row while it lists nothing).
int KsmListedRecords(const QAbstractItemModel& model, int keyColumn = 0);

// The first panel of a status bar: the count in its text for one ("%1
// record") or for any other number ("%1 records").
class TKsmRecordCountPanel : public QLabel {
public:
    explicit TKsmRecordCountPanel(QWidget* parent = nullptr);
    TKsmRecordCountPanel(const QString& oneFormat, const QString& format, QWidget* parent = nullptr);
    // Made and put first into `bar`.
    static TKsmRecordCountPanel* AddTo(QStatusBar* bar, int width = 130);
    static TKsmRecordCountPanel* AddTo(QStatusBar* bar, const QString& oneFormat, const QString& format,
                                       int width = 130);
    void SetCount(int count);
    // The records of `model` as KsmListedRecords counts them.
    void ShowCount(const QAbstractItemModel& model, int keyColumn = 0);
    int Count() const { return m_count; }

private:
    QString m_oneFormat;
    QString m_format;
    int m_count = 0;
};
