/*
 * Holds the one print service in a function-local static that is never null, so printServices()
 * dereferences it without a check. A quiet service fills the slot until setPrintServices() swaps
 * another in. The scripted service takes its answers from two queues, one per dialog, and records
 * each request as it stands after the answer.
 */
#include "platform/KsmPrintServices.h"

#include <algorithm>

namespace ksm {

namespace {

class QuietPrintServices : public PrintServices {
public:
    bool printerInstalled() override { return true; }
    bool choosePrinter(PrintRequest&) override { return false; }
};

std::unique_ptr<PrintServices>& currentPrintServices() {
    static std::unique_ptr<PrintServices> s = std::make_unique<QuietPrintServices>();
    return s;
}

} // namespace

void PrintServices::choosePageRange(PageRangeRequest& request) {
    request.fromPage = 1;
    request.toPage = std::max(1, request.pages);
}

// From is clamped first because it is then the lower bound for To: with 5 pages, 7 to 3 becomes 5
// to 5. A page count of 0 or less counts as 1, which keeps the bounds in order for std::clamp.
void ClampPageRange(PageRangeRequest& request) {
    const int last = std::max(1, request.pages);
    request.fromPage = std::clamp(request.fromPage, 1, last);
    request.toPage = std::clamp(request.toPage, request.fromPage, last);
}

PrintServices& printServices() { return *currentPrintServices(); }

std::unique_ptr<PrintServices> setPrintServices(std::unique_ptr<PrintServices> services) {
    if (!services) services = std::make_unique<QuietPrintServices>();
    std::swap(currentPrintServices(), services);
    return services;
}

void ScriptedPrintServices::answerDialog(bool accept, int fromPage, int toPage) {
    m_answers.append({accept, fromPage, toPage});
}

bool ScriptedPrintServices::printerInstalled() {
    ++m_queries;
    return m_installed;
}

bool ScriptedPrintServices::choosePrinter(PrintRequest& request) {
    Answer a{true, 0, 0};
    if (!m_answers.isEmpty()) a = m_answers.takeFirst();
    if (a.accept) {
        request.fromPage = a.from;
        request.toPage = a.to;
    }
    m_requests.append(request);
    return a.accept;
}

void ScriptedPrintServices::answerPages(int fromPage, int toPage) { m_pageAnswers.append({fromPage, toPage}); }

void ScriptedPrintServices::choosePageRange(PageRangeRequest& request) {
    PrintServices::choosePageRange(request);
    if (!m_pageAnswers.isEmpty()) {
        const auto [from, to] = m_pageAnswers.takeFirst();
        request.fromPage = from;
        request.toPage = to;
        ClampPageRange(request);
    }
    m_pageRequests.append(request);
}

ScriptedPrintServices& installScriptedPrintServices() {
    auto p = std::make_unique<ScriptedPrintServices>();
    ScriptedPrintServices& ref = *p;
    // The previous service is destroyed here, as the returned pointer is dropped; `ref` stays good
    // because moving the pointer does not move the object.
    setPrintServices(std::move(p));
    return ref;
}

} // namespace ksm
