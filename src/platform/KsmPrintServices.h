#pragma once
// The one service through which the program reaches the printer's dialogs:
// whether a printer can be used, and the print dialog with its page range.
// The desktop one (platform/ui/KsmDesktopPrintServices.h) shows Qt's print
// dialog for the program's printer; tests install a scripted one that
// records every request and gives the answers the test set.

#include <QList>
#include <QString>
#include <memory>
#include <utility>

namespace ksm {

struct PrintRequest {
    QString caption;          // the dialog's caption; empty for the default
    int minPage = 1;          // the pages the report can print;
    int maxPage = 0;          //   maxPage 0: no page range is offered
    bool landscape = false;   // in: the report's orientation; out: the one chosen
    // Out: the page range chosen (0 and 0 = every page) and the copies.
    int fromPage = 0;
    int toPage = 0;
    int copies = 1;
};

// The pages of a print the user picks before it is printed or previewed
// (a knock-out draw sheet, a range of assignment cards).
struct PageRangeRequest {
    int pages = 1;     // in: the highest page
    int fromPage = 1;  // out: the range chosen, 1 <= fromPage <= toPage <= pages
    int toPage = 1;
};

class PrintServices {
public:
    virtual ~PrintServices() = default;
    // True when the program can print. The desktop always answers yes: its
    // print dialog offers a PDF file when no printer is set up.
    virtual bool printerInstalled() = 0;
    // The print dialog; false when it was cancelled (nothing is printed).
    virtual bool choosePrinter(PrintRequest& request) = 0;
    // The "Pages" dialog (From 1, To the last page). It cannot be cancelled:
    // it always hands back a range. Without a dialog: every page.
    virtual void choosePageRange(PageRangeRequest& request);
};

// Brings a chosen range within 1..pages, From never above To.
void ClampPageRange(PageRangeRequest& request);

// The installed service. Before one is installed a quiet one answers that a
// printer is installed and cancels every dialog.
PrintServices& printServices();
// Installs a service (ownership taken); returns the previous one.
std::unique_ptr<PrintServices> setPrintServices(std::unique_ptr<PrintServices> services);

// The test form: answers from what the test set, records every request.
class ScriptedPrintServices : public PrintServices {
public:
    void setPrinterInstalled(bool installed) { m_installed = installed; }
    // Answers for the coming dialogs, in order; with none queued a dialog is accepted for every page.
    void answerDialog(bool accept, int fromPage = 0, int toPage = 0);
    const QList<PrintRequest>& requests() const { return m_requests; }
    // Ranges for the coming "Pages" dialogs, in order (kept within the
    // request's pages); with none queued every page.
    void answerPages(int fromPage, int toPage);
    const QList<PageRangeRequest>& pageRequests() const { return m_pageRequests; }
    int installedQueries() const { return m_queries; }

    bool printerInstalled() override;
    bool choosePrinter(PrintRequest& request) override;
    void choosePageRange(PageRangeRequest& request) override;

private:
    struct Answer {
        bool accept;
        int from;
        int to;
    };
    bool m_installed = true;
    int m_queries = 0;
    QList<Answer> m_answers;
    QList<PrintRequest> m_requests;
    QList<std::pair<int, int>> m_pageAnswers;
    QList<PageRangeRequest> m_pageRequests;
};

// Installs a fresh scripted service and returns it (owned by the service slot).
ScriptedPrintServices& installScriptedPrintServices();

} // namespace ksm
