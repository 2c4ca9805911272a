#pragma once
// What the export and the import of draw exchange files share: the file's
// own short-lived connection and the columns each of its tables carries.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A named connection of its own on a draw exchange file, closed and removed
// when it goes. Read-only for an import: the file is never written.
class TExchangeFileDb {
public:
    TExchangeFileDb(const QString& path, bool readOnly);
    ~TExchangeFileDb();
    TExchangeFileDb(const TExchangeFileDb&) = delete;
    TExchangeFileDb& operator=(const TExchangeFileDb&) = delete;

    bool isOpen() const { return m_db.isOpen(); }
    QString error() const { return m_error; }
    const QSqlDatabase& db() const { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
    QString m_error;
};

// The file's tables and the columns copied for each, as constants.
namespace ExchangeColumns {
extern const QStringList Tournament, Tourformat, Draw, Teams, Players, Pairs;
}

// "SELECT <columns> FROM <table> <tail>" from the constants above.
QString ExchangeSelect(const char* table, const QStringList& columns, const char* tail);

// True when the file begins with SQLite's own signature.
bool HasSqliteSignature(const QString& path);
