/*
 * Prepares and switches the two computer opponents of a scoring window, one throwing from a
 * template's score list and one replaying. The template menu is filled from the database, and a
 * chosen item's id leads through UseTemplateOpponent to the scores being loaded. The right grid is
 * held by one opponent at a time, and HandOpponentGrid moves it between them.
 */
#include "match/ui/KsmOpponents.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDb.h"
#include "data/ui/KsmCommandGuard.h"
#include "match/autoplay.h"
#include "match/autoplaybig.h"

#include <QAction>
#include <QMenu>

namespace {

TAutoplaybase::TRandom& DrawSource() {
    static TAutoplaybase::TRandom source;
    return source;
}

} // namespace

std::unique_ptr<TAutoplay> MakeListOpponent() {
    return std::make_unique<TAutoplay>(TAutoplaybase::TTimerFactory{}, DrawSource());
}

void SetOpponentDrawSource(TAutoplaybase::TRandom draws) { DrawSource() = std::move(draws); }

bool OpponentMayThrow() { return !KsmTransaction::inTransaction(SharedDb()); }

void FillTemplateMenu(QMenu& menu, QObject* context, const std::function<void(QAction*)>& clicked) {
    menu.clear();
    QList<AutoplayTemplateItem> templates;
    // The menu was cleared before the read, so a repeated call adds no duplicates and a failed one
    // leaves no outdated items.
    if (!ReadQuietly([&] { templates = OpenAutoplayTemplates(); })) return;  // no template database: an empty menu
    for (const AutoplayTemplateItem& t : templates) {
        // The caption shows a title's "&"; the title itself goes along as it is stored.
        QAction* item = menu.addAction(DoubleAmpersands(t.title));
        item->setCheckable(true);
        item->setProperty("Tag", t.id);
        // The caption has its ampersands doubled, so TemplateItemCaption reads the title from this
        // property instead.
        item->setProperty("Title", t.title);
        // With context as the receiver, Qt drops the connection when that object is destroyed, and
        // clicked is not called after it.
        QObject::connect(item, &QAction::triggered, context, [clicked, item] { clicked(item); });
    }
}

QString TemplateItemCaption(const QMenu& menu, int index) {
    const QList<QAction*> items = menu.actions();
    return index >= 0 && index < items.size() ? items[index]->property("Title").toString() : QString();
}

void CheckTemplateItem(QMenu& menu, int index, bool checked) {
    const QList<QAction*> items = menu.actions();
    // Goes through all items so that an earlier check is removed too; an index of -1 leaves none
    // checked.
    for (int i = 0; i < items.size(); ++i) items[i]->setChecked(checked && i == index);
}

void LoadTemplateScores(TAutoplay& opponent, int templateId) {
    int highestOut = 0;
    QString title;
    QStringList scores;
    if (!GuardCommand([&] {
        LoadAutoplayTemplate(templateId, highestOut, title);
        scores = ReadStoredAutoplayScores(templateId);
    }))
        return;
    QVector<int> values;
    for (const QString& s : scores) {
        bool ok = false;
        const int v = s.toInt(&ok);
        // Entries that are not whole numbers are left out and the order is kept: "60", "x", "45"
        // loads as 60, 45.
        if (ok) values << v;
    }
    opponent.LoadTemplate(values, highestOut > 0 ? highestOut : 60);
}

void HandOpponentGrid(TAutoplay& list, TAutoplayer& replay, TScoreGridRules* grid, bool toReplay) {
    list.ScoreGrid = toReplay ? nullptr : grid;
    replay.ScoreGrid = toReplay ? grid : nullptr;
}

void SwitchOpponent(TAutoplay& list, TAutoplayer& replay, bool useReplay, bool on) {
    // Only the chosen opponent is touched. When the choice changes, the other has to be stopped
    // separately, as UseTemplateOpponent does for the replay.
    if (useReplay) {
        replay.SetActive(on);
        replay.SetEnabled(on);
    } else {
        list.SetActive(on);
        list.SetEnabled(on);
    }
}

void StopOpponent(TAutoplay& list, TAutoplayer& replay, bool useReplay, QMenu& templates) {
    if (useReplay) {
        replay.Tag = 0;
        replay.SetActive(false);
        replay.SetEnabled(false);
    } else {
        list.SetActive(false);
        list.SetEnabled(false);
        // setChecked does not emit triggered, so clearing the checks does not run the menu's click
        // handler.
        for (QAction* a : templates.actions()) a->setChecked(false);
    }
}

void UseTemplateOpponent(TAutoplay& list, TAutoplayer& replay, TScoreGridRules* grid, int templateId) {
    replay.Tag = 0;
    replay.SetActive(false);
    replay.SetEnabled(false);
    // The replay is already inactive when its grid is taken away. If loading the scores then
    // fails, the list opponent has the grid but keeps its earlier scores.
    HandOpponentGrid(list, replay, grid, false);
    LoadTemplateScores(list, templateId);
}
