// coursedb check on a content root the textbook can use and on roots broken one way at a time,
// with the course database in Base/test.db or in a file given apart, and the exit codes of bad
// usage and --help for every command.
#include <QTemporaryDir>
#include <QtTest>

#include "CheckCases.h"

class TestCheck : public QObject {
    Q_OBJECT

private slots:
    void goodRootPasses_data() {
        QTest::addColumn<QString>("anchor");
        QTest::newRow("id in double quotes") << "<h2 id=\"a%1\">Section %1</h2>";
        QTest::newRow("name in single quotes") << "<a name='a%1'></a>";
        QTest::newRow("NAME unquoted, upper case") << "<A NAME=a%1>";
    }
    void goodRootPasses() {
        QFETCH(QString, anchor);
        const GoodRoot root(anchor);
        const CoursedbRun run = RunCoursedb({"check", root.path()});
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        QCOMPARE(FixCount(run.out), 0);
    }

    // One thing broken at a time; the check names it (and nothing else) and exits with 1.
    void brokenRootIsReported_data() {
        QTest::addColumn<QString>("action");  // remove, rename, write, sql
        QTest::addColumn<QString>("target");  // a path under the root, or an SQL statement
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QStringList>("named");

        QTest::newRow("week page of tree and menu missing")
            << "remove"
            << "web/1 Неделя.htm"
            << "" << QStringList{"web/1 Неделя.htm: missing", "chapter tree", "week menu"};
        QTest::newRow("page only the Kazakh menu opens missing")
            << "remove"
            << "web_kz/8 Тарау.htm"
            << "" << QStringList{"web_kz/8 Тарау.htm: missing", "Kazakh week menu"};
        QTest::newRow("Kazakh tree's literature page missing") << "remove"
                                                               << "web_kz/Јдебиет.htm"
                                                               << "" << QStringList{"web_kz/Јдебиет.htm: missing"};
        QTest::newRow("video root's page missing") << "remove"
                                                   << "web/Видео.htm"
                                                   << "" << QStringList{"web/Видео.htm"};
        QTest::newRow("page name in another letter case")
            << "rename"
            << "web/Введение.htm"
            << "web/введение.htm" << QStringList{"web/Введение.htm: missing", "rename \"web/введение.htm\""};
        QTest::newRow("all Kazakh pages missing") << "remove"
                                                  << "web_kz"
                                                  << "" << QStringList{"web_kz/: missing"};
        QTest::newRow("anchor missing") << "write"
                                        << "web/1 Неделя.htm"
                                        << "<p id=\"a1\"></p><p id=\"a2\"></p>"
                                        << QStringList{"web/1 Неделя.htm: no anchor a3",
                                                       "\"Лабораторная работа №2\" under \"1 Неделя\""};
        QTest::newRow("a10 is not a1") << "write"
                                       << "web_kz/2 Апта.htm"
                                       << "<p id=\"a10\"></p><p id=\"a2\"></p>"
                                       << QStringList{"web_kz/2 Апта.htm: no anchor a1"};
        QTest::newRow("data-id is not id")
            << "write"
            << "web/2 Неделя.htm"
            << "<p id=\"a1\"></p><p data-id=\"a2\"></p>" << QStringList{"web/2 Неделя.htm: no anchor a2"};
        QTest::newRow("video missing") << "remove"
                                       << "video/3.avi"
                                       << "" << QStringList{"video/3.avi: missing"};
        for (const DatabaseCase& c : BrokenDatabases()) QTest::newRow(c.name) << "sql" << c.sql << "" << c.named;
        QTest::newRow("database missing") << "remove"
                                          << "Base/test.db"
                                          << "" << QStringList{"Base/test.db: missing"};
        QTest::newRow("database not SQLite")
            << "write"
            << "Base/test.db"
            << "Standard Jet DB, or anything else" << QStringList{"Base/test.db: cannot be opened"};
    }
    void brokenRootIsReported() {
        QFETCH(QString, action);
        QFETCH(QString, target);
        QFETCH(QString, argument);
        QFETCH(QStringList, named);
        const GoodRoot root;
        const QString path = root.path() + u'/' + target;
        if (action == u"remove")
            QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
        else if (action == u"rename")
            QVERIFY(QFile::rename(path, root.path() + u'/' + argument));
        else if (action == u"write")
            WriteFileBytes(path, argument.toUtf8());
        else
            root.database().exec(target);

        const CoursedbRun run = RunCoursedb({"check", root.path()});
        QCOMPARE(run.exitCode, 1);
        for (const QString& part : named) QVERIFY2(run.out.contains(part), qPrintable(run.out));
        QVERIFY2(FixCount(run.out) == 1, qPrintable(run.out));
    }

