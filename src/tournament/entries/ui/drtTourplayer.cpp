#include "tournament/entries/ui/drtTourplayer.h"

#include "controls/KsmGroupBox.h"
#include "controls/KsmProgressBar.h"
#include "controls/KsmWrapLabel.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Constants.h"
#include "data/base/randomgen.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtLists.h"
#include "data/ui/KsmCommandGuard.h"
#include "match/KmMessages.h"
#include "platform/KsmDragPayload.h"
#include "platform/KsmWaitCursor.h"
#include "tournament/knockout/DrawPlayOwner.h"
#include "tournament/knockout/DrawSheet_Model.h"
#include "tournament/knockout/DrawSheet_Rules.h"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>
#include <array>
#include <cmath>

namespace {

const QString kAllTypes = QStringLiteral("<all types>");

TPoolEntry ByeLine() {
    return {kByeText, kByeId, -1};
}

// The entry pictures: 0 man, 1 woman, 2 men's pair, 3 women's pair, 4 mixed
// pair, 5 team of four, 6 triple.
QPixmap EntryIcon(int index) {
    static QList<QPixmap> icons;
    if (icons.isEmpty()) {
        const QColor man(0x30, 0x60, 0xC0), woman(0xD0, 0x40, 0x90);
        const auto draw = [](const QList<QColor>& people) {
            QPixmap pm(16, 16);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            const int n = int(people.size());
            const double step = n > 1 ? 10.0 / (n - 1) : 0;
            for (int i = 0; i < n; ++i) {
                const double x = (n > 1 ? 1 + step * i : 5);
                p.setBrush(people[i]);
                p.drawEllipse(QRectF(x + 1, 1, 5, 5));
                p.drawRoundedRect(QRectF(x, 7, 7, 8), 2, 2);
            }
            return pm;
        };
        icons << draw({man}) << draw({woman}) << draw({man, man}) << draw({woman, woman}) << draw({man, woman})
              << draw({man, woman, man, woman}) << draw({man, woman, man});
    }
    return index >= 0 && index < icons.size() ? icons[index] : QPixmap();
}

// Where a line's text starts: right of its 16-pixel picture.
constexpr int kPoolTextLeft = 1 + 16 + 2;

// Owner drawing of the list: shaded odd rows, the entry's picture, the first
// character in bold.
class TPoolItemDelegate : public QStyledItemDelegate {
public:
    explicit TPoolItemDelegate(TfrmTourplayers* pool) : QStyledItemDelegate(pool), m_pool(pool) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The list's items share one size, taken from its first line (often
        // the short "bye"): each is as wide as the widest line.
        return {std::max(QStyledItemDelegate::sizeHint(option, index).width(), m_pool->lstPlayers->WidestLine()), 16};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QPalette& pal = option.palette;
        const bool selected = option.state & QStyle::State_Selected;
        QColor back = index.row() % 2 ? pal.color(QPalette::ToolTipBase) : pal.color(QPalette::Base);
        if (selected) back = pal.color(QPalette::Highlight);
        p->fillRect(option.rect, back);
        if (!selected && (option.state & QStyle::State_HasFocus)) {
            p->setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
            p->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        const QPixmap icon = EntryIcon(IconOf(index));
        p->drawPixmap(option.rect.left() + 1, option.rect.top() + (option.rect.height() - icon.height()) / 2, icon);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty()) return;
        p->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
        QFont normal = option.font;
        QFont bold = normal;
        bold.setBold(true);
        const QFontMetrics fm(normal);
        const int x = option.rect.left() + kPoolTextLeft;
        p->setFont(bold);
        p->drawText(QRect(x, option.rect.top(), option.rect.width(), option.rect.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, text.left(1));
        p->setFont(normal);
        p->drawText(QRect(x + fm.horizontalAdvance(text.left(1)) + 1, option.rect.top(), option.rect.width(),
                          option.rect.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, text.mid(1));
    }

private:
    int IconOf(const QModelIndex& index) const {
        const int tag = m_pool->Tag;
        const bool bye = IsBye(index.data(TfrmTourplayers::EntryIdRole).toInt());
        const QVariant own = index.data(TfrmTourplayers::PlayerTypeRole);
        const int type = own.isValid() ? own.toInt() : m_pool->ListTag();
        const int odd = type % 2 != 0 ? 1 : 0;
        switch (tag) {
        case 0: case 5: case 10: return bye ? 0 : odd;
        case 1: return bye ? 0 : 2 + odd;
        case 2: case 3: case 11: case 12: return 4;
        case 4: case 13: return 5;
        case 15: return 6;
        default: return -1;
        }
    }
    TfrmTourplayers* m_pool;
};

QPointer<TfrmTourplayers>& PoolSlot() {
    static QPointer<TfrmTourplayers> pool;
    return pool;
}

} // namespace

// ---- the list -------------------------------------------------------------------------

// The pool's lines: the entries as read (text, id, own player type), the
// bye line among them as an entry of its own.
class TPoolLines : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_entries.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_entries.size()) return {};
        const TPoolEntry& e = m_entries[index.row()];
        switch (role) {
        case Qt::DisplayRole: return e.Text;
        case TfrmTourplayers::EntryIdRole: return e.Id;
        case TfrmTourplayers::PlayerTypeRole: return e.PlayerType >= 0 ? QVariant(e.PlayerType) : QVariant();
        default: return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
    }
    const QList<TPoolEntry>& Entries() const { return m_entries; }
    void Set(QList<TPoolEntry> entries) {
        beginResetModel();
        m_entries = std::move(entries);
        endResetModel();
    }
    void Insert(int row, const TPoolEntry& entry) {
        beginInsertRows({}, row, row);
        m_entries.insert(row, entry);
        endInsertRows();
    }
    void Remove(int row) {
        beginRemoveRows({}, row, row);
        m_entries.remove(row);
        endRemoveRows();
    }
    // Rows taken out in one pass (a removal each, from a national register's
    // list, moved its tail once per row): the lines left keep their order,
    // and the current line and selection follow them.
    void Remove(const QList<int>& sortedRows) {
        if (sortedRows.isEmpty()) return;
        emit layoutAboutToBeChanged();
        QList<int> newRow(m_entries.size());
        QList<TPoolEntry> kept;
        kept.reserve(m_entries.size() - sortedRows.size());
        qsizetype next = 0;
        for (int r = 0; r < m_entries.size(); ++r) {
            if (next < sortedRows.size() && sortedRows[next] == r) {
                ++next;
                newRow[r] = -1;
                continue;
            }
            newRow[r] = int(kept.size());
            kept.append(std::move(m_entries[r]));
        }
        m_entries = std::move(kept);
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex& i : from) {
            const int r = i.row() >= 0 && i.row() < newRow.size() ? newRow[i.row()] : -1;
            to << (r >= 0 ? index(r, i.column()) : QModelIndex());
        }
        changePersistentIndexList(from, to);
        emit layoutChanged();
    }

