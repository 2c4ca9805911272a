/*
 * Builds the web page of a running match, writes it to a local file and keeps the copy on a server
 * up to date. WriteLivePage leads the way: LivePageLines gives the text, the file is replaced, and
 * a job goes to KsmLiveUploader::submit. The uploader runs one job at a time through start() and
 * finished(), with room for one newer page and one to be sent again. Its state is not touched by
 * the worker, which gets copies and reports back through the future watcher.
 */
#include "net/KsmLivePage.h"

#include "data/base/drtUtils_Program.h"
#include "data/objects/drtObjects_Registry.h"
#include "match/KsmVisitAverage.h"
#include "net/drtObjects_Html.h"
#include "net/drtUtils_Net.h"
#include "platform/KsmDurable.h"

#include <QLocale>
#include <QtConcurrent/QtConcurrentRun>

namespace {

struct StyleRow {
    const char* name;
    bool bold;
    int size, width;
    // Red is the lowest byte, the reverse of the order in HTML: 0x0000FF is red and 0xFF0000 blue.
    quint32 background, colour;  // stored colours ($00BBGGRR)
    int align;
};

// The names are the CSS classes that PlayerRow and the heading row put on their cells, so both
// sides have to change together. The rules for "update" and "legset" are written in LivePageLines
// instead.
const StyleRow kStyles[] = {
    {"player", true, 16, 300, 0xFF0000, 0xFFFFFF, 0},  {"left", true, 18, 40, 0x00FFFF, 0x000000, 2},
    {"red", true, 18, 40, 0x00FFFF, 0x0000FF, 2},      {"top", true, 12, 40, 0xFFFFFF, 0x000000, 0},
    {"sm", true, 12, 40, 0xFFFFFF, 0x000000, 2},       {"tons", true, 18, 45, 0x000000, 0xFFFFFF, 2},
    {"avedarts", true, 18, 45, 0x0000FF, 0xFFFFFF, 2},
};

QString Rule(const StyleRow& s) {
    TKsmStyle st(QString::fromLatin1(s.name));
    st.Font.setBold(s.bold);
    st.Font.setPointSize(s.size);
    st.SetWidth(s.width);
    st.SetBackground(s.background);
    st.FontColor = s.colour;
    st.SetAlignment(s.align);
    QString text;
    st.BuildCssRule(text);
    return text;
}

QString Cell(const char* cls, int value) {
    return QStringLiteral(" <td class=\"%1\">%2</td>").arg(QLatin1String(cls)).arg(value);
}

// The cells follow the order of the heading row in LivePageLines, DARTS to LEGS and then SETS; a
// column added here needs its heading there.
void PlayerRow(QStringList& l, const TPData& p, int factor) {
    l << QStringLiteral("<tr>") << Cell("avedarts", p.DartsUsed) << Cell("avedarts", p.Lwat)
      << Cell("tons", p.Tons) << Cell("tons", p.TonPlus) << Cell("tons", p.Maximums)
      << QStringLiteral(" <td class=\"avedarts\">%1</td>").arg(LiveAverageText(p, factor))
      << QStringLiteral(" <td class=\"player\">%1</td>")
             .arg(HtmlText(p.Name) + (p.ToThrow ? QStringLiteral(" *") : QString()))
      << Cell(p.LastScore < 100 ? "left" : "red", p.LastScore) << Cell("left", p.PointsLeft)
      << Cell("legset", p.LegsWon);
    // The SETS heading and the width of the footers go by Player1 alone, so both players need the
    // same SetActive for the rows to match.
    if (p.SetActive) l << Cell("legset", p.SetsWon);
    l << QStringLiteral("</tr>");
}

QString UpdatedText(const QDateTime& t) {
    QLocale loc;
    QString timeFormat = loc.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t'));  // the zone follows as "GMT +n"
    // Taking out the zone letter leaves a blank behind, "HH:mm:ss t" becoming "HH:mm:ss ", hence
    // the trimming.
    return loc.toString(t.date(), QLocale::ShortFormat) + QLatin1Char(' ') + loc.toString(t.time(), timeFormat.trimmed()) +
           QLatin1Char(' ') + GmtOffsetText();
}

} // namespace

