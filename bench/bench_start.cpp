// ProgramStart/Cpu: the CPU a new process spends from its start until the
// main window is shown on an existing database (the steps of main(): the
// instance lock, the main window, the splash, the show), against a new
// process that shows a bare QMainWindow with an MDI area, started right
// before or after it (paired_ratio). Each is this binary started again
// with --start-child; the child reports its own process CPU (every
// thread, loading included) once its window is shown and its events are
// done, so the time is the CPU and not the wall time (the splash waits
// 4 s doing nothing). The version check runs in the background on the
// network and is left out. ProgramStart/CpuBareWindow times the bare
// window alone, for the table.
//
// ProgramStart/ExistingDatabase: a start of the program on an existing
// database, counting the files it writes. The steps of main() run in this process (instance lock, main
// window, show); inotify watches every folder the program writes to. Lock
// files and the 16-byte headers of the databases it opens (restored at
// open, masked again at close) are counted apart: everything else is a
// write a start with nothing to change should not make.

#include "BenchEnv.h"
#include "BenchTargets.h"

#include "app/KsmApplication.h"
#include "app/drtMdiMain.h"
#include "platform/KsmInstance.h"
#include "platform/KsmScriptedPrompter.h"
#include "settings/ui/drtAbout.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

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
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

void SettleChild() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// One start in a new process of this binary; its CPU seconds, or -1.
double ChildStartCpu(const char* kind) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start-child=%1").arg(QLatin1String(kind))});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) return -1;
    bool ok = false;
    const double cpu = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? cpu : -1;
}

void StartCpu(benchmark::State& state, const char* kind) {
    BenchEnv env;
    const QString root = QDir::cleanPath(env.path(QString())) + QLatin1Char('/');
    QDir().mkpath(root + QStringLiteral("run"));
    QFile::setPermissions(root + QStringLiteral("run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(root + QStringLiteral("templates"));
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR"), oldTemplates = qgetenv("XDG_TEMPLATES_DIR");
    qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("run")).toLocal8Bit());
    qputenv("XDG_TEMPLATES_DIR", (root + QStringLiteral("templates")).toLocal8Bit());
    // The first start makes the database, the settings and the template.
    if (ChildStartCpu(kind) < 0) state.SkipWithError("the first start failed");
    // The program's starts are paired with starts of the bare window, one
    // right after the other (which goes first alternates), so that both
    // meet the same load of the machine: the target is the ratio of their
    // CPU within a repetition. Measured apart, seconds or minutes from each
    // other, the two medians move with the machine's speed of the moment.
    const bool paired = qstrcmp(kind, "program") == 0;
    double own = 0, bare = 0;
    for (auto _ : state) {
        const bool bareFirst = paired && state.iterations() % 2 == 1;
        const double before = bareFirst ? ChildStartCpu("bare") : 0;
        const double cpu = ChildStartCpu(kind);
        const double after = paired && !bareFirst ? ChildStartCpu("bare") : 0;
        if (cpu < 0 || before < 0 || after < 0) {
            state.SkipWithError("the start failed");
            break;
        }
        own += cpu;
        bare += before + after;
        state.SetIterationTime(cpu);
    }
    if (paired) {
        state.counters["paired_ratio"] = bare > 0 ? own / bare : 0;
        DeclareTargets(state, {CounterLimit("paired_ratio", 1.8), RatioShown("ProgramStart/CpuBareWindow")});
    }
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
    qputenv("XDG_TEMPLATES_DIR", oldTemplates);
}

} // namespace

int RunStartChild(const char* kind, int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qstrcmp(kind, "bare") == 0) {
        QApplication app(argc, argv);
        QMainWindow w;
        w.setCentralWidget(new QMdiArea);
        w.show();
        SettleChild();
        std::printf("%.6f\n", ProcessCpuSeconds());
        return 0;
    }
    KsmApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrum"));
    QApplication::setOrganizationName(QStringLiteral("Ksm"));
    ksm::installScriptedPrompter();
    ksm::SingleInstance instance;
    if (!instance.acquire()) return 2;
    TfrmMDImain w(QStringList{});
    ShowAboutBox(true);
    w.show();
    if (w.startFailed()) return 3;
    SettleChild();
    std::printf("%.6f\n", ProcessCpuSeconds());
    std::fflush(stdout);
    return 0;
}

void RegisterStartBenchmarks() {
    // Twenty starts a repetition: a start is a tenth of a second, and one
    // start's CPU differs from the next by up to a sixth on this kind of
    // machine. The pairs take care of the drift over seconds.
    const int runs = g_smoke ? 1 : 20;
    benchmark::RegisterBenchmark("ProgramStart/Cpu", StartCpu, "program")
        ->Iterations(runs)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ProgramStart/CpuBareWindow", StartCpu, "bare")
        ->Iterations(runs)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ProgramStart/ExistingDatabase", StartWrites)
        ->Iterations(g_smoke ? 1 : 5)
        ->Unit(benchmark::kMillisecond);
}
