#pragma once
// Creates the two data files of a program folder, Data/db.mdb and
// Data/Indicators.mdb, keyed with the installation's database password. A file
// that exists is never touched; a new file appears only when complete.

#include <QString>
#include <QStringList>

class Database;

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

// What a data file lacks of the layout that a schema text (one of the two
// above) creates: each of its tables and views, and each column of them, is
// looked for in db without regard to case. A missing table or view is named
// alone, a missing column as "table.column"; a view of db that cannot be read
// counts as missing. Empty when db holds everything the program uses.
QStringList missingFromLayout(Database &db, const char *schemaSql);
