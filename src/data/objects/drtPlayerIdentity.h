#pragma once
// Who a person coming in from outside (a CSV line, another database's
// player, a draw file's entry, a ranking page's row) is in the register.
// Every road that brings players in finds them here, so that they all tell
// namesakes apart the same way: the same register player has the same name
// (case and blanks around it aside) and the same suffix (case and blanks
// around it aside, no suffix and an empty one alike). A source that carries
// no suffix at all (a ranking page, a pairs file) cannot tell namesakes
// apart: its person is the first register player of the name.

#include <QSqlDatabase>
#include <QString>
#include <QStringView>

struct TIncomingPerson {
    QString Name;            // as the register stores it: first name + " " + last name, or one word
    bool HasSuffix = false;  // whether the source carries a suffix at all
    QString Suffix;
};

// The register name of a player of that first and last name: both joined
// by a blank, or the one of them there is for a one-word name (no blank
// before or after it, which would give the name another key).
QString RegisterName(const QString& firstName, const QString& lastName);

// A suffix as two are compared: without the blanks around it, case folded.
QString PlayerSuffixKey(QStringView suffix);
// The key a name and suffix are found by in memory: two persons share it
// exactly when they are the same register player by the rule above.
QString PlayerIdentityKey(QStringView name, QStringView suffix);

// The register player `person` is.
struct TRegisterMatch {
    int Id = 0;      // 0: none, he is a new player
    QString Suffix;  // the found player's own suffix, which an import keeps
};
// Looked up through the name's index (a running import's kept statement when
// one runs on `db`). Throws DbError.
TRegisterMatch FindRegisterPlayer(const QSqlDatabase& db, const TIncomingPerson& person);

// An SQL expression over the Players row aliased `alias`: 1 when another
// register player bears his name (by its key, case aside; a row stored
// without a key by its name as SQLite folds it), else 0. Lists that show a
// name without its suffix show the suffix where it is 1, so that two lines
// never read the same for two players.
QString HasNamesakeSql(const QString& alias);
// `name`, and " " + the suffix behind it when the player has a namesake
// and a suffix.
QString NameTellingApart(const QString& name, const QString& suffix, bool namesake);
// The same in SQL for the Players row aliased `alias`: the text `nameSql`
// gives, with " " + his suffix behind where he has a namesake.
QString NameTellingApartSql(const QString& nameSql, const QString& alias);
