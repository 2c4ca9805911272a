#pragma once
// Recent-file menus: entries at the end of a menu, kept in order by
// ksm::RecentFileList and stored in the settings file of organisation
// RegPath, section RegKey.

#include "data/base/HistoryList_Rules.h"

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;

// The settings location, the menu and the click event of a list of entries
// placed at the end of a menu.
class TDynamicMenuBase : public QObject {
    Q_OBJECT
public:
    using TMenuNotify = std::function<void(QObject* sender, const QString& fileName)>;

    // Stands for "not set": reading and writing stay off while RegPath holds it.
    static const QString kDefaultRegPath;

    explicit TDynamicMenuBase(QObject* parent = nullptr);

    QString RegPath() const { return m_regPath; }
    QString RegKey() const { return m_regKey; }
    QMenu* BaseMenu() const { return m_baseMenu; }
    int HelpContext() const { return m_helpContext; }
    void SetRegPath(const QString& path);
    void SetRegKey(const QString& key);
    // Only the first menu given is taken; an empty one gets the placeholder "(none)".
    void SetBaseMenu(QMenu* menu);
    void SetHelpContext(int context);

    virtual bool IsLoaded() const = 0;
    virtual int ItemCount() const = 0;
    virtual void AddItem(const QString& fileName, const QString& name = QString()) = 0;
    virtual void LoadFromRegistry() = 0;
    virtual void SaveToRegistry() = 0;

    TMenuNotify OnClick;

protected:
    // True when RegPath names a real location.
    bool StorageEnabled() const;

    QMenu* m_baseMenu = nullptr;
    int FirstItemIndex = -1;
    bool UseNames = true;
    int m_helpContext = 0;

private:
    QString m_regPath;
    QString m_regKey;
};

class THistoryList : public TDynamicMenuBase {
    Q_OBJECT
public:
    explicit THistoryList(QObject* parent = nullptr);

    int MaxItems() const { return m_list.maxItems(); }
    void SetMaxItems(int n);
    bool Directories() const { return m_list.directories; }
    void SetDirectories(bool value) { m_list.directories = value; }

    bool IsLoaded() const override { return m_loaded; }
    int ItemCount() const override;
    // Puts the file at the top (the caption is always its name without folder).
    void AddItem(const QString& fileName, const QString& name = QString()) override;
    void LoadFromRegistry() override;
    void SaveToRegistry() override;

    // The entries, top first.
    const QStringList& Paths() const { return m_list.paths(); }
    // The menu item of entry i (0 = top), or null.
    QAction* EntryAction(int i) const;

private:
    // Makes the menu's entries show the list.
    void ShowEntries();
    ksm::RecentFileList m_list;
    bool m_loaded = false;
};
