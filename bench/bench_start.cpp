// A start of the program on an existing database, counting the files it
// writes. The steps of main() run in this process (instance lock, main
// window, show); inotify watches every folder the program writes to. Lock
// files and the 16-byte headers of the databases it opens (restored at
// open, masked again at close) are counted apart: everything else is a
// write a start with nothing to change should not make.

#include "BenchEnv.h"
#include "BenchTargets.h"

#include "app/drtMdiMain.h"
#include "platform/KsmInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/inotify.h>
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
} // namespace

void RegisterStartBenchmarks() {
    benchmark::RegisterBenchmark("ProgramStart/ExistingDatabase", StartWrites)
        ->Iterations(g_smoke ? 1 : 5)
        ->Unit(benchmark::kMillisecond);
}
