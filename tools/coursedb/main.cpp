// coursedb: the course team's tool for course databases. Builds the demo course's database,
// brings question banks and user registers in from Access files and CSV, takes tables out as
// CSV, copies a course database to a lab's PostgreSQL server, and checks a content root before it
// goes to the students.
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
#include <clocale>
#include <cstdio>

#include "AccessFile.h"
#include "ContentCheck.h"
#include "CourseFile.h"
#include "Csv.h"
#include "ServerPush.h"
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
    "  build SOURCE_DIR DATABASE        builds the demo course's database (used by the build)\n"
    "\n"
    "A course database is DIR/Base/test.db: tables test and test_kz (num, tekst, a, b, c, d, e, otvet)\n"
    "and user1 (user, glava); a lab may keep it on a PostgreSQL server instead, at an ADDRESS\n"
    "postgresql://user:password@host:port/database. 'coursedb COMMAND --help' tells more.\n"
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
     "leaves no file. An existing one is changed in place in one transaction (a textbook that has it\n"
     "open keeps working, and loses no store): a failed import leaves it as it was.\n"},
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
     "open keeps working. If DATABASE does not exist, it is made with this one table. Errors name the\n"
     "file and the line.\n"},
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
     "  --force  replace the tables of the same names that ADDRESS has already; a new table gets the\n"
     "           grants the old one had. Without it such a table is an error and nothing is copied.\n"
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
     "Exit code 0 when all is well, 1 when it found problems, 2 on bad usage.\n"},
    {"build",
     "usage: coursedb build SOURCE_DIR DATABASE\n"
     "  Builds a course database from SOURCE_DIR/test.csv, test_kz.csv and user1.csv.\n"
     "  An existing DATABASE is left as it is, so registered users survive a rebuild.\n"},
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

int build(const QStringList& arguments) {
    const Options options(*findCommand(QStringLiteral("build")), arguments, {}, 2);
    if (options.helpAsked()) return kDone;
    const QString sourceDir = options.at(0);
    const QString database = options.at(1);
    if (QFileInfo::exists(database)) return kDone;
    QList<coursedb::Table> tables;
    for (const char* name : {"test", "test_kz", "user1"})
        tables << coursedb::ReadCsvFile(QDir(sourceDir).filePath(QString::fromLatin1(name) + QStringLiteral(".csv")));
    coursedb::WriteDatabase(database, tables);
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
        coursedb::WriteDatabase(database, tables);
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
        coursedb::WriteDatabase(database, {table});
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
    // Written beside the target and renamed when complete: a failure leaves no half-written file.
    QSaveFile file(csvPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit())
        throw Failure(QStringLiteral("Cannot write %1: %2").arg(csvPath, file.errorString()));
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
    const QStringList tables = coursedb::DatabaseTables(database);
    if (tables.isEmpty()) throw Failure(QStringLiteral("%1 holds no tables").arg(database));
    const QStringList existing = coursedb::DatabaseTables(address);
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
    const QList<coursedb::Problem> problems = coursedb::CheckContentRoot(root, database);
    for (const coursedb::Problem& p : problems)
        print(stdout, QStringLiteral("%1: %2.\n    Fix: %3.\n").arg(p.where, p.what, p.fix));
    if (problems.isEmpty()) {
        print(stdout,
              QStringLiteral("%1: all pages, sections, videos and the course database are in order.\n").arg(root));
        return kDone;
    }
    print(stdout,
          QStringLiteral("%1: %2 problem%3.\n").arg(root).arg(problems.size()).arg(problems.size() > 1 ? "s" : ""));
    return kFailed;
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
    if (command == u"build") return build(rest);
    if (command == u"import-mdb") return importMdb(rest);
    if (command == u"import-csv") return importCsv(rest);
    if (command == u"export-csv") return exportCsv(rest);
    if (command == u"push") return push(rest);
    if (command == u"check") return check(rest);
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
