// coursedb push: a course database file copied into a database of the test run's PostgreSQL
// server, read back as it was; tables in the way; a copy that fails half-way; and addresses that
// lead nowhere, for push and for check, whose messages never show the password.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "RunCoursedb.h"
#include "tests/common/Fixture.h"
#include "tools/coursedb/CourseDb.h"
#include "tools/coursedb/Csv.h"
#include "tools/coursedb/ServerPush.h"

namespace {

// A database of its own on the test server, empty at first and dropped at the end.
class ServerDatabase {
public:
    ServerDatabase() : name_(fixture::CreateServerDatabase()) {}
    ~ServerDatabase() { fixture::DropServerDatabase(name_); }
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    QString name() const { return name_; }
    QString address() const { return fixture::ServerAddress(name_); }
    // The address as messages must show it: everything but the password.
    QString shown() const {
        QUrl url(address());
        url.setPassword(QString());
        return url.toString();
    }
    void exec(const QString& sql) const { QueryRows(address(), sql); }

private:
    QString name_;
};

QString TestPassword() { return QUrl(fixture::TestServerAddress()).password(); }

// Nothing a run said shows a password: the test server's, or one the address was given.
bool HidesPasswords(const CoursedbRun& run, const QString& other = QString()) {
    for (const QString& password : {TestPassword(), other})
        if (!password.isEmpty() && (run.out.contains(password) || run.err.contains(password))) return false;
    return true;
}

// Everything a server database holds (or only the tables named): each table's columns with their
// types and its rows, in the order of the first column (rowid in a pushed table), so that equal
// means unchanged.
QStringList Snapshot(const QString& address, const QStringList& only = {}) {
    QStringList all;
    for (const QString& table : QueryRows(address,
                                          "SELECT table_name FROM information_schema.tables WHERE "
                                          "table_schema = current_schema() ORDER BY table_name")) {
        if (!only.isEmpty() && !only.contains(table)) continue;
        all << QStringLiteral("table ") + table;
        for (const QString& column : QueryRows(address,
                                               "SELECT table_name, column_name, data_type, is_identity FROM "
                                               "information_schema.columns WHERE table_schema = "
                                               "current_schema() ORDER BY table_name, ordinal_position"))
            if (column.section(u'|', 0, 0) == table) all << column.section(u'|', 1);
        all << QueryRows(address, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(quoteIdentifier(table)));
    }
    return all;
}

// A table's rows as the textbook reads them, in rowid order, the fields given by the file.
QStringList CourseRows(const QString& database, const QString& sourceFile, const QString& table) {
    QStringList fields;
    for (const QString& field : coursedb::ReadTable(sourceFile, table).fields) fields << u'"' + field + u'"';
    return QueryRows(database, QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(fields.join(u", "), table));
}

// The course as a course team has it, with what the copy must keep: Cyrillic and Kazakh texts,
// quotes, line breaks, empty texts and nulls, a number beyond what a double holds exactly, a
// register in no sorted order with a gap in its rowids, and a table of the team's own.
QList<coursedb::Table> Course() {
    coursedb::Table kazakh = fixture::QuestionBank(QStringLiteral("test_kz"), 400);
    kazakh.rows[0] = {
        "1", "Әдебиет, ғылым және «өнер»?", "ұ ү і ң ө һ қ ғ ә", "\"quoted\"", "Бірінші\nекінші", "", "  spaced  ",
        "a"};
    coursedb::Table notes{QStringLiteral("notes"),
                          {"id", "note", "score"},
                          {{"9007199254740993", "Жаңа", "-5"}, {"2", "", ""}, {"1", "Последняя", "0"}},
                          {"id", "score"}};
    return {fixture::QuestionBank(QStringLiteral("test"), 400), kazakh,
            fixture::Users({{"Сәуле", "Әдебиет"}, {"Айгерим", "1 Неделя"}, {"Борис", ""}, {"Ёлка", "8 Тарау"}}), notes};
}

// A course database file made from the tables, then changed by the statements, as with any
// program that writes SQLite.
struct SourceFile {
    explicit SourceFile(const QList<coursedb::Table>& tables, const QStringList& statements = {})
        : root(tables, fixture::Backend::SQLite) {
        for (const QString& sql : statements) root.exec(sql);
    }
    QString path() const { return root.databasePath(); }
    fixture::CourseRoot root;
};

// The statements that leave nulls in text fields and a gap in the register's rowids.
const QStringList kCourseChanges{
    "UPDATE test_kz SET e = NULL WHERE num = 3", "UPDATE test SET num = NULL, tekst = NULL WHERE num = 400",
    "DELETE FROM user1 WHERE \"user\" = 'Айгерим'", "ALTER TABLE notes ADD COLUMN weight REAL",
    "UPDATE notes SET weight = 2.5 WHERE id = 2"};

QStringList TableNames(const QList<coursedb::Table>& tables) {
    QStringList names;
    for (const coursedb::Table& t : tables) names << t.name;
    return names;
}

// A port on loopback that nothing listens on.
int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        qFatal("no free port");
    ::close(s);
    return ntohs(address.sin_port);
}

}  // namespace

