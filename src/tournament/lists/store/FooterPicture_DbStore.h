#pragma once
// The footer picture (a logo) printed under every assignment card of a
// competition database: one picture for the whole database in table Pics,
// the file's bytes with its extension, dot included.

#include <QByteArray>
#include <QImage>
#include <QSqlDatabase>
#include <QString>

// The stored picture, read from memory; a null image when there is none or
// its bytes are no picture.
QImage LoadFooterPicture(const QSqlDatabase& db);
// Stores the picture over the first row (a row is added to an empty table).
void StoreFooterPicture(const QSqlDatabase& db, const QByteArray& bytes, const QString& pictureType);
// Removes every stored picture; throws DbError when the delete fails.
void ClearFooterPicture(const QSqlDatabase& db);
