#pragma once
// The two computer opponents of a scoring window, as both scoring windows
// drive them: the template menu, a template's scores, which opponent holds
// the right grid, switching the one in use on for the right side's turns
// and stopping it. The window keeps its own status texts and notices.

#include "match/autoplay.h"

#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QObject;
class TAutoplayer;
class TScoreGridRules;

// The score-list opponent a scoring window makes. Its random draws come from
// the draw source in place when it is made: the program's generator, unless
// a test set a source of its own (an empty one restores the generator), as
// the grid's darts dialog takes its runner.
std::unique_ptr<TAutoplay> MakeListOpponent();
void SetOpponentDrawSource(TAutoplaybase::TRandom draws);
// Whether a computer opponent may throw now: not while a unit of work is open
// on the shared connection (another window waits inside one for an answer to
// its question), whose rollback would take the stored visit with it.
bool OpponentMayThrow();

// One checkable item per template of the template database (caption the
// title, "Tag" the id), each bound to `clicked`; an empty menu without
// templates or without the database.
void FillTemplateMenu(QMenu& menu, QObject* context, const std::function<void(QAction*)>& clicked);
// The stored title of the menu's item at `index` (empty beyond its items).
QString TemplateItemCaption(const QMenu& menu, int index);
// The menu's items checked: only the item at `index`, or none.
void CheckTemplateItem(QMenu& menu, int index, bool checked);
// The template's scores for the score-list opponent in their stored order,
// with its highest checkout (60 when it has none); a database error is shown.
void LoadTemplateScores(TAutoplay& opponent, int templateId);

// The right grid goes to the replay opponent (replay) or back to the
// score-list opponent.
void HandOpponentGrid(TAutoplay& list, TAutoplayer& replay, TScoreGridRules* grid, bool toReplay);
// The chosen opponent throws exactly when `on` (the right side's turn).
void SwitchOpponent(TAutoplay& list, TAutoplayer& replay, bool useReplay, bool on);
// The chosen opponent made inactive and disabled; the replay opponent is
// no longer the one in use, the score list's template items lose their checks.
void StopOpponent(TAutoplay& list, TAutoplayer& replay, bool useReplay, QMenu& templates);
// A chosen template: it replaces a replay, started or stopped, so the
// score-list opponent gets the right grid back (or it would throw nothing
// while the window ignores the keys), and loads the template's scores.
void UseTemplateOpponent(TAutoplay& list, TAutoplayer& replay, TScoreGridRules* grid, int templateId);
