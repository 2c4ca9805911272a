#pragma once
// The persons every road that brings players into the register is tried
// with (a CSV file, another database, a match or draw of another database, a
// ranking page, a pairs file): each against one register player of his name,
// and whether he is that player. A road that carries suffixes must find him
// exactly when name and suffix agree (case and blanks around them aside, no
// suffix and an empty one alike) and must never change the register
// player's suffix; a road that carries none finds the first of the name.

#include "data/base/KsmNameKey.h"
#include "data/db/KsmSql.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

struct KsmIdentityCase {
    const char* What;
    // The incoming person: first and last name as the road carries them (a
    // one-word name has no first name), and his suffix.
    const char* First;
    const char* Last;
    const char* Suffix;
    // The register's player of that name.
    const char* RegFirst;
    const char* RegLast;
    const char* RegSuffix;
    bool Same;  // by name and suffix
    bool OneWord = false;
    // The register's name where it is not his first and last name joined:
    // a ranking page stores a name without a blank under the first name
    // "Firstname" and the last name "Lastname".
    const char* RegStoredName = nullptr;

    // A name of first and last name is both joined by a blank; a one-word
    // name is the one there is, with no blank beside it.
    static QString Joined(const char* first, const char* last) {
        const QString f = QString::fromUtf8(first), l = QString::fromUtf8(last);
        return f.isEmpty() ? l : l.isEmpty() ? f : f + ' ' + l;
    }
    QString Name() const { return Joined(First, Last); }
    QString RegName() const { return RegStoredName ? QString::fromUtf8(RegStoredName) : Joined(RegFirst, RegLast); }
    // The suffixes of the register's players of the name afterwards, in
    // the order of their ids: his own kept, and a new player's when he is
    // not the same (or when `found` says the road found him regardless).
    QStringList SuffixesAfter(bool sameForRoad) const {
        QStringList s{QString::fromUtf8(RegSuffix)};
        if (!sameForRoad) s << QString::fromUtf8(Suffix).trimmed();
        return s;
    }
};

// The suffixes of the players of `c`'s name (case aside) in `db`, by id. A
// name stored with a blank beside it is another name: the register's key
// of it differs, and its lookups miss him.
inline QStringList KsmSuffixesOfName(const QSqlDatabase& db, const KsmIdentityCase& c) {
    QStringList out;
    KsmQuery q(db, QStringLiteral("SELECT Name, COALESCE(Suf, '') FROM Players ORDER BY ID"));
    while (q.next())
        if (KsmNameKey(q.value(0).toString()) == KsmNameKey(c.RegName())) out << q.value(1).toString();
    return out;
}

inline const std::vector<KsmIdentityCase>& KsmIdentityCases() {
    static const std::vector<KsmIdentityCase> cases{
        {"same name and suffix", "Anna", "Berg", "II", "Anna", "Berg", "II", true},
        {"case and blanks differ", "CARL", "dahl", " jr ", "Carl", "Dahl", "Jr", true},
        {"another suffix", "Hans-Peter", "Müller", "jun.", "Hans-Peter", "Müller", "sen.", false},
        {"a suffix in the file only", "Klaus", "Weiß", "II", "Klaus", "Weiß", "", false},
        {"a suffix in the register only", "Ola", "Moe", "", "Ola", "Moe", "Sr", false},
        {"no suffix on both", "Per", "Holm", "", "Per", "Holm", "", true},
        {"one word, the same", "", "Madonna", "", "", "Madonna", "", true, true},
        {"one word, another suffix", "", "Cher", "II", "", "Cher", "", false, true},
        {"one word in the first name", "Sting", "", "", "", "Sting", "", true, true},
        {"one word a ranking page stored", "", "PELÉ", "", "Firstname", "Lastname", "", true, true, "Pelé"},
    };
    return cases;
}