QString LiveAverageText(const TPData& p, int factor) {
    // The factor works as a switch: 3 sets the flag, and any other value, 2 included, counts like
    // 1.
    return VisitAverageText(p.TotalPoints, p.TotalDarts, factor == 3);
}

QStringList LivePageLines(const TFTPMsgRecord& r) {
    const int columns = r.Player1.SetActive ? 11 : 10;
    QStringList l;
    // The refresh tag makes the browser load the page again after 13 seconds, which is how a
    // viewer gets to see a new upload.
    l << QStringLiteral("<HEAD>\r\n<META HTTP-EQUIV=\"REFRESH\" CONTENT=\"13\"  URL=\"") +
             HtmlText(r.Ftp.PageFileName()) + QStringLiteral("\">\r\n")
      << QStringLiteral("<META HTTP-EQUIV=\"Pragma\" CONTENT=\"no-cache\">\r\n") << QStringLiteral("</head>");
    l << QStringLiteral("<style type=\"text/css\">");
    {
        TKsmStyle update(QStringLiteral("update"));
        update.Font.setPointSize(12);
        update.SetAlignment(2);
        QString text;
        update.BuildCssRule(text);
        l << text;
    }
    l << QStringLiteral("table {") << QStringLiteral("font-family:  Helvetica, sans-serif;")
      << QStringLiteral("empty-cells: show;") << QStringLiteral("width: 640;") << QStringLiteral("padding: 1;")
      << QStringLiteral("border-collapse: collapse;") << QStringLiteral("}");
    for (const StyleRow& s : kStyles) l << Rule(s);
    l << QStringLiteral("td.legset") << QStringLiteral("{") << QStringLiteral("\tfont-weight: bold;")
      << QStringLiteral("\ttext-align:center;") << QStringLiteral("\twidth: 40;") << QStringLiteral("}");
    l << QStringLiteral("</style>");
    l << QStringLiteral("<table border=\"1\" rules=\"none\" frame=\"box\">")
      << QStringLiteral("<caption><h3>") + HtmlText(r.Header) + QStringLiteral("</h3></caption>");
    l << QStringLiteral("<tr>") << QStringLiteral(" <td class=\"sm\" width=40>DARTS</td>")
      << QStringLiteral(" <td class=\"sm\" width=40>LWAT</td>") << QStringLiteral(" <td class=\"sm\">TONS</td>")
      << QStringLiteral(" <td class=\"sm\">TON+</td>") << QStringLiteral(" <td class=\"sm\">180</td>")
      << QStringLiteral(" <td class=\"sm\" width=50>AVE</td>")
      << QStringLiteral(" <td class=\"top\" width=300>PLAYERS</td>")
      << QStringLiteral(" <td class=\"sm\" width=40 align=\"center\">SCORE</td>")
      << QStringLiteral(" <td class=\"sm\" width=40 align=\"center\">LEFT</td>")
      << QStringLiteral(" <td class=\"sm\" width=40 align=\"center\">LEGS</td>");
    if (columns == 11) l << QStringLiteral(" <td class=\"top\" width=40 align=\"center\">SETS</td>");
    l << QStringLiteral("</tr>");
    PlayerRow(l, r.Player1, r.AverageFactor);
    PlayerRow(l, r.Player2, r.AverageFactor);
    // Takes text that is already escaped, since the link below passes markup. A caller with plain
    // text has to run it through HtmlText first.
    auto footer = [&](const QString& escapedText) {
        l << QStringLiteral("<tr>")
          << QStringLiteral(" <td class=\"update\" colspan=\"%1\" align=\"center\">").arg(columns) + escapedText +
                 QStringLiteral("</td>")
          << QStringLiteral("</tr>");
    };
    if (!r.DartsText.isEmpty()) footer(QStringLiteral("Darts: ") + HtmlText(r.DartsText));
    if (!r.Message.isEmpty()) footer(HtmlText(r.Message));
    const QString site = HtmlText(ProductWebAddress());
    footer(QStringLiteral("<a href=\"http://%1\">%1</a>").arg(site));
    footer(QStringLiteral("Updated: ") + HtmlText(UpdatedText(r.Time)));
    l << QStringLiteral("</table>");
    return l;
}

// ---- upload ------------------------------------------------------------------------

