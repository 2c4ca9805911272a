/*
 * Works out from the menu tags and group figures what to print, without printing anything.
 */
#include "tournament/roundrobin/RRPrintRules.h"

TRRPrintChoice ChooseRRPrint(int itemTag, int previewTag, bool multiRound, int groups, int firstGroupPlayers,
                             const QString& title, const QString& groupTitle) {
    TRRPrintChoice c;
    c.Preview = previewTag == RRPreviewTag;
    c.AllGroups = itemTag == RRAllGroupsTag;
    // Tag 2 gives group 3; 0 stands for all groups.
    c.Group = c.AllGroups ? 0 : itemTag + 1;
    // 16 players still fit the normal table, 17 take the wide one. Multi-round schedules ignore
    // this.
    const bool wide = firstGroupPlayers > RRNormalTableLines;
    if (multiRound) {
        c.Entry = c.AllGroups ? TRRPrintEntry::Schedules : TRRPrintEntry::Schedule;
        c.ReportTitle = !c.AllGroups && groups > 1 ? groupTitle : title;
    } else if (c.AllGroups) {
        c.Entry = wide ? TRRPrintEntry::GroupTablesWide : TRRPrintEntry::GroupTables;
        c.ReportTitle = title;
    } else {
        c.Entry = wide ? TRRPrintEntry::GroupTableWide : TRRPrintEntry::GroupTable;
        c.ReportTitle = groups > 1 ? title + QStringLiteral(" - Group %1").arg(c.Group) : title;
    }
    return c;
}
