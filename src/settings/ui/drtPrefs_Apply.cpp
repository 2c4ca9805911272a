/*
 * Carries a changed preference into the X01 scoring windows that are already open. The control's
 * name is looked up in a table of rules, and the rule found is run on the windows taken from the
 * window registry. A rule gets no new value as an argument: where it needs one, it reads it back
 * from the settings model through value() or colour(), so a setting has to be stored before it is
 * applied. F-key presets bypass the table; the windows are told to load them again.
 */
#include "settings/ui/drtPrefs_Apply.h"

#include "controls/THLabel.h"
#include "match/KmMessages.h"
#include "match/ui/drtMain.h"
#include "platform/KsmMessages.h"
#include "settings/KsmPrefs.h"

namespace ksm::prefs {

namespace {

// A name the model does not know gives an empty QVariant, which toInt() turns into 0 and toBool()
// into false.
QVariant value(const char* control) {
    const Setting* s = Find(QString::fromLatin1(control));
    return s ? Read(*s) : QVariant();
}
QColor colour(const char* control) {
    const Setting* s = Find(QString::fromLatin1(control));
    return s ? ReadColour(*s) : QColor();
}

// Some rules merely assign a field, such as TonColor or PerSetStats, so the repaint is requested
// here, once f has run on the grid.
void forGrids(TfrmMain& w, const std::function<void(TScoreGrid&)>& f) {
    for (TScoreGrid* g : {w.strScore1, w.strScore2}) {
        f(*g);
        g->viewport()->update();
    }
}

// The four colours of one label group (legs and sets: Id 100, statistics:
// Id 1000): header background, header font, background, font.
void colourLabels(TfrmMain& w, int id, const char* header, const char* headerFont, const char* back,
                  const char* font) {
    w.ColorLabelHeadersById(colour(header), id, true);
    w.ColorLabelHeadersById(colour(headerFont), id, false);
    w.ColorLabelsById(colour(back), id, true);
    w.ColorLabelsById(colour(font), id, false);
}

using Apply = void (*)(TfrmMain&);
struct Rule {
    const char* controls;  // space-separated control names sharing the rule
    Apply apply;
};

// Apply is a plain function pointer, so the outer lambdas must capture nothing. Where several
// controls share an entry, a change to one sends the whole group again.
const Rule kRules[] = {
    {"clDivider", [](TfrmMain& w) { forGrids(w, [](TScoreGrid& g) { g.SetDividerColor(colour("clDivider")); }); }},
    {"clScores", [](TfrmMain& w) { forGrids(w, [](TScoreGrid& g) { g.SetScoreColor(colour("clScores")); }); }},
    {"clTons", [](TfrmMain& w) { forGrids(w, [](TScoreGrid& g) { g.TonColor = colour("clTons"); }); }},
    {"clLeft", [](TfrmMain& w) { forGrids(w, [](TScoreGrid& g) { g.SetLeftColor(colour("clLeft")); }); }},
    {"clMax", [](TfrmMain& w) { forGrids(w, [](TScoreGrid& g) { g.SetMaxColor(colour("clMax")); }); }},
    {"spMax",
     [](TfrmMain& w) { forGrids(w, [](TScoreGrid& g) { g.SetMaxValueFrom(value("spMax").toInt()); }); }},
    {"cmbDivider",
     [](TfrmMain& w) { forGrids(w, [](TScoreGrid& g) { g.SetShowDivider(value("cmbDivider").toBool()); }); }},
    {"spRows", [](TfrmMain& w) {
         // The row count is set before UpdateLayout, so that the layout is worked out with the new
         // number.
         forGrids(w, [](TScoreGrid& g) {
             g.SetVisibleRows(value("spRows").toInt());
             g.UpdateLayout();
         });
     }},
    {"chkAve3",
     [](TfrmMain& w) { forGrids(w, [](TScoreGrid& g) { g.SetShow3dartAverage(value("chkAve3").toBool()); }); }},
    {"chkInd", [](TfrmMain& w) { forGrids(w, [](TScoreGrid& g) { g.PerSetStats = value("chkInd").toBool(); }); }},
    {"cmbAveSize", [](TfrmMain& w) { w.SetAverageSize(value("cmbAveSize").toInt()); }},
    {"chkShowAve", [](TfrmMain& w) { w.ShowAverages(value("chkShowAve").toBool()); }},
    {"cmbSound", [](TfrmMain& w) { w.SetUseSpeech(value("cmbSound").toBool()); }},
    {"chkBull", [](TfrmMain& w) { w.Match().BullNotice = value("chkBull").toBool(); }},
    {"chkSound", [](TfrmMain& w) { w.Match().SoundOn = value("chkSound").toBool(); }},
    {"chkRegDbl", [](TfrmMain& w) { w.Match().RegisterDoubles = value("chkRegDbl").toBool(); }},
    {"chkTotalwon", [](TfrmMain& w) { w.SetCountyTotalsVisible(value("chkTotalwon").toBool()); }},
    {"cmbAlign", [](TfrmMain& w) { w.AlignStatsPanels(value("cmbAlign").toInt()); }},
    {"cmbWallpaper", [](TfrmMain& w) { w.SetWallpaperMode(value("cmbWallpaper").toInt()); }},
    {"txtWallpaper", [](TfrmMain& w) { w.SetScoreWindowWallpaper(value("txtWallpaper").toString(), -1); }},
    {"clLegset clFontHls clBackLS clFontLs",
     [](TfrmMain& w) { colourLabels(w, 100, "clLegset", "clFontHls", "clBackLS", "clFontLs"); }},
    {"clHstats clFontStats clBackStats clStatFont",
     [](TfrmMain& w) { colourLabels(w, 1000, "clHstats", "clFontStats", "clBackStats", "clStatFont"); }},
    {"clBackTop clBackM clBackL clBackR", [](TfrmMain& w) {
         w.SetAreaColours(colour("clBackTop"), colour("clBackM"), colour("clBackL"), colour("clBackR"));
     }},
    {"chkDunk", [](TfrmMain& w) { w.SetDunkSound(value("chkDunk").toBool()); }},
    {"chkTie", [](TfrmMain& w) { w.OfferTieBreak(); }},
};

// The list is split and compared by whole names because some names contain others: a substring
// search for "clBackL" would stop at the earlier entry holding "clBackLS" and colour the labels
// instead of the areas.
const Rule* ruleFor(const QString& control) {
    for (const Rule& r : kRules)
        if (QString::fromLatin1(r.controls).split(QLatin1Char(' ')).contains(control)) return &r;
    return nullptr;
}

} // namespace

// The cast drops a handle whose window is gone or is not a TfrmMain, so the list holds no null
// pointers. It is a snapshot that does not own the windows, so fetch it anew for each use.
QList<TfrmMain*> OpenX01Windows() {
    QList<TfrmMain*> out;
    for (WindowHandle h : WindowRegistry::byTag(KM_TAG_X01))
        if (auto* w = dynamic_cast<TfrmMain*>(WindowRegistry::find(h))) out.append(w);
    return out;
}

void ApplyToOpenWindows(const QString& control) {
    const Rule* r = ruleFor(control);
    if (!r) return;
    for (TfrmMain* w : OpenX01Windows()) r->apply(*w);
}

void ReloadFunctionKeys() {
    for (TfrmMain* w : OpenX01Windows()) w->LoadFunctionKeys();
}

} // namespace ksm::prefs