class TestPush : public QObject {
    Q_OBJECT

private slots:
    // Every table arrives with its fields, values, nulls and order, a rowid column numbering the
    // rows, and room after them for new ones; other tables of the server database stay.
    void copiesTheCourseAsItIs_data() {
        QTest::addColumn<bool>("otherTable");
        QTest::newRow("into an empty database") << false;
        QTest::newRow("into a database holding another table") << true;
    }
    void copiesTheCourseAsItIs() {
        QFETCH(bool, otherTable);
        const QList<coursedb::Table> course = Course();
        const SourceFile source(course, kCourseChanges);
        const ServerDatabase server;
        if (otherTable)
            server.exec(
                "CREATE TABLE journal (day date, entry text); INSERT INTO journal VALUES "
                "('2024-09-02', 'Начало'), (NULL, 'Екінші')");
        const QStringList journal = Snapshot(server.address(), {"journal"});

        const CoursedbRun run = RunCoursedb({"push", source.path(), server.address()});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(HidesPasswords(run));
        QVERIFY2(run.out.contains(server.shown()), qPrintable(run.out));

        const QStringList tables = TableNames(course);
        for (const QString& table : tables) {
            const QStringList rows = CourseRows(source.path(), source.path(), table);
            QCOMPARE(CourseRows(server.address(), source.path(), table), rows);
            QVERIFY2(run.out.contains(QStringLiteral("%1: %2 rows").arg(table).arg(rows.size())), qPrintable(run.out));
            QCOMPARE(coursedb::ReadTable(server.address(), table).fields,
                     coursedb::ReadTable(source.path(), table).fields);
            // The copied rowids, so that the order is the file's and new rows come after.
            QCOMPARE(QueryRows(server.address(), QStringLiteral("SELECT rowid FROM \"%1\" ORDER BY rowid").arg(table)),
                     QueryRows(source.path(), QStringLiteral("SELECT rowid FROM \"%1\" ORDER BY rowid").arg(table)));
            QCOMPARE(QueryRows(server.address(), QStringLiteral("SELECT data_type, is_identity FROM "
                                                                "information_schema.columns WHERE table_name = '%1' "
                                                                "AND column_name = 'rowid'")
                                                     .arg(table)),
                     QStringList{"bigint|YES"});
        }
        QCOMPARE(QueryRows(server.address(),
                           "SELECT data_type FROM information_schema.columns WHERE column_name = 'num' ORDER BY "
                           "table_name"),
                 QStringList({"bigint", "bigint"}));

        // A register row the textbook adds goes after the copied ones.
        QCOMPARE(QueryRows(server.address(), "INSERT INTO user1 (\"user\") VALUES ('Новый') RETURNING rowid"),
                 QStringList{QString::number(
                     QueryRows(source.path(), "SELECT max(rowid) FROM user1").value(0).toLongLong() + 1)});

        QCOMPARE(Snapshot(server.address(), {"journal"}), journal);
    }

