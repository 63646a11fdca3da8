#include "Connection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

namespace {
// How long a store waits for another program's lock before it fails (milliseconds).
constexpr int kBusyTimeoutMs = 3000;
// How long opening a server connection may take before it fails (seconds), unless the address
// says otherwise.
constexpr int kServerConnectTimeoutS = 5;

// SQLite refuses a change to a file it could only open for reading (SQLITE_READONLY), one whose
// folder cannot take the change's journal (SQLITE_CANTOPEN while the file is open) and one to a file
// made read-only after it was opened (SQLITE_IOERR). The primary code is the low byte of an
// extended one.
bool refusedAsReadOnly(const QString& path, const QSqlError& error) {
    switch (error.nativeErrorCode().toInt() & 0xff) {
        case 8:
            return true;
        case 10:
            return !QFileInfo(path).isWritable();
        case 14:
            return !QFileInfo(QFileInfo(path).absolutePath()).isWritable();
        default:
            return false;
    }
}

// Where the user cannot write the course (the course the package installs, a folder shared
// read-only), a store says so and what to do; the database's own words follow in brackets.
platform::Failure readOnlyFailure(const QString& path, const QString& detail) {
    return platform::Failure(
        QCoreApplication::translate(
            "Connection",
            "The change was not stored: the course folder with the database %1 is read-only (%2). To work with the "
            "demo course, start the textbook from the menu: it opens your own copy of the course. Copy a course of "
            "your own to a folder you can write to, and start the textbook there")
            .arg(path, detail));
}

}  // namespace

