// ProgramStart/Cpu: the CPU of a start of the program itself (bin/kestrum,
// a process of its own, as a user starts it) until its main window is
// shown on an existing database and it waits for the user: the club's
// (1,100 players, 10,758 matches; Cpu/Club) and the same with a national
// register of 100,000 players (Cpu/Register100k). The program shows its
// splash for 4 seconds before the main window opens the database, so its
// start is over at the second rest, not during the splash. Paired start by
// start with the main window of its kind (bin/main_window: a main window
// with an MDI area, the program's menu bar titles and a status bar of
// panels with a text, in the program's style; no splash, no database),
// started while the program's splash stands, and shown maximized as the
// program shows its own by default. The splash, its faces, the database
// open and the version check are the program's own cost and stay inside
// the target. Both are watched from outside alike:
// once every thread of the process sleeps and its CPU stands still, it is
// killed and its whole CPU (every thread, loading included) taken from the
// kernel's account of it. After each kill the database's header is masked
// again, as a closing program leaves it.
// ProgramStart/CpuMainWindow times the main window alone and
// ProgramStart/CpuBareWindow a bare window (an MDI area, nothing else), for
// the table.
//
// ProgramStart/ExistingDatabase: a start of the program on an existing
// database, counting the files it writes. The steps of main() run in this process (instance lock, main
// window, show); inotify watches every folder the program writes to. Lock
// files and the 16-byte headers of the databases it opens (restored at
// open, masked again at close) are counted apart: everything else is a
// write a start with nothing to change should not make.

#include "BenchEnv.h"
#include "BenchMatchData.h"
#include "BenchTargets.h"

#include "app/drtMdiMain.h"
#include "data/db/KsmConnection.h"
#include "data/db/drtUpgrade.h"
#include "data/db/KsmSql.h"
#include "platform/KsmInstance.h"
#include "platform/KsmScriptedPrompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <csignal>
#include <functional>
#include <cstdio>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
class FileWatch {
public:
    explicit FileWatch(const QString& root) : m_fd(inotify_init1(IN_NONBLOCK)) {
        add(root);
        QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) add(it.next());
    }
    ~FileWatch() { close(m_fd); }
    // Events since the watch began: "file name" -> count, per kind.
    void drain() {
        alignas(inotify_event) char buf[64 * 1024];
        for (;;) {
            const ssize_t n = read(m_fd, buf, sizeof buf);
            if (n <= 0) break;
            for (char* p = buf; p < buf + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                const QString name =
                    QDir::cleanPath(m_dirs.value(e->wd) + QLatin1Char('/') + QString::fromLocal8Bit(e->len ? e->name : ""));
                if (e->mask & IN_ISDIR) {
                    if (e->mask & IN_CREATE) {
                        ++writes[name];  // a new folder is a change too
                        add(name);
                    }
                } else if (e->mask & (IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_ATTRIB)) {
                    ++writes[name];
                }
                p += sizeof(inotify_event) + e->len;
            }
        }
    }
    QHash<QString, int> writes;

private:
    void add(const QString& dir) {
        const int wd = inotify_add_watch(m_fd, QFile::encodeName(dir).constData(),
                                         IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_ATTRIB);
        if (wd >= 0) m_dirs.insert(wd, dir);
    }
    int m_fd;
    QHash<int, QString> m_dirs;
};

// main() up to the event loop, then the window's own close.
void startOnce() {
    ksm::SingleInstance instance;
    if (!instance.acquire()) return;
    TfrmMDImain w(QStringList{});
    w.show();
    QCoreApplication::processEvents();
}

QByteArray withoutHeader(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().mid(16);
}

