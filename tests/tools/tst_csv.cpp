// CSV in and out of course databases: what a spreadsheet round trip must keep, what import-csv
// refuses and what it leaves behind when it does.
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "RunCoursedb.h"
#include "data/cursor/Connection.h"
#include "data/cursor/DataSet.h"
#include "tests/common/Fixture.h"
#include "tools/coursedb/CourseDb.h"
#include "tools/coursedb/CourseFile.h"
#include "tools/coursedb/Csv.h"

namespace {

const QString kBankHeader = QStringLiteral("num,tekst,a,b,c,d,e,otvet\n");

// A bank whose texts hold everything CSV must carry: commas, quotes, line breaks of both kinds,
// Kazakh letters, spaces at the ends and empty answers.
coursedb::Table TrickyBank() {
    return coursedb::Table{
        QStringLiteral("test_kz"),
        coursedb::QuestionBankFields(),
        {{"1", "Әдебиет, ғылым және «өнер»?", "a, b", "\"quoted\"", "say \"\"twice\"\"", "", "  spaced  ", "a"},
         {"2", "Бірінші жол\nекінші жол", "line\r\nbreak", "ұ ү і ң ө һ қ ғ ә", "Ј", "x", "y", "e"},
         {"3", "", "", "", "", "", "", ""}}};
}

}  // namespace

