/*
 * Runs one case of this same test program as a child process and kills it at an instant the case
 * picks. The parent passes the instant in an environment variable and reads the child's output
 * until a marker line comes; the child prints that line with its report, then blocks on its
 * standard input. What follows the marker is the parent's result, and the match rows left in the
 * database can then be compared as text.
 */
#include "support/KsmKilledChild.h"

#include "data/db/KsmSql.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr char kKillAtVariable[] = "KSM_TEST_KILL_AT";
// The line a child writes when it is where its parent kills it.
constexpr char kKillMeLine[] = "KILL ME NOW: ";

} // namespace

namespace ksmtest {

QString KillPoint() { return qEnvironmentVariable(kKillAtVariable); }

void WaitToBeKilled(const QString& report) {
    // The leading line break keeps the marker off a line already begun. The flush has to follow,
    // because output to a pipe is buffered and the parent would wait in vain.
    std::printf("\n%s%s\n", kKillMeLine, qPrintable(report));
    std::fflush(stdout);
    (void)std::getchar();  // the parent holds stdin open until it kills
    // Reached when the input ends, as when the parent is gone: no destructor or exit handler runs.
    std::_Exit(3);
}

QString RunChildUntilKilled(const QString& testCase, const QString& killAt, const QString& folder) {
    if (!QDir().mkpath(folder)) {
        ADD_FAILURE() << "cannot make " << folder.toStdString();
        return {};
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kKillAtVariable), killAt);
    env.insert(QStringLiteral("TMPDIR"), folder);  // its folders below the parent's
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + testCase});
    if (!child.waitForStarted(30000)) {
        ADD_FAILURE() << "the child did not start: " << child.errorString().toStdString();
        return {};
    }
    QByteArray out;
    QDeadlineTimer deadline(180000);
    // A child that ends early or stays silent for three minutes leaves the loop too; the missing
    // marker is reported below.
    while (!out.contains(kKillMeLine) && !deadline.hasExpired() && child.state() == QProcess::Running) {
        child.waitForReadyRead(200);
        out += child.readAllStandardOutput();
    }
    out += child.readAllStandardOutput();
    child.kill();
    child.waitForFinished(30000);
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "killed, not ended";
    out += child.readAllStandardError();
    const qsizetype at = out.indexOf(kKillMeLine);
    if (at < 0) {
        ADD_FAILURE() << "the child never reported:\n" << out.toStdString();
        return {};
    }
    // sizeof counts the closing zero of the literal, hence the 1 taken off.
    const qsizetype from = at + qsizetype(sizeof(kKillMeLine)) - 1;
    return QString::fromLocal8Bit(out.mid(from, out.indexOf('\n', from) - from));
}

std::string StoredMatchRows(const QSqlDatabase& db) {
    QStringList out;
    for (const char* table : {"SingleStats", "DartsOut", "SavedLegs", "Matchlog", "Restore", "Hits"}) {
        KsmQuery q(db);
        q.run(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QLatin1String(table)));
        while (q.next()) {
            const QSqlRecord r = q.raw().record();
            QStringList cols;
            // Columns with "date" in their name would differ from run to run.
            for (int i = 0; i < r.count(); ++i)
                if (!r.fieldName(i).contains(QLatin1String("date"), Qt::CaseInsensitive))
                    cols << r.fieldName(i) + QLatin1Char('=') + q.value(i).toString();
            out << QLatin1String(table) + QLatin1Char(' ') + cols.join(QLatin1Char(' '));
        }
    }
    return out.join(QLatin1Char('\n')).toStdString();
}

} // namespace ksmtest
