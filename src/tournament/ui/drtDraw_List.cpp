/*
 * Paints the lines of a tournament list as an item delegate. The constructor draws the disc
 * pictures once and paint picks one by index, so the picture table and TournamentListImage have to
 * agree. A line reaches its tournament through a pointer in the item's user data; without one, or
 * with an id below 1, only the display text is drawn. Otherwise paint works from left to right,
 * moving x past the picture, the date column and the bold first letter in turn.
 */
#include "tournament/ui/drtDraw_List.h"

#include "data/base/drtUtils_Dates.h"
#include "data/objects/drtObjects_Tournament.h"
#include "tournament/knockout/TournamentRecords_Rules.h"

#include <QPainter>

#include <algorithm>

namespace {

// A small picture per kind of tournament: a coloured disc with a letter.
QPixmap ListPicture(const QColor& colour, QChar letter) {
    QPixmap pm(14, 14);
    // A new pixmap holds undefined pixels, so it is cleared first; the corners around the disc
    // then let the line's stripe show through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(0, 0, 13, 13);
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, QString(letter));
    return pm;
}

} // namespace

TTournamentListDelegate::TTournamentListDelegate(QObject* parent) : QStyledItemDelegate(parent) {
    // The position in this table is the index paint gets from TournamentListImage, so entries
    // cannot be reordered on their own. Positions 3, 4 and 6 give a grey disc without a letter.
    const std::pair<QColor, char> kinds[8] = {{QColor(30, 80, 200), 'M'},  {QColor(200, 40, 120), 'W'},
                                              {QColor(20, 140, 60), 'P'},  {QColor(120, 120, 120), ' '},
                                              {QColor(120, 120, 120), ' '}, {QColor(200, 120, 0), 'T'},
                                              {QColor(120, 120, 120), ' '}, {QColor(120, 40, 160), '3'}};
    for (size_t i = 0; i < m_images.size(); ++i)
        m_images[i] = ListPicture(kinds[i].first, QLatin1Char(kinds[i].second));
}

int TTournamentListDelegate::DateColumnWidth(const QFont& bold) {
    // The widest date of the year in this font and the locale's format, and
    // a gap: every line's name starts in one column, never over its date.
    const int widest = QFontMetrics(bold).horizontalAdvance(ShortDateText(QDate(2000, 12, 28)));
    return std::max(DateWidth, widest + 8);
}

TKsmTournaments* TTournamentListDelegate::LineTournament(const QModelIndex& index) {
    // value<void*>() yields null when the item holds no such pointer. The cast itself is
    // unchecked, so whoever fills Qt::UserRole must store a TKsmTournaments* as void*.
    return static_cast<TKsmTournaments*>(index.data(Qt::UserRole).value<void*>());
}

QSize TTournamentListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), LineHeight};
}

void TTournamentListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const QRect r = option.rect;
    const QPalette& pal = option.palette;
    painter->save();
    painter->fillRect(r, index.row() % 2 == 1 ? pal.color(QPalette::ToolTipBase) : pal.color(QPalette::Base));
    if ((option.state & QStyle::State_Selected) && (option.state & QStyle::State_HasFocus)) {
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        // With a one-pixel pen drawRect covers one pixel more than the given size, so the frame is
        // shrunk to stay inside the line.
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->setPen(Qt::black);
    QFont normal = option.font;
    QFont bold = normal;
    bold.setBold(true);
    const TKsmTournaments* t = LineTournament(index);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    if (!t || t->FId < 1) {
        painter->setFont(normal);
        painter->drawText(r.adjusted(2, 0, 0, 0), flags, index.data(Qt::DisplayRole).toString());
        painter->restore();
        return;
    }
    const QPixmap& pic = m_images[static_cast<size_t>(TournamentListImage(t->FMatchType, t->FPlayerType))];
    painter->drawPixmap(r.left(), r.top() + (r.height() - pic.height()) / 2, pic);
    // With r.left() at 0 and a 14 pixel picture the date starts at 16; a date column of 70 then
    // puts the name at 86.
    int x = r.left() + pic.width() + 2;
    painter->setFont(bold);
    const int dateColumn = DateColumnWidth(bold);
    painter->drawText(QRect(x, r.top(), dateColumn, r.height()), flags, ShortDateText(t->FTheDate.date()));
    x += dateColumn;
    const QString first = t->FName.left(1);
    painter->drawText(QRect(x, r.top(), r.right() - x, r.height()), flags, first);
    x += QFontMetrics(bold).horizontalAdvance(first) + 1;
    painter->setFont(normal);
    const QString rest =
        t->FName.mid(1) + TournamentListDetail(t->FDrawType, t->FDescription, t->FPlayerType);
    painter->drawText(QRect(x, r.top(), std::max(0, r.right() - x), r.height()), flags, rest);
    painter->restore();
}
