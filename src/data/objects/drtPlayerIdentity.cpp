#include "data/objects/drtPlayerIdentity.h"

#include "data/base/KsmNameKey.h"
#include "data/db/KsmNativeStatement.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Base.h"
#include "data/objects/drtObjects_ImportLookups.h"

#include <optional>

namespace {

// The rows of the name's key, and those without a key of the name's length
// (rows another program stored since the keys were made), by id.
const QString kNamesakes = QStringLiteral(
    "SELECT ID, Name, Suf FROM Players WHERE NameKey = ? "
    "UNION ALL SELECT ID, Name, Suf FROM Players WHERE NameKey IS NULL AND Name IS NOT NULL AND length(Name) = ? "
    "ORDER BY 1");
// A file not yet given the keys (opened without its upgrade) is read whole.
const QString kEveryPlayer = QStringLiteral("SELECT ID, Name, Suf FROM Players WHERE Name IS NOT NULL ORDER BY ID");

// The first row of `q` (id, name, suffix) that is the person; read to its
// end, so that a statement kept for the next lookup holds no read open.
template <class Query>
TRegisterMatch firstOf(Query& q, const TIncomingPerson& person, const QString& name) {
    std::optional<TRegisterMatch> found;
    const QString wanted = PlayerSuffixKey(person.Suffix);
    while (q.next()) {
        if (found || !SameNameNoCase(q.value(1).toString().trimmed(), name)) continue;
        const QString suffix = q.value(2).toString();
        if (person.HasSuffix && PlayerSuffixKey(suffix) != wanted) continue;
        found = TRegisterMatch{q.value(0).toInt(), suffix};
    }
    return found.value_or(TRegisterMatch{});
}

} // namespace

QString RegisterName(const QString& firstName, const QString& lastName) {
    if (firstName.trimmed().isEmpty()) return lastName.trimmed();
    if (lastName.trimmed().isEmpty()) return firstName.trimmed();
    return firstName + QLatin1Char(' ') + lastName;
}

QString PlayerSuffixKey(QStringView suffix) { return suffix.trimmed().toString().toCaseFolded(); }

QString PlayerIdentityKey(QStringView name, QStringView suffix) {
    // The unit separator stands in no name: "A B" + "C" and "A" + "B C" differ.
    return KsmNameKey(name.trimmed()) + QChar(0x1F) + PlayerSuffixKey(suffix);
}

TRegisterMatch FindRegisterPlayer(const QSqlDatabase& db, const TIncomingPerson& person) {
    const QString name = person.Name.trimmed();
    const QVariantList values{KsmNameKey(name), QVariant::fromValue<qlonglong>(name.toUcs4().size())};
    if (TKsmImportLookups* l = TKsmImportLookups::Active(db)) {
        KsmNativeStatement* q = nullptr;
        try {
            q = &l->Statement(kNamesakes);
        } catch (const DbError&) {
            q = nullptr;
        }
        if (q) return firstOf(q->query(values), person, name);
    } else {
        KsmQuery q(db);
        bool prepared = true;
        try {
            q.prepare(kNamesakes);
        } catch (const DbError&) {
            prepared = false;
        }
        if (prepared) {
            for (const QVariant& v : values) q.bind(v);
            return firstOf(q.exec(), person, name);
        }
    }
    KsmQuery all(db);
    return firstOf(all.run(kEveryPlayer), person, name);
}

QString HasNamesakeSql(const QString& alias) {
    // Both through an index: the keyed rows by their key, the rows without
    // one (as a rule none) through the index of those rows.
    const QString key = QStringLiteral("COALESCE(%1.NameKey, lower(trim(%1.Name)))").arg(alias);
    return QStringLiteral("(EXISTS (SELECT 1 FROM Players AS Namesake WHERE Namesake.NameKey = %2 AND Namesake.ID <> %1.ID) "
                          "OR EXISTS (SELECT 1 FROM Players AS Namesake WHERE Namesake.NameKey IS NULL AND "
                          "Namesake.Name IS NOT NULL AND Namesake.ID <> %1.ID AND lower(trim(Namesake.Name)) = %2))")
        .arg(alias, key);
}

QString NameTellingApart(const QString& name, const QString& suffix, bool namesake) {
    const QString s = suffix.trimmed();
    return namesake && !s.isEmpty() ? name + QLatin1Char(' ') + s : name;
}

QString NameTellingApartSql(const QString& nameSql, const QString& alias) {
    return QStringLiteral("(%1 || CASE WHEN trim(COALESCE(%2.Suf, '')) <> '' AND %3 THEN ' ' || trim(%2.Suf) ELSE '' END)")
        .arg(nameSql, alias, HasNamesakeSql(alias));
}
