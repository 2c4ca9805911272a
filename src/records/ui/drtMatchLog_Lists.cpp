// The match log's three lists under the grid: knock-out tournaments, round
// robins and pentathlons, drawn with their images and opened in the
// tournament window.
#include "records/ui/drtMatchLog.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Tournament.h"
#include "data/objects/drtObjects_Util.h"
#include "records/MatchLog_Rules.h"
#include "tournament/roundrobin/ui/RoundRobinPage.h"
#include "tournament/entries/ui/drtAutodraw.h"
#include "tournament/ui/TournamentDelete.h"
#include "tournament/ui/drtDraw.h"
#include "tournament/pentathlon/ui/drtDraw_Pentathlon.h"
#include "data/ui/KsmCommandGuard.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <optional>

namespace {

// The side of a line's picture in pixels. Measuring and painting both place the text from it: a
// name starts at 16 + 2 = 18 after a picture, and no earlier than 16 + 72 = 88 after a date.
constexpr int kImageSize = 16;
// The roles of a list line: its image and the bold date drawn before the name.
constexpr int kImageRole = Qt::UserRole + 1;
// The roles start one above Qt::UserRole because the pentathlon lines keep their id in
// Qt::UserRole itself.
constexpr int kDateRole = Qt::UserRole + 2;

// The pictures of the lists: one standard icon per image index.
QPixmap ListImage(int index) {
    // Indexes 0, 1, 2, 3 and 5 come from TournamentImage; the pentathlon and round robin lists
    // start at 6 and add their "Tag" property.
    static const QStyle::StandardPixmap icons[] = {
        QStyle::SP_FileIcon,        QStyle::SP_FileLinkIcon,   QStyle::SP_DirIcon,  QStyle::SP_DirLinkIcon,
        QStyle::SP_DriveHDIcon,     QStyle::SP_ComputerIcon,   QStyle::SP_FileDialogDetailedView,
        QStyle::SP_FileDialogListView};
    // Outside the table the pixmap is null and nothing is painted, but the text keeps its place:
    // its offset depends on whether the image role is set, not on the picture.
    if (index < 0 || index >= int(std::size(icons))) return {};
    return QApplication::style()->standardIcon(icons[index]).pixmap(kImageSize, kImageSize);
}

// Image of a tournament line by its match and player type.
int TournamentImage(int matchType, int playerType) {
    // Match type 0 is told apart by the parity of the player type: 2 gives image 0, 3 gives image
    // 1. The other match types ignore the player type.
    if (matchType == 0) return playerType % 2 == 0 ? 0 : 1;
    if (matchType >= 1 && matchType <= 3) return 2;
    if (matchType == 4) return 5;
    if (matchType == 5) return 3;
    return 0;
}

// Lines on the window's colour, odd ones on the tool-tip colour; an image,
// then the first letter in bold and the rest in normal weight. A line is as
// wide as all that: the list scrolls sideways to a long line's end.
class TMatchLogListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Adds up the same offsets as paint, so a change to one must be made in the other, or lines
    // are cut short. With a picture, a date 60 wide gives max(18 + 60 + 4, 88) = 88 as the name's
    // place; one 80 wide gives 102.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Every line of the log is measured in the list's one font: its
        // metrics are made once and kept until the font changes.
        if (!m_metrics || m_font != option.font || m_font.resolveMask() != option.font.resolveMask()) {
            m_font = option.font;
            QFont bold = option.font;
            bold.setBold(true);
            m_metrics.emplace(option.font);
            m_boldMetrics.emplace(bold);
        }
        const QFontMetrics& boldMetrics = *m_boldMetrics;
        const QFontMetrics& metrics = *m_metrics;
        const QString text = index.data(Qt::DisplayRole).toString();
        const bool image = index.data(kImageRole).isValid();
        int x = image ? kImageSize + 2 : 2;
        const QString date = index.data(kDateRole).toString();
        if (!date.isEmpty()) x = std::max(x + boldMetrics.horizontalAdvance(date) + 4, kImageSize + 72);
        if (image && !text.isEmpty())
            x += boldMetrics.horizontalAdvance(text.left(1)) + metrics.horizontalAdvance(text.mid(1));
        else
            x += metrics.horizontalAdvance(text);
        // The text is drawn up to the line's last pixel but one.
        return {x + 2, 16};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        p->save();
        const QRect r = option.rect;
        p->fillRect(r, option.palette.color(index.row() % 2 ? QPalette::ToolTipBase : QPalette::Base));
        if (option.state & QStyle::State_Selected) p->fillRect(r, option.palette.color(QPalette::Highlight).lighter(170));
        if ((option.state & QStyle::State_Selected) && (option.state & QStyle::State_HasFocus)) {
            QStyleOptionFocusRect focus;
            focus.rect = r;
            focus.palette = option.palette;
            QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p);
        }
        p->setPen(Qt::black);
        const QString text = index.data(Qt::DisplayRole).toString();
        const QVariant image = index.data(kImageRole);
        int x = r.left() + 2;
        if (image.isValid()) {
            p->drawPixmap(r.left(), r.top() + (r.height() - kImageSize) / 2, ListImage(image.toInt()));
            x = r.left() + kImageSize + 2;
        }
        QFont bold = option.font;
        bold.setBold(true);
        // Draws one piece, cut to the room left on the line, and returns where the next piece
        // starts. For a name ending at offset 200 sizeHint gives a width of 202, so r.right() is
        // at 201 and the name, with one pixel over, is not elided.
        const auto draw = [&](const QString& s, const QFont& font, int left) {
            p->setFont(font);
            const QFontMetrics fm(font);
            const QString cut = fm.elidedText(s, Qt::ElideRight, std::max(0, r.right() - left));
            p->drawText(QRect(left, r.top(), r.right() - left, r.height()), Qt::AlignVCenter | Qt::TextSingleLine, cut);
            return left + fm.horizontalAdvance(cut);
        };
        const QString date = index.data(kDateRole).toString();
        if (!date.isEmpty()) {
            // The name at a fixed place, moved right where the date is wider.
            x = std::max(draw(date, bold, x) + 4, r.left() + kImageSize + 72);
        }
        if (image.isValid() && !text.isEmpty()) {
            x = draw(text.left(1), bold, x);
            draw(text.mid(1), option.font, x);
        } else {
            draw(text, option.font, x);
        }
        p->restore();
    }

