#pragma once
// The lines of the tournament window's list: 16 pixels high, striped, each
// tournament with its picture, its date and the first letter of its name in
// bold, then the rest of the name with the draw size, description and
// player type; a line without a tournament shows its text plainly.

#include <QPixmap>
#include <QStyledItemDelegate>

#include <array>

class QFont;
class TKsmTournaments;

class TTournamentListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int LineHeight = 16;
    static constexpr int DateWidth = 70;  // from the date to the name, at the least

    // From the date to the name in the bold font `bold`: DateWidth, or more
    // where the dates are wider.
    static int DateColumnWidth(const QFont& bold);

    explicit TTournamentListDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The pictures of the lines (see TournamentListImage).
    const QPixmap& Image(int i) const { return m_images[static_cast<size_t>(i)]; }

    // The tournament a list line carries (its item data), or null.
    static TKsmTournaments* LineTournament(const QModelIndex& index);

private:
    std::array<QPixmap, 8> m_images;
};
