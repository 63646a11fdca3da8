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

// The table "results", empty: where the textbook keeps each finished test for the teacher.
Table ResultsTable();
// The tables of a new course database: these, and an empty "results" unless one of them is it.
QList<Table> WithResultsTable(QList<Table> tables);

// Whether a field is stored as a whole number.
bool IsIntegerField(const Table& table, const QString& field);
// A whole number as the database stores it: "12", " 12 " and "12.0" are 12; anything else,
// empty text too, is none.
std::optional<qlonglong> WholeNumber(const QString& text);

// Reads a whole table of an existing database, fields in the table's order, rows in the
// database's order; null reads as empty text. Matches the table name without regard to case.
// `path` may also be a PostgreSQL address (postgresql://user:password@host:port/database).
Table ReadTable(const QString& path, const QString& tableName);
// The tables of an existing database (a file or a PostgreSQL address).
QStringList DatabaseTables(const QString& path);

}  // namespace coursedb
