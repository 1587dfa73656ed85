#pragma once
// Creates the two data files of a program folder, Data/db.mdb and
// Data/Indicators.mdb, keyed with the installation's database password. A file
// that exists is never touched; a new file appears only when complete.

#include <QString>
#include <QStringList>

struct DataFilesResult {
    QStringList created;  // the files made
    QStringList kept;     // the files that were there already
    QString error;        // empty on success
};

DataFilesResult createDataFiles(const QString &programFolder, const QString &databasePassword,
                                const QString &adminPassword);

// The administrator that comes with a new data file.
namespace firstAdmin {
constexpr const char *Name = "مدير";
constexpr const char *Password = "1234";
} // namespace firstAdmin

// The schema texts of install/ (compiled in).
const char *dbSchemaSql();
const char *indicatorsSchemaSql();