private:
    QList<TPoolEntry> m_entries;
};

TPoolList::TPoolList(QWidget* parent) : QListView(parent), m_lines(new TPoolLines(this)) {
    setModel(m_lines);
}

int TPoolList::count() const {
    return m_lines->rowCount();
}

const TPoolEntry* TPoolList::Entry(int row) const {
    const QList<TPoolEntry>& entries = m_lines->Entries();
    return row >= 0 && row < entries.size() ? &entries[row] : nullptr;
}

int TPoolList::currentRow() const {
    return currentIndex().row();
}

void TPoolList::SetLines(QList<TPoolEntry> entries, const std::optional<TPoolEntry>& first) {
    if (first) entries.prepend(*first);
    m_lines->Set(std::move(entries));
    MeasureLines();
}

void TPoolList::InsertFirst(const TPoolEntry& entry) {
    m_lines->Insert(0, entry);
    MeasureLines();
}

void TPoolList::RemoveRow(int row) {
    if (row >= 0 && row < count()) m_lines->Remove(row);
}

void TPoolList::RemoveRows(QList<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([this](int r) { return r < 0 || r >= count(); });
    m_lines->Remove(rows);
}

QMimeData* TPoolList::EntryMimeData(int row) const {
    const TPoolEntry* e = Entry(row);
    if (!e) return nullptr;
    ksm::DragPayload payload;
    payload.Kind = ksm::DragKind::PoolEntry;
    payload.Id = e->Id;
    payload.Extra = Tag;
    return ksm::MakeDragMimeData(payload);
}

namespace {

// Characters whose advances add up to no less than the text laid out whole:
// Latin, Greek and Cyrillic letters, figures, punctuation and combining
// marks (kerning there only draws a pair closer, a mark takes no room of
// its own). A line with another character (a tab, a script shaped across
// its letters) is laid out whole.
constexpr char16_t kAddedUpChars = 0x0530;

bool AddsUp(char16_t c) {
    return c >= 0x20 && c < kAddedUpChars && !(c >= 0x7F && c < 0xA0);
}

} // namespace

