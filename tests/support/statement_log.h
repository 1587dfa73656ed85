#pragma once
// The statements a connection runs, as SQLite starts them: how often a list
// is read from the file.

#include "platform/database.h"

#include <sqlcipher/sqlite3.h>

#include <QRegularExpression>
#include <QStringList>

class StatementLog {
public:
    explicit StatementLog(Database &db) : m_db(db.handle()) {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementLog::onStatement, this);
    }
    ~StatementLog() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    StatementLog(const StatementLog &) = delete;
    StatementLog &operator=(const StatementLog &) = delete;

    // The queries since the start (or the last clear) that read the whole
    // of `table`, not a row of it: a list read.
    int listReads(const QString &table) const {
        const QRegularExpression from(
            QStringLiteral("^\\s*select\\b.*\\bfrom\\s+%1\\b(?!.*\\bwhere\\b)").arg(table),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        int n = 0;
        for (const QString &sql : m_statements)
            if (sql.contains(from))
                ++n;
        return n;
    }
    void clear() { m_statements.clear(); }

private:
    static int onStatement(unsigned, void *self, void *, void *sql) {
        static_cast<StatementLog *>(self)->m_statements << QString::fromUtf8(static_cast<const char *>(sql));
        return 0;
    }
    sqlite3 *m_db;
    QStringList m_statements;
};