    // A database named after DIR is checked in place of DIR/Base/test.db, which need not exist, and
    // the report and its fixes name it as it was given.
    void databaseGivenApart_data() {
        QTest::addColumn<QString>("sql");        // breaks the database first, when given
        QTest::addColumn<bool>("moved");         // the database given exists (moved out of the root)
        QTest::addColumn<QStringList>("named");  // what the report names; none when all is well
        QTest::addColumn<QString>("fix");
        QTest::newRow("good database elsewhere") << "" << true << QStringList{} << "";
        QTest::newRow("database elsewhere without a bank")
            << "DROP TABLE test_kz" << true << QStringList{"DATABASE, table test_kz: missing"}
            << "coursedb import-csv --table test_kz test_kz.csv DATABASE";
        QTest::newRow("database elsewhere with a misnumbered bank")
            << "DELETE FROM test WHERE num = 2" << true << QStringList{"DATABASE, table test, row 2", "num 3"}
            << "import the bank again";
        QTest::newRow("database given is missing")
            << "" << false << QStringList{"DATABASE: missing"} << "make it with coursedb import-mdb";
    }
    void databaseGivenApart() {
        QFETCH(QString, sql);
        QFETCH(bool, moved);
        QFETCH(QStringList, named);
        QFETCH(QString, fix);
        const GoodRoot root;
        if (!sql.isEmpty()) root.database().exec(sql);
        QTemporaryDir elsewhere;
        // Relative to the working directory, as a course team would type it.
        const QString database = QStringLiteral("kept/course.db");
        QVERIFY(QDir(elsewhere.path()).mkpath(QStringLiteral("kept")));
        if (moved)
            QVERIFY(QFile::rename(root.database().databasePath(), elsewhere.filePath(database)));
        else
            QVERIFY(QFile::remove(root.database().databasePath()));

        const CoursedbRun run = RunCoursedb({"check", root.path(), database}, elsewhere.path());
        QVERIFY2(!run.out.contains(QStringLiteral("Base/test.db")), qPrintable(run.out));
        if (named.isEmpty()) {
            QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
            QCOMPARE(FixCount(run.out), 0);
            return;
        }
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(FixCount(run.out) == 1, qPrintable(run.out));
        for (QString part : named) QVERIFY2(run.out.contains(part.replace("DATABASE", database)), qPrintable(run.out));
        QVERIFY2(OnlyFix(run.out).contains(fix.replace("DATABASE", database)), qPrintable(run.out));
    }

    // The outline the check and the windows share: tags that would open no section or a wrong
    // one, or a video root that plays the wrong videos, would go unnoticed elsewhere.
    void outlineOpensSectionsAndVideosInOrder_data() {
        QTest::addColumn<bool>("kazakh");
        QTest::newRow("Russian") << false;
        QTest::newRow("Kazakh") << true;
    }
    void outlineOpensSectionsAndVideosInOrder() {
        QFETCH(bool, kazakh);
        const Language language = kazakh ? Language::Kazakh : Language::Russian;
        const QList<ChapterEntry>& tree = ChapterTree(language);
        QCOMPARE(tree.size(), 18);
        const QStringList videos{"1", "2", "3", "4", "5"};
        int videoRoots = 0;
        for (const ChapterEntry& entry : tree) {
            QStringList labels;
            for (const ChapterItem& item : entry.items) labels << item.label;
            if (entry.label == VideoRootLabel(language)) {
                ++videoRoots;
                QCOMPARE(labels, videos);
            } else {
                QVERIFY2(labels.size() <= 3, qPrintable(entry.label));  // pages have sections a1 to a3
            }
        }
        QCOMPARE(videoRoots, 1);

        int weeks = 0;
        for (const MenuEntry& entry : WeekMenu(language)) {
            QList<int> tags, expected;
            for (const MenuItem& item : entry.items) tags << item.tag;
            if (entry.tag == kVideoSubmenuTag) {
                for (int n = 1; n <= 5; ++n) {
                    QCOMPARE(entry.items[n - 1].caption, QString::number(n));
                    QCOMPARE(MenuVideo(entry.items[n - 1].tag), n);
                }
                continue;
            }
            if (entry.items.isEmpty()) continue;
            ++weeks;
            QCOMPARE(entry.tag, kPageTag);
            for (int i = 0; i < tags.size(); ++i) expected << i + 2;  // sections 1, 2, 3 in order
            QVERIFY2(tags == expected && tags.size() <= 3, qPrintable(entry.caption));
        }
        QCOMPARE(weeks, 15);
    }

