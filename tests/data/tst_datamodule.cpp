// Opening the course database at the language choice, the current user's display and the
// chapter record.
#include <QtTest>

#include "app/Unit1.h"
#include "content/Unit2.h"
#include "content/Unit8.h"
#include "controls/StatusBar.h"
#include "data/Unit5.h"
#include "data/cursor/DataSet.h"
#include "tests/common/Fixture.h"
#include "tests/common/WindowSetGuard.h"
#include "tools/coursedb/CourseFile.h"

using fixture::CourseRoot;

namespace {
QStringList panels(TMainForm* window) { return {window->StatusBar1->panelText(2), window->StatusBar1->panelText(4)}; }

// The hint the status bar shows once the mouse has moved over it (a move as the window system
// delivers it, to the control under the pointer). Each move goes to a new point: a move to where
// the pointer already is would be no move.
QString hintAfterMouseMove(TMainForm* window) {
    static int step = 0;
    StatusBar* bar = window->StatusBar1;
    QTest::mouseMove(window, bar->mapTo(window, QPoint(200 + step++ % 400, 9)));
    return bar->toolTip();
}
}  // namespace

class TestDataModule : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { fixture::AddBackendRows(); }
    void init() { fixture::UseBackendOfThisRow(); }

    void russianChoiceWritesForm2Only() {
        CourseRoot root;
        WindowSetGuard windows(root.path());
        Form1->show();
        Form1->SpeedButton1->click();
        QVERIFY(windows.desktop.errors.isEmpty());
        QCOMPARE(DataModule5->ADOTable1->tableName(), QStringLiteral("test"));
        QCOMPARE(panels(Form2), (QStringList{"Айгерим", "1 Неделя"}));
        QCOMPARE(panels(Form8), (QStringList{"", ""}));
        QVERIFY(Form2->isVisible());
        QVERIFY(!Form1->isVisible());
    }

    void kazakhChoiceWritesForm8Only() {
        CourseRoot root;
        WindowSetGuard windows(root.path());
        Form1->show();
        Form1->SpeedButton2->click();
        QVERIFY(windows.desktop.errors.isEmpty());
        QCOMPARE(DataModule5->ADOTable1->tableName(), QStringLiteral("test_kz"));
        QCOMPARE(panels(Form8), (QStringList{"Айгерим", "1 Неделя"}));
        QCOMPARE(panels(Form2), (QStringList{"", ""}));
        QVERIFY(Form8->isVisible() && !Form2->isVisible() && !Form1->isVisible());
    }

    // The current-user display of each main window: six panels of fixed widths, the fixed texts of
    // its language, the last panel taking the rest of the 797-pixel bar; and the hint, made anew on
    // every mouse move from the panels as they are then.
    void currentUserDisplay_data() {
        QTest::addColumn<bool>("kazakh");
        QTest::addColumn<QString>("layout");  // "width:bevel:text" per panel, as the window is created
        QTest::addColumn<QRect>("panel4");
        QTest::addColumn<QRect>("panel5");
        QTest::newRow("Form2") << false
                               << "5::,150::Текущий пользователь,180:sunken:,120::Текущая глава,370:sunken:,10::"
                               << QRect(455, 0, 342, 19) << QRect();
        QTest::newRow("Form8") << true
                               << "5::,150::ағымдағы пайдаланушы,180:sunken:,120::ағымдағы тарау,240:sunken:,10::"
                               << QRect(455, 0, 240, 19) << QRect(695, 0, 102, 19);
    }
    void currentUserDisplay() {
        QFETCH(bool, kazakh);
        QFETCH(QString, layout);
        QFETCH(QRect, panel4);
        QFETCH(QRect, panel5);
        CourseRoot root;
        WindowSetGuard windows(root.path());
        TMainForm* window = kazakh ? static_cast<TMainForm*>(Form8) : Form2;
        StatusBar* bar = window->StatusBar1;
        QCOMPARE(bar->geometry(), QRect(24, 16, 797, 19));
        QCOMPARE(bar->panelLayout(), layout);
        QCOMPARE(bar->panelRect(4), panel4);
        QCOMPARE(bar->panelRect(5).isEmpty() ? QRect() : bar->panelRect(5), panel5);

        Form1->show();
        (kazakh ? Form1->SpeedButton2 : Form1->SpeedButton1)->click();
        QVERIFY(window->isVisible());
        QCOMPARE(hintAfterMouseMove(window), QStringLiteral("Айгерим - 1 Неделя"));
        DataModule5->ADOTable2->next();
        DataModule5->RecordChapter(QStringLiteral("Лекция"));
        DataModule5->ShowCurrentUser(bar);
        QCOMPARE(hintAfterMouseMove(window), QStringLiteral("Борис - Лекция"));
        QVERIFY(windows.desktop.errors.isEmpty());
    }

    // A failed choice: one error box naming the cause, the language window stays, nothing shown,
    // and once the cause is removed the next press succeeds.
    void failedChoiceThenRetry_data() {
        QTest::addColumn<QString>("breakSql");  // "missing", "notadb" (a file's own faults) or a statement
        QTest::addColumn<QString>("mendSql");
        QTest::addColumn<QString>("fileMessage");
        QTest::addColumn<QString>("serverMessage");
        QTest::addColumn<bool>("thenKazakh");  // the second press is on "Kaz"
        QTest::newRow("database file missing") << "missing"
                                               << ""
                                               << "файл не найден"
                                               << "" << false;
        QTest::newRow("not a database") << "notadb"
                                        << ""
                                        << "file is not a database"
                                        << "" << false;
        QTest::newRow("question bank missing") << "ALTER TABLE test RENAME TO test_away"
                                               << "ALTER TABLE test_away RENAME TO test"
                                               << "no such table: test"
                                               << "relation \"test\" does not exist" << false;
        QTest::newRow("register missing") << "ALTER TABLE user1 RENAME TO user1_away"
                                          << "ALTER TABLE user1_away RENAME TO user1"
                                          << "no such table: user1"
                                          << "relation \"user1\" does not exist" << false;
        // The Russian bank is still missing: nothing of the failed open stands in the Kazakh choice's way.
        QTest::newRow("question bank missing, then Kaz") << "ALTER TABLE test RENAME TO test_away"
                                                         << ""
                                                         << "no such table: test"
                                                         << "relation \"test\" does not exist" << true;
        QTest::newRow("database file missing, then Kaz") << "missing"
                                                         << ""
                                                         << "файл не найден"
                                                         << "" << true;
    }
    void failedChoiceThenRetry() {
        QFETCH(QString, breakSql);
        QFETCH(QString, mendSql);
        QFETCH(QString, fileMessage);
        QFETCH(QString, serverMessage);
        QFETCH(bool, thenKazakh);
        const bool fileFault = breakSql == u"missing" || breakSql == u"notadb";
        if (fixture::OnServer() && fileFault)
            SKIP_ON_THIS_BACKEND("a database file's own fault; the server's are in serverAddress");
        CourseRoot root;
        const QString db = root.databasePath();
        const QString saved = db + QStringLiteral(".saved");
        if (fileFault) {
            QVERIFY(QFile::rename(db, saved));
            if (breakSql == u"notadb") {
                QFile junk(db);
                QVERIFY(junk.open(QIODevice::WriteOnly));
                junk.write(QByteArray(4096, 'x'));
            }
        } else {
            root.exec(breakSql);
        }
        WindowSetGuard windows(root.path());
        Form1->show();
        Form1->SpeedButton1->click();
        QCOMPARE(windows.desktop.errors.size(), 1);
        QCOMPARE(windows.desktop.errors[0].caption, QStringLiteral("Электронный учебник"));
        const QString message = fixture::OnServer() ? serverMessage : fileMessage;
        QVERIFY2(windows.desktop.errors[0].text.contains(message), qPrintable(windows.desktop.errors[0].text));
        QVERIFY(Form1->isVisible());
        QVERIFY(!Form2->isVisible());
        QCOMPARE(panels(Form2), (QStringList{"", ""}));
        if (breakSql == u"missing") QVERIFY2(!QFile::exists(db), "a missing database was created");

        if (fileFault) {
            QFile::remove(db);
            QVERIFY(QFile::rename(saved, db));
        } else if (!mendSql.isEmpty()) {
            root.exec(mendSql);
        }
        TMainForm* main = thenKazakh ? static_cast<TMainForm*>(Form8) : Form2;
        (thenKazakh ? Form1->SpeedButton2 : Form1->SpeedButton1)->click();
        QCOMPARE(windows.desktop.errors.size(), 1);
        QCOMPARE(DataModule5->ADOTable1->tableName(), thenKazakh ? QStringLiteral("test_kz") : QStringLiteral("test"));
        QVERIFY(main->isVisible());
        QVERIFY(!Form1->isVisible());
        QCOMPARE(panels(main), (QStringList{"Айгерим", "1 Неделя"}));
    }

    // A lab's shared database named by TEXTBOOK_DATABASE: an address that is wrong, a server that
    // cannot be reached, a refused login or a missing database is one error box naming the cause,
    // never the password, and the language window stays; with the address put right, the next
    // press opens it.
    void serverAddress_data() {
        QTest::addColumn<QString>("address");  // "%db": the course database, "%port": the server's port
        QTest::addColumn<QString>("message");
        const QString secret = QStringLiteral("S3cret-Pw");
        QTest::newRow("not a PostgreSQL address") << "mysql://textbook:" + secret + "@127.0.0.1/%db"
                                                  << "задана не адресом PostgreSQL";
        QTest::newRow("a file path") << "/srv/course/Base/test.db"
                                     << "задана не адресом PostgreSQL";
        QTest::newRow("port not a number") << "postgresql://textbook:" + secret + "@127.0.0.1:54x/%db"
                                           << "это не адрес PostgreSQL";
        QTest::newRow("no database named") << "postgresql://textbook:" + secret + "@127.0.0.1:%port/"
                                           << "в нём не указано имя базы данных";
        QTest::newRow("option with a space") << "postgresql://textbook:" + secret + "@127.0.0.1:%port/%db?sslmode=a%20b"
                                             << "параметр sslmode не распознан";
        QTest::newRow("unreachable server") << "postgresql://textbook:" + secret + "@127.0.0.1:1/%db"
                                            << "Connection refused";
        QTest::newRow("refused login") << "postgresql://textbook:" + secret + "@127.0.0.1:%port/%db"
                                       << "password authentication failed for user \"textbook\"";
        QTest::newRow("unknown user") << "postgresql://nobody:" + secret + "@127.0.0.1:%port/%db"
                                      << "password authentication failed for user \"nobody\"";
        QTest::newRow("missing database") << "postgresql://textbook:%password@127.0.0.1:%port/no_such_course"
                                          << "database \"no_such_course\" does not exist";
    }
    void serverAddress() {
        QFETCH(QString, address);
        QFETCH(QString, message);
        if (!fixture::OnServer()) SKIP_ON_THIS_BACKEND("a server's own faults");
        CourseRoot root;
        const QString good = root.connectionString();
        const QUrl server(good);
        address.replace(QStringLiteral("%db"), server.path().mid(1))
            .replace(QStringLiteral("%port"), QString::number(server.port()))
            .replace(QStringLiteral("%password"), server.password());
        qputenv("TEXTBOOK_DATABASE", address.toUtf8());
        WindowSetGuard windows(root.path());
        Form1->show();
        Form1->SpeedButton1->click();
        QCOMPARE(windows.desktop.errors.size(), 1);
        const QString text = windows.desktop.errors[0].text;
        QVERIFY2(text.contains(message), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("S3cret")) && !text.contains(server.password()), qPrintable(text));
        QVERIFY(Form1->isVisible() && !Form2->isVisible());
        QVERIFY(!QFile::exists(root.databasePath()));

        qputenv("TEXTBOOK_DATABASE", good.toUtf8());
        Form1->SpeedButton1->click();
        QCOMPARE(windows.desktop.errors.size(), 1);
        QVERIFY(Form2->isVisible() && !Form1->isVisible());
        QCOMPARE(panels(Form2), (QStringList{"Айгерим", "1 Неделя"}));
    }

    // With the bank open and the register missing, the other language is refused at the table name.
    void otherLanguageRefusedOnceTheBankIsOpen() {
        CourseRoot root;
        root.exec(QStringLiteral("DROP TABLE user1"));
        WindowSetGuard windows(root.path());
        Form1->show();
        Form1->SpeedButton1->click();
        QCOMPARE(windows.desktop.errors.size(), 1);
        QVERIFY(DataModule5->ADOTable1->isActive());
        QVERIFY(!DataModule5->ADOTable2->isActive());
        Form1->SpeedButton2->click();
        QCOMPARE(windows.desktop.errors.size(), 2);
        // Said in Kazakh: the press was on "Kaz".
        QCOMPARE(windows.desktop.errors[1].text, QStringLiteral("Бұл әрекетті ашық кестемен орындауға болмайды."));
        QCOMPARE(DataModule5->ADOTable1->tableName(), QStringLiteral("test"));
        QVERIFY(Form1->isVisible() && !Form8->isVisible());
    }

    void missingRegisterField_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("user") << "user";
        QTest::newRow("glava") << "glava";
    }
    void missingRegisterField() {
        QFETCH(QString, field);
        const QString kept = field == u"user" ? QStringLiteral("glava") : QStringLiteral("user");
        CourseRoot root({fixture::QuestionBank(QStringLiteral("test"), 3),
                         coursedb::Table{QStringLiteral("user1"), {kept}, {{QStringLiteral("x")}}}});
        WindowSetGuard windows(root.path());
        Form1->show();
        for (int press = 1; press <= 2; ++press) {
            Form1->SpeedButton1->click();
            QCOMPARE(windows.desktop.errors.size(), press);
            QCOMPARE(windows.desktop.errors.last().text, QStringLiteral("Поле «%1» не найдено.").arg(field));
            QVERIFY(Form1->isVisible() && !Form2->isVisible());
        }
    }

    void emptyRegister() {
        CourseRoot root({fixture::QuestionBank(QStringLiteral("test"), 3), fixture::Users({})});
        WindowSetGuard windows(root.path());
        Form1->show();
        Form1->SpeedButton1->click();
        QVERIFY(windows.desktop.errors.isEmpty());
        QCOMPARE(panels(Form2), (QStringList{"", ""}));
        QCOMPARE(hintAfterMouseMove(Form2), QStringLiteral(" - "));

        DataModule5->RecordChapter(QStringLiteral("Введение"));
        DataModule5->ShowCurrentUser(Form2->StatusBar1);
        QCOMPARE(root.rows(QStringLiteral("user1")), QStringList{"<null>|Введение"});
        QCOMPARE(panels(Form2), (QStringList{"", "Введение"}));
    }

    void nullChapterShowsEmpty() {
        CourseRoot root;
        root.exec(QStringLiteral("UPDATE user1 SET glava = NULL"));
        WindowSetGuard windows(root.path());
        Form1->SpeedButton1->click();
        QCOMPARE(panels(Form2), (QStringList{"Айгерим", ""}));
        QCOMPARE(hintAfterMouseMove(Form2), QStringLiteral("Айгерим - "));
    }

    // The chapter record stores a pending name change of the same row together with the chapter.
    void recordChapterStoresThePendingRow() {
        CourseRoot root;
        WindowSetGuard windows(root.path());
        Form1->SpeedButton1->click();
        DataModule5->ADOTable2->edit();
        DataModule5->ADOTable2->setFieldText(QStringLiteral("user"), QStringLiteral("Айгерим Н."));
        DataModule5->RecordChapter(QStringLiteral("Лекция"));
        QCOMPARE(root.rows(QStringLiteral("user1")).first(), QStringLiteral("Айгерим Н.|Лекция"));
        QCOMPARE(DataModule5->ADOTable2->state(), DataSet::State::Browse);
    }

    // A long working directory with Cyrillic letters in it is the content root, whole.
    void longCyrillicContentRoot() {
        QTemporaryDir parent;
        const QString root =
            parent.path() + QStringLiteral("/Электронный учебник — курс основ алгоритмизации и программирования");
        QVERIFY(root.size() > 60);
        coursedb::WriteDatabase(root + QStringLiteral("/Base/test.db"),
                                {fixture::QuestionBank(QStringLiteral("test"), 3), fixture::StandardUsers()});
        WindowSetGuard windows(root);
        Form1->SpeedButton1->click();
        QVERIFY(windows.desktop.errors.isEmpty());
        QCOMPARE(Form1->ContentRoot, root);
        QCOMPARE(panels(Form2).first(), QStringLiteral("Айгерим"));
    }

    // A register row the user changed and did not store is stored when the program ends.
    void pendingChangeStoredAtExit() {
        CourseRoot root;
        {
            WindowSetGuard windows(root.path());
            Form1->SpeedButton1->click();
            DataModule5->ADOTable2->next();
            DataModule5->ADOTable2->edit();
            DataModule5->ADOTable2->setFieldText(QStringLiteral("user"), QStringLiteral("Борис К."));
        }
        QCOMPARE(root.rows(QStringLiteral("user1")).at(1), QStringLiteral("Борис К.|<null>"));
    }
};

QTEST_MAIN(TestDataModule)
#include "tst_datamodule.moc"