QString databaseMessage(const QSqlError& error) {
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

QString quoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

bool IsServerAddress(const QString& connectionString) {
    return connectionString.startsWith(QStringLiteral("postgresql://"), Qt::CaseInsensitive) ||
           connectionString.startsWith(QStringLiteral("postgres://"), Qt::CaseInsensitive);
}

namespace {

// Whether an option of an address holds a password: "password=..." or "sslpassword=...", in any letter
// case and percent-encoded too (libpq decodes a key before it reads it), also when mistyped
// ("password:...").
bool isPasswordOption(const QString& item) {
    static const QRegularExpression key(QStringLiteral("^(ssl)?password(?![A-Za-z0-9_])"),
                                        QRegularExpression::CaseInsensitiveOption);
    return key.match(QUrl::fromPercentEncoding(item.toUtf8()).trimmed()).hasMatch();
}

// The text without the options that hold a password: an address's items after '?', each to the next
// '&' (or '?', which a mistyped password may hold), and the "password = value" items of a libpq
// "key=value ..." string, a value running to the next blank or to the closing quote of a quoted one.
QString withoutPasswordOptions(const QString& text) {
    QString shown = text;
    static const QRegularExpression item(QStringLiteral("([?&])([^?&]*)"));
    for (qsizetype from = 0;;) {
        const QRegularExpressionMatch m = item.match(shown, from);
        if (!m.hasMatch()) break;
        const qsizetype begin = m.capturedStart(1);
        const qsizetype end = m.capturedEnd(2);
        if (!isPasswordOption(m.captured(2))) {
            from = end;
        } else if (m.captured(1) == u"?" && end < shown.size() && shown[end] == u'&') {
            shown.remove(begin + 1, end - begin);  // "?password=x&a=b" leaves "?a=b"
            from = begin;
        } else {
            shown.remove(begin, end - begin);
            from = begin;
        }
    }
    static const QRegularExpression keyword(QStringLiteral("(^|\\s)(ssl)?password\\s*=\\s*('([^'\\\\]|\\\\.)*'?|\\S*)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // With the blank before it; a first item leaves the blank after it.
    return keyword.match(shown).hasMatch() ? shown.replace(keyword, QString()).trimmed() : shown;
}

// What Qt says is wrong with an address, without the address: its error text quotes the address
// whole, with its user part and options, after the first sentence. Which character of a password or
// of the options is not permitted is not said either: it is a part of a password.
QString urlProblem(const QUrl& url) {
    QString text = url.errorString();
    const qsizetype source = text.indexOf(QStringLiteral("; source was "));
    if (source < 0) return QCoreApplication::translate("Connection", "it cannot be read");
    text.truncate(source);
    // Qt's own sentence, in English, is the reason; ours, translated, takes the place of one that
    // would name the character.
    static const QRegularExpression character(
        QStringLiteral("^Invalid (password|query) \\(character .* not permitted\\)$"));
    const QRegularExpressionMatch m = character.match(text);
    if (!m.hasMatch()) return text;
    return m.captured(1) == u"password"
               ? QCoreApplication::translate("Connection", "Invalid password (a character there is not permitted)")
               : QCoreApplication::translate("Connection", "Invalid query (a character there is not permitted)");
}

}  // namespace

QString WithoutPassword(const QString& address) {
    const QString shown = withoutPasswordOptions(address);
    // The user's password: from the first ':' after the scheme to the '@' that ends the user part.
    // Found by hand rather than by QUrl, so that a mistyped address does not show it either.
    qsizetype start = shown.indexOf(QStringLiteral("://"));
    const qsizetype lastAt = shown.lastIndexOf(u'@');
    if (start >= 0) {
        start += 3;
    } else {
        // No "://": a file path, or an address written wrongly ("postgresql:/user:pw@host/db",
        // "user:pw@host/db"). A path from the root is a path.
        if (shown.startsWith(u'/')) return shown;
        static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
        const QRegularExpressionMatch m = scheme.match(shown);
        // "scheme:user:password@": the second ':' is the user's; with one only, the part after it
        // may be a password, and goes.
        const qsizetype second = m.hasMatch() ? shown.indexOf(u':', m.capturedEnd()) : -1;
        start = second >= 0 && second < lastAt ? m.capturedEnd() : 0;
    }
    const qsizetype colon = shown.indexOf(u':', start);
    if (colon < 0 || lastAt < colon) return shown;
    // The user part ends at the last '@' before the options; a password holding '?' has none there.
    const qsizetype query = shown.indexOf(u'?', colon);
    qsizetype at = query < 0 ? lastAt : shown.lastIndexOf(u'@', query);
    if (at < colon) at = lastAt;
    return shown.left(colon) + shown.mid(at);
}

Connection::Connection(QObject* parent)
    : QObject(parent), name_(QStringLiteral("course-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

Connection::~Connection() {
    close();
    QSqlDatabase::removeDatabase(name_);
}

void Connection::setConnectionString(const QString& connectionString) {
    if (connectionString == connectionString_) return;
    close();
    connectionString_ = connectionString;
    // Another back end needs another driver.
    if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
}

Connection::Backend Connection::backend() const {
    return IsServerAddress(connectionString_) ? Backend::PostgreSQL : Backend::SQLite;
}

QString Connection::displayName() const { return WithoutPassword(connectionString_); }

bool Connection::isOpen() const {
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

QSqlDatabase Connection::database() {
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    // A server connection that broke (the driver then calls it closed) or was found lost is made
    // afresh; one this program closed stays closed.
    if (opened_ && backend() == Backend::PostgreSQL && (lost_ || !db.isOpen())) {
        statements_.clear();
        db.close();
        if (!db.open())
            throw platform::Failure(
                tr("Cannot reach the course database %1: %2").arg(displayName(), databaseMessage(db.lastError())));
        lost_ = false;
    }
    return db;
}

platform::Failure Connection::statementFailure(const QSqlError& error, Purpose purpose) {
    if (backend() == Backend::SQLite && !QFileInfo::exists(connectionString_)) {
        // Deleted or moved away while open: SQLite then only says the database is read-only.
        return platform::Failure(tr("The course database %1 is no longer there (deleted or moved away): %2")
                                     .arg(connectionString_, databaseMessage(error)));
    }
    if (backend() == Backend::SQLite && refusedAsReadOnly(connectionString_, error))
        return readOnlyFailure(connectionString_, databaseMessage(error));
    const platform::Failure failure(purpose == Purpose::Open
                                        ? openFailure(databaseMessage(error))
                                        : platform::Failure(tr("Cannot store the change in the course database %1: %2")
                                                                .arg(displayName(), databaseMessage(error))));
    if (backend() == Backend::PostgreSQL && !lost_) {
        // A statement the server refused leaves the connection usable; one that never reached it
        // (the server stopped or the network dropped) does not, and the next statement reconnects.
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        QSqlQuery probe(db);
        if (!db.isOpen() || !probe.exec(QStringLiteral("SELECT 1"))) lost_ = true;
    }
    return failure;
}

std::shared_ptr<QSqlQuery> Connection::run(const QString& sql, const QVariantList& bindings, Repeat repeat) {
    // A read on a file is not kept: a query left unread would hold the file against other writers.
    return execute(sql, bindings, repeat, backend() == Backend::PostgreSQL, Purpose::Open);
}

std::shared_ptr<QSqlQuery> Connection::execute(const QString& sql, const QVariantList& bindings, Repeat repeat,
                                               bool keep, Purpose purpose) {
    for (int attempt = 1;; ++attempt) {
        QSqlDatabase db = database();
        std::shared_ptr<QSqlQuery> query = statements_.value(sql);
        bool prepared = query != nullptr;
        if (!prepared) {
            query = std::make_shared<QSqlQuery>(db);
            query->setForwardOnly(true);
            prepared = query->prepare(sql);
            if (prepared && keep) statements_.insert(sql, query);
        }
        if (prepared) {
            for (int i = 0; i < bindings.size(); ++i) query->bindValue(i, bindings[i]);
            if (query->exec()) return query;
        }
        const QSqlError error = query->lastError();
        query.reset();
        platform::Failure failure = statementFailure(error, purpose);
        if (!lost_ || repeat == Repeat::Never || attempt > 1) throw failure;
    }
}

Connection::Change Connection::change(const QString& sql, const QVariantList& bindings, Repeat repeat) {
    const auto query = execute(sql, bindings, repeat, true, Purpose::Change);
    // Qt's drivers stop after the first row and, when the query is finished, drop the rest with its
    // outcome unseen: SQLite then resets the statement and rolls the change back if its commit fails.
    Change result;
    while (query->next()) result.rows << query->record();
    if (query->lastError().isValid()) throw statementFailure(query->lastError(), Purpose::Change);
    result.changed = query->numRowsAffected();
    query->finish();
    return result;
}

void Connection::open() {
    if (isOpen()) return;
    statements_.clear();
    lost_ = false;
    opened_ = false;
    if (backend() == Backend::PostgreSQL) {
        QSqlDatabase db = QSqlDatabase::contains(name_) ? QSqlDatabase::database(name_, false)
                                                        : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        if (!db.isValid()) throw openFailure(tr("the PostgreSQL driver of Qt is not installed (libqt6sql6-psql)"));
        openServer(db);
        if (!db.open()) {
            const QString why = databaseMessage(db.lastError());
            db.close();
            throw openFailure(why);
        }
        opened_ = true;
        return;
    }

    const QString path = connectionString_;
    if (QFileInfo(path).isDir()) throw openFailure(tr("it is a directory, not a database file"));
    if (!QFileInfo::exists(path)) throw openFailure(tr("the file does not exist"));

    QSqlDatabase db = QSqlDatabase::contains(name_) ? QSqlDatabase::database(name_, false)
                                                    : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    // mode=rw: SQLite must never create a missing file.
    db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open()) {
        const QString why = databaseMessage(db.lastError());
        db.close();
        throw openFailure(why);
    }
    // SQLite opens lazily; reading the schema tells a database from any other file.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QString why = databaseMessage(probe.lastError());
        probe = QSqlQuery();
        db.close();
        throw openFailure(why);
    }
    opened_ = true;
}

platform::Failure Connection::openFailure(const QString& why) const {
    return platform::Failure(tr("Cannot open the course database %1: %2").arg(displayName(), why));
}

// Sets up a server connection from its address: postgresql://[user[:password]@][host][:port]/dbname
// [?option=value&...], the options being those of libpq (sslmode, connect_timeout, ...).
void Connection::openServer(QSqlDatabase& db) {
    auto bad = [this](const QString& why) {
        return platform::Failure(tr("Cannot open the course database %1: the address is not a valid PostgreSQL address "
                                    "(postgresql://user:password@host:port/database): %2")
                                     .arg(displayName(), why));
    };
    const QUrl url(connectionString_, QUrl::StrictMode);
    if (!url.isValid()) throw bad(urlProblem(url));
    const QString database = url.path(QUrl::FullyDecoded).mid(1);
    if (database.isEmpty() || database.contains(u'/')) throw bad(tr("it names no database"));
    if (url.port() == 0) throw bad(tr("the port is 0"));

    db.setHostName(url.host(QUrl::FullyDecoded));
    db.setPort(url.port(-1));
    db.setDatabaseName(database);
    db.setUserName(url.userName(QUrl::FullyDecoded));
    db.setPassword(url.password(QUrl::FullyDecoded));

    QStringList options;
    bool timeoutGiven = false;
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        // libpq's options are words; Qt joins them with spaces, so a value must not hold one. A key that
        // is no word is not shown: it may be a mistyped password ("password:...").
        static const QRegularExpression name(QStringLiteral("^[A-Za-z_]+$"));
        static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9_.,/+:=-]*$"));
        if (!name.match(key).hasMatch())
            throw bad(tr("an option is not understood (options are key=value, joined by &)"));
        if (!word.match(value).hasMatch()) throw bad(tr("the option %1 is not understood").arg(key));
        options << key + u'=' + value;
        timeoutGiven = timeoutGiven || key == u"connect_timeout";
    }
    if (!timeoutGiven) options << QStringLiteral("connect_timeout=%1").arg(kServerConnectTimeoutS);
    options << QStringLiteral("application_name=textbook");
    db.setConnectOptions(options.join(u';'));
}

void Connection::close() {
    if (!QSqlDatabase::contains(name_)) return;
    emit closing();
    statements_.clear();
    QSqlDatabase::database(name_, false).close();
    opened_ = false;
    lost_ = false;
}
