#pragma once
// What the register's import page reads from an outside federation's
// ranking page and how an imported name becomes a player: the four pages,
// the entity decoding, the line scan on the page's cell widths, the name
// split and the team short name made of a country. Pure text rules: the
// page is fetched by the window and the rows are stored by
// data/objects/drtObjects_PlayerImport.h.

#include <QByteArray>
#include <QList>
#include <QString>

// One of the four ranking pages of the "Download" drop-down.
struct TRankingPage {
    QString Caption;     // the menu item's caption
    QString PathSuffix;  // after "/aa_darts/ranking_"
    int NameWidth = 0;   // the page's cell widths that mark a name and a country
    int CountryWidth = 0;
    int PlayerType = 0;  // given to the players read from the page
};
// Pages 0 to 3 (the menu items' order).
const QList<TRankingPage>& RankingPages();
// The request path of page `page` ("/aa_darts/ranking_" + suffix); empty outside 0..3.
QString RankingPagePath(int page);

// The 70 named entities of the ranking pages, each replaced case-sensitively
// at every occurrence by its Latin-1 letter, one after the other, "&amp;"
// first (so "&amp;Uuml;" ends as "Ü"). No other entity is touched.
QString DecodeHtmlEntities(const QString& text);

// The page's text: the bytes read in the character set the response or the
// page declares, else as UTF-8, else as Windows-1252. `response` is the
// whole HTTP response (headers, blank line, body) or a body alone.
QString DecodeRankingResponse(const QByteArray& response);

struct TRankingRow {
    QString Name;
    QString Country;
};
// The names and countries of a page's text (already decoded): the scan
// starts at the first line holding ">1<" (any case; none gives nothing) and
// takes a name from a line that begins with "<TD WIDTH=<name width>" and
// holds "COLOR=#800000>", up to the next "<", then a country the same way
// from the country width. A name without a country cell after it is left out.
// Names and countries come cleaned by CleanRankingText.
QList<TRankingRow> ParseRankingPage(const QString& text, int nameWidth, int countryWidth);
// A cell's text as a browser shows it: a tab or another control character
// that spaces becomes a blank, every other control character (0x01, DEL,
// the C1 range) is left out. No control character reaches the register.
QString CleanRankingText(const QString& text);

struct TSplitName {
    QString FirstName;
    QString LastName;
    QString Name;  // the whole text
};
// First name before the first blank, last name after it; a text without a
// blank gives "Firstname" and "Lastname".
TSplitName SplitFullName(const QString& text);

// The team short name of a ranking country: its first three characters once
// every "." is removed, upper-cased ("U.S.A." gives "USA", "Wales" "WAL").
QString CountryShortName(const QString& country);

// Rows whose name is this short or shorter are never imported.
constexpr int kShortestImportName = 2;
// Whether an import grid text passes the filter `mask` ("*" any run of
// characters, "?" one character; without a "*" one is appended; no case).
bool MatchesImportFilter(const QString& text, const QString& mask);

// What a save of the import grid's checked rows did.
struct TImportedCounts {
    int Added = 0;    // new players
    int Updated = 0;  // register players the rows named
    int Total() const { return Added + Updated; }
};
// The closing words of a save: "N players imported", and when any register
// player was updated how many were added and how many updated.
QString ImportedPlayersText(const TImportedCounts& counts);
