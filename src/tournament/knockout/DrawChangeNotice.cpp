/*
 * Keeps one process-wide list of draw listeners, keyed by rising ids, and passes each change
 * through it synchronously. Subscribing hands back an object that holds the id, and destroying or
 * overwriting that object takes the listener out. Each call to a listener or window runs behind a
 * guard that turns an exception into an error box, so one failure does not stop the rest.
 */
#include "tournament/knockout/DrawChangeNotice.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "match/KmMessages.h"

#include <QString>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Runs `tell`; what it throws is shown in a box, and the caller goes on.
template <class Tell>
void ShownIfFailing(Tell&& tell, const QString& fallback) {
    try {
        tell();
    } catch (const DbError& e) {
        ShowError(e.text());
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError(fallback);
    }
}

// Ids are counted up before use, so the first is 1 and 0 can mean "no subscription".
struct TListeners {
    std::map<int, TDrawChangeNotice::TListener> ById;
    int Next = 0;
};

TListeners& Listeners() {
    static TListeners listeners;
    return listeners;
}

} // namespace

TDrawChangeNotice::TSubscription& TDrawChangeNotice::TSubscription::operator=(TSubscription&& other) noexcept {
    // Without this test a self-move would erase its own listener.
    if (this != &other) {
        if (m_id) Listeners().ById.erase(m_id);
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

TDrawChangeNotice::TSubscription::~TSubscription() {
    if (m_id) Listeners().ById.erase(m_id);
}

TDrawChangeNotice::TSubscription TDrawChangeNotice::Subscribe(TListener listener) {
    TListeners& all = Listeners();
    const int id = ++all.Next;
    all.ById.emplace(id, std::move(listener));
    return TSubscription(id);
}

void TDrawChangeNotice::Tell(const TDrawChange& change) {
    // A subscriber may close (and so unsubscribe) itself or another while it
    // is told: the ids are taken first, and each is looked up when its turn comes.
    std::vector<int> ids;
    for (const auto& [id, listener] : Listeners().ById) ids.push_back(id);
    for (auto it = ids.crbegin(); it != ids.crend(); ++it) {
        const auto found = Listeners().ById.find(*it);
        if (found == Listeners().ById.end()) continue;
        // The copy keeps the callable alive while it runs, even if it unsubscribes itself and its
        // map entry is erased.
        const TListener listener = found->second;
        ShownIfFailing([&] { listener(change); }, QStringLiteral("A window could not show the changed draw."));
    }
}

void SendDrawResultMessages(ksm::WindowHandle to, const TDrawChange& change) {
    const QString fallback =
        QStringLiteral("A tournament window could not take the result of match %1.").arg(change.MatchId);
    // Each value keeps only its low 16 bits: 3 stays 3, but 65537 would arrive as 1.
    const ksm::MsgParam score =
        ksm::MakeLParam(static_cast<quint16>(change.Left), static_cast<quint16>(change.Right));
    ShownIfFailing([&] { ksm::SendMessage(to, KM_DRAWRESULT, change.MatchId, score); }, fallback);
    ShownIfFailing([&] { ksm::SendMessage(to, KM_ROUNDROBINRESULT, change.MatchId, 0); }, fallback);
}
