#pragma once
// The order of people's names as the user reads them: the collation of the
// user's language (QLocale(): "Çelik" beside "Celik" under C for a German
// reader, "Öberg" after "Z" for a Swedish one), case ignored. Every list of
// people sorts with it: in C++, and in SQL through the collation PERSONNAME
// each connection registers (RegisterNameCollation,
// data/db/KsmNativeStatement.h). The printed lists take their letter groups
// from it.

#include <QCollator>
#include <QString>
#include <QStringView>

// < 0, 0 or > 0 as `a` sorts before, with or after `b`.
int ComparePersonNames(QStringView a, QStringView b);

// The same comparison for a run of many (the sort of a national register):
// the user's language is looked up once, when the object is made, instead
// of at every comparison. Made and used on one thread.
class TPersonNameOrder {
public:
    TPersonNameOrder();
    int Compare(QStringView a, QStringView b) const;
    // A key of the name whose own order is meant to be Compare's, made once
    // for a name a long sort meets many times. The caller checks its result
    // with Compare: a language whose keys order otherwise is sorted by
    // Compare.
    QCollatorSortKey Key(const QString& name) const;

private:
    QCollator m_collator;
};
// The heading of a name's letter group ("C" for "Çelik" where the language
// files Ç under C, "Ö" for "Öberg" where Ö is a letter of its own after Z);
// empty for an empty name.
QString NameLetterGroup(const QString& name);
