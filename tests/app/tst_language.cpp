// The language the student reads. Every box the program writes itself is Russian, or Kazakh from
// the press on "Kaz", with the database's or the system's own words as its detail; Qt's own
// buttons are Russian in both languages.
#include <QAbstractButton>
#include <QMenuBar>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <optional>

#include "app/Unit1.h"
#include "content/MainForm.h"
#include "content/Viewer.h"
#include "controls/TreeView.h"
#include "data/cursor/Connection.h"
#include "platform/Handler.h"
#include "platform/QtDesktop.h"
#include "tests/common/Fixture.h"
#include "tests/common/Immutable.h"
#include "tests/common/OwnServer.h"
#include "tests/common/WindowSetGuard.h"

using namespace Qt::StringLiterals;
using fixture::CourseRoot;

namespace {

const QString kCaption = u"Электронный учебник"_s;

// Presses "Rus" or "Kaz" in the language window.
void choose(bool kazakh) {
    Form1->show();
    (kazakh ? Form1->SpeedButton2 : Form1->SpeedButton1)->click();
}

TMainForm* mainWindow(bool kazakh) { return MainWindow(kazakh ? Language::Kazakh : Language::Russian); }

// The student chooses the first page of the viewer's menu ("Введение" / "Кіріспе"): the chapter is
// stored first, and a store that fails stops it before the page loads.
void openFirstPageFromMenu(bool kazakh) {
    const QList<QAction*> items = mainWindow(kazakh)->Viewer()->MainMenu1->actions();
    QVERIFY(!items.isEmpty());
    QCOMPARE(items.first()->text(), kazakh ? u"Кіріспе"_s : u"Введение"_s);
    items.first()->trigger();
}

// The student double-clicks the first entry of the chapter tree.
void openFirstPageFromTree(bool kazakh) {
    TreeView* tree = mainWindow(kazakh)->TreeView1;
    tree->setCurrentItem(tree->topLevelItem(0));
    emit tree->doubleClicked();
}

// A course whose question banks are there but whose register is the given table, or none.
QList<coursedb::Table> banksAnd(const QList<coursedb::Table>& users) {
    return QList<coursedb::Table>{fixture::QuestionBank(u"test"_s, 5), fixture::QuestionBank(u"test_kz"_s, 5)} + users;
}

// Another program's write on the database file: it holds the file's write lock while it lives.
class WriteLock {
public:
    explicit WriteLock(const QString& path) : name_(u"writer-"_s + QUuid::createUuid().toString()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name_);
        db.setDatabaseName(path);
        locked_ = db.open() && QSqlQuery(db).exec(u"BEGIN IMMEDIATE"_s);
    }
    ~WriteLock() {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            QSqlQuery(db).exec(u"ROLLBACK"_s);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    bool locked() const { return locked_; }

private:
    QString name_;
    bool locked_ = false;
};

// The texts of the buttons of the next message box to appear; the box is then answered with its
// escape button (No, Cancel or OK).
class ButtonsOfNextBox : public QObject {
public:
    ButtonsOfNextBox() {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(window);
                if (!box || !box->isVisible()) continue;
                for (QAbstractButton* button : box->buttons()) texts << button->text().remove(u'&');
                timer_.stop();
                QAbstractButton* answer = box->escapeButton();
                (answer ? answer : box->buttons().last())->click();
                return;
            }
        });
        timer_.start();
    }
    QStringList texts;

private:
    QTimer timer_;
};

}  // namespace

class TestLanguage : public QObject {
    Q_OBJECT

    // The server of the "server down" cases, which they stop and start again; started at its first use.
    fixture::OwnServer server_;

private slots:
    void cleanupTestCase() { QVERIFY2(server_.stop(), qPrintable(server_.lastOutput())); }