class TestCsv : public QObject {
    Q_OBJECT

private slots:
    void writtenCsvReadsBackTheSame_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QList<QStringList>>("rows");
        const coursedb::Table bank = TrickyBank();
        QTest::newRow("bank with commas, quotes, line breaks, Kazakh letters") << bank.fields << bank.rows;
        QTest::newRow("register with empty fields and an empty row")
            << coursedb::UserRegisterFields()
            << QList<QStringList>{
                   {"Айгерим", ""}, {"", ""}, {"", "1 НеделяПрактическая работа №1"}, {"Сәуле", "Јдебиет"}};
        QTest::newRow("one column with an empty value")
            << QStringList{"user"} << QList<QStringList>{{"x"}, {""}, {"y"}};
        QTest::newRow("one column, empty last value") << QStringList{"user"} << QList<QStringList>{{"x"}, {""}};
        QTest::newRow("header only") << QStringList{"num", "tekst"} << QList<QStringList>{};
        QTest::newRow("formulas, numbers and apostrophes") << QStringList{"=field", "note"}
                                                           << QList<QStringList>{{"=1+1", "+7 701 555 01 01"},
                                                                                 {"-5", "+3.5"},
                                                                                 {"-x", "@SUM(A1:A3)"},
                                                                                 {"'=kept", "''=two"},
                                                                                 {"'plain", "'"},
                                                                                 {"=", "-"},
                                                                                 {"\tTab", "'-5"},
                                                                                 {"=\"a,b\"", "'"}};
    }
    void writtenCsvReadsBackTheSame() {
        QFETCH(QStringList, fields);
        QFETCH(QList<QStringList>, rows);
        const QByteArray csv = coursedb::WriteCsv(coursedb::Table{QStringLiteral("t"), fields, rows});
        QVERIFY(csv.endsWith("\r\n"));
        const coursedb::Table back = coursedb::ParseCsv(QStringLiteral("t"), QString::fromUtf8(csv));
        QCOMPARE(back.fields, fields);
        QCOMPARE(back.rows, rows);
    }

    // A value a spreadsheet would run as a formula is written with an apostrophe before it; a plain
    // number is not, and a value that begins with an apostrophe before such a character gets another.
    void formulasAreWrittenAsText() {
        const coursedb::Table table{"t",
                                    {"v"},
                                    {{"=HYPERLINK(\"http://x/?\"&A1)"},
                                     {"+7 701"},
                                     {"-2+3"},
                                     {"@SUM(A1)"},
                                     {"\t=1"},
                                     {"-5"},
                                     {"+3.5"},
                                     {"'=1"},
                                     {"'x"},
                                     {"a=1"}}};
        QCOMPARE(coursedb::WriteCsv(table), QByteArray("v\r\n"
                                                       "\"'=HYPERLINK(\"\"http://x/?\"\"&A1)\"\r\n"
                                                       "'+7 701\r\n"
                                                       "'-2+3\r\n"
                                                       "'@SUM(A1)\r\n"
                                                       "'\t=1\r\n"
                                                       "-5\r\n"
                                                       "+3.5\r\n"
                                                       "''=1\r\n"
                                                       "'x\r\n"
                                                       "a=1\r\n"));
    }

    // Through the program: such values go out as text and come back into the database unchanged.
    void formulasComeBackUnchanged() {
        QTemporaryDir dir;
        const QString db = dir.filePath("test.db");
        const QList<QStringList> rows{{"=1+1", "-5"}, {"'=kept", "@x"}, {"-", "''+y"}};
        coursedb::WriteDatabase(db, {coursedb::Table{"notes", {"a", "b"}, rows}});
        const QString csv = dir.filePath("notes.csv");
        QCOMPARE(RunCoursedb({"export-csv", db, "notes", csv}).exitCode, 0);
        QCOMPARE(FileBytes(csv), QByteArray("a,b\r\n'=1+1,-5\r\n''=kept,'@x\r\n'-,'''+y\r\n"));
        const CoursedbRun back = RunCoursedb({"import-csv", "--force", csv, db});
        QVERIFY2(back.exitCode == 0, qPrintable(back.err));
        QCOMPARE(QueryRows(db, "SELECT a, b FROM notes"), QStringList({"=1+1|-5", "'=kept|@x", "-|''+y"}));
    }

    // Through the program and the database: a bank exported, edited in a spreadsheet and imported
    // comes back with every text intact and num stored as a number.
    void importThenExportKeepsEveryText() {
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("bank.csv"));
        const QString db = dir.filePath(QStringLiteral("Base/test.db"));
        const coursedb::Table bank = TrickyBank();
        WriteFileBytes(csv, coursedb::WriteCsv(bank));

        const CoursedbRun import = RunCoursedb({"import-csv", "--table", "test_kz", csv, db});
        QCOMPARE(import.exitCode, 0);
        QCOMPARE(QueryRows(db, "SELECT typeof(num) FROM test_kz"), QStringList({"integer", "integer", "integer"}));

        const QString out = dir.filePath(QStringLiteral("out.csv"));
        const CoursedbRun exported = RunCoursedb({"export-csv", db, "test_kz", out});
        QCOMPARE(exported.exitCode, 0);
        const coursedb::Table back = coursedb::ReadCsvFile(out);
        QCOMPARE(back.fields, bank.fields);
        QCOMPARE(back.rows, bank.rows);

        // Standard output carries the same bytes.
        const CoursedbRun toStdout = RunCoursedb({"export-csv", db, "test_kz", "-"});
        QCOMPARE(toStdout.exitCode, 0);
        QCOMPARE(toStdout.out.toUtf8(), FileBytes(out));
    }

    // What spreadsheets write: a byte order mark, header names in other letter cases, the
    // columns in another order, extra columns, "12.0" for a number, empty lines at the end.
    void spreadsheetHabitsAreAccepted() {
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("test.csv"));
        WriteFileBytes(csv, QByteArray("\xEF\xBB\xBF") +
                                "Note,OTVET,Num,Tekst,A,B,C,D,E\r\n"
                                "first,c,1.0,Сұрақ,1,2,3,4,5\r\n"
                                "second,a,2,Вопрос,x,y,z,w,v\r\n"
                                ",,,,,,,,\r\n"
                                "\r\n");
        const QString db = dir.filePath(QStringLiteral("test.db"));
        const CoursedbRun run = RunCoursedb({"import-csv", csv, db});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QueryRows(db, "SELECT * FROM test"), QStringList({"1|Сұрақ|1|2|3|4|5|c", "2|Вопрос|x|y|z|w|v|a"}));
    }

    void malformedCsvIsRefusedNamingFileAndLine_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("message");
        const QByteArray header = kBankHeader.toUtf8();
        QTest::newRow("quoted field not closed") << header + "1,x,a,b,c,d,e,a\n2,\"open,a,b,c,d,e,a\n3,x,a,b,c,d,e,a\n"
                                                 << QStringList{"line 3", "not closed"};
        QTest::newRow("too few fields") << header + "1,x,a,b,c,d,e,a\n2,x,a,b\n" << QStringList{"line 3", "4 fields"};
        QTest::newRow("quote inside an unquoted field") << header + "1,ab\"c,a,b,c,d,e,a\n"
                                                        << QStringList{"line 2", "quote"};
        QTest::newRow("not UTF-8") << header + "1,x,a,b,c,d,e,a\n2,\xc2\xee\xef\xf0\xee\xf1,a,b,c,d,e,a\n"
                                   << QStringList{"line 3", "UTF-8"};
        QTest::newRow("num not a whole number") << header + "1,x,a,b,c,d,e,a\n1.5,y,a,b,c,d,e,a\n"
                                                << QStringList{"line 3", "num", "1.5"};
        QTest::newRow("a field the bank needs is missing")
            << QByteArray("num,tekst,a,b,c,d,e\n1,x,a,b,c,d,e\n") << QStringList{"line 1", "\"otvet\""};
        QTest::newRow("no header") << QByteArray() << QStringList{"no header"};
    }
    void malformedCsvIsRefusedNamingFileAndLine() {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, message);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("bank.csv"));
        WriteFileBytes(file, csv);
        const CoursedbRun run = RunCoursedb({"import-csv", "--table", "test", file, dir.filePath("test.db")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(file), qPrintable(run.err));
        for (const QString& part : message) QVERIFY2(run.err.contains(part), qPrintable(run.err));
        QCOMPARE(DirectoryEntries(dir.path()), QStringList{"bank.csv"});  // no database, not even a partial one
    }

    // Into an existing database only the one table changes, and only with --force.
    void existingTableIsReplacedOnlyWithForce() {
        const fixture::CourseRoot root(30);
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("users.csv"));
        WriteFileBytes(csv, "user,glava\nНовый,\nЖаңа,2 Апта\n");
        const QByteArray before = FileBytes(root.databasePath());

        const CoursedbRun refused = RunCoursedb({"import-csv", "--table", "user1", csv, root.databasePath()});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains("user1"), qPrintable(refused.err));
        QCOMPARE(FileBytes(root.databasePath()), before);

        const CoursedbRun forced = RunCoursedb({"import-csv", "--force", "--table", "user1", csv, root.databasePath()});
        QCOMPARE(forced.exitCode, 0);
        QCOMPARE(root.rows("user1"), QStringList({"Новый|<null>", "Жаңа|2 Апта"}));  // empty text stores null
        QCOMPARE(root.rows("test", "count(*)"), QStringList{"30"});
        QCOMPARE(root.rows("test_kz", "count(*)"), QStringList{"30"});
        QCOMPARE(DirectoryEntries(root.path() + "/Base"), QStringList{"test.db"});
    }

    // Into an existing database the tables change in place, in one transaction: the file stays the
    // same file (its links and mode, and so its owner), and a running textbook, which has it open,
    // keeps working on it: what it stored before the import and after it is there, and it reads the
    // new table.
    void importChangesTheDatabaseInPlace_data() {
        QTest::addColumn<QStringList>("import");  // CSV, MDB and DB stand for the files
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rows");
        QTest::newRow("import-csv --force")
            << QStringList{"import-csv", "--force", "--table", "test_kz", "CSV", "DB"} << "test_kz" << 5;
        QTest::newRow("import-mdb --force")
            << QStringList{"import-mdb", "--force", "--table", "Shippers=shippers", "MDB", "DB"} << "shippers" << 3;
    }
    void importChangesTheDatabaseInPlace() {
        QFETCH(QStringList, import);
        QFETCH(QString, table);
        QFETCH(int, rows);
        const QString mdb = QStringLiteral(MDB_FIXTURES "/nwind.mdb");
        if (import.contains("MDB") && !QFileInfo(mdb).isFile())
            QSKIP("the Access test file nwind.mdb is not in " MDB_FIXTURES);
        const fixture::CourseRoot root(30, fixture::Backend::SQLite);
        const QString db = root.databasePath();
        const QString link = root.path() + "/Base/link.db";
        QVERIFY(::link(QFile::encodeName(db).constData(), QFile::encodeName(link).constData()) == 0);
        QVERIFY(::chmod(QFile::encodeName(db).constData(), 0640) == 0);
        struct stat before {};
        QVERIFY(::stat(QFile::encodeName(db).constData(), &before) == 0);
        QTemporaryDir dir;
        WriteFileBytes(dir.filePath("bank.csv"), coursedb::WriteCsv(fixture::QuestionBank("test_kz", 5)));
        import.replaceInStrings(QRegularExpression("^CSV$"), dir.filePath("bank.csv"))
            .replaceInStrings(QRegularExpression("^MDB$"), mdb)
            .replaceInStrings(QRegularExpression("^DB$"), db);

        // The textbook's own connection and register, open all along.
        Connection connection;
        connection.setConnectionString(db);
        DataSet users(&connection);
        users.setTableName("user1");
        users.open();
        users.edit();
        users.setFieldText("glava", "before the import");
        users.post();

        const CoursedbRun run = RunCoursedb(import);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));

        DataSet bank(&connection);
        try {
            users.next();
            users.edit();
            users.setFieldText("glava", "after the import");
            users.post();
            bank.setTableName(table);
            bank.open();
        } catch (const platform::Failure& failure) {
            QFAIL(qPrintable("the textbook could not go on: " + failure.message()));
        }
        QCOMPARE(bank.recordCount(), rows);

        for (const QString& path : {db, link}) {
            QCOMPARE(QueryRows(path, "SELECT \"user\", glava FROM user1"),
                     QStringList({"Айгерим|before the import", "Борис|after the import", "Сәуле|Введение"}));
            QCOMPARE(QueryRows(path, "SELECT count(*) FROM " + table), QStringList{QString::number(rows)});
            QCOMPARE(QueryRows(path, "SELECT count(*) FROM test"), QStringList{"30"});
        }
        struct stat after {};
        QVERIFY(::stat(QFile::encodeName(db).constData(), &after) == 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_nlink, nlink_t(2));
        QCOMPARE(after.st_mode & 07777, mode_t(0640));
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(DirectoryEntries(root.path() + "/Base"), QStringList({"link.db", "test.db"}));
    }

    // A new database is renamed into place and its folder flushed to disk after the rename, so that
    // it is there after a power cut too. Seen in the system calls the program makes (strace).
    void newDatabaseIsFlushedIntoItsFolder() {
        if (QStandardPaths::findExecutable("strace").isEmpty())
            QSKIP("strace is not installed (Debian package strace)");
        QTemporaryDir dir;
        WriteFileBytes(dir.filePath("users.csv"), coursedb::WriteCsv(fixture::StandardUsers()));
        const QString folder = dir.filePath("Base");
        QVERIFY(QDir().mkpath(folder));
        const QString log = dir.filePath("calls");
        QProcess strace;
        // LeakSanitizer cannot run under a tracer (the sanitizer build): the other tests look for leaks.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (environment.contains("ASAN_OPTIONS"))
            environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
        strace.setProcessEnvironment(environment);
        strace.start("strace", {"-f", "-qq", "-o", log, "-e", "trace=openat,rename,renameat,renameat2,fsync,close",
                                COURSEDB_PROGRAM, "import-csv", "--table", "user1", dir.filePath("users.csv"),
                                folder + "/test.db"});
        QVERIFY(strace.waitForFinished(60000));
        QCOMPARE(strace.exitCode(), 0);
        QFile calls(log);
        QVERIFY(calls.open(QIODevice::ReadOnly));
        // After the rename: the folder opened, that descriptor flushed.
        bool renamed = false;
        QString descriptor;
        bool flushed = false;
        for (const QString& line : QString::fromUtf8(calls.readAll()).split(u'\n')) {
            if (line.contains("rename") && line.contains("test.db.partial\", ") && line.endsWith("= 0")) renamed = true;
            const QRegularExpressionMatch opened =
                QRegularExpression("openat\\(AT_FDCWD, \"" + QRegularExpression::escape(folder) +
                                   "\", [^)]*O_DIRECTORY[^)]*\\) = (\\d+)$")
                    .match(line);
            if (renamed && opened.hasMatch()) descriptor = opened.captured(1);
            if (!descriptor.isEmpty() && line.contains(QRegularExpression("fsync\\(" + descriptor + "\\)\\s+= 0$")))
                flushed = true;
        }
        QVERIFY2(renamed, "no rename of the new database into place");
        QVERIFY2(flushed, "the folder was not flushed after the rename");
    }

    // A table SQLite refuses to create fails after the database was copied: the copy goes, the
    // database stays as it was, and a new database is not left behind.
    void failedWriteLeavesNothingHalfWritten() {
        const fixture::CourseRoot root(5);
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("t.csv"));
        WriteFileBytes(csv, "x\n1\n");
        const QByteArray before = FileBytes(root.databasePath());
        const CoursedbRun intoExisting =
            RunCoursedb({"import-csv", "--force", "--table", "sqlite_reserved", csv, root.databasePath()});
        QCOMPARE(intoExisting.exitCode, 1);
        QCOMPARE(FileBytes(root.databasePath()), before);
        QCOMPARE(DirectoryEntries(root.path() + "/Base"), QStringList{"test.db"});

        const CoursedbRun intoNew =
            RunCoursedb({"import-csv", "--table", "sqlite_reserved", csv, dir.filePath("new.db")});
        QCOMPARE(intoNew.exitCode, 1);
        QCOMPARE(DirectoryEntries(dir.path()), QStringList{"t.csv"});
    }

    void missingInputsAreErrorsAndCreateNothing_data() {
        QTest::addColumn<QStringList>("arguments");  // DIR stands for the temporary directory
        QTest::addColumn<QString>("named");
        QTest::newRow("CSV file missing") << QStringList{"import-csv", "DIR/absent.csv", "DIR/new.db"} << "absent.csv";
        QTest::newRow("database missing")
            << QStringList{"export-csv", "DIR/absent.db", "user1", "DIR/out.csv"} << "absent.db";
        QTest::newRow("table missing") << QStringList{"export-csv", "DIR/course.db", "nosuch", "DIR/out.csv"}
                                       << "nosuch";
        QTest::newRow("not a database") << QStringList{"export-csv", "DIR/junk.db", "user1", "DIR/out.csv"}
                                        << "junk.db";
    }
    void missingInputsAreErrorsAndCreateNothing() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        QTemporaryDir dir;
        coursedb::WriteDatabase(dir.filePath("course.db"), {fixture::StandardUsers()});
        WriteFileBytes(dir.filePath("junk.db"), "just some text, no database at all\n");
        const QStringList before = DirectoryEntries(dir.path());
        for (QString& a : arguments) a.replace("DIR", dir.path());
        const CoursedbRun run = RunCoursedb(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(named), qPrintable(run.err));
        QCOMPARE(DirectoryEntries(dir.path()), before);
    }

    // A server's address, or what looks like one, where a file belongs is bad usage: named without its
    // password, and nothing is made (no folders named after it in the working directory).
    void addressesAreNotFiles_data() {
        QTest::addColumn<QStringList>("arguments");  // CSV, MDB and DB stand for files that are there
        QTest::addColumn<QString>("shown");
        const QString server = "postgresql://textbook:S3cret@lab:5432/course";
        const QString shown = "postgresql://textbook@lab:5432/course";
        QTest::newRow("import-csv into a server") << QStringList{"import-csv", "CSV", server} << shown;
        QTest::newRow("import-csv --force into a server")
            << QStringList{"import-csv", "--force", "CSV", server} << shown;
        QTest::newRow("import-csv into a mistyped address")
            << QStringList{"import-csv", "CSV", "postgresq://textbook:S3cret@lab/course"}
            << "postgresq://textbook@lab/course";
        QTest::newRow("import-csv into an address without //")
            << QStringList{"import-csv", "CSV", "postgresql:/textbook:S3cret@lab/course"}
            << "postgresql:/textbook@lab/course";
        QTest::newRow("import-csv into an address without a scheme")
            << QStringList{"import-csv", "CSV", "textbook:S3cret@lab/course"} << "textbook@lab/course";
        QTest::newRow("import-csv from a server") << QStringList{"import-csv", server, "DB"} << shown;
        QTest::newRow("import-mdb into a server")
            << QStringList{"import-mdb", "--table", "Shippers=s", "MDB", server} << shown;
        QTest::newRow("import-mdb --force into a server")
            << QStringList{"import-mdb", "--force", "--table", "Shippers=s", "MDB", server} << shown;
        QTest::newRow("export-csv into an address")
            << QStringList{"export-csv", "DB", "user1", "postgresql://textbook:S3cret@lab/users.csv"}
            << "postgresql://textbook@lab/users.csv";
        QTest::newRow("push from a server") << QStringList{"push", server, server} << shown;
    }
    void addressesAreNotFiles() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        coursedb::WriteDatabase(dir.filePath("course.db"), {fixture::StandardUsers()});
        WriteFileBytes(dir.filePath("users.csv"), coursedb::WriteCsv(fixture::StandardUsers()));
        const QString mdb = QStringLiteral(MDB_FIXTURES "/nwind.mdb");
        if (arguments.contains("MDB") && !QFileInfo(mdb).isFile())
            QSKIP("the Access test file nwind.mdb is not in " MDB_FIXTURES);
        arguments.replaceInStrings(QRegularExpression("^CSV$"), dir.filePath("users.csv"))
            .replaceInStrings(QRegularExpression("^DB$"), dir.filePath("course.db"))
            .replaceInStrings(QRegularExpression("^MDB$"), mdb);
        const QStringList before = DirectoryEntries(dir.path());

        const CoursedbRun run = RunCoursedb(arguments, dir.path());
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(shown + " "), qPrintable(run.err));
        QVERIFY2(!(run.out + run.err).contains("S3cret"), qPrintable(run.out + run.err));
        QCOMPARE(DirectoryEntries(dir.path()), before);
    }

    void exportDoesNotOverwriteWithoutForce() {
        QTemporaryDir dir;
        const QString db = dir.filePath("course.db");
        coursedb::WriteDatabase(db, {fixture::StandardUsers()});
        const QString out = dir.filePath("users.csv");
        WriteFileBytes(out, "keep me\n");
        QCOMPARE(RunCoursedb({"export-csv", db, "user1", out}).exitCode, 1);
        QCOMPARE(FileBytes(out), QByteArray("keep me\n"));
        QCOMPARE(RunCoursedb({"export-csv", "--force", db, "USER1", out}).exitCode, 0);
        QCOMPARE(coursedb::ReadCsvFile(out).rows, fixture::StandardUsers().rows);
    }

    // The build's own command: makes the database from the three CSV files once and leaves an
    // existing one alone, so registered users survive a rebuild.
    void buildMakesTheDatabaseOnce() {
        QTemporaryDir dir;
        const QString sources = dir.filePath("base");
        WriteFileBytes(sources + "/test.csv", coursedb::WriteCsv(fixture::QuestionBank("test", 4)));
        WriteFileBytes(sources + "/test_kz.csv", coursedb::WriteCsv(fixture::QuestionBank("test_kz", 3)));
        WriteFileBytes(sources + "/user1.csv", coursedb::WriteCsv(fixture::StandardUsers()));
        const QString db = dir.filePath("course/Base/test.db");
        QCOMPARE(RunCoursedb({"build", sources, db}).exitCode, 0);
        QCOMPARE(QueryRows(db, "SELECT count(*) FROM test UNION ALL SELECT count(*) FROM test_kz"),
                 QStringList({"4", "3"}));
        QCOMPARE(QueryRows(db, "SELECT user FROM user1"), QStringList({"Айгерим", "Борис", "Сәуле"}));

        WriteFileBytes(sources + "/user1.csv", "user,glava\nsomeone else,\n");
        const QByteArray before = FileBytes(db);
        QCOMPARE(RunCoursedb({"build", sources, db}).exitCode, 0);
        QCOMPARE(FileBytes(db), before);
    }
};

QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