QString LiveUploadStatusText(const TFtpUploadResult& r, const QDateTime& when) {
    const QString at = when.toString(QStringLiteral("hh:mm:ss"));
    if (r.Stored && r.Encrypted) return QStringLiteral("Last upload %1, encrypted (TLS).").arg(at);
    if (r.Stored) return QStringLiteral("Last upload %1, unencrypted FTP: the password went readable.").arg(at);
    if (r.PlainRefused)
        return QStringLiteral("The last upload failed (%1): the server offers no encryption and \"Allow "
                              "unencrypted FTP\" is off.")
            .arg(at);
    if (!r.Failure.isEmpty()) return QStringLiteral("The last upload failed (%1): %2.").arg(at, r.Failure);
    return QStringLiteral("The last upload failed (%1).").arg(at);
}

KsmLiveUploader::KsmLiveUploader(QObject* parent) : QObject(parent) {
    // Through a temporary name: whoever watches reads the old page whole until
    // the new one is.
    Upload = [](const TLiveUpload& j) {
        return UploadFileResult(j.User, j.Password, j.Host, j.File, j.Dir, true, j.AllowPlain, true);
    };
    m_retryTimer = new QTimer(this);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, [this] {
        // m_retry stays set while the page is being sent again, so retrying() remains true until
        // finished() or stopRetrying() clears it.
        if (m_retry && !m_running) start(*m_retry);
    });
    connect(&m_watcher, &QFutureWatcher<TFtpUploadResult>::finished, this, &KsmLiveUploader::finished);
}

// A running upload finishes on its own: it holds copies only.
KsmLiveUploader::~KsmLiveUploader() = default;

void KsmLiveUploader::finished() {
    m_running = false;
    const TFtpUploadResult result = m_watcher.result();
    // A newer page, waiting or to come, takes the place of one that failed.
    m_retry.reset();
    if (result.Stored) {
        m_failures = 0;
    } else if (!result.Lasting && !m_waiting) {
        m_retry = m_current;
        // With the default pauses, failures in a row wait 5, 10, 20 and 30 seconds, then 30 each
        // time. The count goes back to 0 when a page is stored, not when a newer one is submitted.
        // The empty test is needed because last() requires an entry.
        const int delay = RetryDelaysMs.isEmpty() ? 0 : RetryDelaysMs.value(m_failures, RetryDelaysMs.last());
        ++m_failures;
        m_retryTimer->start(delay);
    }
    emit uploaded(result, QDateTime::currentDateTime());
    if (m_waiting) {
        // Copied out before the reset, because start() takes a reference and would otherwise read
        // a destroyed job.
        const TLiveUpload next = *m_waiting;
        m_waiting.reset();
        start(next);
    }
}

void KsmLiveUploader::submit(const TLiveUpload& job) {
    stopRetrying();
    if (m_running) {
        // Overwrites a page that was already waiting: with page 1 uploading, handing over 2 and
        // then 3 sends 1 and 3.
        m_waiting = job;
        return;
    }
    start(job);
}

void KsmLiveUploader::stopRetrying() {
    m_retry.reset();
    m_retryTimer->stop();
}

void KsmLiveUploader::start(const TLiveUpload& job) {
    m_running = true;
    m_retryTimer->stop();
    // Kept so that finished() knows which page to send again.
    m_current = job;
    // The worker gets its own copy of the function and the job and does not refer to this object,
    // which may be destroyed while the upload runs.
    const auto upload = Upload;
    m_watcher.setFuture(QtConcurrent::run([upload, job] { return upload(job); }));
}

bool WriteLivePage(const TFTPMsgRecord& r, KsmLiveUploader* uploader) {
    const QString path = ProgramDir() + r.Ftp.PageFileName();
    QByteArray bytes;
    for (const QString& line : LivePageLines(r)) bytes += line.toUtf8() + "\r\n";
    // Without a written file there is nothing to send, because the job carries the path and not
    // the bytes. The result tells about the file alone; how the upload went comes later with
    // uploaded().
    if (!ksm::WriteWholeFile(path, bytes)) return false;
    if (r.Upload && r.Ftp.IsComplete() && uploader)
        uploader->submit({r.Ftp.FUser, r.Ftp.FPassword, r.Ftp.FHost, r.Ftp.FPath, path, r.Ftp.FAllowPlain});
    return true;
}
