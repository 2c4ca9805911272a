#pragma once
// Small ranking pages as the federation's site lays them out: a rank cell,
// a name cell and a country cell of the page's widths, three more lines a row.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

inline QString RankingPageText(const QList<QPair<QString, QString>>& rows, int nameWidth = 192,
                               int countryWidth = 287) {
    QString page = QStringLiteral("<HTML><HEAD><TITLE>Ranking</TITLE></HEAD><BODY>\r\n<TABLE>\r\n");
    for (int i = 0; i < rows.size(); ++i) {
        page += QStringLiteral("<TR><TD WIDTH=40><FONT FACE=\"Arial\" COLOR=#800000>%1</FONT></TD>\r\n").arg(i + 1);
        page += QStringLiteral("<TD WIDTH=%1><FONT FACE=\"Arial\" COLOR=#800000>%2</FONT></TD>\r\n")
                    .arg(nameWidth)
                    .arg(rows[i].first);
        page += QStringLiteral("<TD WIDTH=%1><FONT FACE=\"Arial\" COLOR=#800000>%2</FONT></TD>\r\n")
                    .arg(countryWidth)
                    .arg(rows[i].second);
        page += QStringLiteral("<TD WIDTH=60><FONT FACE=\"Arial\">%1</FONT></TD>\r\n").arg(1000 - i);
        page += QStringLiteral("<TD WIDTH=60><FONT FACE=\"Arial\">12</FONT></TD>\r\n</TR>\r\n");
    }
    page += QStringLiteral("</TABLE>\r\n</BODY></HTML>\r\n");
    return page;
}

inline QByteArray HttpOk(const QByteArray& body, const QByteArray& contentType = "text/html") {
    return "HTTP/1.0 200 OK\r\nContent-Type: " + contentType + "\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}
