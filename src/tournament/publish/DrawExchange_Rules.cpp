/*
 * Judges tournament kinds, loose values and draw rows, and stores nothing itself. The number
 * readers answer with an int in range or with nothing, so an unusable value never passes for a 0.
 * The text answers are reasons for a refusal, and an empty one means accepted. CheckExchangeDraw
 * stops at the first row that does not fit.
 */
#include "tournament/publish/DrawExchange_Rules.h"

#include "tournament/knockout/DrawSheet_Rules.h"

#include <cmath>
#include <limits>
#include <utility>

// Names the refused kinds only, so a number outside the enum also gets the empty answer.
// IsImportableMatchType lists the accepted kinds instead and turns such a number down.
QString ExportRefusal(int matchType) {
    if (matchType == emtTeam) return QStringLiteral("Export of team draws are not supportet at the moment !");
    if (matchType == emtTriples) return QStringLiteral("Export of triples draws is not supported at the moment !");
    return {};
}

bool IsPairMatchType(int matchType) {
    return matchType == emtPairs || matchType == emtMixedYouth || matchType == emtMixedPairs;
}

bool IsImportableMatchType(int matchType) { return matchType == emtSingles || IsPairMatchType(matchType); }

namespace {

std::optional<int> FromDouble(double d) {
    // NaN and the infinities go first, then fractions: 3.0 passes, 3.5 does not. The range is
    // tested before the cast because casting a double beyond int's range is undefined.
    if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(d);
}

} // namespace

std::optional<int> WholeNumber(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool: {
        bool ok = false;
        // Read in 64 bits first, so 3000000000 is refused by the range test instead of wrapping
        // into an int.
        const qlonglong n = value.toLongLong(&ok);
        if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(n);
    }
    case QMetaType::Double:
    case QMetaType::Float: return FromDouble(value.toDouble());
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const int n = text.toInt(&ok);
        if (ok) return n;
        // Text such as "12.0" or "1e3" fails toInt but still holds a whole number, here 12 and
        // 1000. Blank text fails both readings.
        const double d = text.toDouble(&ok);
        return ok ? FromDouble(d) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<int> WholeNumberOr(const QVariant& value, int nullValue) {
    if (!value.isValid() || value.isNull()) return nullValue;
    return WholeNumber(value);
}

QString CutText(const QString& text, int maxLength) { return text.left(maxLength); }

QString CheckExchangeDraw(int drawType, const std::vector<TExchangeDrawSide>& rows, const std::set<int>& entryIds) {
    if (!IsDrawType(drawType)) return QStringLiteral("The draw size of the file is unknown.");
    const int lastIndex = DrawLastIndex(static_cast<TDrawType>(drawType));
    std::set<std::pair<int, bool>> sides;
    for (const TExchangeDrawSide& r : rows) {
        if (r.MatchNum < 0 || r.MatchNum > lastIndex)
            return QStringLiteral("The file's draw has a match %1 outside its draw of %2.")
                .arg(r.MatchNum)
                .arg(DrawSize(drawType));
        // The key is match and side together: match 3 may have an upper and a lower row, but a
        // second upper row is refused.
        if (!sides.insert({r.MatchNum, r.Upper}).second)
            return QStringLiteral("The file's draw has two entries on one side of match %1.").arg(r.MatchNum);
        // An absent entry, a 0 and a bye need no player or pair behind them, so only other ids are
        // looked up.
        if (r.EntryId && *r.EntryId != 0 && !IsBye(*r.EntryId) && !entryIds.contains(*r.EntryId))
            return QStringLiteral("The file's draw names the entry %1, which the file does not carry.")
                .arg(*r.EntryId);
    }
    return {};
}
