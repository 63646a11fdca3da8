// The course database's address (TEXTBOOK_DATABASE) may hold a password: no program the textbook
// starts inherits it, neither the browser engine's processes nor what the desktop opens. Under Xvfb,
// where Qt opens files with the desktop's xdg-open.
#include <signal.h>

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QUuid>
#include <QtTest>

#include "data/Unit5.h"
#include "platform/QtDesktop.h"

namespace {

const QString kAddress = QStringLiteral("postgresql://textbook:S3cret-Pw@127.0.0.1:1/course");

// The environment a running process started with, one "NAME=value" a line.
QStringList EnvironmentOf(const QString& pid) {
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(file.readAll()).split(QChar(0), Qt::SkipEmptyParts);
}

QString ParentOf(const QString& pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return {};
    // "pid (name) state ppid ...", the name in brackets holding anything.
    const QByteArray stat = file.readAll();
    return QString::fromLatin1(stat.mid(stat.lastIndexOf(')') + 2)).section(u' ', 1, 1);
}

QString CommandLineOf(const QString& pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(file.readAll()).replace(QChar(0), u' ');
}

// The processes whose environment holds the line `mark`, but `except`: what a program started,
// whatever became of their parents.
QStringList ProcessesMarked(const QString& mark, qint64 except) {
    QStringList found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        if (pid.toLongLong(&number) == except || !number) continue;
        if (EnvironmentOf(pid).contains(mark)) found << pid;
    }
    return found;
}

// The lines of an environment that name the address or hold its password.
QStringList AddressLines(const QStringList& environment) {
    QStringList lines;
    for (const QString& line : environment)
        if (line.startsWith(QStringLiteral("TEXTBOOK_DATABASE=")) || line.contains(QStringLiteral("S3cret")))
            lines << line;
    return lines;
}

}  // namespace

class TestEnvironment : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) QSKIP("needs an X display (run under xvfb-run)");
    }

    // A program the desktop opens through the platform layer (here a stand-in for xdg-open that
    // writes down its environment) after the address was taken, as main takes it first.
    void desktopProgramsDoNotInheritIt() {
        QTemporaryDir dir;
        const QString dump = dir.filePath("environment");
        QVERIFY(QDir().mkpath(dir.filePath("bin")));
        QFile opener(dir.filePath("bin/xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write(
            "#!/bin/sh\nenv > \"$TEXTBOOK_TEST_DUMP.part\" && mv \"$TEXTBOOK_TEST_DUMP.part\" "
            "\"$TEXTBOOK_TEST_DUMP\"\n");
        opener.close();
        QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", (dir.filePath("bin") + u':').toLocal8Bit() + qgetenv("PATH"));
        qputenv("TEXTBOOK_TEST_DUMP", dump.toLocal8Bit());
        qputenv("TEXTBOOK_DATABASE", kAddress.toUtf8());

        TakeCourseDatabaseVariable();
        QVERIFY(!qEnvironmentVariableIsSet("TEXTBOOK_DATABASE"));
        QCOMPARE(CourseDatabaseAddress(dir.path()), kAddress);

        QFile video(dir.filePath("1.avi"));
        QVERIFY(video.open(QIODevice::WriteOnly));
        video.close();
        platform::QtDesktop().openWithDesktop(QUrl::fromLocalFile(video.fileName()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dump), 15000);
        QFile written(dump);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QStringList environment = QString::fromLocal8Bit(written.readAll()).split(u'\n');
        // It is the stand-in's environment, inherited from this process.
        QVERIFY(environment.contains(QStringLiteral("TEXTBOOK_TEST_DUMP=") + dump));
        QCOMPARE(AddressLines(environment), QStringList());
    }

    // The real program: the browser engine starts once the language window is painted, and none of
    // its processes has the address the program was started with.
    void browserProcessesDoNotInheritIt() {
        const QString mark = QStringLiteral("TEXTBOOK_TEST_RUN=") + QUuid::createUuid().toString(QUuid::Id128);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));  // the test's own, not the program's
        environment.insert(QStringLiteral("TEXTBOOK_DATABASE"), kAddress);
        environment.insert(mark.section(u'=', 0, 0), mark.section(u'=', 1));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(QStringLiteral(TEXTBOOK_BINARY_DIR "/course"));
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(TEXTBOOK_BINARY_DIR "/textbook"), {});
        QVERIFY(program.waitForStarted());
        const qint64 pid = program.processId();
        // Ends the program and what it started, whatever the checks found.
        const auto end = qScopeGuard([&] {
            program.terminate();
            program.waitForFinished(15000);
            if (!QTest::qWaitFor([&] { return ProcessesMarked(mark, pid).isEmpty(); }, 15000))
                for (const QString& p : ProcessesMarked(mark, pid)) ::kill(pid_t(p.toLongLong()), SIGKILL);
        });

        // The engine's processes, a page's renderer among them (forked by the engine's zygote, whose
        // command line it keeps), once they are up.
        auto hasRenderer = [&] {
            QStringList engine;
            for (const QString& p : ProcessesMarked(mark, pid))
                if (CommandLineOf(p).contains(QStringLiteral("QtWebEngineProcess"))) engine << p;
            for (const QString& p : engine)
                if (engine.contains(ParentOf(p))) return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(hasRenderer(), 60000);
        const QStringList started = ProcessesMarked(mark, pid);
        for (const QString& p : started) QCOMPARE(AddressLines(EnvironmentOf(p)), QStringList());
    }
};

QTEST_MAIN(TestEnvironment)
#include "tst_environment.moc"
