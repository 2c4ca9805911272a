#pragma once
// The round-robin pages, written once for both faces of the report engine:
// the cross tables of one group or all groups (normal up to 16 players,
// wide above), and the schedules (a group's standings and its order of
// play) of one group or all groups. TDartsReport::PrintRR... print them,
// TKsmCanvas::DrawRR... preview them. They read the groups' cells, names
// and matches only.

#include <QList>

class KsmReportEngine;
class TRoundRobinRules;
class TRoundRobinMultiRules;

// The column widths of a group table page, in millimetres.
struct TRRTableWidths {
    double Name = 55;
    double Cross = 5;
    double Totals = 9;
};
// Normal and one-group wide tables: 55/5/9; all groups wide: 46/5/8.
TRRTableWidths RRTableWidths(bool AllGroups, bool Wide);

// Every group table of Grids (one or more) from the first page on (header
// drawn), with page breaks, "GROUP n" headings when AllGroups, and the last
// footer. Columns placed by Widths and centred on the face's sheet.
void DrawRRTablePages(KsmReportEngine& E, const QList<const TRoundRobinRules*>& Grids, const TRRTableWidths& Widths,
                      bool AllGroups);
// Every schedule of Grids, each group from a new page titled with its own
// Title when there are several; the last footer.
void DrawRRSchedulePages(KsmReportEngine& E, const QList<const TRoundRobinMultiRules*>& Grids);
