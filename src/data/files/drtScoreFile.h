#pragma once
// Score files (.sce): one saved match as text, a header line of tags and,
// per leg, one line of visit scores per side, the left side's first:
//
//     <BOLEGS>5</BOLEGS>...<THROWFIRST>L</THROWFIRST>
//     L,60,45,100,81,26,
//     R,140,140,100,61,60,@2 darts
//
// The winner's line ends with "@", the darts of its checkout visit and
// " darts". Files are written UTF-8 with CR LF line ends and read as UTF-8
// (Windows-1252 where the bytes are not UTF-8). This unit is the one owner
// of the format; the match store writes it (drtScoreFile_Export) and the
// scoring window's import reads it through ReadScoreFile.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// What the header line says of a match.
struct TScoreFileHeader {
    int BestOfLegs = 0;
    int BestOfSets = 0;
    QDateTime Date;
    int GameType = 0;    // TGameType order
    int MatchType = 0;   // TMatchType order
    int PlayerType = 0;
    int StartFrom = 0;   // the start score
    bool LeftStarted = false;
    bool SetActive = false;
};

// The eight-tag header (BOLEGS, BOSETS, DATE, GAMETYPE as the game type,
// MATCHTYPE, PLAYERTYPE, STARTFROM, THROWFIRST).
QString ScoreFileHeaderA(const TScoreFileHeader& h);
// The nine-tag header the match editor reads: GAMETYPE is the competition,
// MATCHTYPE "SETS" or "LEGS", MATCHTYPEX the match type.
QString ScoreFileHeaderB(const TScoreFileHeader& h);
// The competition index of the nine-tag header's GAMETYPE.
int ScoreFileCompetition(int matchType, int gameType);

// One side's line of a stored leg: "L," or "R,", every visit score of the
// grid text followed by ",", and for the winner "@n darts" with n the darts
// of the checkout visit (dartsUsed mod 3, 3 when that is 0).
QString ScoreFileLegLine(bool leftSide, const QString& gridText, bool won, int dartsUsed);

// One leg as read back.
struct TScoreFileLeg {
    QList<int> Left;
    QList<int> Right;
    // The darts of the leg's "@n darts" mark (0 when n is no number).
    int CheckoutDarts = -1;
};

// Reads the legs of a score file's text (the header line is not read).
// False with a message naming the line for a damaged file: fewer than
// three lines, a file that ends inside a leg (an odd number of leg lines,
// or an "@" mark cut before " darts"), an item that is not a whole
// number, a leg whose two lines are not one left ("L,") and one right
// line, or a leg without exactly one winner's "@" mark (the legs won must
// be the legs the lines hold). `legs` is only set on success, so a refused
// file imports nothing.
bool ParseScoreFile(const QString& text, QList<TScoreFileLeg>& legs, QString& error);
// The same for a file; false with a message when it cannot be read.
bool ReadScoreFile(const QString& fileName, QList<TScoreFileLeg>& legs, QString& error);

// Replaces the file with the lines, each ended by CR LF, written whole and
// flushed to the disk (a crash leaves the old file or the new one, never a
// part). False with a message when it cannot be written.
bool WriteScoreFile(const QString& fileName, const QStringList& lines, QString& error);
