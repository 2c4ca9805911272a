/*
 * Hands a page-range request's fields to the "Pages" dialog, over the active window.
 */
#include "reports/ui/KsmReportPrintServices.h"

#include "reports/ui/drtPages.h"

#include <QApplication>

void TReportPrintServices::choosePageRange(ksm::PageRangeRequest& request) {
    TfrmPages::AskPages(request.pages, request.fromPage, request.toPage, QApplication::activeWindow());
}
