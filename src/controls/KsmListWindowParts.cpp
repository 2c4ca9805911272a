/*
 * Stretches a bar across the top of its parent and shows in a status bar how many rows of a model
 * are filled. The bar follows by an event filter on its parent. The count follows nothing:
 * ShowCount walks the model when called, so it must be called again after the list changes.
 */
#include "controls/KsmListWindowParts.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QStatusBar>
#include <QWidget>

#include <algorithm>

namespace {

// Lives as a child of the bar: goes with it.
class TBarKeeper : public QObject {
public:
    TBarKeeper(QWidget* bar, int widthLess) : QObject(bar), m_bar(bar), m_widthLess(widthLess) {
        bar->parentWidget()->installEventFilter(this);
        Place();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The parent already has its new size when this event arrives; returning false below lets
        // it handle the resize itself.
        if (watched == m_bar->parentWidget() && event->type() == QEvent::Resize) Place();
        return false;
    }

private:
    void Place() {
        const QWidget* parent = m_bar->parentWidget();
        // With a parent 100 wide and 120 to leave free, the width is 0, not -20.
        m_bar->setGeometry(0, 0, std::max(parent->width() - m_widthLess, 0), m_bar->height());
    }
    QWidget* m_bar;
    int m_widthLess;
};

} // namespace

void KsmKeepBarAcrossTop(QWidget* bar, int widthLess) {
    if (!bar || !bar->parentWidget()) return;
    // Not leaked: the bar, as its QObject parent, deletes it.
    new TBarKeeper(bar, widthLess);
}

int KsmListedRecords(const QAbstractItemModel& model, int keyColumn) {
    int n = 0;
    for (int r = 0; r < model.rowCount(); ++r)
        if (!model.data(model.index(r, keyColumn), Qt::EditRole).toString().trimmed().isEmpty()) ++n;
    return n;
}

TKsmRecordCountPanel::TKsmRecordCountPanel(QWidget* parent)
    : TKsmRecordCountPanel(QStringLiteral("%1 record"), QStringLiteral("%1 records"), parent) {}

TKsmRecordCountPanel::TKsmRecordCountPanel(const QString& oneFormat, const QString& format, QWidget* parent)
    : QLabel(parent), m_oneFormat(oneFormat), m_format(format) {
    // Gives the label its text from the start, through the plural format.
    SetCount(0);
}

TKsmRecordCountPanel* TKsmRecordCountPanel::AddTo(QStatusBar* bar, int width) {
    return AddTo(bar, QStringLiteral("%1 record"), QStringLiteral("%1 records"), width);
}

TKsmRecordCountPanel* TKsmRecordCountPanel::AddTo(QStatusBar* bar, const QString& oneFormat, const QString& format,
                                                  int width) {
    auto* panel = new TKsmRecordCountPanel(oneFormat, format, bar);
    panel->setMinimumWidth(width);
    bar->insertWidget(0, panel);
    return panel;
}

void TKsmRecordCountPanel::SetCount(int count) {
    m_count = count;
    // Only exactly 1 takes the singular; 0 reads "0 records" with the default formats.
    setText((count == 1 ? m_oneFormat : m_format).arg(count));
}

void TKsmRecordCountPanel::ShowCount(const QAbstractItemModel& model, int keyColumn) {
    SetCount(KsmListedRecords(model, keyColumn));
}