    // A content root with nothing in it lists each part that is missing, with its fix.
    void emptyRootListsEveryPart() {
        QTemporaryDir dir;
        const CoursedbRun run = RunCoursedb({"check", dir.path()});
        QCOMPARE(run.exitCode, 1);
        for (const char* part : {"web/: missing", "web_kz/: missing", "video/: missing", "Base/test.db: missing"})
            QVERIFY2(run.out.contains(QLatin1String(part)), qPrintable(run.out));
        QCOMPARE(FixCount(run.out), 4);
    }

    void badUsageExitsWith2_data() {
        QTest::addColumn<QStringList>("arguments");  // DIR is replaced by an empty directory
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"frob"};
        QTest::newRow("help on an unknown command") << QStringList{"help", "frob"};
        QTest::newRow("check without DIR") << QStringList{"check"};
        QTest::newRow("check with two") << QStringList{"check", "DIR", "DIR"};
        QTest::newRow("check of no directory") << QStringList{"check", "DIR/absent"};
        QTest::newRow("unknown option") << QStringList{"check", "--verbose", "DIR"};
        QTest::newRow("import-mdb without DATABASE") << QStringList{"import-mdb", "DIR/x.mdb"};
        QTest::newRow("--table without SOURCE") << QStringList{"import-mdb", "--table", "=s", "DIR/x.mdb", "DIR/t.db"};
        QTest::newRow("two tables into one")
            << QStringList{"import-mdb", "--table", "a=s", "--table", "b=S", "DIR/x.mdb", "DIR/t.db"};
        QTest::newRow("--table without value") << QStringList{"import-csv", "DIR/x.csv", "DIR/t.db", "--table"};
        QTest::newRow("export-csv without FILE") << QStringList{"export-csv", "DIR/t.db", "user1"};
        QTest::newRow("build with one") << QStringList{"build", "DIR"};
        QTest::newRow("check with three") << QStringList{"check", "DIR", "DIR/t.db", "DIR/u.db"};
        QTest::newRow("check of a database at another kind of address")
            << QStringList{"check", "DIR", "mysql://textbook:secret@localhost/course"};
        QTest::newRow("push without ADDRESS") << QStringList{"push", "DIR/t.db"};
        QTest::newRow("push into a file") << QStringList{"push", "DIR/t.db", "DIR/u.db"};
        QTest::newRow("push with the address first")
            << QStringList{"push", "postgresql://textbook:secret@localhost/course", "DIR/t.db"};
        QTest::newRow("push of a directory")
            << QStringList{"push", "DIR", "postgresql://textbook:secret@localhost/course"};
        QTest::newRow("push with an unknown option")
            << QStringList{"push", "--replace", "DIR/t.db", "postgresql://textbook:secret@localhost/course"};
    }
    void badUsageExitsWith2() {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        for (QString& a : arguments) a.replace("DIR", dir.path());
        const CoursedbRun run = RunCoursedb(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.startsWith("coursedb: "));
        QVERIFY2(run.out.isEmpty(), qPrintable(run.out));
        QVERIFY2(!run.err.contains(QStringLiteral("secret")), qPrintable(run.err));
        QCOMPARE(DirectoryEntries(dir.path()), QStringList());
    }

    void helpForEveryCommand_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("usage");
        QTest::addColumn<QString>("listed");  // a line the help holds besides
        for (const char* command : {"import-mdb", "import-csv", "export-csv", "push", "check", "build"}) {
            const QString name = QLatin1String(command);
            QTest::addRow("%s --help", command) << QStringList{name, "--help"} << "usage: coursedb " + name << "";
            QTest::addRow("help %s", command) << QStringList{"help", name} << "usage: coursedb " + name << "";
            QTest::addRow("--help lists %s", command) << QStringList{"--help"} << "usage: coursedb COMMAND"
                                                      << "\n  " + name + u' ';
        }
    }
    void helpForEveryCommand() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, usage);
        QFETCH(QString, listed);
        const CoursedbRun run = RunCoursedb(arguments);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith(usage), qPrintable(run.out));
        QVERIFY2(run.out.contains(listed), qPrintable(run.out));
        QVERIFY(run.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCheck)
#include "tst_check.moc"