namespace {

// The widest of the lines given to it, as the delegate draws a line:
// picture, bold first character, the rest. A line's width is its
// characters' advances added up, each character measured once: a national
// register's 100,000 lines each laid out whole kept the pool from showing.
// The sum is never short of the laid-out line, at most a few pixels wide of it.
class TLineMeasure {
public:
    explicit TLineMeasure(const QFont& font) : m_metrics(font), m_boldMetrics(Bold(font)) { m_advances.fill(-1); }
    void Add(const QString& text) {
        if (text.isEmpty()) return;
        auto first = m_firsts.find(text.front());
        if (first == m_firsts.end()) first = m_firsts.insert(text.front(), m_boldMetrics.horizontalAdvance(text.left(1)));
        qreal rest = 0;
        for (qsizetype k = 1; k < text.size(); ++k) {
            const char16_t c = text[k].unicode();
            if (!AddsUp(c)) {
                rest = m_metrics.horizontalAdvance(text.mid(1));
                break;
            }
            qreal& advance = m_advances[c];
            if (advance < 0) advance = m_metrics.horizontalAdvance(QChar(c));
            rest += advance;
        }
        m_widest = std::max(m_widest, *first + rest);
    }
    qreal Widest() const { return m_widest; }

private:
    static QFont Bold(QFont font) {
        font.setBold(true);
        return font;
    }
    QFontMetricsF m_metrics, m_boldMetrics;
    std::array<qreal, kAddedUpChars> m_advances;
    QHash<QChar, qreal> m_firsts;
    qreal m_widest = 0;
};

} // namespace

void TPoolList::MeasureLines() {
    TLineMeasure measure(font());
    for (const TPoolEntry& e : m_lines->Entries()) measure.Add(e.Text);
    SetWidest(measure.Widest());
}

void TPoolList::SetWidest(qreal widest) {
    // Beyond the picture and the gap after the bold character: a pixel for
    // the painter's rounding of each part, and the item's margin.
    const int width = widest > 0 ? kPoolTextLeft + 1 + int(std::ceil(widest)) + 2 + 4 : 0;
    if (width == m_widest) return;
    m_widest = width;
    // The one item size is taken again (now: a layout left for later ran
    // again after the pool was shown, far slower with a national register).
    doItemsLayout();
}

void TPoolList::startDrag(Qt::DropActions) {
    const int row = currentRow();
    QMimeData* data = EntryMimeData(row);
    if (!data) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    emit DragEnded(row, result != Qt::IgnoreAction);
}

// ---- the window ---------------------------------------------------------------------

namespace {

// A filter as wide as eight characters and an icon, whatever its items say:
// long team names and player types do not widen it beyond the pool, so the
// captions beside it stay whole at the pool's width. The size is the one
// QComboBox gives its "minimum contents length with icon" policy, worked
// out here because asking for that policy builds the box's drop-down list
// at once, which was a good part of the pool's opening.
class TPoolFilterBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    QSize sizeHint() const override { return filterSize(); }
    QSize minimumSizeHint() const override { return filterSize(); }
    // Runs before the lines are first wanted: the list opened, or stepped
    // through with the keys or the wheel.
    std::function<void()> BeforeLines;
    void showPopup() override {
        if (BeforeLines) BeforeLines();
        QComboBox::showPopup();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (BeforeLines) BeforeLines();
        QComboBox::keyPressEvent(e);
    }
    void wheelEvent(QWheelEvent* e) override {
        if (BeforeLines) BeforeLines();
        QComboBox::wheelEvent(e);
    }

private:
    static constexpr int kContentsLength = 8;
    QSize filterSize() const {
        const QFontMetrics& fm = fontMetrics();
        const QSize icon = iconSize();
        QSize size(kContentsLength * fm.horizontalAdvance(QLatin1Char('X')) + icon.width() + 4,
                   std::max({int(std::ceil(QFontMetricsF(fm).height())), 14}) + 2);
        size.setHeight(std::max(size.height(), icon.height() + 2));
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, size, this);
    }
};

} // namespace