    // A course table the server has already: without --force nothing is copied and the server
    // stays as it was; with it the file's tables replace those, and other tables stay.
    void tablesThereAlready_data() {
        QTest::addColumn<QStringList>("there");  // the course tables the server has before
        QTest::addColumn<bool>("force");
        for (const bool force : {false, true}) {
            const char* with = force ? "with --force" : "without --force";
            QTest::addRow("all of them, %s", with) << QStringList{"test", "test_kz", "user1"} << force;
            QTest::addRow("only the register, %s", with) << QStringList{"user1"} << force;
        }
    }
    void tablesThereAlready() {
        QFETCH(QStringList, there);
        QFETCH(bool, force);
        const ServerDatabase server;
        // What was there: smaller banks and a register with rows of its own.
        QList<coursedb::Table> old;
        for (const QString& name : there)
            old << (name == u"user1" ? fixture::StandardUsers() : fixture::QuestionBank(name, 30));
        const SourceFile oldSource(old);
        coursedb::PushDatabase(oldSource.path(), server.address(), false);
        server.exec("CREATE TABLE journal (entry text); INSERT INTO journal VALUES ('Начало')");
        const QStringList before = Snapshot(server.address());

        const QList<coursedb::Table> course{fixture::QuestionBank("test", 400), fixture::QuestionBank("test_kz", 400),
                                            fixture::Users({{"Жаңа", "2 Апта"}})};
        const SourceFile source(course);
        QStringList arguments{"push", source.path(), server.address()};
        if (force) arguments.insert(1, "--force");
        const CoursedbRun run = RunCoursedb(arguments);
        QVERIFY(HidesPasswords(run));
        if (!force) {
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains(server.shown()), qPrintable(run.err));
            QVERIFY2(run.err.contains("--force"), qPrintable(run.err));
            for (const QString& table : there) QVERIFY2(run.err.contains(table), qPrintable(run.err));
            QCOMPARE(Snapshot(server.address()), before);
            return;
        }
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        for (const QString& table : TableNames(course))
            QCOMPARE(CourseRows(server.address(), source.path(), table),
                     CourseRows(source.path(), source.path(), table));
        QCOMPARE(QueryRows(server.address(), "SELECT * FROM journal"), QStringList{"Начало"});
    }

    // A value the server refuses (a num that is no number, which SQLite keeps in an INTEGER field)
    // in the last table: the error names the file, the table, the record and the address, and the
    // server is as it was, the tables dropped for --force included.
    void failedCopyChangesNothing_data() {
        QTest::addColumn<bool>("courseThere");
        QTest::addColumn<bool>("force");
        QTest::newRow("into an empty database") << false << false;
        QTest::newRow("with --force over the course") << true << true;
    }
    void failedCopyChangesNothing() {
        QFETCH(bool, courseThere);
        QFETCH(bool, force);
        const ServerDatabase server;
        if (courseThere) {
            const SourceFile old(
                {fixture::QuestionBank("test", 30), fixture::QuestionBank("test_kz", 30), fixture::StandardUsers()});
            coursedb::PushDatabase(old.path(), server.address(), false);
        }
        const QStringList before = Snapshot(server.address());

        const SourceFile source(
            {fixture::QuestionBank("test", 400), fixture::QuestionBank("test_kz", 400), fixture::StandardUsers()},
            {"UPDATE test_kz SET num = 'семь' WHERE num = 7"});
        QCOMPARE(QueryRows(source.path(), "SELECT typeof(num) FROM test_kz WHERE rowid = 7"), QStringList{"text"});
        QStringList arguments{"push", source.path(), server.address()};
        if (force) arguments.insert(1, "--force");
        const CoursedbRun run = RunCoursedb(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY(HidesPasswords(run));
        for (const QString& part :
             {source.path(), server.shown(), QStringLiteral("test_kz, record 7"), QStringLiteral("\"семь\"")})
            QVERIFY2(run.err.contains(part), qPrintable(run.err));
        QCOMPARE(run.err.count(QStringLiteral("\n")), 1);  // one line: the driver's statement is not quoted
        QCOMPARE(Snapshot(server.address()), before);

        // The same through the library, which is told of no progress: the record is still the one.
        try {
            coursedb::PushDatabase(source.path(), server.address(), force);
            QFAIL("the copy went through");
        } catch (const platform::Failure& failure) {
            QVERIFY2(failure.message().contains("test_kz, record 7:"), qPrintable(failure.message()));
        }
        QCOMPARE(Snapshot(server.address()), before);
    }

    // A name from the course team's files is a name, never SQL: a table or field of the file, the
    // name of a CSV file, an Access table renamed with --table SOURCE=TARGET. Each arrives on the
    // server as it was, with its rows, and the server's other tables stay.
    void namesAreNeverSql_data() {
        QTest::addColumn<QString>("how");  // "file", "csv file name" or "--table"
        QTest::addColumn<QString>("name");
        const QString endsString = "x', 'rowid'), 1) WHERE false; DROP TABLE victim; --";
        const QString endsName = "x\" (a int); DROP TABLE victim; --";
        const QString dollars = "$$; DROP TABLE victim; --$$";
        for (const char* how : {"file", "csv file name", "--table"})
            for (const QString& name : {endsString, endsName, dollars})
                QTest::newRow(QStringLiteral("%1: %2").arg(QLatin1String(how), name).toUtf8().constData())
                    << QString::fromLatin1(how) << name;
    }
    void namesAreNeverSql() {
        QFETCH(QString, how);
        QFETCH(QString, name);
        const ServerDatabase server;
        server.exec("CREATE TABLE victim (v text); INSERT INTO victim VALUES ('kept')");
        QTemporaryDir dir;
        const QString file = dir.filePath("test.db");
        // What the table should hold on the server, field names first.
        QStringList expected;
        if (how == u"file") {
            const SourceFile source({coursedb::Table{name, {"num", name}, {{"1", "один"}, {"2", name}}}});
            QVERIFY(QFile::copy(source.path(), file));
            expected = {"num|" + name, "1|1|один", "2|2|" + name};
        } else if (how == u"csv file name") {
            const QString csv = dir.filePath(name + ".csv");
            WriteFileBytes(csv, coursedb::WriteCsv(coursedb::Table{"", {"num", name}, {{"1", "один"}}}));
            const CoursedbRun imported = RunCoursedb({"import-csv", csv, file});
            QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
            expected = {"num|" + name, "1|1|один"};
        } else {
            const QString mdb = QStringLiteral(MDB_FIXTURES "/nwind.mdb");
            if (!QFileInfo(mdb).isFile()) QSKIP("the Access test file nwind.mdb is not in " MDB_FIXTURES);
            const CoursedbRun imported = RunCoursedb({"import-mdb", "--table", "Shippers=" + name, mdb, file});
            QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
            expected = {"ShipperID|CompanyName|Phone", "1|1|Speedy Express|(503) 555-9831",
                        "2|2|United Package|(503) 555-3199", "3|3|Federal Shipping|(503) 555-9931"};
        }
        // A new database made by coursedb has the table of test results too.
        QCOMPARE(coursedb::DatabaseTables(file), how == u"file" ? QStringList{name} : QStringList({name, "results"}));

        const CoursedbRun run = RunCoursedb({"push", file, server.address()});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(QueryRows(server.address(),
                           "SELECT table_name FROM information_schema.tables WHERE table_schema = "
                           "current_schema() ORDER BY table_name = 'victim', table_name = 'results'"),
                 QStringList({name, "results", "victim"}));
        QCOMPARE(QueryRows(server.address(), "SELECT v FROM victim"), QStringList{"kept"});
        QCOMPARE(QStringList(coursedb::ReadTable(server.address(), name).fields.join(u'|')) +
                     QueryRows(server.address(),
                               QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoteIdentifier(name))),
                 expected);
        // The table's own numbering goes on after its rows.
        QCOMPARE(QueryRows(server.address(),
                           QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING rowid").arg(quoteIdentifier(name))),
                 QStringList{QString::number(expected.size())});
    }

    // A name longer than the server keeps (63 bytes) would arrive cut, or stand for another table
    // there: it is refused before anything is copied.
    void namesTooLongForTheServer_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("cut");  // the name the server would make of it, a table there already
        QTest::addColumn<QString>("named");
        const QString longest = QString(63, u'a');
        QTest::newRow("a table of 64 letters") << longest + "b"
                                               << "num" << longest << longest + "b";
        QTest::newRow("a table of 32 Cyrillic letters (64 bytes)")
            << QString(32, u'ж') << "num" << QString(31, u'ж') << QString(32, u'ж');
        QTest::newRow("a field of 64 letters") << "t" << longest + "b"
                                               << "" << longest + "b";
    }
    void namesTooLongForTheServer() {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, cut);
        QFETCH(QString, named);
        const ServerDatabase server;
        if (!cut.isEmpty())
            server.exec(
                QStringLiteral("CREATE TABLE %1 (v text); INSERT INTO %1 VALUES ('kept')").arg(quoteIdentifier(cut)));
        const QStringList before = Snapshot(server.address());
        const SourceFile source({fixture::Users({{"Айгерим", ""}}), coursedb::Table{table, {field}, {{"1"}}}});
        for (const bool force : {false, true}) {
            QStringList arguments{"push", source.path(), server.address()};
            if (force) arguments.insert(1, "--force");
            const CoursedbRun run = RunCoursedb(arguments);
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains(named) && run.err.contains("63 bytes"), qPrintable(run.err));
            QCOMPARE(Snapshot(server.address()), before);
        }
    }

    // An address that leads nowhere is one error naming the address and the cause, exit code 1,
    // for push and for check alike; no password is shown.
    void addressesThatLeadNowhere_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("address");   // PASSWORD, PORT and DB are filled in
        QTest::addColumn<QString>("password");  // the password it carries
        QTest::addColumn<QString>("shown");     // the address as messages show it
        QTest::addColumn<QStringList>("named");

        struct Case {
            const char* name;
            QString address, password, shown;
            QStringList named;
        };
        const QString host = QUrl(fixture::TestServerAddress()).host();
        const QString port = QString::number(QUrl(fixture::TestServerAddress()).port());
        const QString freePort = QString::number(FreePort());
        const QList<Case> cases{
            {"port not a number",
             "postgresql://textbook:Wr0ng-S3cret@HOST:5432x/DB",
             "Wr0ng-S3cret",
             "postgresql://textbook@HOST:5432x/DB",
             {"not a valid PostgreSQL address", "port"}},
            {"no database named",
             "postgresql://textbook:Wr0ng-S3cret@HOST:PORT",
             "Wr0ng-S3cret",
             "postgresql://textbook@HOST:PORT",
             {"names no database"}},
            {"option libpq does not know",
             "postgresql://textbook:PASSWORD@HOST:PORT/DB?colour=red",
             "",
             "postgresql://textbook@HOST:PORT/DB?colour=red",
             {"colour"}},
            {"nothing listens on the port",
             "postgresql://textbook:PASSWORD@HOST:" + freePort + "/DB",
             "",
             "postgresql://textbook@HOST:" + freePort + "/DB",
             {"Connection refused"}},
            {"wrong password",
             "postgresql://textbook:Wr0ng-S3cret@HOST:PORT/DB",
             "Wr0ng-S3cret",
             "postgresql://textbook@HOST:PORT/DB",
             {"password authentication failed", "textbook"}},
            {"unknown user",
             "postgresql://nobody:Wr0ng-S3cret@HOST:PORT/DB",
             "Wr0ng-S3cret",
             "postgresql://nobody@HOST:PORT/DB",
             {"password authentication failed", "nobody"}},
            {"database missing",
             "postgresql://textbook:PASSWORD@HOST:PORT/no_such_course",
             "",
             "postgresql://textbook@HOST:PORT/no_such_course",
             {"\"no_such_course\" does not exist"}},
        };
        for (const char* command : {"push", "check"})
            for (const Case& c : cases) {
                auto fill = [&](QString text) {
                    return text.replace("HOST", host).replace("PORT", port).replace("PASSWORD", TestPassword());
                };
                QTest::addRow("%s: %s", command, c.name)
                    << QString::fromLatin1(command) << fill(c.address) << c.password << fill(c.shown) << c.named;
            }
    }
    void addressesThatLeadNowhere() {
        QFETCH(QString, command);
        QFETCH(QString, address);
        QFETCH(QString, password);
        QFETCH(QString, shown);
        QFETCH(QStringList, named);
        const ServerDatabase server;  // the database DB, there and empty
        address.replace("/DB", u'/' + server.name());
        shown.replace("/DB", u'/' + server.name());
        const SourceFile source({fixture::QuestionBank("test", 3)});
        QTemporaryDir root;

        const CoursedbRun run = command == u"push" ? RunCoursedb({"push", source.path(), address})
                                                   : RunCoursedb({"check", root.path(), address});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(HidesPasswords(run, password), qPrintable(run.out + run.err));
        // Push says it on standard error, check as the one problem with the database.
        const QString said = command == u"push" ? run.err : run.out;
        QCOMPARE(said.count(shown + QStringLiteral(": ")), 1);
        QVERIFY2(!said.contains("Base/test.db"), qPrintable(said));
        for (const QString& part : named) QVERIFY2(said.contains(part), qPrintable(said));
        if (command == u"push") {
            QCOMPARE(run.err.count(QStringLiteral("coursedb: ")), 1);
            QVERIFY(run.out.isEmpty());
        } else {
            QVERIFY2(run.out.contains(shown + QStringLiteral(": cannot be opened: ")), qPrintable(run.out));
        }
        QCOMPARE(Snapshot(server.address()), QStringList());
    }

    // Left out of the address, the password comes from where libpq looks for it.
    void passwordFromTheEnvironment() {
        const ServerDatabase server;
        const SourceFile source({fixture::Users({{"Айгерим", ""}})});
        QUrl url(server.address());
        url.setPassword(QString());
        qputenv("PGPASSWORD", TestPassword().toUtf8());
        const CoursedbRun run = RunCoursedb({"push", source.path(), url.toString()});
        qunsetenv("PGPASSWORD");
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(HidesPasswords(run));
        QCOMPARE(QueryRows(server.address(), "SELECT \"user\", glava FROM user1"), QStringList{"Айгерим|"});
    }
};

QTEST_GUILESS_MAIN(TestPush)
#include "tst_push.moc"
