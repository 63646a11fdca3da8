#include "Unit5.h"

#include <QCoreApplication>
#include <cstdio>
#include <optional>

#include "app/Unit1.h"
#include "app/WindowSet.h"
#include "controls/StatusBar.h"
#include "data/cursor/Connection.h"
#include "data/cursor/DataSet.h"
#include "data/cursor/DataSource.h"

TDataModule5::TDataModule5()
    : DataSource1(nullptr), DataSource2(nullptr), ADOTable1(nullptr), ADOTable2(nullptr), ADOConnection1(nullptr) {
    ADOConnection1 = new Connection(this);
    ADOTable1 = new DataSet(ADOConnection1, this);
    ADOTable1->setTableName(QStringLiteral("test"));
    ADOTable2 = new DataSet(ADOConnection1, this);
    ADOTable2->setTableName(QStringLiteral("user1"));
    DataSource1 = new DataSource(ADOTable1, this);
    DataSource2 = new DataSource(ADOTable2, this);
}

TDataModule5::~TDataModule5() = default;

QString CourseDatabasePath(const QString& contentRoot) { return contentRoot + QStringLiteral("/Base/test.db"); }

namespace {
// TEXTBOOK_DATABASE as the program found it at start, once taken out of the environment.
std::optional<QString> takenVariable;
}  // namespace

void TakeCourseDatabaseVariable() {
    takenVariable = qEnvironmentVariable("TEXTBOOK_DATABASE");
    qunsetenv("TEXTBOOK_DATABASE");
}

QString CourseDatabaseAddress(const QString& contentRoot) {
    // Read from the environment where nothing took it (a window set made without main).
    const QString shared = takenVariable.value_or(qEnvironmentVariable("TEXTBOOK_DATABASE")).trimmed();
    if (shared.isEmpty()) return CourseDatabasePath(contentRoot);
    if (!IsServerAddress(shared))
        throw platform::Failure(
            QCoreApplication::translate("TDataModule5",
                                        "The course database named by TEXTBOOK_DATABASE is not a PostgreSQL address "
                                        "(postgresql://user:password@host:port/database): %1")
                .arg(WithoutPassword(shared)));
    return shared;
}

void TDataModule5::OpenCourseDatabase(Language language) {
    ADOConnection1->setConnectionString(CourseDatabaseAddress(Form1->ContentRoot));
    ADOTable1->setTableName(QuestionBankTable(language));
    try {
        ADOTable1->open();
    } catch (...) {
        // The next choice opens the file afresh, so that a database put in place meanwhile is seen.
        ADOConnection1->close();
        throw;
    }
    ADOTable2->open();
    resultsKept_ = ResultsTableExists(*ADOConnection1);
}

void TDataModule5::ShowCurrentUser(StatusBar* statusBar) {
    statusBar->setPanelText(2, ADOTable2->fieldText(QStringLiteral("user")));
    statusBar->setPanelText(4, ADOTable2->fieldText(QStringLiteral("glava")));
}

void TDataModule5::RecordChapter(const QString& chapter) {
    ADOTable2->edit();
    ADOTable2->setFieldText(QStringLiteral("glava"), chapter);
    ADOTable2->post();
}

QString TDataModule5::CurrentUserName() const { return ADOTable2->fieldText(QStringLiteral("user")); }

QString TDataModule5::CurrentChapter() const { return ADOTable2->fieldText(QStringLiteral("glava")); }
void TDataModule5::StoreTestResults() {
    // In the order of the finishes; each one stored is one less to keep.
    while (!unstoredResults_.isEmpty()) {
        StoreTestResult(*ADOConnection1, unstoredResults_.first());
        unstoredResults_.removeFirst();
    }
}

void TDataModule5::RecordTestResult(const TestResult& result) {
    if (!resultsKept_) return;
    unstoredResults_ << result;
    try {
        StoreTestResults();
    } catch (const platform::Failure& failure) {
        throw platform::Failure(
            tr("The test's result could not be stored in the course database. It is not lost: the program "
               "stores it after the next test or at exit.\n\n(%1)")
                .arg(failure.message()));
    }
}

void TDataModule5::StorePendingChanges() {
    // First, and never stopped by a failure of the register's store.
    try {
        StoreTestResults();
    } catch (const platform::Failure& failure) {
        // Nobody is left to tell but whoever started the program: one line a result, never lost silently.
        for (const TestResult& result : unstoredResults_)
            std::fprintf(stderr, "textbook: test result not stored: %s\n",
                         ResultJsonLine(result, failure.message()).toUtf8().constData());
        std::fflush(stderr);
        unstoredResults_.clear();
    }
    if (ADOTable2->isActive()) ADOTable2->checkBrowseMode();
}
