/*
 * Keeps one picture in table Pics, always the row with the lowest ID: loading reads that row,
 * storing overwrites it or inserts the first one, and clearing empties the table.
 */
#include "tournament/lists/store/FooterPicture_DbStore.h"

#include "data/db/KsmSql.h"

QImage LoadFooterPicture(const QSqlDatabase& db) {
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT Pict FROM Pics ORDER BY ID LIMIT 1"));
    QImage image;
    if (q.next()) image.loadFromData(q.value(0).toByteArray());
    return image;
}

void StoreFooterPicture(const QSqlDatabase& db, const QByteArray& bytes, const QString& pictureType) {
    InTransaction(db, [&] {
        // Looking up the ID and writing share one transaction, so the choice between update and
        // insert fits the table it is applied to.
        const QVariant id = ScalarSql(db, QStringLiteral("SELECT ID FROM Pics ORDER BY ID LIMIT 1"));
        if (id.isValid() && !id.isNull())
            ExecSql(db, QStringLiteral("UPDATE Pics SET Pict=?, Pictype=? WHERE ID=?"), {bytes, pictureType, id});
        else
            ExecSql(db, QStringLiteral("INSERT INTO Pics (Pict, Pictype) VALUES (?, ?)"), {bytes, pictureType});
    });
}

void ClearFooterPicture(const QSqlDatabase& db) {
    InTransaction(db, [&] { ExecSql(db, QStringLiteral("DELETE FROM Pics")); });
}