TfrmTourplayers::TfrmTourplayers(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Drag and drop player to tournament"));
    resize(315, 542);
    setMinimumSize(315, 300);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC1, 0xC6, 0xCF));  // 13616833 as red-green-blue
    setPalette(pal);
    setAutoFillBackground(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    grpMain = new KsmGroupBox(QStringLiteral("Players"), this);
    outer->addWidget(grpMain);
    auto* g = new QGridLayout(grpMain);
    chkRem = new QCheckBox(QStringLiteral("Remove player on drop or insert"), grpMain);
    chkRem->setChecked(true);
    cmdAll = new QPushButton(QStringLiteral("Add to draw"), grpMain);
    cmdAll->setToolTip(QStringLiteral("Add all players to draw by random"));
    cmdReload = new QPushButton(QStringLiteral("Reload"), grpMain);
    cmdReload->setToolTip(QStringLiteral("Refresh list of players"));
    pgBar = new KsmProgressBar(grpMain);
    pgBar->setTextVisible(false);
    labPl = new QLabel(QStringLiteral("-"), grpMain);
    Label1 = new QLabel(QStringLiteral("Team filter"), grpMain);
    auto* teams = new TPoolFilterBox(grpMain);
    teams->BeforeLines = [this] { FillPendingTeams(); };
    cmbTeams = teams;
    labPlType = new QLabel(QStringLiteral("Show player type"), grpMain);
    cmbPlayerType = new TPoolFilterBox(grpMain);
    for (QLabel* l : {Label1, labPlType}) l->setMinimumWidth(l->sizeHint().width());
    chkAll = new QCheckBox(grpMain);
    chkAll->setToolTip(QStringLiteral("Enable all playertypes"));
    lstPlayers = new TPoolList(grpMain);
    lstPlayers->setDragEnabled(true);
    lstPlayers->setDragDropMode(QAbstractItemView::DragOnly);
    lstPlayers->setUniformItemSizes(true);
    lstPlayers->setItemDelegate(new TPoolItemDelegate(this));
    // A line longer than the pool is wide breaks again, so no word is cut.
    labD = new KsmWrapLabel(QStringLiteral("Drag and drop player into the first round of the \ndrawsheet or "
                                           "doubleclick on a player to insert \nplayer into the next available "
                                           "space in the drawsheet"),
                            grpMain);
    labD->setAlignment(Qt::AlignCenter);
    g->addWidget(chkRem, 0, 0, 1, 3);
    g->addWidget(cmdAll, 1, 0);
    g->addWidget(cmdReload, 1, 1);
    g->addWidget(labPl, 1, 2);
    g->addWidget(pgBar, 2, 0, 1, 3);
    g->addWidget(Label1, 3, 0);
    g->addWidget(cmbTeams, 3, 1, 1, 2);
    g->addWidget(labPlType, 4, 0);
    g->addWidget(cmbPlayerType, 4, 1);
    g->addWidget(chkAll, 4, 2);
    g->addWidget(lstPlayers, 5, 0, 1, 3);
    g->addWidget(labD, 6, 0, 1, 3);
    g->setRowStretch(5, 1);

    connect(cmdReload, &QPushButton::clicked, this, &TfrmTourplayers::cmdReloadClick);
    connect(cmdAll, &QPushButton::clicked, this, &TfrmTourplayers::cmdAllClick);
    connect(lstPlayers, &QAbstractItemView::doubleClicked, this, &TfrmTourplayers::lstPlayersDblClick);
    connect(lstPlayers, &TPoolList::DragEnded, this, &TfrmTourplayers::lstPlayersEndDrag);
    connect(cmbPlayerType, &QComboBox::activated, this, &TfrmTourplayers::cmbPlayerTypeChange);
    connect(cmbTeams, &QComboBox::activated, this, &TfrmTourplayers::cmbTeamsChange);
    connect(chkAll, &QCheckBox::clicked, this, &TfrmTourplayers::chkAllClick);
    FormCreate();
}

TfrmTourplayers::~TfrmTourplayers() = default;

void TfrmTourplayers::FormCreate() {
    ByeRow = false;
    NotifyWindow = false;
    TargetWindow = 0;
    chkAll->setText(QString());
}

void TfrmTourplayers::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_shown) return;
    m_shown = true;
    if (cmbTeams->count() > 0) cmbTeams->setCurrentIndex(0);
    // Filled, the controls may need more room than the design size gives
    // them (the style's captions and boxes): the pool grows to it.
    const QSize least = minimumSize().expandedTo(minimumSizeHint());
    setMinimumSize(least);
    resize(size().expandedTo(least));
}

void TfrmTourplayers::SetListTag(int tag) {
    lstPlayers->Tag = tag;
}

int TfrmTourplayers::ListTag() const {
    return lstPlayers->Tag;
}

void TfrmTourplayers::SetSheet(TDrawBracket* sheet, QObject* shownBy) {
    Sheet = sheet;
    if (m_sheetObject) disconnect(m_sheetObject, nullptr, this, nullptr);
    m_sheetObject = sheet ? shownBy : nullptr;
    if (m_sheetObject)
        connect(m_sheetObject, &QObject::destroyed, this, [this] {
            Sheet = nullptr;
            Owner = nullptr;
        });
}

