#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Building course databases: the same code makes the demo course's database and the small
// databases the tests use, and carries tables between course databases, CSV files and the
// course team's Access files.
namespace coursedb {

struct Table {
    QString name;
    QStringList fields;
    QList<QStringList> rows;  // texts; an empty text in an integer field stores null
    // Fields stored as whole numbers besides "num" (which always is one), e.g. the integer
    // columns of an Access table.
    QStringList integerFields = {};
};

// Told now and then how many of a table's rows are done; total is -1 when unknown.
using Progress = std::function<void(qint64 done, qint64 total)>;

// The fields of the question banks and of the user register.
QStringList QuestionBankFields();
QStringList UserRegisterFields();
// The fields the textbook reads from a table of the course database: those of the banks for
// "test" and "test_kz", those of the register for "user1", none for any other table.
QStringList CourseFields(const QString& table);

// Whether a field is stored as a whole number.
bool IsIntegerField(const Table& table, const QString& field);
// A whole number as the database stores it: "12", " 12 " and "12.0" are 12; anything else,
// empty text too, is none.
std::optional<qlonglong> WholeNumber(const QString& text);

// A value as a CSV cell, and back. A spreadsheet runs a cell that begins with '=', '+', '-' or '@' (a
// tab or a carriage return, for some) as a formula: such a value (a plain number aside) is written
// with an apostrophe before it, which spreadsheets show as text and do not run, and reading takes
// that one apostrophe off again. A value that itself begins with apostrophes before such a character
// gets one more, so that every value reads back as it was.
QString CsvCell(const QString& value);
QString CsvValue(const QString& cell);

// A CSV record and the line of the file it starts on. A blank record has nothing but commas, no
// quotes either: spreadsheets leave such lines; an empty row is written as "","".
struct CsvRecord {
    int line;
    QStringList fields;
    bool blank;
};

// Parses RFC 4180 CSV (UTF-8 text, quoted fields with doubled quotes, CRLF or LF; a leading byte
// order mark is skipped), each field read back with CsvValue. Throws platform::Failure naming `source` and the line of
// a malformed record.
QList<CsvRecord> ParseCsvRecords(const QString& source, const QString& text);
// As ParseCsvRecords; the first record is the header, blank records are skipped, and every other
// record must have the header's number of fields.
Table ParseCsv(const QString& tableName, const QString& text, const QString& source = QString());
// Reads a UTF-8 CSV file as a table named after the file (without its extension). Errors name
// the file and the line.
Table ReadCsvFile(const QString& path);
// Reads a UTF-8 CSV file to import it as table `tableName`. For a course table only the fields the
// textbook reads are kept, found without regard to letter case and written as the textbook names
// them; a missing one is an error naming it. Whole-number fields are checked; errors name the
// file and the line.
Table ReadCsvForImport(const QString& path, const QString& tableName);
// Decodes UTF-8, naming the file and the line of the first byte that is not UTF-8.
QString DecodeUtf8(const QString& source, const QByteArray& bytes);
// The table as CSV: a header row of the field names, then the rows, CRLF line ends, each field written
// with CsvCell and quoted where it holds a comma, quote or line break, and in a row of empty fields.
QByteArray WriteCsv(const Table& table);

// Writes a new SQLite database holding the tables. The file is written beside the target and
// renamed into place only when complete, so a failure leaves no half-written database, and the
// folder is flushed to disk after the rename; an existing target is replaced only when `replace` is
// set.
void WriteDatabase(const QString& path, const QList<Table>& tables, bool replace = false);

// Puts tables into an existing database, keeping its other tables. The database is changed in place,
// in one transaction: a failure leaves it as it was; the file stays the same file (its owner, mode
// and links), and a program that has it open (a running textbook) keeps working on it without
// losing a store. A table of the same name is replaced only when `replace` is set. Throws if the
// file is missing or is not a database: it never becomes a new one.
void PutTables(const QString& path, const QList<Table>& tables, bool replace);
void PutTable(const QString& path, const Table& table, bool replace);

// Reads a whole table of an existing database, fields in the table's order, rows in the
// database's order; null reads as empty text. Matches the table name without regard to case.
// `path` may also be a PostgreSQL address (postgresql://user:password@host:port/database).
Table ReadTable(const QString& path, const QString& tableName);
// The tables of an existing database (a file or a PostgreSQL address).
QStringList DatabaseTables(const QString& path);

// Copies every table of the course database file `path` into the PostgreSQL database `address`,
// field names, values and row order as they are, each table with the identity column "rowid" the
// textbook identifies rows by there. A table the server has already is an error unless `replace`
// is set, which replaces it. All of it is one transaction: a failure changes nothing there.
// `progress` is told of one table after another, in the file's order, each ending with its total
// as done.
void PushDatabase(const QString& path, const QString& address, bool replace, const Progress& progress = {});

}  // namespace coursedb
