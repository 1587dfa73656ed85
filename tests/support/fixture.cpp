/*
 * Gives each test a fresh program folder and points the shared state at it. The folder's data
 * files are copied from a template made once per run, and the edition's templates and help pages
 * are layered in from the source tree when one is given. The file also has helpers for logging in
 * the admin, running SQL on the folder's main data file and dropping a table column. TestFolder
 * must be made before any of these helpers touch the database, because it sets the connection
 * strings they use.
 */
#include "tests/support/fixture.h"

#include "platform/database.h"
#include "platform/install_settings.h"
#include "platform/program_folder.h"
#include "platform/report/fonts.h"
#include "platform/seams.h"
#include "platform/station_style.h"
#include "station/data_files.h"
#include "station/shared_state.h"

#include "program_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

namespace {
// Making a data file runs the key derivation and the password hash; the first
// folder of a test run is made once and copied for every later test.
QString templateFolder()
{
    // Lives for the whole test run; every TestFolder copies from it.
    static QTemporaryDir dir;
    static bool made = false;
    // Made only once per run; a failure stops the whole run through qFatal.
    if (!made) {
        const DataFilesResult r =
            createDataFiles(dir.path(), InstallSettings::load(dir.filePath(QStringLiteral("none.ini"))).databasePassword,
                            QString::fromUtf8(firstAdmin::Password));
        if (!r.error.isEmpty())
            qFatal("cannot make data files: %s", qPrintable(r.error));
        made = true;
    }
    return dir.path();
}

// Copies a folder's files into another, a file of the same name replaced.
void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // Files in subfolders keep their place relative to the source folder.
        const QString dst = QDir(to).filePath(QDir(from).relativeFilePath(src));
        QDir().mkpath(QFileInfo(dst).path());
        // QFile::copy does not overwrite, so the old file is removed first.
        QFile::remove(dst);
        QFile::copy(src, dst);
    }
}
} // namespace

QString testDatabasePassword() { return InstallSettings::load(QStringLiteral("/nonexistent/none.ini")).databasePassword; }

TestFolder::TestFolder(int edition)
{
    seam::testing::enable();
    seam::testing::clear();
    // Connections are closed before the copy, so none stays open on an earlier folder's files.
    Database::closeAll();
    copyTree(templateFolder(), m_dir.path());
    // Without this variable the folder holds only the data files.
    const QString source = qEnvironmentVariable("TOLVAR_SOURCE_DIR");
    if (!source.isEmpty()) {
        // The templates and help pages of the edition, layer over layer, as
        // the build lays out its program folder.
        const QString layers = QString::fromUtf8(edition == 1 ? programFiles::kLayersOfEdition1
                                                              : programFiles::kLayersOfEdition3);
        // Later layers overwrite earlier layers' files of the same name, since copyTree replaces
        // them.
        for (const QString &layer : layers.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            for (const QString &sub : QString::fromUtf8(programFiles::kFolders).split(QLatin1Char(';')))
                copyTree(source + QLatin1Char('/') + layer + QLatin1Char('/') + sub, m_dir.filePath(sub));
    }
    // The program folder and connection strings point at this folder before styles and fonts are
    // installed.
    programFolder::setPath(m_dir.path());
    resetShared();
    shared().Edition = edition;
    shared().ConnStr = connStr();
    shared().IndicatorConnStr = indicatorConnStr();
    installInterfaceFont();
    installStationStyle();
}

TestFolder::~TestFolder()
{
    // Connections are closed before the folder can be removed, and the program folder path is
    // cleared.
    Database::closeAll();
    programFolder::setPath(QString());
}

void loginAdmin() {
    SharedState &s = shared();
    s.UserId = 1;
    s.UserName = QString::fromUtf8(TestFolder::AdminName);
    s.IsAdmin = true;
    // All three permission fields are set to 255.
    s.CanEnterWeight = s.CanEdit = s.CanDelete = 255;
}

QString TestFolder::file(const QString &relative) const { return m_dir.filePath(relative); }

QString TestFolder::connStr() const { return makeConnectionString(file(QStringLiteral("Data/db.mdb")), testDatabasePassword()); }

QString TestFolder::indicatorConnStr() const
{
    return makeConnectionString(file(QStringLiteral("Data/Indicators.mdb")), testDatabasePassword());
}

void TestFolder::exec(const QString &sql, const QVariantList &values) { Database::open(connStr())->execute(sql, values); }

QVariant TestFolder::scalar(const QString &sql, const QVariantList &values)
{
    return Database::open(connStr())->scalar(sql, values);
}

void dropColumn(Database &db, const QString &table, const QString &column)
{
    QStringList kept;
    {
        // Column 1 of SQLite's table_info rows is the column name.
        Database::Statement columns(db, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
        while (columns.step()) {
            const QString name = columns.column(1).toString();
            // The match ignores case, as SQLite names do; if no column matches, the table is
            // rebuilt with every column.
            if (name.compare(column, Qt::CaseInsensitive) != 0)
                kept << QLatin1Char('"') + name + QLatin1Char('"');
        }
    }
    // SQLite's CREATE TABLE AS keeps neither keys, constraints nor defaults, so the rebuilt table
    // keeps only columns and data. A table already named shrunk would make this fail.
    db.exec(QStringLiteral("CREATE TABLE shrunk AS SELECT %1 FROM \"%2\"; DROP TABLE \"%2\"; "
                           "ALTER TABLE shrunk RENAME TO \"%2\";")
                .arg(kept.join(QLatin1Char(',')), table));
}