void TfrmTourplayers::SetOwner(TDrawPlayOwner* owner, QObject* shownBy) {
    SetSheet(owner ? &owner->Sheet() : nullptr, shownBy);
    Owner = owner;
    m_drawTournament = TournamentId();
    m_drawNotice = TDrawChangeNotice::Subscribe([this](const TDrawChange& c) {
        if (c.TournamentId <= 0 || c.TournamentId != m_drawTournament) return;
        if (!c.Deleted) {
            // The pool's own placements left the list as they were made.
            if (c.Origin != Owner) DropEntriesOfStoredDraw(c.Boxes);
            return;
        }
        // The tournament is gone: its pool closes with it (nothing after this line).
        if (TournamentPool() == this) CloseTournamentPool();
        else close();
    });
}

void TfrmTourplayers::DropEntriesOfStoredDraw(std::vector<int> boxes) {
    if (!Owner || !chkRem->isChecked() || TournamentId() != m_drawTournament) return;
    // The boxes the change named; none named, every box.
    if (boxes.empty()) {
        boxes.resize(static_cast<size_t>(Owner->Sheet().GetHighMatch() + 1));
        std::iota(boxes.begin(), boxes.end(), 0);
    }
    std::optional<std::vector<TStoredSide>> sides;
    if (!ReadQuietly([&] { sides = Owner->Store().LoadStoredSides(m_drawTournament, boxes); }) || !sides) return;
    QSet<int> placed;
    for (const TStoredSide& s : *sides)
        if (s.EntryId > 0 && !IsBye(s.EntryId)) placed.insert(s.EntryId);
    QList<int> rows;
    for (int row = 0; row < lstPlayers->count(); ++row)
        if (placed.contains(EntryId(row))) rows << row;
    if (rows.isEmpty()) return;
    lstPlayers->RemoveRows(rows);
    UpdateCount();
}

bool TfrmTourplayers::DrawStillOpen() {
    if (m_drawTournament <= 0 || TournamentId() == m_drawTournament) return true;
    ShowError(QStringLiteral("The draw this pool was opened for is no longer open (its tournament was closed or "
                             "deleted): nothing was placed. Open the pool again from the draw."));
    return false;
}

int TfrmTourplayers::TournamentId() const {
    return Sheet ? Sheet->TournamentId : 0;
}

int TfrmTourplayers::ChosenType() const {
    return cmbPlayerType->currentIndex() - 1;
}

bool TfrmTourplayers::EntryInDraw(const TDrawBracket& sheet, int entryId) {
    for (int i = 0; i <= sheet.GetHighMatch(); ++i) {
        const TDrawLabel& box = sheet.GetMatchLabel(i);
        if (box.PlayerId1 == entryId || box.PlayerId2 == entryId) return true;
    }
    return false;
}

int TfrmTourplayers::EntryId(int row) const {
    const TPoolEntry* e = lstPlayers->Entry(row);
    return e ? e->Id : 0;
}

QString TfrmTourplayers::EntryText(int row) const {
    const TPoolEntry* e = lstPlayers->Entry(row);
    return e ? e->Text : QString();
}

int TfrmTourplayers::EntryCount() const {
    return lstPlayers->count();
}

bool TfrmTourplayers::IsByeRow(int row) const {
    return IsBye(EntryId(row));
}

// ---- filling --------------------------------------------------------------------------

void TfrmTourplayers::FillList(QList<TPoolEntry> entries, bool withBye) {
    lstPlayers->SetLines(std::move(entries), withBye ? std::optional(ByeLine()) : std::nullopt);
}

void TfrmTourplayers::SetEntries(const QList<TPoolEntry>& entries) {
    FillList(entries, false);
    UpdateCount();
}

void TfrmTourplayers::LoadSingles(int playerType, bool withBye, bool roundRobin, int id, int teamId) {
    const auto target = roundRobin ? TPoolTarget::RoundRobin : TPoolTarget::Draw;
    FillList(LoadPoolSingles(SharedDb(), playerType, target, id, teamId), withBye && !roundRobin);
}

void TfrmTourplayers::LoadPairs(int playerType, bool roundRobin, int id, int teamId) {
    const auto target = roundRobin ? TPoolTarget::RoundRobin : TPoolTarget::Draw;
    FillList(LoadPoolPairs(SharedDb(), playerType, target, id, teamId), true);
}

void TfrmTourplayers::LoadTeams(int playerType, bool roundRobin, int id, int teamId) {
    const auto target = roundRobin ? TPoolTarget::RoundRobin : TPoolTarget::Draw;
    FillList(LoadPoolTeams(SharedDb(), playerType, target, id, teamId), true);
}

void TfrmTourplayers::LoadTriples(bool fullNames, int teamId, int playerType) {
    FillList(LoadPoolTriples(SharedDb(), fullNames, teamId, playerType), false);
}

