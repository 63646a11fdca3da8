#pragma once

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <memory>

#include "platform/failure/Failure.h"

class QSqlError;

// The one connection to the course database. Its connection string is either the path of a SQLite
// database file or the address of a PostgreSQL database ("postgresql://user:password@host:port/db",
// as a lab shares one database between its machines). A file that is missing or is not a database
// is an error, never a new empty database.
class Connection : public QObject {
    Q_OBJECT

public:
    enum class Backend { SQLite, PostgreSQL };

    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    QString connectionString() const { return connectionString_; }
    // Setting another string closes an open connection first; the same string changes nothing.
    void setConnectionString(const QString& connectionString);
    Backend backend() const;
    // The connection string as messages show it: a server address never shows its password.
    QString displayName() const;

    // Opens the database; throws a Failure naming it when it cannot.
    void open();
    void close();
    bool isOpen() const;
    // The database for the next statement. A server connection that was lost is made afresh here
    // (throwing when the server cannot be reached yet), so a store after a server restart succeeds.
    QSqlDatabase database();

    // What a statement was for: reading a table as it is opened, or storing a change.
    enum class Purpose { Open, Change };
    // The Failure for a statement that failed: what could not be done, and the database's own reason
    // after it. It also notices a lost server connection, for the next statement to reconnect.
    [[nodiscard]] platform::Failure statementFailure(const QSqlError& error, Purpose purpose);

    // Whether a statement that failed may be sent once more.
    enum class Repeat { Never, AfterLostConnection };
    // Prepares and runs one statement that reads (a forward-only query) with its bound values; throws
    // a Failure with the database's message when it fails. With AfterLostConnection, a statement that failed
    // because the server connection was lost (a server restarted while the program stood idle) is
    // sent once more on a new connection: for reads, and for changes that match the whole row as
    // read, which a repeat cannot apply twice.
    // The query is the caller's until its next statement (on a server it stays prepared for the next
    // run of the same statement).
    std::shared_ptr<QSqlQuery> run(const QString& sql, const QVariantList& bindings = {},
                                   Repeat repeat = Repeat::Never);

    // What a change gave back: the rows of its RETURNING clause and the number of rows it changed.
    struct Change {
        QList<QSqlRecord> rows;
        int changed = 0;
    };
    // Runs a statement that changes the database (INSERT, UPDATE, DELETE) in autocommit, as run()
    // does, and reads it to its end. Only there is it stored: SQLite commits in the step that ends
    // the statement, after the rows of a RETURNING clause, and a server reports a commit it refused
    // after them too. A commit refused there (another program reading the file, a full disk, a
    // server's check at commit) throws its Failure like any other, and nothing of the change stays.
    Change change(const QString& sql, const QVariantList& bindings = {}, Repeat repeat = Repeat::Never);

    // The column that identifies a row for updates and deletes: SQLite's own rowid, and on a
    // server the identity column of the same name that the course tables carry there.
    static QString rowKey() { return QStringLiteral("rowid"); }
    // Whether a column read back is that key (in any letter case).
    static bool isRowKey(const QString& column) { return column.compare(rowKey(), Qt::CaseInsensitive) == 0; }

signals:
    void closing();

private:
    void openServer(QSqlDatabase& db);
    // The database cannot be opened, for the reason given.
    platform::Failure openFailure(const QString& why) const;
    // run(), keeping the statement prepared for its next run where `keep` says so.
    std::shared_ptr<QSqlQuery> execute(const QString& sql, const QVariantList& bindings, Repeat repeat, bool keep,
                                       Purpose purpose);

    QString connectionString_;
    QString name_;
    // On a server, each statement is prepared there once and then only executed, one round trip a
    // store; on a file, each change (read to its end, so that it holds no lock between stores). The
    // statements go with the connection they were prepared on.
    QHash<QString, std::shared_ptr<QSqlQuery>> statements_;
    bool opened_ = false;  // open() succeeded and close() has not been called since
    bool lost_ = false;
};

// Whether a connection string is a server address rather than a file path.
bool IsServerAddress(const QString& connectionString);
// An address as messages show it: without the user's password, nor the password= and sslpassword=
// options, also when the address is mistyped (another scheme, no "://", no scheme at all) or is a
// libpq "key=value ..." string. A path from the root is shown as it is. Every message that names an
// address the user gave goes through this.
QString WithoutPassword(const QString& address);

// Text of a database error as the database reports it.
QString databaseMessage(const QSqlError& error);
// A name quoted for use as an SQL identifier.
QString quoteIdentifier(const QString& name);
