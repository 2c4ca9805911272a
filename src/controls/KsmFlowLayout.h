#pragma once
// A layout that sets its items side by side, left to right, and starts a
// new row where the next item would pass the right edge: a bar of commands
// keeps every command in sight in a narrow window instead of hiding the
// last ones. Each item keeps its size hint (never narrower than its minimum
// size); rows are as high as their highest item, items centred in them.
// The height follows the width (heightForWidth), so a box layout around it
// gives it the rows it needs.

#include <QLayout>
#include <QList>

class KsmFlowLayout : public QLayout {
public:
    explicit KsmFlowLayout(QWidget* parent = nullptr, int spacing = 0);
    ~KsmFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    // The rows the items take in `width` (1 for none).
    int rowsForWidth(int width) const;

private:
    // Places the items in `rect` (only measures when `apply` is false);
    // returns the height used, margins included.
    int doLayout(const QRect& rect, bool apply, int* rows = nullptr) const;

    QList<QLayoutItem*> m_items;
};