void TfrmTourplayers::FillTeamFilter(int playerType, int kind) {
    cmbTeams->clear();
    cmbTeams->addItem(QStringLiteral("<select team to filter>"), 0);
    cmbTeams->setCurrentIndex(0);
    const bool has = PoolHasTeamFilter(playerType, kind);
    cmbTeams->setEnabled(has);
    // The teams are read when the filter's lines are first wanted: the pool
    // of a national register opens without waiting for its 200 teams.
    m_pendingTeams.reset();
    if (has) m_pendingTeams = std::make_pair(playerType, kind);
}

void TfrmTourplayers::FillPendingTeams() {
    if (!m_pendingTeams) return;
    const auto [playerType, kind] = *m_pendingTeams;
    const std::optional<QList<TPoolTeam>> teams = LoadPoolTeamFilter(SharedDb(), playerType, kind);
    m_pendingTeams.reset();  // read: a refused read is tried again at the next opening
    if (!teams) return;
    for (const TPoolTeam& t : *teams) cmbTeams->addItem(t.Name, t.Id);
}

void TfrmTourplayers::FillPlayerTypeFilter() {
    cmbPlayerType->clear();
    cmbPlayerType->addItem(kAllTypes);
    for (int t = 0; t < 4; ++t) cmbPlayerType->addItem(PlayerTypeNames[t]);
    cmbPlayerType->setCurrentIndex(0);
    if (Tag == 12) {
        cmbPlayerType->addItem(PlayerTypeNames[4]);
        cmbPlayerType->addItem(PlayerTypeNames[5]);
        cmbPlayerType->setCurrentIndex(6);
    }
}

void TfrmTourplayers::LoadPool() {
    FillTeamFilter(ListTag(), Tag);
    const bool typeFilter = Tag == 5 || (Tag >= 10 && Tag <= 13) || chkAll->isChecked();
    cmbPlayerType->setEnabled(typeFilter);
    labPlType->setEnabled(typeFilter || Tag == 0);
    const int tid = TournamentId();
    switch (Tag) {
    case 0: LoadSingles(ListTag(), true, false, tid, 0); break;
    case 1: LoadPairs(ListTag(), false, tid, 0); break;
    case 2: LoadPairs(4, false, tid, 0); break;
    case 3: LoadPairs(5, false, tid, 0); break;
    case 4: LoadTeams(ListTag(), false, tid, 0); break;
    case 5: LoadSingles(-1, false, false, 0, 0); break;
    case 10: LoadSingles(-1, true, true, RoundRobinId, 0); break;
    case 11: LoadPairs(-1, true, RoundRobinId, 0); break;
    case 12: LoadPairs(5, true, RoundRobinId, 0); break;
    case 13: LoadTeams(-1, true, RoundRobinId, 0); break;
    case 15: LoadTriples(false, 0, ListTag()); break;
    default: lstPlayers->SetLines({}); break;
    }
    if (Tag == 5 || (Tag >= 10 && Tag <= 13)) FillPlayerTypeFilter();
    if (ByeRow && Tag != 5 && (lstPlayers->count() == 0 || !IsByeRow(0))) {
        lstPlayers->InsertFirst(ByeLine());
    }
    UpdateCount();
}

void TfrmTourplayers::ReloadByType() {
    if (cmbPlayerType->currentIndex() < 0) return;
    ksm::WaitCursor wait;
    const int type = ChosenType();
    const int tid = TournamentId();
    switch (Tag) {
    case 0: LoadSingles(type, true, false, tid, 0); break;
    // A "Mixed Youth" pool opened to every type lists pairs as a pairs pool does.
    case 1: case 2: case 3: LoadPairs(type, false, tid, 0); break;
    case 4: LoadTeams(type, false, tid, 0); break;
    case 5: LoadSingles(type, false, false, 0, 0); break;
    case 10: LoadSingles(type, true, true, RoundRobinId, 0); break;
    case 11: case 12: LoadPairs(type, true, RoundRobinId, 0); break;
    case 13: LoadTeams(type, true, RoundRobinId, 0); break;
    case 15: LoadTriples(false, 0, ListTag()); break;
    default: break;
    }
    UpdateCount();
}

void TfrmTourplayers::cmbPlayerTypeChange() {
    ReloadByType();
}

void TfrmTourplayers::cmbTeamsChange() {
    const int team = cmbTeams->currentData().toInt();
    const int tid = TournamentId();
    switch (Tag) {
    case 0: LoadSingles(ListTag(), true, false, tid, team); break;
    case 1: LoadPairs(ListTag(), false, tid, team); break;
    case 3: LoadPairs(5, false, tid, team); break;
    case 4: LoadTeams(ListTag(), false, tid, team); break;
    case 5: {
        KsmItems items;
        FillPlayersByTeam(items, team);
        QList<TPoolEntry> entries;
        for (const KsmItem& i : items) entries << TPoolEntry{i.text, i.object, -1};
        FillList(std::move(entries), false);
        break;
    }
    case 10: LoadSingles(ChosenType(), true, true, RoundRobinId, team); break;
    case 11: case 12: LoadPairs(ChosenType(), true, RoundRobinId, team); break;
    case 13: LoadTeams(ChosenType(), true, RoundRobinId, team); break;
    case 15: LoadTriples(false, team, ListTag()); break;
    default: break;
    }
    UpdateCount();
}

