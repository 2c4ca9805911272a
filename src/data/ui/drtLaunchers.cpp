/*
 * Small rules that turn a caller's values into what a window is given: launch values, a match
 * number, a size, texts. They keep no state of their own, though preparing the register can
 * correct a program-wide variable and the report texts read the program title.
 */
#include "data/ui/drtLaunchers.h"

#include "data/base/drtUtils_Program.h"
#include "data/base/drtUtils_Text.h"
#include "platform/KsmSettings.h"

TRegisterLaunch PrepareRegisterLaunch(int playerType, int listKind) {
    if (CurrentPlayerType < 0) CurrentPlayerType = 0;
    TRegisterLaunch r;
    r.playerType = playerType;
    r.listKind = listKind == -1 ? 0 : listKind;
    return r;
}

int ViewerMatchToLoad(const QString& idText) {
    // The empty text and "-5" sort before "0" and stop here; "00" sorts after it, goes on to the
    // parser and still ends as 0.
    if (QString::compare(idText, QStringLiteral("0"), Qt::CaseSensitive) <= 0) return 0;
    int id = 0;
    if (!ksm::parseWholeInt(idText, id)) return 0;
    return id;
}

QSize MatchDetailsSize(int layout) {
    switch (layout) {
    case 0: return {645, 280};
    case 1: return {610, 330};
    case 2: return {530, 600};
    case 3: return {530, 700};
    default: return {};
    }
}

QString MatchDetailsCaption(const QString& caption) { return DoubleAmpersands(caption); }

int LegsWindowStartScore(int openMatchCount, bool x01Active, int activeGameFormat) {
    return openMatchCount > 0 && x01Active ? activeGameFormat : 501;
}

int LegsWindowKind(int kind, const QString& valueTitle) {
    return valueTitle == QLatin1String("Darts") ? kind : 1;
}

TResumeReportTexts ResumeReportTexts(const QString& title) {
    TResumeReportTexts t;
    t.title = title;
    // "A & B vs C/D" becomes "A & BC/D" after the first removal and "ABCD" at the end.
    QString job = title;
    // " vs " goes before the blanks, or its blanks would go alone.
    for (const char* part : {" vs ", " ", "&", "\\", "/"}) job.remove(QLatin1String(part));
    t.jobTitle = job;
    t.footer = ProgramTitle;
    return t;
}
