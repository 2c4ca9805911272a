/*
 * Keeps recent-file entries at the end of a menu in step with a list held in a settings store.
 * Setting the path, the key or the menu tries a load, which does nothing until a menu and a real
 * path are both there, so the three can be set in any order. A change goes into the list first,
 * and ShowEntries then brings the menu's items in line with it. FirstItemIndex parts the menu's
 * own items from the entries; saving is left to the caller.
 */
#include "app/HistoryList.h"

#include "data/base/drtUtils_Text.h"
#include "platform/KsmSettings.h"

#include <QAction>
#include <QMenu>

const QString TDynamicMenuBase::kDefaultRegPath = QStringLiteral("(no location)");

TDynamicMenuBase::TDynamicMenuBase(QObject* parent)
    : QObject(parent), m_regPath(kDefaultRegPath), m_regKey(QStringLiteral("MRUList")) {}

bool TDynamicMenuBase::StorageEnabled() const {
    return !m_regPath.isEmpty() && m_regPath != kDefaultRegPath;
}

void TDynamicMenuBase::SetRegPath(const QString& path) {
    m_regPath = path;
    LoadFromRegistry();
}

void TDynamicMenuBase::SetRegKey(const QString& key) {
    m_regKey = key;
    LoadFromRegistry();
}

void TDynamicMenuBase::SetBaseMenu(QMenu* menu) {
    if (m_baseMenu || !menu) return;
    // The placeholder is known later by being the menu's single, disabled item; ItemCount counts
    // it as no entry and ShowEntries removes it.
    if (menu->actions().isEmpty()) menu->addAction(QStringLiteral("(none)"))->setEnabled(false);
    m_baseMenu = menu;
    LoadFromRegistry();
}

// The number is kept for entries made later as well. Without a menu ItemCount is 0, so the loop
// never touches the null pointer.
void TDynamicMenuBase::SetHelpContext(int context) {
    m_helpContext = context;
    for (int i = 0; i < ItemCount(); ++i)
        m_baseMenu->actions().at(FirstItemIndex + i)->setProperty("helpContext", context);
}

THistoryList::THistoryList(QObject* parent) : TDynamicMenuBase(parent) {
    SetMaxItems(ksm::RecentFileList::kDefaultMaxItems);
}

void THistoryList::SetMaxItems(int n) {
    if (n <= 0) return;
    m_list.setMaxItems(n);
    ShowEntries();
    // The constructor makes the first call, before there is a menu, so its load returns at once
    // but opens the way for later ones.
    if (!m_loaded) {
        m_loaded = true;
        LoadFromRegistry();
    }
}

int THistoryList::ItemCount() const {
    if (!m_baseMenu || FirstItemIndex < 0) return 0;
    const QList<QAction*> items = m_baseMenu->actions();
    if (items.size() == 1 && !items.first()->isEnabled()) return 0;
    // With three items and a separator before the entries FirstItemIndex is 4, so a menu of six
    // actions holds two entries.
    return int(items.size()) - FirstItemIndex;
}

QAction* THistoryList::EntryAction(int i) const {
    if (i < 0 || i >= ItemCount()) return nullptr;
    return m_baseMenu->actions().at(FirstItemIndex + i);
}

void THistoryList::AddItem(const QString& fileName, const QString&) {
    if (!m_baseMenu || !m_list.add(fileName)) return;
    ShowEntries();
}

void THistoryList::ShowEntries() {
    if (!m_baseMenu) return;
    if (FirstItemIndex < 0) {
        if (m_list.count() == 0) return;
        const QList<QAction*> items = m_baseMenu->actions();
        if (items.size() == 1 && !items.first()->isEnabled()) {
            m_baseMenu->removeAction(items.first());
            // removeAction only takes the item off the menu; the copied list still holds the
            // pointer to delete.
            delete items.first();
        }
        if (!m_baseMenu->actions().isEmpty()) {
            QAction* sep = m_baseMenu->addSeparator();
            sep->setObjectName(QStringLiteral("hstDbSeparator"));
            sep->setStatusTip(QStringLiteral("Database history"));
        }
        FirstItemIndex = int(m_baseMenu->actions().size());
    }
    // Items are reused, not rebuilt: going from five entries to three drops the last two, and the
    // loop below relabels the rest.
    while (ItemCount() > m_list.count()) {
        QAction* last = m_baseMenu->actions().constLast();
        m_baseMenu->removeAction(last);
        delete last;
    }
    while (ItemCount() < m_list.count()) {
        QAction* a = m_baseMenu->addAction(QString());
        a->setProperty("helpContext", m_helpContext);
        // The path is read from the action at the click, as the same item may show another file by
        // then.
        connect(a, &QAction::triggered, this, [this, a] {
            if (OnClick) OnClick(this, a->data().toString());
        });
    }
    for (int i = 0; i < m_list.count(); ++i) {
        QAction* a = EntryAction(i);
        const QString path = m_list.paths().at(i);
        // "&" in a file name is shown as it is, not taken as a shortcut mark.
        a->setText(DoubleAmpersands(ksm::RecentFileList::caption(path)));
        a->setData(path);
    }
}

void THistoryList::LoadFromRegistry() {
    if (!m_loaded || !m_baseMenu || !StorageEnabled()) return;
    m_list.useNames = UseNames;
    const ksm::SettingsFile store(RegPath());
    m_list.load(store, RegKey());
    ShowEntries();
}

void THistoryList::SaveToRegistry() {
    // With no entry shown nothing is written, and what is stored stays as it was.
    if (ItemCount() <= 0 || !m_baseMenu || !StorageEnabled()) return;
    m_list.useNames = UseNames;
    ksm::SettingsFile store(RegPath());
    m_list.save(store, RegKey());
}