void TfrmTourplayers::chkAllClick() {
    const bool on = chkAll->isChecked();
    cmbPlayerType->setEnabled(on);
    labPlType->setEnabled(on);
    if (on) {
        FillPlayerTypeFilter();
        cmbPlayerType->setCurrentIndex(0);
        FillTeamFilter(0, Tag);
        ReloadByType();
    } else {
        cmbPlayerType->clear();
        cmbPlayerType->setEnabled(false);
        LoadPool();
    }
}

void TfrmTourplayers::UpdateCount() {
    int count = lstPlayers->count();
    for (int i = 0; i < lstPlayers->count(); ++i)
        if (IsByeRow(i)) {
            --count;
            break;
        }
    QString text;
    switch (Tag) {
    case 1: case 2: case 3: case 11: case 12: text = QStringLiteral("%1 pair(s)"); break;
    case 4: case 13: text = QStringLiteral("%1 team(s)"); break;
    case 15: text = count == 1 ? QStringLiteral("%1 triple") : QStringLiteral("%1 triples"); break;
    default: text = QStringLiteral("%1 player(s)"); break;
    }
    labPl->setText(text.arg(count));
}

void TfrmTourplayers::RemoveEntry(int row) {
    if (row < 0 || row >= lstPlayers->count() || IsByeRow(row)) return;
    lstPlayers->RemoveRow(row);
    UpdateCount();
}

// ---- placing entries --------------------------------------------------------------------

void TfrmTourplayers::lstPlayersDblClick() {
    const int row = lstPlayers->currentRow();
    if (row < 0) return;
    const int id = EntryId(row);
    const bool bye = IsBye(id);
    if (Owner) {
        if (!DrawStillOpen()) return;
        // The sheet's owner places the entry as one unit (opposite a bye the
        // next round's row too): a store error is shown, nothing of it is
        // stored, the sheet shows what is stored and the entry stays listed.
        TAddAnswer answer = TAddAnswer::Added;
        if (!GuardChange(QStringLiteral("The player was not placed; nothing was saved."),
                         [&] { answer = Owner->AddEntry(id); },
                         [&] {
                             if (ReloadSheet) ReloadSheet();
                         }))
            return;
        if (answer != TAddAnswer::Added) {
            ShowError(AddRefusalText(answer));
            return;
        }
        if (!bye && chkRem->isChecked()) RemoveEntry(row);
        return;
    }
    if (bye) return;
    if (NotifyWindow && TargetWindow != 0) {
        ksm::SendMessage(TargetWindow, KM_ADDTOROUNDROBIN, 0, id);
        if (chkRem->isChecked()) RemoveEntry(row);
    } else if (Tag == 5) {
        ksm::SendMessage(TargetWindow, KM_ADDTOPENTATHLON, 0, id);
        if (chkRem->isChecked()) RemoveEntry(row);
    }
}

void TfrmTourplayers::lstPlayersEndDrag(int row, bool dropped) {
    if (row < 0 || !dropped || !chkRem->isChecked()) return;
    if (Owner) {
        // A drop the store refused leaves the sheet showing what is stored:
        // the entry stays listed unless it stands in the draw now. The bye
        // line serves every bye.
        const int id = EntryId(row);
        if (IsBye(id) || !EntryInDraw(Owner->Sheet(), id)) return;
    }
    RemoveEntry(row);
}

