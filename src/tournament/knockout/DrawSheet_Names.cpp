/*
 * Turns the records of draw entries into the text shown for them. Each formatter first builds the
 * possible name parts, then picks and joins them in a switch on the format number; the small dash
 * and space helpers put a separator only next to a text that is there. Pairs go through one shared
 * routine for sheet and list, while triples read the same format numbers in a switch of their own.
 * The two caption tables are indexed by those numbers too, so enums, switches and captions have to
 * change together.
 */
#include "tournament/knockout/DrawSheet_Names.h"

namespace {

// "-" + text, or nothing when the text is empty.
QString DashBefore(const QString& s) { return s.isEmpty() ? QString() : QStringLiteral("-") + s; }
// text + "-", or nothing when the text is empty.
QString DashAfter(const QString& s) { return s.isEmpty() ? QString() : s + QStringLiteral("-"); }
// " " + text, or nothing.
QString SpaceBefore(const QString& s) { return s.isEmpty() ? QString() : QStringLiteral(" ") + s; }
// An empty first name gives an empty initial, so the dot of the "F.Lastname" formats then stands
// alone before the last name.
QString Initial(const QString& s) { return s.left(1); }

// An empty display name ends the call before any format is looked at, even when both players'
// names are filled.
QString PairsText(int format, const TPairNameData& p, bool displayAlways) {
    if (p.DisplayName.isEmpty()) return {};
    const QString& l1 = p.LastName[0];
    const QString& l2 = p.LastName[1];
    // Both names go into one arg call, which fills the places in a single pass: a "%1" or "%2"
    // inside a name stays plain text.
    const QString lastLast = QStringLiteral("%1/%2").arg(l1, l2);
    const QString initials =
        QStringLiteral("%1.%2/%3.%4").arg(Initial(p.FirstName[0]), l1, Initial(p.FirstName[1]), l2);
    // On a sheet the display name goes with a team that has a short name.
    const QString display = displayAlways || !p.ShortName.isEmpty() ? p.DisplayName : QString();
    // With last names A and B and short name XYZ, pnLastLastShort gives "A/B-XYZ" and
    // pnShortLastLast "XYZ-A/B"; without a short name both give "A/B".
    switch (format) {
    case pnLastLastShort: return lastLast + DashBefore(p.ShortName);
    case pnLastLastDisplay: return lastLast + DashBefore(display);
    case pnShortLastLast: return DashAfter(p.ShortName) + lastLast;
    case pnDisplayLastLast: return DashAfter(display) + lastLast;
    // Reads the record instead of `display`, since a pair without a short name would otherwise
    // show nothing at all.
    case pnDisplayOnly: return p.DisplayName;
    case pnFirstTwoLastShort: return initials + DashBefore(p.ShortName);
    case pnFirstTwoLastDisplay: return initials + DashBefore(display);
    case pnLastLastEntry: return QStringLiteral("%1 %2").arg(lastLast).arg(p.Entry);
    case pnLastLast: return lastLast;
    case pnFirstLastFirstLast:
        return QStringLiteral("%1 %2/%3 %4").arg(p.FirstName[0], l1, p.FirstName[1], l2);
    case pnFLastFLast: return initials;
    // An unknown format number still yields a readable text, the two last names.
    default: return lastLast;
    }
}

} // namespace

// Built on the first call and kept for the whole run, so the returned reference stays valid. A
// caption's position is its format number: a new one goes where its enum value stands, and
// SinglesNameFormats grows with it.
const std::array<QString, SinglesNameFormats>& SinglesNameCaptions() {
    static const std::array<QString, SinglesNameFormats> captions{
        QStringLiteral("Firstname Lastname - short team name"),
        QStringLiteral("Firstname Lastname - full team name"),
        QStringLiteral("short team name - Firstname Lastname"),
        QStringLiteral("full team name - Firstname Lastname"),
        QStringLiteral("Lastname, Firstname - short team name"),
        QStringLiteral("Lastname, Firstname - full team name"),
        QStringLiteral("Firstname Lastname"),
        QStringLiteral("Lastname Firstname"),
        QStringLiteral("Firstname Lastname - entry number"),
        QStringLiteral("Firstname Lastname -suffix"),
        QStringLiteral("suffix-Firstname Lastname"),
        QStringLiteral("Firstname Lastname Teamname Suffix"),
        QStringLiteral("Firstname Lastname short team name Suffix")};
    return captions;
}

// FormatTriplesName switches on the same numbers, so a change of order here concerns triples as
// well as pairs.
const std::array<QString, PairsNameFormats>& PairsNameCaptions() {
    static const std::array<QString, PairsNameFormats> captions{
        QStringLiteral("Lastname/Lastname - Short team name"),
        QStringLiteral("Lastname/Lastname - Display name"),
        QStringLiteral("short team name -Lastname/Lastname"),
        QStringLiteral("Display name - Lastname/Lastname"),
        QStringLiteral("Display name only"),
        QStringLiteral("F.Lastname/F.Lastname-Short team name"),
        QStringLiteral("F.Lastname/F.Lastname-Display name"),
        QStringLiteral("Lastname/Lastname - entry #"),
        QStringLiteral("Lastname/Lastname"),
        QStringLiteral("First Lastname/First Lastname"),
        QStringLiteral("F.Lastname/F.Lastname")};
    return captions;
}

