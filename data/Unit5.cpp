#include "Unit5.h"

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
            QStringLiteral("The course database named by TEXTBOOK_DATABASE is not a PostgreSQL address "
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

void TDataModule5::StorePendingChanges() {
    if (ADOTable2->isActive()) ADOTable2->checkBrowseMode();
}