void TfrmTourplayers::cmdAllClick() {
    if (lstPlayers->count() <= 1) return;
    const bool pentathlon = Tag == 5;
    if (!pentathlon && !Owner) return;
    if (!pentathlon && !DrawStillOpen()) return;
    const int first = !pentathlon && IsByeRow(0) ? 1 : 0;
    // The rows of the entries with their ids: the run ends with the list
    // giving up what it placed, when its lines are still those rows.
    QList<std::pair<int, int>> entries;
    for (int i = first; i < lstPlayers->count(); ++i) entries.append({i, EntryId(i)});
    const int n = int(entries.size());

    TRandomEngine engine;
    engine.NoRepeat = true;
    engine.SetMin(0);
    engine.SetMax(n - 1);
    QList<std::pair<int, int>> order;
    for (int i = 0; i < n; ++i) order << entries[engine.Next()];

    ksm::WaitCursor wait;
    pgBar->setRange(0, std::max(0, n - 1));
    pgBar->setValue(0);
    QList<std::pair<int, int>> placed;
    // The bar paints at once at each value it takes: moved at every entry,
    // a run of 2048 spent more on painting it than on a tenth of the
    // placements. It moves as often as an eye follows it.
    QElapsedTimer pace;
    pace.start();
    TAddAnswer refusal = TAddAnswer::Added;
    // The entries in the order they go in: from the end of the random order.
    std::vector<int> turns;
    for (int k = n - 1; k >= 0; --k)
        if (!IsBye(order[k].second)) turns.push_back(k);
    const auto went = [&](int k) {
        placed << order[k];
        if (pace.elapsed() >= 40) {
            pgBar->setValue(k);
            pace.restart();
        }
    };
    const auto run = [&] {
        if (pentathlon) {
            int sent = 0;
            for (int k : turns) {
                ksm::SendMessage(TargetWindow, KM_ADDTOPENTATHLON, 0, order[k].second);
                went(k);
                if (++sent == 20) break;
            }
            return;
        }
        std::vector<int> ids;
        for (int k : turns) ids.push_back(order[k].second);
        size_t next = 0;
        Owner->AddEntries(ids, [&](int, TAddAnswer answer) {
            refusal = answer;
            if (answer != TAddAnswer::Added) return false;  // the first refusal ends the run
            went(turns[next++]);
            return true;
        });
    };
    if (pentathlon) {
        run();
    } else {
        // Every placement of the run (each one unit of the sheet's owner) is
        // one change: one commit instead of one per entry. A refusal ends
        // the run, which commits what it placed; its words come after.
        std::vector<int> ids;
        for (const auto& [row, id] : order)
            if (!IsBye(id)) ids.push_back(id);
        if (!GuardChange(QStringLiteral("The players were not placed; nothing was saved."),
                         [&] {
                             Owner->InOneUnit([&] {
                                 Owner->ReadEntriesAhead(ids);
                                 run();
                             });
                         },
                          [&] {
                              pgBar->setValue(0);
                              if (ReloadSheet) ReloadSheet();
                          })) {
            return;
        }
    }
    // The list gives up the placed entries once, at the end.
    if (chkRem->isChecked()) {
        QList<int> rows;
        for (const auto& [row, id] : placed)
            if (EntryId(row) == id && !IsBye(id)) rows << row;
        lstPlayers->RemoveRows(rows);
        UpdateCount();
    }
    pgBar->setValue(0);
    if (refusal != TAddAnswer::Added) ShowError(AddRefusalText(refusal));
}

// ---- the one pool -----------------------------------------------------------------------

TfrmTourplayers* TournamentPool() {
    return PoolSlot().data();
}

void CloseTournamentPool(const QString& failureText) {
    QPointer<TfrmTourplayers>& slot = PoolSlot();
    if (!slot) return;
    try {
        TfrmTourplayers* pool = slot.data();
        slot.clear();
        pool->close();
        delete pool;
    } catch (const std::exception&) {
        ShowError(failureText);
    }
}

TfrmTourplayers& ShowTournamentPool(const std::function<void(TfrmTourplayers&)>& setup) {
    CloseTournamentPool(QStringLiteral("Closing..."));
    auto* pool = new TfrmTourplayers();
    PoolSlot() = pool;
    try {
        ksm::WaitCursor wait;
        if (setup) setup(*pool);
    } catch (...) {
        // A pool that could not be filled is not left open.
        CloseTournamentPool();
        throw;
    }
    pool->show();
    return *pool;
}

TfrmTourplayers& ShowDrawPool(TDrawPlayOwner& owner, QObject* shownBy) {
    return ShowTournamentPool([&owner, shownBy](TfrmTourplayers& pool) {
        const TDrawBracket& sheet = owner.Sheet();
        pool.SetOwner(&owner, shownBy);
        pool.Tag = sheet.Matchtype == 5 ? 15 : sheet.Matchtype;
        pool.SetListTag(sheet.Playertype);
        pool.ByeRow = true;
        pool.LoadPool();
    });
}

TfrmTourplayers& ShowRoundRobinPagePool() {
    return ShowTournamentPool([](TfrmTourplayers& pool) {
        pool.cmdAll->hide();
        pool.Tag = 0;
        KsmItems items;
        FillPlayerPool(items, 0, QString());
        QList<TPoolEntry> entries;
        for (const KsmItem& i : items) entries << TPoolEntry{i.text, i.object, 0};
        pool.SetEntries(entries);
    });
}
