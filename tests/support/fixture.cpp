#include "tests/support/fixture.h"

#include "platform/database.h"
#include "platform/install_settings.h"
#include "platform/program_folder.h"
#include "platform/report/fonts.h"
#include "platform/seams.h"
#include "platform/station_style.h"
#include "station/data_files.h"
#include "station/shared_state.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

namespace {
// Making a data file runs the key derivation and the password hash; the first
// folder of a test run is made once and copied for every later test.
QString templateFolder()
{
    static QTemporaryDir dir;
    static bool made = false;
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

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        QDir().mkpath(QFileInfo(QDir(to).filePath(rel)).path());
        QFile::copy(src, QDir(to).filePath(rel));
    }
}
} // namespace

QString testDatabasePassword() { return InstallSettings::load(QStringLiteral("/nonexistent/none.ini")).databasePassword; }

TestFolder::TestFolder(int edition)
{
    seam::testing::enable();
    seam::testing::clear();
    Database::closeAll();
    copyTree(templateFolder(), m_dir.path());
    const QString source = qEnvironmentVariable("TOLVAR_SOURCE_DIR");
    if (!source.isEmpty()) {
        copyTree(source + QStringLiteral("/install/Reports"), m_dir.filePath(QStringLiteral("Reports")));
        copyTree(source + QStringLiteral("/install/Help"), m_dir.filePath(QStringLiteral("Help")));
        // Edition 1's own templates and pages take the place of edition 3's,
        // as the build lays out its program folder.
        if (edition == 1) {
            for (const char *sub : {"Reports", "Help"}) {
                const QString own = source + QStringLiteral("/install/edition1/") + sub;
                QDirIterator it(own, QDir::Files | QDir::NoDotAndDotDot);
                while (it.hasNext()) {
                    const QString src = it.next();
                    const QString dst = m_dir.filePath(QLatin1String(sub) + QLatin1Char('/') + it.fileName());
                    QFile::remove(dst);
                    QFile::copy(src, dst);
                }
            }
        }
    }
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
    Database::closeAll();
    programFolder::setPath(QString());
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
        Database::Statement columns(db, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
        while (columns.step()) {
            const QString name = columns.column(1).toString();
            if (name.compare(column, Qt::CaseInsensitive) != 0)
                kept << QLatin1Char('"') + name + QLatin1Char('"');
        }
    }
    db.exec(QStringLiteral("CREATE TABLE shrunk AS SELECT %1 FROM \"%2\"; DROP TABLE \"%2\"; "
                           "ALTER TABLE shrunk RENAME TO \"%2\";")
                .arg(kept.join(QLatin1Char(',')), table));
}