    // Each failure a student can meet, in either language: the box's whole text. "%1" stands for
    // the database, the course folder or the server's address; a text ending in "…" goes on with the
    // server's own words.
    void failureBoxes_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("kazakh");
        QTest::addColumn<QString>("expected");
        auto both = [](const char* fault, const QString& russian, const QString& kazakh) {
            QTest::addRow("%s, rus", fault) << QString::fromLatin1(fault) << false << russian;
            QTest::addRow("%s, kaz", fault) << QString::fromLatin1(fault) << true << kazakh;
        };
        both("missing database", u"Не удалось открыть базу курса «%1»: файл не найден."_s,
             u"«%1» курс дерекқоры ашылмады: файл табылмады."_s);
        both("not a database", u"Не удалось открыть базу курса «%1»: file is not a database."_s,
             u"«%1» курс дерекқоры ашылмады: file is not a database."_s);
        both("missing table", u"Не удалось открыть базу курса «%1»: no such table: user1."_s,
             u"«%1» курс дерекқоры ашылмады: no such table: user1."_s);
        both("missing field", u"Поле «glava» не найдено."_s, u"«glava» өрісі табылмады."_s);
        both("read-only",
             u"Изменение не сохранено: папка курса с базой «%1» доступна только для чтения (attempt to write a "
             u"readonly database). Чтобы работать с демонстрационным курсом, запустите учебник из меню: он откроет "
             u"вашу собственную копию курса. Свой курс скопируйте в папку, где у вас есть право записи, и запускайте "
             u"учебник в ней."_s,
             u"Өзгеріс сақталмады: «%1» дерекқоры бар курс қалтасы тек оқуға арналған (attempt to write a readonly "
             u"database). Демонстрациялық курспен жұмыс істеу үшін оқулықты мәзірден іске қосыңыз: ол курстың "
             u"өзіңіздің көшірмеңізді ашады. Өз курсыңызды жазуға құқығыңыз бар қалтаға көшіріп, оқулықты сол жерде "
             u"іске қосыңыз."_s);
        both("locked", u"Не удалось записать изменение в базу курса «%1»: database is locked."_s,
             u"Өзгеріс «%1» курс дерекқорына жазылмады: database is locked."_s);
        // Ending in ")", the message takes no full stop.
        both("row changed by another user",
             u"Запись изменил или удалил другой пользователь после того, как она была прочитана; ваше изменение не "
             u"записано в базу, но не потеряно (повторная запись заменит чужое изменение)"_s,
             u"Жазба оқылғаннан кейін оны басқа пайдаланушы өзгерткен немесе жойған; сіздің өзгерісіңіз дерекқорға "
             u"жазылмады, бірақ жоғалған жоқ (қайта жазсаңыз, басқа пайдаланушының өзгерісі ауыстырылады)"_s);
        both("row deleted",
             u"Запись изменил или удалил другой пользователь после того, как она была прочитана; ваше изменение не "
             u"записано в базу, но не потеряно."_s,
             u"Жазба оқылғаннан кейін оны басқа пайдаланушы өзгерткен немесе жойған; сіздің өзгерісіңіз дерекқорға "
             u"жазылмады, бірақ жоғалған жоқ."_s);
        both("server down", u"Нет связи с базой курса «%1»: …"_s, u"«%1» курс дерекқорымен байланыс жоқ: …"_s);
        both("page folder gone", u"Папка учебника «%1» не найдена."_s, u"«%1» оқулық қалтасы табылмады."_s);
    }
    void failureBoxes() {
        QFETCH(QString, fault);
        QFETCH(bool, kazakh);
        QFETCH(QString, expected);

        // The course; what breaks before the language is chosen breaks here.
        std::unique_ptr<CourseRoot> root;
        if (fault == u"missing table")
            root = std::make_unique<CourseRoot>(banksAnd({}), fixture::Backend::SQLite);
        else if (fault == u"missing field")
            root = std::make_unique<CourseRoot>(banksAnd({{u"user1"_s, {u"user"_s}, {{u"Айгерим"_s}}}}),
                                                fixture::Backend::SQLite);
        else
            root = std::make_unique<CourseRoot>(5, fixture::Backend::SQLite);
        QString named = root->databasePath();
        if (fault == u"missing database") QVERIFY(QFile::remove(root->databasePath()));
        if (fault == u"not a database") {
            QFile file(root->databasePath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("Списки группы, не база\n");
        }
        std::optional<fixture::Immutable> readOnly;
        if (fault == u"read-only") {
            readOnly.emplace(root->databasePath());
            if (!readOnly->ok()) QSKIP("chattr +i does not work here (not root, or a file system without the flag)");
        }
        QTemporaryDir work;
        std::optional<fixture::DatabaseVariable> serverDatabase;
        if (fault == u"server down") {
            if (!server_.started()) QVERIFY2(server_.start(), qPrintable(server_.lastOutput()));
            const QString address = fixture::MakeServerCourse(server_.uri(), work.path());
            serverDatabase.emplace(address);
            named = WithoutPassword(address);
        }

        WindowSetGuard windows(root->path());
        auto& errors = windows.desktop.errors;
        choose(kazakh);
        const bool opens =
            !QStringList{u"missing database"_s, u"not a database"_s, u"missing table"_s, u"missing field"_s}.contains(
                fault);
        QCOMPARE(mainWindow(kazakh)->isVisible(), opens);
        if (opens) {
            QVERIFY2(errors.isEmpty(), qPrintable(errors.value(0).text));
            // What breaks while the student reads breaks here, and the student opens a page.
            if (fault == u"page folder gone") {
                named = root->path();
                QVERIFY(QDir(root->path()).removeRecursively());
                openFirstPageFromTree(kazakh);
            } else if (fault == u"locked") {
                WriteLock lock(root->databasePath());
                QVERIFY(lock.locked());
                openFirstPageFromMenu(kazakh);
            } else if (fault == u"server down") {
                QVERIFY2(server_.pause(), qPrintable(server_.lastOutput()));
                openFirstPageFromMenu(kazakh);
                QVERIFY2(server_.resume(), qPrintable(server_.lastOutput()));
            } else {
                if (fault == u"row changed by another user")
                    root->exec(u"UPDATE user1 SET glava = 'Лекция' WHERE \"user\" = 'Айгерим'"_s);
                if (fault == u"row deleted") root->exec(u"DELETE FROM user1 WHERE \"user\" = 'Айгерим'"_s);
                openFirstPageFromMenu(kazakh);
            }
        }
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0].caption, kCaption);
        const QString text = errors[0].text;
        if (expected.endsWith(u'…')) {
            expected.chop(1);
            QCOMPARE(text.left(expected.arg(named).size()), expected.arg(named));
            QVERIFY2(text.size() > expected.arg(named).size() + 10, qPrintable(text));
        } else {
            QCOMPARE(text, expected.contains(u"%1"_s) ? expected.arg(named) : expected);
        }
    }

    // A lab's address that cannot be used, with a password in it: the box says why in the student's
    // language, and names the address without the password, nor a piece of it.
    void badAddressShowsNoPassword_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("kazakh");
        QTest::addColumn<QString>("expected");
        const QString russianAddress =
            u"Не удалось открыть базу курса «%1»: это не адрес PostgreSQL "
            u"(postgresql://user:password@host:port/database): "_s;
        const QString kazakhAddress =
            u"«%1» курс дерекқоры ашылмады: бұл PostgreSQL мекенжайы емес "
            u"(postgresql://user:password@host:port/database): "_s;
        struct Case {
            const char* name;
            QString address;
            QString shown;
            QString russian;
            QString kazakh;
        };
        const QList<Case> cases{
            {"character not permitted in the password", u"postgresql://textbook:S3c^ret@127.0.0.1/course"_s,
             u"postgresql://textbook@127.0.0.1/course"_s, russianAddress + u"в пароле есть недопустимый символ."_s,
             kazakhAddress + u"құпиясөзде рұқсат етілмеген таңба бар."_s},
            {"option taken for a name", u"postgresql://127.0.0.1/course?password:S3cret"_s,
             u"postgresql://127.0.0.1/course"_s,
             russianAddress + u"параметр не распознан (параметры записываются как ключ=значение и разделяются "
                              u"знаком &)"_s,
             kazakhAddress + u"параметр танылмады (параметрлер кілт=мән түрінде жазылып, & таңбасымен бөлінеді)"_s},
            {"option with a blank", u"postgresql://127.0.0.1/course?password=S3cret&sslmode=a%20b"_s,
             u"postgresql://127.0.0.1/course?sslmode=a%20b"_s, russianAddress + u"параметр sslmode не распознан."_s,
             kazakhAddress + u"sslmode параметрі танылмады."_s},
            {"not a PostgreSQL address", u"mysql://textbook:S3cret@127.0.0.1/course"_s,
             u"mysql://textbook@127.0.0.1/course"_s,
             u"База курса, указанная в TEXTBOOK_DATABASE, задана не адресом PostgreSQL "
             u"(postgresql://user:password@host:port/database): %1."_s,
             u"TEXTBOOK_DATABASE айнымалысында көрсетілген курс дерекқоры PostgreSQL мекенжайы емес "
             u"(postgresql://user:password@host:port/database): %1."_s},
        };
        for (const Case& c : cases) {
            QTest::addRow("%s, rus", c.name) << c.address << false << c.russian.arg(c.shown);
            QTest::addRow("%s, kaz", c.name) << c.address << true << c.kazakh.arg(c.shown);
        }
    }
    void badAddressShowsNoPassword() {
        QFETCH(QString, address);
        QFETCH(bool, kazakh);
        QFETCH(QString, expected);
        CourseRoot root(5, fixture::Backend::SQLite);
        fixture::DatabaseVariable variable(address);
        WindowSetGuard windows(root.path());
        choose(kazakh);
        QVERIFY(!mainWindow(kazakh)->isVisible());
        QCOMPARE(windows.desktop.errors.size(), 1);
        const QString text = windows.desktop.errors[0].text;
        QCOMPARE(text, expected);
        for (const QString& part : {u"S3"_s, u"cret"_s, u"^"_s}) QVERIFY2(!text.contains(part), qPrintable(text));
    }

    // Each press speaks its own language: Kazakh after "Kaz", Russian again after "Rus".
    void eachPressSpeaksItsLanguage() {
        CourseRoot root(5, fixture::Backend::SQLite);
        QVERIFY(QFile::remove(root.databasePath()));
        WindowSetGuard windows(root.path());
        const QString russian = u"Не удалось открыть базу курса «%1»: файл не найден."_s.arg(root.databasePath());
        const QString kazakh = u"«%1» курс дерекқоры ашылмады: файл табылмады."_s.arg(root.databasePath());
        QStringList expected;
        for (bool kaz : {true, false, false, true}) {
            choose(kaz);
            expected << (kaz ? kazakh : russian);
        }
        QStringList shown;
        for (const auto& box : windows.desktop.errors) shown << box.text;
        QCOMPARE(shown, expected);
    }

    // Qt's standard buttons under the program's question and confirmation boxes read in Russian from
    // the start, and in the Kazakh program too (Qt has no Kazakh): "Да" and "Нет" under "Ескерту" as
    // under "Предупреждение". Before any choice, the program's own messages are Russian as well.
    void qtButtonsInRussian_data() {
        QTest::addColumn<QString>("press");
        QTest::newRow("before a choice") << QString();
        QTest::newRow("rus") << u"Rus"_s;
        QTest::newRow("kaz") << u"Kaz"_s;
    }
    void qtButtonsInRussian() {
        QFETCH(QString, press);
        const bool kazakh = press == u"Kaz";
        CourseRoot root(5, fixture::Backend::SQLite);
        WindowSetGuard windows(root.path());
        if (press.isEmpty()) {
            platform::runGuarded([] { throw 0; });
            QCOMPARE(windows.desktop.errors.size(), 1);
            QCOMPARE(windows.desktop.errors[0].text, u"Внутренняя ошибка программы."_s);
            windows.desktop.errors.clear();
        } else {
            choose(kazakh);
        }
        QVERIFY(windows.desktop.errors.isEmpty());
        platform::QtDesktop real;
        {
            ButtonsOfNextBox box;
            QVERIFY(!real.askYesNo(kazakh ? u"Ескерту"_s : u"Предупреждение"_s, u"?"_s));
            QCOMPARE(box.texts, (QStringList{u"Да"_s, u"Нет"_s}));
        }
        {
            ButtonsOfNextBox box;
            QVERIFY(!real.confirm(u"Delete record?"_s));
            QCOMPARE(box.texts, (QStringList{u"OK"_s, u"Отмена"_s}));
        }
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
