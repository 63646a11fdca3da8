// What messages show of a course database's address: everything but its passwords, whether the
// address is right, mistyped or no address at all, and whatever Qt or libpq say about it.
#include <QtTest>

#include "data/cursor/Connection.h"

namespace {

// The secret every address below carries, in one form or another.
const QString kSecret = QStringLiteral("S3cret");

}  // namespace

class TestPasswords : public QObject {
    Q_OBJECT

private slots:
    void addressWithoutPassword_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        // The user's password.
        QTest::newRow("user and password") << "postgresql://textbook:S3cret@lab:5432/course"
                                           << "postgresql://textbook@lab:5432/course";
        QTest::newRow("postgres:// and an empty user") << "postgres://:S3cret@lab/course"
                                                       << "postgres://@lab/course";
        QTest::newRow("percent-encoded") << "postgresql://textbook:S3cret%40%2F@lab/course"
                                         << "postgresql://textbook@lab/course";
        QTest::newRow("'@' in the password") << "postgresql://textbook:p@S3cret@lab/course"
                                             << "postgresql://textbook@lab/course";
        QTest::newRow("'/' in the password") << "postgresql://textbook:S3/cret@lab/course"
                                             << "postgresql://textbook@lab/course";
        QTest::newRow("'?' in the password") << "postgresql://textbook:S3?cret@lab/course"
                                             << "postgresql://textbook@lab/course";
        QTest::newRow("a blank in the password") << "postgresql://textbook:my S3cret@lab/course"
                                                 << "postgresql://textbook@lab/course";
        QTest::newRow("'@' in an option") << "postgresql://textbook:S3cret@lab/course?application_name=a@b"
                                          << "postgresql://textbook@lab/course?application_name=a@b";
        QTest::newRow("IPv6 host") << "postgresql://textbook:S3cret@[::1]:5432/course"
                                   << "postgresql://textbook@[::1]:5432/course";
        // Passwords given as options.
        QTest::newRow("password option alone") << "postgresql://textbook@lab/course?password=S3cret"
                                               << "postgresql://textbook@lab/course";
        QTest::newRow("password option first") << "postgresql://lab/course?password=S3cret&sslmode=require"
                                               << "postgresql://lab/course?sslmode=require";
        QTest::newRow("password option between")
            << "postgresql://lab/course?sslmode=require&password=S3cret&connect_timeout=10"
            << "postgresql://lab/course?sslmode=require&connect_timeout=10";
        QTest::newRow("sslpassword option") << "postgresql://lab/course?sslmode=verify-full&sslpassword=S3cret"
                                            << "postgresql://lab/course?sslmode=verify-full";
        QTest::newRow("option in capitals") << "postgresql://lab/course?PassWord=S3cret"
                                            << "postgresql://lab/course";
        QTest::newRow("option name percent-encoded") << "postgresql://lab/course?pass%77ord=S3cret"
                                                     << "postgresql://lab/course";
        QTest::newRow("option given twice") << "postgresql://lab/course?password=S3cret&password=S3cret"
                                            << "postgresql://lab/course";
        QTest::newRow("both kinds") << "postgresql://textbook:S3cret@lab/course?password=S3cret"
                                    << "postgresql://textbook@lab/course";
        QTest::newRow("a blank in the option") << "postgresql://lab/course?password=my S3cret&sslmode=require"
                                               << "postgresql://lab/course?sslmode=require";
        // Mistyped addresses.
        QTest::newRow("scheme mistyped") << "postgresq://textbook:S3cret@lab/course"
                                         << "postgresq://textbook@lab/course";
        QTest::newRow("another scheme") << "mysql://textbook:S3cret@lab/course"
                                        << "mysql://textbook@lab/course";
        QTest::newRow("one slash") << "postgresql:/textbook:S3cret@lab/course"
                                   << "postgresql:/textbook@lab/course";
        QTest::newRow("no slashes") << "postgresql:textbook:S3cret@lab/course"
                                    << "postgresql:textbook@lab/course";
        QTest::newRow("no colon after the scheme") << "postgresql//textbook:S3cret@lab/course"
                                                   << "postgresql//textbook@lab/course";
        QTest::newRow("no scheme") << "textbook:S3cret@lab/course"
                                   << "textbook@lab/course";
        // With one ':' only, what follows it may be a password.
        QTest::newRow("no scheme, no user") << "postgresql:S3cret@lab/course"
                                            << "postgresql@lab/course";
        QTest::newRow("key=value string") << "host=lab user=textbook password=S3cret dbname=course"
                                          << "host=lab user=textbook dbname=course";
        QTest::newRow("key=value string, password first") << "password=S3cret host=lab"
                                                          << "host=lab";
        QTest::newRow("key=value string, password last") << "host=lab password = S3cret"
                                                         << "host=lab";
        QTest::newRow("key=value string, quoted password") << "host=lab password='my \\'S3cret\\'' dbname=course"
                                                           << "host=lab dbname=course";
        // Nothing to hide.
        QTest::newRow("no password") << "postgresql://textbook@lab:5432/course?sslmode=require"
                                     << "postgresql://textbook@lab:5432/course?sslmode=require";
        QTest::newRow("host and port only") << "postgresql://lab:5432/course"
                                            << "postgresql://lab:5432/course";
        QTest::newRow("a file") << "/srv/курс/Base/test.db"
                                << "/srv/курс/Base/test.db";
        QTest::newRow("a file with ':' and '@'") << "/srv/a:b@c/Base/test.db"
                                                 << "/srv/a:b@c/Base/test.db";
    }
    void addressWithoutPassword() {
        QFETCH(QString, address);
        QFETCH(QString, shown);
        QCOMPARE(WithoutPassword(address), shown);
    }

    // The address cannot be opened: the message names it and the cause, and no password, nor a
    // character of one. Nothing here reaches a server.
    void openingShowsNoPassword_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("cause");
        QTest::newRow("port not a number") << "postgresql://textbook:S3cret@127.0.0.1:54x/course"
                                           << "port";
        QTest::newRow("blank in the password") << "postgresql://textbook:S3 cret@127.0.0.1/course"
                                               << "Invalid password";
        QTest::newRow("'^' in the password") << "postgresql://textbook:S3c^ret@127.0.0.1/course"
                                             << "Invalid password";
        QTest::newRow("unclosed IPv6 host") << "postgresql://textbook:S3cret@[::1/course"
                                            << "']'";
        QTest::newRow("blank in a password option") << "postgresql://127.0.0.1/course?password=S3c ret"
                                                    << "Invalid query";
        QTest::newRow("option libpq takes for a name") << "postgresql://127.0.0.1/course?password:S3cret"
                                                       << "not understood";
        QTest::newRow("option with a blank") << "postgresql://127.0.0.1/course?password=S3cret&sslmode=a%20b"
                                             << "the option sslmode is not understood";
    }
    void openingShowsNoPassword() {
        QFETCH(QString, address);
        QFETCH(QString, cause);
        Connection connection;
        connection.setConnectionString(address);
        QString message;
        try {
            connection.open();
        } catch (const platform::Failure& failure) {
            message = failure.message();
        }
        QVERIFY2(message.contains(cause), qPrintable(message));
        QVERIFY2(message.contains("127.0.0.1") || message.contains("[::1"), qPrintable(message));
        for (const QString& part :
             {kSecret, QStringLiteral("S3"), QStringLiteral("cret"), QStringLiteral("'^'"), QStringLiteral("' '")})
            QVERIFY2(!message.contains(part), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestPasswords)
#include "tst_passwords.moc"
