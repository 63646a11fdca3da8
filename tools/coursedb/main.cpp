// coursedb: the course team's tool for course databases. Builds the demo course's database,
// brings question banks and user registers in from Access files and CSV, takes tables out as
// CSV, copies a course database to a lab's PostgreSQL server, checks a content root before it
// goes to the students, and lists and reports the test results the textbooks keep.
//
// Exit codes: 0 done (check: no problems), 1 failed (check: problems found), 2 bad usage.
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <clocale>
#include <cstdio>

#include "AccessFile.h"
#include "ContentCheck.h"
#include "CourseFile.h"
#include "Csv.h"
#include "Results.h"
#include "ServerPush.h"
#include "content/rules/ContentRules.h"
#include "data/cursor/Connection.h"
#include "platform/failure/Failure.h"

using platform::Failure;

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

void print(FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

// Bad usage: said on standard error, exit code 2.
struct UsageError {
    QString message;
};

const char* const kOverview =
    "usage: coursedb COMMAND [OPTIONS] ARGUMENTS\n"
    "\n"
    "Commands:\n"
    "  import-mdb FILE.mdb DATABASE     tables of an Access file into a new course database\n"
    "  import-csv FILE.csv DATABASE     one table from CSV into a course database\n"
    "  export-csv DATABASE TABLE FILE   one table of a course database out as CSV\n"
    "  push DATABASE ADDRESS            copies a course database to a lab's PostgreSQL server\n"
    "  check DIR [DATABASE]             checks a content root before it goes to the students\n"
    "  upgrade DATABASE                 adds the table of test results to an older course database\n"
    "  results DATABASE                 lists the tests the students finished, newest first\n"
    "  report DATABASE OUT.html         a page about the test results, for any browser\n"
    "  build SOURCE_DIR DATABASE        builds the demo course's database (used by the build)\n"
    "\n"
    "A course database is DIR/Base/test.db: tables test and test_kz (num, tekst, a, b, c, d, e, otvet),\n"
    "user1 (user, glava) and results (one row a finished test); a lab may keep it on a PostgreSQL\n"
    "server instead, at an ADDRESS\n"
    "postgresql://user:password@host:port/database. 'coursedb COMMAND --help' tells more;\n"
    "'coursedb --version' gives the version.\n"
    "Exit codes: 0 done, 1 failed (check: problems found), 2 bad usage.\n";

// Said where a server's address is given for a database file.
const QString kCopyToServer =
    QStringLiteral(": write a course database file, then copy it to the server with coursedb push");

struct Command {
    const char* name;
    const char* help;
};

const Command kCommands[] = {
    {"import-mdb",
     "usage: coursedb import-mdb [--force] [--table SOURCE=TARGET]... [--charset CODEPAGE] FILE.mdb DATABASE\n"
     "\n"
     "Reads an Access database (Jet 3 or Jet 4, e.g. a course's Base\\test.mdb) and writes a new course\n"
     "database DATABASE (e.g. DIR/Base/test.db) with its tables test, test_kz and user1: the fields the\n"
     "textbook reads (num, tekst, a, b, c, d, e, otvet; user, glava), texts in UTF-8, num as a whole\n"
     "number. Table and field names are matched without regard to letter case; other tables and fields\n"
     "are left out. A missing table or field is an error that names it.\n"
     "\n"
     "  --table SOURCE=TARGET  import table SOURCE as TARGET instead; give it once per table. TARGET\n"
     "                         test, test_kz or user1 takes that table's fields; any other TARGET takes\n"
     "                         every field of SOURCE but pictures and other binary data, so any Access\n"
     "                         table can be brought over. --table NAME is NAME=NAME.\n"
     "  --charset CODEPAGE     the code page of a Jet 3 (Access 97) file's texts, which the file does not\n"
     "                         record: CP1251 for Russian, CP1252 (the default) for Western European.\n"
     "                         Jet 4 files are Unicode and need none.\n"
     "  --force                put the tables into DATABASE if it exists, replacing those of the same\n"
     "                         names; its other tables stay. Without it an existing file is never touched.\n"
     "\n"
     "A new DATABASE is written beside itself and renamed into place when complete: a failed import\n"
     "leaves no file; it also gets the empty table results, where the textbooks keep the finished tests.\n"
     "An existing one is changed in place in one transaction (a textbook that has it open keeps working,\n"
     "and loses no store): a failed import leaves it as it was.\n"},
    {"import-csv",
     "usage: coursedb import-csv [--force] [--table NAME] FILE.csv DATABASE\n"
     "\n"
     "Reads one table from CSV (RFC 4180, UTF-8, first row the field names; as a spreadsheet saves\n"
     "\"CSV UTF-8\") into the course database DATABASE. The table is named after the file (test.csv\n"
     "gives test) unless --table names it. For test, test_kz and user1 the columns the textbook reads\n"
     "must be there (in any order and letter case; others are left out) and num must hold whole numbers.\n"
     "\n"
     "  --table NAME  the table to write\n"
     "  --force       replace the table if DATABASE has it already\n"
     "\n"
     "If DATABASE exists, only that one table changes and its other tables stay; the change is made in\n"
     "place in one transaction, so a failure leaves the database as it was and a textbook that has it\n"
     "open keeps working. If DATABASE does not exist, it is made with this one table and the empty table\n"
     "results, where the textbooks keep the finished tests. Errors name the file and the line.\n"},
    {"export-csv",
     "usage: coursedb export-csv [--force] DATABASE TABLE FILE.csv\n"
     "\n"
     "Writes table TABLE of the course database DATABASE as CSV (RFC 4180, UTF-8, CRLF, first row the\n"
     "field names), rows in the database's order, e.g. the user register user1 or a question bank to\n"
     "edit in a spreadsheet and bring back with import-csv. FILE '-' writes to standard output.\n"
     "A value that begins with =, +, - or @ (but a plain number) is written with an apostrophe before\n"
     "it, so that a spreadsheet shows it and does not run it as a formula; import-csv takes that\n"
     "apostrophe off again.\n"
     "\n"
     "  --force  replace FILE.csv if it exists\n"},
    {"push",
     "usage: coursedb push [--force] DATABASE ADDRESS\n"
     "\n"
     "Copies every table of the course database file DATABASE (e.g. DIR/Base/test.db) into the PostgreSQL\n"
     "database ADDRESS, postgresql://user:password@host:port/database, for a lab whose textbooks share\n"
     "one database on a server (they name it in TEXTBOOK_DATABASE). Options of libpq may follow the\n"
     "address (?sslmode=require&connect_timeout=10). The database must exist on the server (createdb\n"
     "makes it); it may be empty or hold other tables, which stay as they are. Field names, values,\n"
     "nulls and the order of the rows are kept; whole-number fields such as num become bigint.\n"
     "Each table gets an identity column \"rowid\" (bigint, the primary key) numbering its rows in\n"
     "their order: the textbook tells rows apart and keeps their order by it, and numbers new rows\n"
     "after the copied ones.\n"
     "\n"
     "The table results holds the lab's test results: where ADDRESS has it, it stays as it is, with its\n"
     "rows and grants, also with --force, and the file's table results is not copied. Where neither has\n"
     "it, push makes it there, empty.\n"
     "\n"
     "  --force  replace the tables of the same names that ADDRESS has already (but results); a new table\n"
     "           gets the grants the old one had. Without it such a table is an error and nothing is copied.\n"
     "\n"
     "The whole copy is one transaction: when anything fails (a value the server refuses, a lost\n"
     "connection) nothing changes on the server, and with --force the old tables stay as they were.\n"
     "Errors name the file, the table and the record, and the address without its password, which is\n"
     "never shown. Keep the password out of the address, in ~/.pgpass (or the file PGPASSFILE names):\n"
     "a command line is seen by every user of the machine.\n"},
    {"check",
     "usage: coursedb check DIR [DATABASE]\n"
     "\n"
     "Checks the content root DIR the way the textbook will use it and lists every problem with its fix:\n"
     "  - every page the chapter trees and week menus of both languages open exists, named exactly as\n"
     "    their labels, under web/ (Russian) or web_kz/ (Kazakh) with .htm;\n"
     "  - every week page has the anchors its sections need (id=\"a1\" or name=\"a1\", a2, a3);\n"
     "  - video/1.avi to video/5.avi exist;\n"
     "  - the course database opens and holds the banks test and test_kz with the fields num, tekst,\n"
     "    a to e, otvet, at least 399 questions numbered 1, 2, 3... in the table's order and every otvet\n"
     "    one of a, b, c, d, e; and the register user1 with the fields user and glava.\n"
     "The course database is DIR/Base/test.db unless DATABASE names another: a file, or the address of\n"
     "a lab's PostgreSQL database (postgresql://user:password@host:port/database, as coursedb push\n"
     "takes it). There every table must also have the column \"rowid\" that coursedb push gives it;\n"
     "problems name the address without its password, and their fixes say what to do on the server.\n"
     "A course database without the table results is no problem, only said: the textbooks then keep no\n"
     "test results (coursedb upgrade adds the table). One with it must have its fields, and on a server\n"
     "the user of ADDRESS (the textbooks' role) must be allowed to add rows to it.\n"
     "Exit code 0 when all is well, 1 when it found problems, 2 on bad usage.\n"},
    {"upgrade",
     "usage: coursedb upgrade DATABASE\n"
     "\n"
     "Brings a course database made for an older textbook up to date: adds the empty table results,\n"
     "where the textbooks keep each finished test for the teacher (who, when, the language, the host,\n"
     "the first question, the 20 answers, the score and how long it took). DATABASE is a file or a lab's\n"
     "server (postgresql://user@host:port/database, as the owner of its tables). Nothing else changes;\n"
     "a database that has the table is left as it is. On a server, let the textbooks' role add rows to\n"
     "it afterwards: GRANT INSERT ON results TO textbook.\n"},
    {"results",
     "usage: coursedb results [--user NAME] [--since DATE] [--language rus|kaz] [--csv FILE] DATABASE\n"
     "\n"
     "Lists the tests the students finished, kept in the table results of DATABASE (a file, or a lab's\n"
     "server address): one line a test with when it finished (this machine's time), the language, the\n"
     "score out of 20 and the user's name, newest first.\n"
     "\n"
     "  --user NAME               only the tests of this user, named exactly as in the register\n"
     "  --since DATE              only the tests finished on DATE (YYYY-MM-DD) or later\n"
     "  --language rus|kaz        only the tests in Russian or in Kazakh\n"
     "  --csv FILE                write the same tests as CSV for a spreadsheet instead, with the host,\n"
     "                            the first question's number, the seconds taken and every answer\n"
     "                            (FILE '-' is standard output)\n"
     "  --force                   replace FILE if it exists\n"},
    {"report",
     "usage: coursedb report [--user NAME] [--since DATE] [--language rus|kaz] [--force] DATABASE OUT.html\n"
     "\n"
     "Writes one HTML page about the test results in DATABASE (a file, or a lab's server address) that\n"
     "any browser opens, on a computer or a phone, and prints: per student the attempts, the last and\n"
     "the best score and the last attempt; the distribution of the scores; the questions most often\n"
     "answered wrong (their number, text and right answer, how often asked and how often wrong, from\n"
     "the stored answers and the question banks as they are now); and the tests per day. The page needs\n"
     "nothing else: no network, no script. Headings are Russian, Kazakh with --language kaz. The\n"
     "filters are those of coursedb results; --force replaces OUT.html if it exists.\n"},
    {"build",
     "usage: coursedb build SOURCE_DIR DATABASE\n"
     "  Builds a course database from SOURCE_DIR/test.csv, test_kz.csv and user1.csv, with the empty\n"
     "  table results. An existing DATABASE keeps what it holds, so registered users and test results\n"
     "  survive a rebuild; only the table results is added where it is missing.\n"},
};

const Command* findCommand(const QString& name) {
    for (const Command& command : kCommands)
        if (name == QLatin1String(command.name)) return &command;
    return nullptr;
}

// Parses a command's options; --help prints its help. Returns the positional arguments, which
// must number `positionals`, or `positionals` to `most`.
class Options {
public:
    Options(const Command& command, const QStringList& arguments, const QList<QCommandLineOption>& options,
            qsizetype positionals, qsizetype most = -1)
        : command_(command) {
        if (most < positionals) most = positionals;
        parser_.addOptions(options);
        const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
        parser_.addOption(help);
        if (!parser_.parse(QStringList{QStringLiteral("coursedb")} + arguments)) throw UsageError{parser_.errorText()};
        helpAsked_ = parser_.isSet(help);
        const qsizetype given = parser_.positionalArguments().size();
        if (!helpAsked_ && (given < positionals || given > most))
            throw UsageError{QStringLiteral("%1 takes %2%3 argument%4, not %5")
                                 .arg(QLatin1String(command.name))
                                 .arg(positionals)
                                 .arg(most > positionals ? QStringLiteral(" or %1").arg(most) : QString())
                                 .arg(most == 1 ? "" : "s")
                                 .arg(given)};
    }
    qsizetype count() const { return parser_.positionalArguments().size(); }
    bool helpAsked() const {
        if (helpAsked_) print(stdout, QString::fromUtf8(command_.help));
        return helpAsked_;
    }
    QString at(qsizetype i) const { return parser_.positionalArguments().at(i); }
    bool isSet(const QString& name) const { return parser_.isSet(name); }
    QString value(const QString& name) const { return parser_.value(name); }
    QStringList values(const QString& name) const { return parser_.values(name); }

private:
    const Command& command_;
    QCommandLineParser parser_;
    bool helpAsked_ = false;
};

QCommandLineOption forceOption() {
    return QCommandLineOption(QStringList{QStringLiteral("f"), QStringLiteral("force")});
}
QCommandLineOption tableOption() {
    return QCommandLineOption({QStringLiteral("t"), QStringLiteral("table")}, QString(), QStringLiteral("name"));
}

// Shows how far a long read has come, on a terminal only: in a log it would only be noise.
coursedb::Progress progressLine(const QString& what) {
    if (!isatty(fileno(stderr))) return {};
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [what, timer](qint64 done, qint64 total) {
        const bool last = total >= 0 && done >= total;
        if (!last && timer->elapsed() < 200) return;
        timer->restart();
        print(stderr, QStringLiteral("\r%1: %2 of %3 rows%4").arg(what).arg(done).arg(total).arg(last ? "\n" : ""));
    };
}

// Whether an argument is, or looks like, the address of a database rather than a file: a server's
// address, another or a mistyped scheme, or anything that carries a password.
bool looksLikeAddress(const QString& argument) {
    static const QRegularExpression scheme(QStringLiteral("^postgres(ql)?:"),
                                           QRegularExpression::CaseInsensitiveOption);
    return argument.contains(QStringLiteral("://")) || scheme.match(argument).hasMatch() ||
           WithoutPassword(argument) != argument;
}

// A file argument that is an address is refused, rather than taken for a file name (a new database
// would make folders named after it), and named without its password.
void requireFileArgument(const QString& argument, const QString& kind, const QString& hint = QString()) {
    if (IsServerAddress(argument))
        throw UsageError{QStringLiteral("%1 is the address of a server database, not %2%3")
                             .arg(WithoutPassword(argument), kind, hint)};
    if (looksLikeAddress(argument))
        throw UsageError{QStringLiteral("%1 looks like an address, not %2").arg(WithoutPassword(argument), kind)};
}

// A new database file must not overwrite one without --force; said before any long read.
void requireWritable(const QString& database, bool force) {
    const QFileInfo info(database);
    if (info.isDir()) throw Failure(QStringLiteral("%1 is a directory, not a database file").arg(database));
    if (info.exists() && !force)
        throw Failure(QStringLiteral("%1 already exists; give --force to replace it").arg(database));
}

// Writes a file beside its place and renames it in when complete: a failure leaves no half-written file.
void writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Failure(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

void requireDatabaseArgument(const QString& database) {
    if (!IsServerAddress(database)) requireFileArgument(database, QStringLiteral("a course database file"));
}

int build(const QStringList& arguments) {
    const Options options(*findCommand(QStringLiteral("build")), arguments, {}, 2);
    if (options.helpAsked()) return kDone;
    const QString sourceDir = options.at(0);
    const QString database = options.at(1);
    if (QFileInfo::exists(database)) {
        if (coursedb::AddTableIfMissing(database, coursedb::ResultsTable()))
            print(stdout, QStringLiteral("%1: added the table results\n").arg(database));
        return kDone;
    }
    QList<coursedb::Table> tables;
    for (const char* name : {"test", "test_kz", "user1"})
        tables << coursedb::ReadCsvFile(QDir(sourceDir).filePath(QString::fromLatin1(name) + QStringLiteral(".csv")));
    coursedb::WriteDatabase(database, coursedb::WithResultsTable(tables));
    return kDone;
}

int importMdb(const QStringList& arguments) {
    const QCommandLineOption charset(QStringLiteral("charset"), QString(), QStringLiteral("codepage"));
    const Options options(*findCommand(QStringLiteral("import-mdb")), arguments,
                          {forceOption(), tableOption(), charset}, 2);
    if (options.helpAsked()) return kDone;
    const QString mdbPath = options.at(0);
    const QString database = options.at(1);
    const bool force = options.isSet(QStringLiteral("force"));
    requireFileArgument(mdbPath, QStringLiteral("an Access file"));
    requireFileArgument(database, QStringLiteral("a course database file"), kCopyToServer);

    struct Mapping {
        QString source, target;
    };
    QList<Mapping> mappings;
    for (const QString& value : options.values(QStringLiteral("table"))) {
        const qsizetype equals = value.indexOf(u'=');
        const Mapping m = equals < 0 ? Mapping{value, value} : Mapping{value.left(equals), value.mid(equals + 1)};
        if (m.source.isEmpty() || m.target.isEmpty())
            throw UsageError{QStringLiteral("--table wants SOURCE=TARGET, not \"%1\"").arg(value)};
        for (const Mapping& other : mappings)
            if (other.target.compare(m.target, Qt::CaseInsensitive) == 0)
                throw UsageError{QStringLiteral("two tables would become %1").arg(m.target)};
        mappings << m;
    }
    if (mappings.isEmpty())
        for (const char* name : {"test", "test_kz", "user1"})
            mappings << Mapping{QLatin1String(name), QLatin1String(name)};

    requireWritable(database, force);
    const coursedb::AccessFile access(mdbPath, options.value(QStringLiteral("charset")));
    QList<coursedb::Table> tables;
    QStringList summary;
    for (const Mapping& m : mappings) {
        tables << access.read(m.source, m.target, coursedb::CourseFields(m.target),
                              progressLine(QStringLiteral("Reading %1").arg(m.source)));
        summary
            << QStringLiteral("  %1: %2 rows from \"%3\"\n").arg(m.target).arg(tables.last().rows.size()).arg(m.source);
    }
    // With --force an existing database is changed in place: its other tables stay.
    const bool existing = QFileInfo::exists(database);
    if (existing)
        coursedb::PutTables(database, tables, true);
    else
        coursedb::WriteDatabase(database, coursedb::WithResultsTable(tables));
    print(stdout, QStringLiteral("%1 %2 from %3 (%4):\n%5")
                      .arg(existing ? QStringLiteral("Changed") : QStringLiteral("Wrote"), database, mdbPath,
                           access.format(), summary.join(QString())));
    return kDone;
}

int importCsv(const QStringList& arguments) {
    const Options options(*findCommand(QStringLiteral("import-csv")), arguments, {forceOption(), tableOption()}, 2);
    if (options.helpAsked()) return kDone;
    const QString csvPath = options.at(0);
    const QString database = options.at(1);
    const bool force = options.isSet(QStringLiteral("force"));
    requireFileArgument(csvPath, QStringLiteral("a CSV file"));
    requireFileArgument(database, QStringLiteral("a course database file"), kCopyToServer);
    QString tableName = options.value(QStringLiteral("table"));
    if (tableName.isEmpty()) tableName = QFileInfo(csvPath).completeBaseName();
    if (tableName.isEmpty()) throw UsageError{QStringLiteral("name the table with --table")};

    const QFileInfo target(database);
    if (target.isDir()) throw Failure(QStringLiteral("%1 is a directory, not a database file").arg(database));
    const coursedb::Table table = coursedb::ReadCsvForImport(csvPath, tableName);
    if (target.exists()) {
        coursedb::PutTable(database, table, force);
        print(stdout, QStringLiteral("%1: table %2 now holds %3 rows from %4\n")
                          .arg(database, tableName)
                          .arg(table.rows.size())
                          .arg(csvPath));
    } else {
        coursedb::WriteDatabase(database, coursedb::WithResultsTable({table}));
        print(stdout, QStringLiteral("Created %1 with the table %2: %3 rows from %4\n")
                          .arg(database, tableName)
                          .arg(table.rows.size())
                          .arg(csvPath));
    }
    return kDone;
}

int exportCsv(const QStringList& arguments) {
    const Options options(*findCommand(QStringLiteral("export-csv")), arguments, {forceOption()}, 3);
    if (options.helpAsked()) return kDone;
    const QString database = options.at(0);
    const QString tableName = options.at(1);
    const QString csvPath = options.at(2);
    const bool toStdout = csvPath == u"-";
    if (!IsServerAddress(database)) requireFileArgument(database, QStringLiteral("a course database file"));
    requireFileArgument(csvPath, QStringLiteral("a CSV file"));
    if (!toStdout) requireWritable(csvPath, options.isSet(QStringLiteral("force")));

    const QByteArray csv = coursedb::WriteCsv(coursedb::ReadTable(database, tableName));
    if (toStdout) {
        std::fwrite(csv.constData(), 1, size_t(csv.size()), stdout);
        std::fflush(stdout);
        return kDone;
    }
    writeFile(csvPath, csv);
    print(stdout, QStringLiteral("Wrote %1\n").arg(csvPath));
    return kDone;
}

int push(const QStringList& arguments) {
    const Options options(*findCommand(QStringLiteral("push")), arguments, {forceOption()}, 2);
    if (options.helpAsked()) return kDone;
    const QString database = options.at(0);
    const QString address = options.at(1);
    const bool force = options.isSet(QStringLiteral("force"));
    if (IsServerAddress(database) && !IsServerAddress(address))
        throw UsageError{QStringLiteral("the database file comes first, then the server's address")};
    requireFileArgument(database, QStringLiteral("a course database file"),
                        QStringLiteral(": push copies a file to the server"));
    if (!IsServerAddress(address))
        throw UsageError{
            QStringLiteral("%1 is not a PostgreSQL address (postgresql://user:password@host:port/database)")
                .arg(WithoutPassword(address))};
    if (QFileInfo(database).isDir())
        throw UsageError{QStringLiteral("%1 is a directory, not a database file").arg(database)};
    const QString shown = WithoutPassword(address);

    // Both sides are opened before the copy, so that a file that is no database, an address that
    // leads nowhere and a table in the way are each said plainly before anything is done.
    const QStringList fileTables = coursedb::DatabaseTables(database);
    if (fileTables.isEmpty()) throw Failure(QStringLiteral("%1 holds no tables").arg(database));
    const QStringList existing = coursedb::DatabaseTables(address);
    // The lab's test results stay where they are.
    const QStringList tables = coursedb::TablesToPush(fileTables, existing);
    const bool resultsThere = existing.contains(ResultsTableName());
    const bool resultsMade = !resultsThere && !fileTables.contains(ResultsTableName(), Qt::CaseInsensitive);
    QStringList inTheWay;
    for (const QString& table : tables)
        if (existing.contains(table)) inTheWay << table;
    if (!inTheWay.isEmpty() && !force)
        throw Failure(QStringLiteral("%1 has %2 %3 already; give --force to replace %4. Nothing was copied.")
                          .arg(shown, inTheWay.size() > 1 ? QStringLiteral("the tables") : QStringLiteral("a table"),
                               inTheWay.join(QStringLiteral(", ")),
                               inTheWay.size() > 1 ? QStringLiteral("them") : QStringLiteral("it")));

    // Rows per table, told on a terminal as they go and summed up at the end. The copy reports
    // each table's last row with the table's total, in the file's order of tables.
    struct Tally {
        qsizetype table = 0;
        QList<qint64> rows;
        coursedb::Progress line;
    };
    auto tally = std::make_shared<Tally>();
    auto lineFor = [tables, shown](qsizetype table) {
        return table < tables.size() ? progressLine(QStringLiteral("Copying %1 to %2").arg(tables[table], shown))
                                     : coursedb::Progress();
    };
    tally->line = lineFor(0);
    const coursedb::Progress progress = [tally, lineFor](qint64 done, qint64 total) {
        if (tally->line) tally->line(done, total);
        if (done < total) return;
        tally->rows << total;
        tally->line = lineFor(++tally->table);
    };
    try {
        coursedb::PushDatabase(database, address, force, progress);
    } catch (const Failure& failure) {
        // The server's first line says it; the rest quotes the driver's own statement.
        throw Failure(QStringLiteral("Cannot copy %1 to %2: %3. Nothing changed there.")
                          .arg(database, shown, failure.message().trimmed().section(u'\n', 0, 0)));
    }
    QString summary;
    for (qsizetype t = 0; t < tables.size(); ++t)
        summary += QStringLiteral("  %1: %2 rows%3\n")
                       .arg(tables[t])
                       .arg(tally->rows.value(t, -1))
                       .arg(inTheWay.contains(tables[t]) ? QStringLiteral(", replacing the table there") : QString());
    if (resultsThere)
        summary += QStringLiteral("  results: the server's test results kept as they are%1\n")
                       .arg(fileTables.contains(ResultsTableName(), Qt::CaseInsensitive)
                                ? QStringLiteral(" (the file's table results was not copied)")
                                : QString());
    if (resultsMade) summary += QStringLiteral("  results: made, empty, for the test results\n");
    print(stdout, QStringLiteral("Copied %1 to %2:\n%3").arg(database, shown, summary));
    return kDone;
}

int check(const QStringList& arguments) {
    const Options options(*findCommand(QStringLiteral("check")), arguments, {}, 1, 2);
    if (options.helpAsked()) return kDone;
    const QString root = options.at(0);
    if (!QFileInfo(root).isDir()) throw UsageError{QStringLiteral("%1 is not a directory").arg(root)};
    const QString database = options.count() > 1 ? options.at(1) : QString();
    // Another kind of address, or a mistyped scheme, is not taken for a file name.
    if (database.contains(QStringLiteral("://")) && !IsServerAddress(database))
        throw UsageError{QStringLiteral("%1 is neither a database file nor a PostgreSQL address "
                                        "(postgresql://user:password@host:port/database)")
                             .arg(WithoutPassword(database))};
    if (!database.isEmpty() && QFileInfo(database).isDir())
        throw UsageError{QStringLiteral("%1 is a directory, not a database file").arg(database)};
    QList<coursedb::Problem> notes;
    const QList<coursedb::Problem> problems = coursedb::CheckContentRoot(root, database, &notes);
    for (const coursedb::Problem& p : problems)
        print(stdout, QStringLiteral("%1: %2.\n    Fix: %3.\n").arg(p.where, p.what, p.fix));
    for (const coursedb::Problem& n : notes) print(stdout, QStringLiteral("%1: %2; %3.\n").arg(n.where, n.what, n.fix));
    if (problems.isEmpty()) {
        print(stdout,
              QStringLiteral("%1: all pages, sections, videos and the course database are in order.\n").arg(root));
        return kDone;
    }
    print(stdout,
          QStringLiteral("%1: %2 problem%3.\n").arg(root).arg(problems.size()).arg(problems.size() > 1 ? "s" : ""));
    return kFailed;
}

int upgrade(const QStringList& arguments) {
    const Options options(*findCommand(QStringLiteral("upgrade")), arguments, {}, 1);
    if (options.helpAsked()) return kDone;
    const QString database = options.at(0);
    const bool server = IsServerAddress(database);
    if (!server) requireFileArgument(database, QStringLiteral("a course database file"));
    const QString shown = WithoutPassword(database);
    const bool added = server ? coursedb::AddServerResultsTable(database)
                              : coursedb::AddTableIfMissing(database, coursedb::ResultsTable());
    if (!added) {
        print(stdout, QStringLiteral("%1 has the table results already; nothing changed.\n").arg(shown));
        return kDone;
    }
    print(stdout, QStringLiteral("%1: added the table results; the textbooks keep each finished test there from "
                                 "their next start.\n")
                      .arg(shown));
    if (server)
        print(stdout, QStringLiteral("Let the textbooks' role add rows to it (as the owner of the tables): GRANT "
                                     "INSERT ON results TO textbook;\n"));
    return kDone;
}

// The options and filters that results and report share.
QList<QCommandLineOption> filterOptions() {
    return {QCommandLineOption(QStringLiteral("user"), QString(), QStringLiteral("name")),
            QCommandLineOption(QStringLiteral("since"), QString(), QStringLiteral("date")),
            QCommandLineOption(QStringLiteral("language"), QString(), QStringLiteral("language")), forceOption()};
}

coursedb::ResultsFilter resultsFilter(const Options& options) {
    coursedb::ResultsFilter filter;
    if (options.isSet(QStringLiteral("user"))) filter.user = options.value(QStringLiteral("user"));
    if (options.isSet(QStringLiteral("since"))) {
        const QString since = options.value(QStringLiteral("since"));
        filter.since = QDate::fromString(since, QStringLiteral("yyyy-MM-dd"));
        if (!filter.since.isValid())
            throw UsageError{QStringLiteral("--since wants a date as YYYY-MM-DD, not \"%1\"").arg(since)};
    }
    if (options.isSet(QStringLiteral("language"))) {
        filter.language = options.value(QStringLiteral("language"));
        if (filter.language != u"rus" && filter.language != u"kaz")
            throw UsageError{QStringLiteral("--language is rus or kaz, not \"%1\"").arg(filter.language)};
    }
    return filter;
}

int results(const QStringList& arguments) {
    const QCommandLineOption csv(QStringLiteral("csv"), QString(), QStringLiteral("file"));
    const Options options(*findCommand(QStringLiteral("results")), arguments, filterOptions() << csv, 1);
    if (options.helpAsked()) return kDone;
    const QString database = options.at(0);
    requireDatabaseArgument(database);
    const coursedb::ResultsFilter filter = resultsFilter(options);
    const QString csvPath = options.value(QStringLiteral("csv"));
    const bool toFile = options.isSet(QStringLiteral("csv")) && csvPath != u"-";
    if (toFile) {
        requireFileArgument(csvPath, QStringLiteral("a CSV file"));
        requireWritable(csvPath, options.isSet(QStringLiteral("force")));
    }

    const QList<TestResult> found = coursedb::ReadResults(database, filter);
    if (!options.isSet(QStringLiteral("csv"))) {
        print(stdout, coursedb::ResultsListing(found));
        return kDone;
    }
    const QByteArray bytes = coursedb::WriteCsv(coursedb::ResultsSheet(found));
    if (!toFile) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
        return kDone;
    }
    writeFile(csvPath, bytes);
    print(stdout,
          QStringLiteral("Wrote %1: %2 test%3\n").arg(csvPath).arg(found.size()).arg(found.size() == 1 ? "" : "s"));
    return kDone;
}

int report(const QStringList& arguments) {
    const Options options(*findCommand(QStringLiteral("report")), arguments, filterOptions(), 2);
    if (options.helpAsked()) return kDone;
    const QString database = options.at(0);
    const QString out = options.at(1);
    requireDatabaseArgument(database);
    requireFileArgument(out, QStringLiteral("an HTML file"));
    requireWritable(out, options.isSet(QStringLiteral("force")));

    coursedb::ReportSource source;
    source.database = WithoutPassword(database);
    source.filter = resultsFilter(options);
    source.kazakh = source.filter.language == u"kaz";
    source.made = QDateTime::currentDateTime();
    const QList<TestResult> found = coursedb::ReadResults(database, source.filter);
    // The banks of the languages tested, as they are now; a bank that is not there is said in the page.
    for (const Language language : {Language::Russian, Language::Kazakh}) {
        const QString code = language == Language::Russian ? QStringLiteral("rus") : QStringLiteral("kaz");
        if (std::none_of(found.cbegin(), found.cend(), [&code](const TestResult& r) { return r.language == code; }))
            continue;
        try {
            source.banks.insert(code, coursedb::ReadTable(database, QuestionBankTable(language)));
        } catch (const Failure& failure) {
            print(stderr, QStringLiteral("coursedb: the report leaves out the questions of the bank %1: %2\n")
                              .arg(QuestionBankTable(language), failure.message()));
        }
    }
    writeFile(out, coursedb::ResultsReport(found, source).toUtf8());
    print(stdout, QStringLiteral("Wrote %1: %2 test%3\n").arg(out).arg(found.size()).arg(found.size() == 1 ? "" : "s"));
    return kDone;
}

int run(const QStringList& args) {
    if (args.isEmpty()) throw UsageError{QStringLiteral("no command given")};
    const QString command = args.first();
    const QStringList rest = args.mid(1);
    if (command == u"--help" || command == u"-h" || command == u"help") {
        const Command* about = rest.isEmpty() ? nullptr : findCommand(rest.first());
        if (!rest.isEmpty() && !about) throw UsageError{QStringLiteral("no command %1").arg(rest.first())};
        print(stdout, QString::fromUtf8(about ? about->help : kOverview));
        return kDone;
    }
    if (command == u"--version") {
        print(stdout, QStringLiteral("coursedb " TEXTBOOK_VERSION "\n"));
        return kDone;
    }
    if (command == u"build") return build(rest);
    if (command == u"import-mdb") return importMdb(rest);
    if (command == u"import-csv") return importCsv(rest);
    if (command == u"export-csv") return exportCsv(rest);
    if (command == u"push") return push(rest);
    if (command == u"check") return check(rest);
    if (command == u"upgrade") return upgrade(rest);
    if (command == u"results") return results(rest);
    if (command == u"report") return report(rest);
    throw UsageError{QStringLiteral("no command %1").arg(command)};
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    // Qt takes the user's locale; numbers read from Access files must keep their decimal point.
    std::setlocale(LC_NUMERIC, "C");
    const QStringList args = application.arguments().mid(1);
    try {
        return run(args);
    } catch (const UsageError& error) {
        const QString command = args.isEmpty() || !findCommand(args.first()) ? QString() : args.first() + u' ';
        print(stderr, QStringLiteral("coursedb: %1\nTry 'coursedb %2--help'.\n").arg(error.message, command));
        return kBadUsage;
    } catch (const Failure& failure) {
        print(stderr, QStringLiteral("coursedb: %1\n").arg(failure.message()));
        return kFailed;
    }
}
