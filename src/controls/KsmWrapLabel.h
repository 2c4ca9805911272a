#pragma once
// A word-wrapped label of plain text whose sizes (its size hints and its
// height at a width) are kept for every label of the same text, font and
// margins. A wrapped label lays its text out again for each of them, and a
// window's first layout asks several times: for a window opened again and
// again (the player pool's three lines of help) that was more than the
// rest of its labels together. A label with a picture or a movie is
// measured by QLabel.

#include <QLabel>

class KsmWrapLabel : public QLabel {
public:
    explicit KsmWrapLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

private:
    // The key of a measure (`what` and a width) for this label as it is now;
    // empty when the label is not one to keep sizes for.
    QString Key(QChar what, int width = 0) const;
};