private:
    mutable QFont m_font;
    // Mutable because sizeHint is const; optional because QFontMetrics cannot be made without a
    // font.
    mutable std::optional<QFontMetrics> m_metrics, m_boldMetrics;
};

// The fill methods call this at each refill: the cast finds the delegate already set and keeps it.
// A view does not own its delegate, so the list is given as the parent that deletes it.
void UseListDelegate(QListWidget* list) {
    if (!list->itemDelegate() || !dynamic_cast<TMatchLogListDelegate*>(list->itemDelegate()))
        list->setItemDelegate(new TMatchLogListDelegate(list));
}

} // namespace

// Keeps m_tournaments and the list in the same order, one line per entry, because the double-click
// and Delete handlers use the row as an index into m_tournaments.
void TfrmMatchLog::FillTournaments() {
    UseListDelegate(lstTournaments);
    lstTournaments->clear();
    m_tournaments.clear();
    GuardCommand([&] {
        FillTournamentList(m_tournaments);
    });
    for (const KsmTournamentItem& item : m_tournaments) {
        auto* line = new QListWidgetItem(lstTournaments);
        const TKsmTournaments* t = item.object.get();
        // An entry without a stored tournament still gets a line, with its bare text and no
        // picture; leaving it out would shift the rows against m_tournaments.
        if (!t || t->FId < 1) {
            line->setText(item.text);
            continue;
        }
        // A name Open, size 32, description Spring and a type shown as men read "Open(32) Desc:
        // Spring (men)". The arg call works on the literal alone, so a percent sign in a name is
        // not touched.
        line->setText(t->FName + QStringLiteral("(%1) Desc: ").arg(TKsmTournaments::DrawSize(t->FDrawType)) +
                      t->FDescription + QStringLiteral(" (") + MatchLogPlayerTypeName(t->FPlayerType).toLower() +
                      QLatin1Char(')'));
        line->setData(kImageRole, TournamentImage(t->FMatchType, t->FPlayerType));
        line->setData(kDateRole, QLocale().toString(t->FTheDate.date(), QLocale::ShortFormat));
    }
    if (lstTournaments->count() > 0) lstTournaments->setCurrentRow(0);
}

void TfrmMatchLog::FillPentathlons() {
    UseListDelegate(lstPent);
    lstPent->clear();
    KsmItems items;
    GuardCommand([&] {
        FillPentathlonList(items, false);
    });
    for (const KsmItem& item : items) {
        auto* line = new QListWidgetItem(item.text, lstPent);
        // The id travels with the line, so opening a pentathlon does not depend on its row, unlike
        // in the other two lists.
        line->setData(Qt::UserRole, item.object);
        line->setData(kImageRole, 6 + lstPent->property("Tag").toInt());
    }
}

void TfrmMatchLog::FillRoundRobins() {
    UseListDelegate(lstRR);
    lstRR->clear();
    GuardCommand([&] { m_roundRobins = LoadRoundRobinRows(); }, [&] { m_roundRobins.clear(); });
    // One line per row in the vector's order: lstRRDblClick indexes m_roundRobins with the list
    // row.
    for (const TRoundRobinData& d : m_roundRobins) {
        auto* line = new QListWidgetItem(d.Title, lstRR);
        line->setData(kImageRole, 6 + lstRR->property("Tag").toInt());
    }
}

void TfrmMatchLog::lstTournamentsDblClick() {
    if (m_busy) return;
    const int row = lstTournaments->currentRow();
    if (row < 0 || row >= m_tournaments.size()) return;
    const TKsmTournaments* t = m_tournaments[row].object.get();
    if (t && t->FId > 0) TfrmDraw::OpenStoredTournament(mdiArea(), t->FId);
}

void TfrmMatchLog::lstTournamentsKeyDown(int key) {
    if (key != Qt::Key_Delete) return;
    const int row = lstTournaments->currentRow();
    if (row < 0 || row >= m_tournaments.size()) return;
    TKsmTournaments* t = m_tournaments[row].object.get();
    if (!t || !AskAndDeleteTournament(t->FId, t->FName)) return;
    // The refill clears m_tournaments, so t must not be used after this point; the first row
    // becomes current again.
    FillTournaments();
}

void TfrmMatchLog::lstPentDblClick() {
    if (m_busy) return;
    QListWidgetItem* line = lstPent->currentItem();
    if (!line || line->text().isEmpty()) return;
    const int id = line->data(Qt::UserRole).toInt();
    auto* w = new TfrmDraw(mdiArea());
    w->pg1->setCurrentWidget(w->tbPenth);
    w->pentPage->OpenPentathlon(id);
    w->show();
}

void TfrmMatchLog::lstRRDblClick() {
    if (m_busy) return;
    const int row = lstRR->currentRow();
    if (row < 0 || row >= m_roundRobins.size() || m_roundRobins[row].Id <= 0) return;
    auto* w = new TfrmDraw(mdiArea());
    w->pg1->setCurrentWidget(w->tbRR);
    w->rrPage->ChooseRoundRobin(m_roundRobins[row].Id);
    w->show();
}