// Lengths count UTF-16 units, and a shorter text is left alone: a Tshort of "ABCD" becomes "ABC",
// "AB" stays. Comments has no limit and is not cut. The formatters do not call this, so whoever
// fills the record has to.
void TPlayerRec::CutToLengths() {
    Name.truncate(NameLength);
    FirstName.truncate(FirstNameLength);
    LastName.truncate(LastNameLength);
    TeamN.truncate(TeamNLength);
    Tshort.truncate(TshortLength);
    BirthDate.truncate(BirthDateLength);
    Suf.truncate(SufLength);
}

// Name serves the formats that begin with the first name, FirstName and LastName the others, so
// the three must describe the same player or the formats will disagree.
QString FormatSinglesName(int format, const TPlayerRec& r) {
    if (r.Name.isEmpty()) return {};
    const bool hasShort = !r.Tshort.isEmpty();
    const QString team = hasShort ? r.TeamN : QString();  // the full name needs a short name too
    // The formats without a suffix of their own show it where a namesake
    // would otherwise read the same.
    const QString told = r.Namesake ? SpaceBefore(r.Suf.trimmed()) : QString();
    // The namesake's suffix joins the name before any team text: suffix "II" and team XYZ give
    // "Name II-XYZ". A suffix of blanks only is trimmed away and adds nothing.
    const QString name = r.Name + told;
    const QString lastFirst = QStringLiteral("%1, %2").arg(r.LastName, r.FirstName) + told;
    // Left without `told` on purpose: the formats built on it append Suf themselves and would show
    // it twice.
    const QString firstLast = QStringLiteral("%1 %2").arg(r.FirstName, r.LastName);
    switch (format) {
    case snFirstlastShort: return name + DashBefore(r.Tshort);
    case snFirstLastFull: return name + DashBefore(team);
    case snShortFirstLast: return DashAfter(r.Tshort) + name;
    case snFullFirstLast: return DashAfter(team) + name;
    case snLastFirstShort: return lastFirst + DashBefore(r.Tshort);
    case snLastFirstFull: return lastFirst + DashBefore(team);
    case snFirstLast: return name;
    case snLastFirst: return QStringLiteral("%1 %2").arg(r.LastName, r.FirstName) + told;
    case snFirstLastEntry: return QStringLiteral("%1 %2").arg(name).arg(r.Entry);
    case snFirstLastSuffix: return r.Suf.isEmpty() ? r.Name : firstLast + SpaceBefore(r.Suf);
    // Takes r.Name and not `name`, because the suffix already stands in front.
    case snSuffixFirstLast: return r.Suf.isEmpty() ? r.Name : QStringLiteral("%1-%2").arg(r.Suf, r.Name);
    case snFirstLastTeamSuffix: return QStringLiteral("%1 %2").arg(firstLast, r.TeamN) + SpaceBefore(r.Suf);
    case snFirstLastShortteamSuffix: return firstLast + SpaceBefore(r.Tshort) + SpaceBefore(r.Suf);
    default: return name;
    }
}

QString ListSinglesName(int format, const TPlayerRec& rec) { return FormatSinglesName(format, rec); }

QString FormatPairsName(int format, const TPairNameData& pair) { return PairsText(format, pair, false); }

// For a pair with display name D and no short name, pnLastLastDisplay gives "A/B-D" here but only
// "A/B" from FormatPairsName.
QString ListPairsName(int format, const TPairNameData& pair) { return PairsText(format, pair, true); }

// Differs from PairsText in two ways: an empty display name does not end the call, and the display
// name is added whether or not there is a short name.
QString FormatTriplesName(int format, const TTripleNameData& t) {
    const auto& l = t.LastName;
    const QString lasts = QStringLiteral("%1/%2/%3").arg(l[0], l[1], l[2]);
    const QString initials = QStringLiteral("%1.%2/%3.%4/%5.%6")
                                 .arg(Initial(t.FirstName[0]), l[0], Initial(t.FirstName[1]), l[1],
                                      Initial(t.FirstName[2]), l[2]);
    switch (format) {
    case pnLastLastShort: return lasts + DashBefore(t.ShortName);
    case pnLastLastDisplay: return lasts + DashBefore(t.DisplayName);
    case pnShortLastLast: return DashAfter(t.ShortName) + lasts;
    case pnDisplayLastLast: return DashAfter(t.DisplayName) + lasts;
    case pnDisplayOnly: return t.DisplayName;
    case pnFirstTwoLastShort: return initials + DashBefore(t.ShortName);
    case pnFirstTwoLastDisplay: return initials + DashBefore(t.DisplayName);
    case pnLastLastEntry: return QStringLiteral("%1 %2").arg(lasts).arg(t.Entry);
    case pnLastLast: return lasts;
    case pnFirstLastFirstLast:
        return QStringLiteral("%1 %2/%3 %4/%5 %6")
            .arg(t.FirstName[0], l[0], t.FirstName[1], l[1], t.FirstName[2], l[2]);
    case pnFLastFLast: return initials;
    // As with pairs, an unknown format number falls back to the last names.
    default: return lasts;
    }
}

QString FourPersTeamText(const TFourPersTeamData& team) { return team.Display; }
