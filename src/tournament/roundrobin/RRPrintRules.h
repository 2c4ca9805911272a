#pragma once
// What the print and preview menu of the Round Robin page prints: one group
// or all, on paper or in the preview, and which report entry by the layout
// and the first group's size.

#include <QString>

// The report entries of the round robins' group tables and schedules.
enum class TRRPrintEntry {
    GroupTable, GroupTableWide, GroupTables, GroupTablesWide,  // single round
    Schedule, Schedules                                         // multi-round
};

// The "All groups" item's tag; group n's item has tag n - 1.
constexpr int RRAllGroupsTag = 100;
// The preview button's tag after the mouse entered it.
constexpr int RRPreviewTag = 100;
// Up to this many lines a group table prints in the normal width.
constexpr int RRNormalTableLines = 16;

struct TRRPrintChoice {
    bool Preview = false;
    bool AllGroups = false;
    int Group = 1;
    TRRPrintEntry Entry = TRRPrintEntry::GroupTable;
    QString ReportTitle;
};

// The choice of the menu item with `itemTag` while the preview button's tag
// is `previewTag`. Single round: one group's title is "<title> - Group n"
// with more than one group; multi-round: the standings' title
// (`groupTitle`) with more than one group. All groups: the title.
TRRPrintChoice ChooseRRPrint(int itemTag, int previewTag, bool multiRound, int groups, int firstGroupPlayers,
                             const QString& title, const QString& groupTitle);