void StartWrites(benchmark::State& state) {
    BenchEnv env;
    const QString root = QDir::cleanPath(env.path(QString())) + QLatin1Char('/');
    QDir().mkpath(root + QStringLiteral("run"));
    QFile::setPermissions(root + QStringLiteral("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(root + QStringLiteral("templates"));
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR"), oldTemplates = qgetenv("XDG_TEMPLATES_DIR");
    qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("run")).toLocal8Bit());
    qputenv("XDG_TEMPLATES_DIR", (root + QStringLiteral("templates")).toLocal8Bit());
    // The first start makes the database, the settings and the template.
    startOnce();
    double other = 0, locks = 0, header = 0;
    for (auto _ : state) {
        // The databases as they are: a database file whose bytes after the
        // header did not change was only unmasked or masked.
        QHash<QString, QByteArray> before;
        QDirIterator files(root, {QStringLiteral("*.ksm"), QStringLiteral("*.mdb")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString f = QDir::cleanPath(files.next());
            before.insert(f, withoutHeader(f));
        }
        FileWatch watch(root);
        {
            ksm::SingleInstance instance;
            instance.acquire();
            TfrmMDImain w(QStringList{});
            w.show();
            QCoreApplication::processEvents();
            watch.drain();  // the start is over; closing (masking the file) is not counted
            for (auto it = watch.writes.cbegin(); it != watch.writes.cend(); ++it) {
                if (it.key().endsWith(QLatin1String(".lock"))) {
                    locks += it.value();
                } else if (before.contains(it.key()) && withoutHeader(it.key()) == before.value(it.key())) {
                    header += it.value();
                } else {
                    other += it.value();
                    if (g_smoke || state.iterations() == 0)
                        std::fprintf(stderr, "start wrote %s (%d)\n", qPrintable(it.key()), it.value());
                }
            }
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["file_writes"] = other / n;
    state.counters["lock_writes"] = locks / n;
    state.counters["header_writes"] = header / n;
    // Lock files and the headers are shown beside the files that count.
    DeclareTargets(state, {CounterLimit("file_writes", 0), CounterShown("lock_writes"), CounterShown("header_writes")});
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
    qputenv("XDG_TEMPLATES_DIR", oldTemplates);
}
// The process's threads: CPU nanoseconds of those alive, and whether any
// runs or waits for the disk.
struct ThreadsNow {
    qint64 cpuNs = 0;
    bool busy = false;
};

ThreadsNow ReadThreads(pid_t pid) {
    ThreadsNow now;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& t : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile sched(tasks + QLatin1Char('/') + t + QStringLiteral("/schedstat"));
        if (sched.open(QIODevice::ReadOnly)) now.cpuNs += sched.readAll().split(' ').value(0).toLongLong();
        QFile stat(tasks + QLatin1Char('/') + t + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');  // the name may hold spaces
        const char state = close >= 0 && close + 2 < line.size() ? line[close + 2] : 'R';
        if (state == 'R' || state == 'D') now.busy = true;
    }
    return now;
}

// Starts `program` with `args` and, once it waits for the user, kills it:
// the CPU seconds of its whole run, or -1. It waits at a rest: every thread
// asleep, less than a tenth of a millisecond of CPU over 100 ms. With
// `rests` of 2 the first rest is a pause that the start itself ends (the
// program's splash stands 4 seconds doing nothing, and only then is the
// main window shown and the database opened): the start is over at the
// rest after it has woken again. `atFirstRest` runs during that pause.
double StartUntilIdle(const QString& program, const QStringList& args, int rests = 1,
                      const std::function<bool()>& atFirstRest = {}) {
    std::vector<QByteArray> argv8{QFile::encodeName(program)};
    for (const QString& a : args) argv8.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& a : argv8) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    constexpr int kQuietPolls = 20;  // 5 ms each
    // Woken from a pause: more CPU since it than any number of idle
    // wake-ups of a few seconds take, less than the shortest work a window
    // does when shown.
    constexpr qint64 kWokenNs = 3000000;
    int quiet = 0, rested = 0;
    bool ok = true;
    qint64 lastNs = -1, pauseNs = -1;
    QElapsedTimer clock;
    clock.start();
    while (rested < rests && clock.elapsed() < 60000) {
        usleep(5000);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return -1;  // it ended on its own: no start
        const ThreadsNow now = ReadThreads(pid);
        if (pauseNs >= 0) {
            // In the pause: nothing counts until the start goes on.
            if (now.cpuNs - pauseNs < kWokenNs) continue;
            pauseNs = -1;
            lastNs = -1;
        }
        quiet = !now.busy && lastNs >= 0 && now.cpuNs - lastNs < 100000 / kQuietPolls ? quiet + 1 : 0;
        lastNs = now.cpuNs;
        if (quiet < kQuietPolls) continue;
        quiet = 0;
        if (++rested < rests) {
            pauseNs = now.cpuNs;
            if (rested == 1 && atFirstRest) ok = atFirstRest() && ok;
        }
    }
    kill(pid, SIGKILL);
    int status = 0;
    rusage u{};
    if (wait4(pid, &status, 0, &u) != pid || rested < rests || !ok) return -1;
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

QString BinaryBeside(const char* name) {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
}

// The club's database, with players up to `players` when that is more
// (men of the club's teams, numbered on from its highest entry), each with
// the key of his name as the program stores it (lower() folds these ASCII
// names as the program does): a register the program wrote, not one whose
// keys the first timed start would make. The number of players it holds.
int MakeStartDatabase(const QString& file, int players) {
    CopyMatchData(file);
    KsmConnection conn(QStringLiteral("ksm_bench_start_data"));
    QString why;
    if (!conn.open(file, &why)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(file), qPrintable(why));
        std::abort();
    }
    const QSqlDatabase db = conn.database();
    const int have = ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Players")).toInt();
    if (players <= have) return have;
    ExecSql(db,
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO Players (Name, FirstName, LastName, Team, PlayerType, Entry, Paid, NameKey) "
                           "SELECT 'First' || (i % 997) || ' Member' || i, 'First' || (i % 997), 'Member' || i, "
                           "(SELECT MIN(ID) FROM Teams) + i % 50, 0, (SELECT MAX(Entry) FROM Players) + i, 1, "
                           "lower('First' || (i % 997) || ' Member' || i) FROM n"),
            {players - have});
    return players;
}

// The version the file at `file` is brought to (its header masked as a
// closed program leaves it, and so again after).
int FileSchemaVersion(const QString& file) {
    MaskDatabaseHeader(file, true);
    int version = -1;
    {
        KsmConnection conn(QStringLiteral("ksm_bench_start_version"));
        QString why;
        if (conn.open(file, &why)) version = ScalarSql(conn.database(), QStringLiteral("PRAGMA user_version")).toInt();
    }
    MaskDatabaseHeader(file, false);
    return version;
}

// The program, the main window of its kind (its reference) and a bare window.
enum class StartKind { Program, MainWindow, Bare };

void StartCpu(benchmark::State& state, StartKind kind, int players) {
    BenchEnv env;
    const QString root = QDir::cleanPath(env.path(QString())) + QLatin1Char('/');
    QDir().mkpath(root + QStringLiteral("run"));
    QFile::setPermissions(root + QStringLiteral("run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(root + QStringLiteral("templates"));
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR"), oldTemplates = qgetenv("XDG_TEMPLATES_DIR");
    qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("run")).toLocal8Bit());
    qputenv("XDG_TEMPLATES_DIR", (root + QStringLiteral("templates")).toLocal8Bit());
    const QString program = BinaryBeside("kestrum"), mainWindow = BinaryBeside("main_window"),
                  bare = BinaryBeside("bare_window");
    const QString alone = kind == StartKind::Bare ? bare : mainWindow;
    const QString database = env.path(QStringLiteral("start.ksm"));
    const bool paired = kind == StartKind::Program;
    int registered = 0;
    if (paired) {
        registered = MakeStartDatabase(database, g_smoke ? std::min(players, 2000) : players);
        // The first start is told the file: it upgrades it and remembers it,
        // so that every later start opens it as a user's start opens his
        // database. A scripted run says which windows it showed and every
        // message it gave.
        QProcess first;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("KSM_NONINTERACTIVE"), QStringLiteral("1"));
        first.setProcessEnvironment(e);
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.start(program, {database});
        bool shown = false;
        QByteArray said;
        while (!shown && first.waitForReadyRead(60000)) {
            said += first.readAll();
            shown = said.contains("window shown: TfrmMDImain");
        }
        first.kill();
        first.waitForFinished(10000);
        said += first.readAll();
        if (!shown || said.contains("ERROR")) {
            std::fprintf(stderr, "the first start failed: %s\n", said.constData());
            state.SkipWithError("the first start failed");
        }
        MaskDatabaseHeader(database, false);
        // The program shows its window first and brings the file up to date
        // after: the first start, taken at its window, ends before its
        // upgrade is stored, and the first timed start would do it (every
        // repetition's, a file of its own). One more start, to its rest,
        // stores it, so that the timed starts open the file as a user's
        // later starts open his.
        if (StartUntilIdle(program, {}, 2) < 0) state.SkipWithError("the upgrading start did not come to rest");
        MaskDatabaseHeader(database, false);
        if (FileSchemaVersion(database) < kSchemaVersion) state.SkipWithError("the first starts left the file older");
    }
    // Each start of the program is paired with a start of the main window
    // of its kind, made while the program's splash stands doing nothing, so
    // that both meet the same load of the machine: the target is the ratio
    // of their CPU within a repetition. Measured apart, seconds or minutes
    // from each other, the two medians move with the machine's speed of the
    // moment.
    double own = 0, reference = 0;
    for (auto _ : state) {
        double referenceCpu = -1;
        const double cpu = paired ? StartUntilIdle(program, {}, 2, [&] {
            referenceCpu = StartUntilIdle(mainWindow, {});
            return referenceCpu >= 0;
        })
                                  : StartUntilIdle(alone, {});
        if (paired) MaskDatabaseHeader(database, false);  // as the program's close leaves it
        if (cpu < 0) {
            state.SkipWithError("a start did not come to rest");
            break;
        }
        own += cpu;
        reference += referenceCpu;
        state.SetIterationTime(cpu);
    }
    if (paired) {
        state.counters["paired_ratio"] = reference > 0 ? own / reference : 0;
        state.counters["players"] = registered;
        DeclareTargets(state, {CounterLimit("paired_ratio", 1.8), RatioShown("ProgramStart/CpuMainWindow"),
                               RatioShown("ProgramStart/CpuBareWindow")});
    }
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
    qputenv("XDG_TEMPLATES_DIR", oldTemplates);
}

} // namespace

void RegisterStartBenchmarks() {
    // One start's CPU differs from the next by up to a sixth on this kind
    // of machine: twenty bare starts a repetition, and ten of the program,
    // each of which stands its splash's 4 seconds (its pair, made in the
    // same moment, takes care of the drift over seconds).
    const int runs = g_smoke ? 1 : 20, programRuns = g_smoke ? 1 : 10;
    benchmark::RegisterBenchmark("ProgramStart/Cpu/Club", StartCpu, StartKind::Program, 0)
        ->Iterations(programRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ProgramStart/Cpu/Register100k", StartCpu, StartKind::Program, 100000)
        ->Iterations(programRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ProgramStart/CpuMainWindow", StartCpu, StartKind::MainWindow, 0)
        ->Iterations(runs)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ProgramStart/CpuBareWindow", StartCpu, StartKind::Bare, 0)
        ->Iterations(runs)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ProgramStart/ExistingDatabase", StartWrites)
        ->Iterations(g_smoke ? 1 : 5)
        ->Unit(benchmark::kMillisecond);
}
