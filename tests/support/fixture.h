#pragma once
// A fresh program folder per test: data files made by the same code as the
// build's, report templates and help pages from install/, in a temporary
// directory that disappears with the fixture.

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

class TestFolder {
public:
    // Makes the folder and points the program folder and every seam at it.
    explicit TestFolder(int edition = 3);
    ~TestFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const;
    QString connStr() const;           // of Data/db.mdb
    QString indicatorConnStr() const;  // of Data/Indicators.mdb
    // Runs SQL on db.mdb directly (fixtures), values bound in order.
    void exec(const QString &sql, const QVariantList &values = {});
    QVariant scalar(const QString &sql, const QVariantList &values = {});

    static constexpr const char *AdminName = "مدير";
    static constexpr const char *AdminPassword = "1234";

private:
    QTemporaryDir m_dir;
};

// The administrator of a fresh data file, logged in with every right.
void loginAdmin();

// The database password of a fresh installation.
QString testDatabasePassword();

class Database;
// Makes a table of a file lose one column, its rows kept, as in a file of
// another layout.
void dropColumn(Database &db, const QString &table, const QString &column);
