#pragma once
// The statements a connection runs, as SQLite starts them, with their bound
// values in place: how often a list is read from the file, how far a read
// stepped. SQLite keeps one trace callback per connection: a second log on
// the same connection would silently take the first one's place.

#include "platform/database.h"

#include <sqlcipher/sqlite3.h>

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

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
    // The statements run that contain text (case aside).
    QStringList with(const QString &text) const {
        QStringList out;
        for (const QString &s : m_statements)
            if (s.contains(text, Qt::CaseInsensitive))
                out << s;
        return out;
    }
    // The largest OFFSET of a statement run.
    long largestOffset() const {
        static const QRegularExpression offset(QStringLiteral("\\bOFFSET\\s+(\\d+)"),
                                               QRegularExpression::CaseInsensitiveOption);
        long largest = 0;
        for (const QString &s : m_statements) {
            auto it = offset.globalMatch(s);
            while (it.hasNext())
                largest = std::max(largest, it.next().captured(1).toLong());
        }
        return largest;
    }
    void clear() { m_statements.clear(); }

private:
    static int onStatement(unsigned, void *self, void *stmt, void *text) {
        const char *sql = static_cast<const char *>(text);
        QString statement;
        // A trigger's statements come as a comment naming it; the others
        // with their values in place of the parameters.
        if (qstrncmp(sql, "--", 2) == 0) {
            statement = QString::fromUtf8(sql);
        } else {
            char *expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(stmt));
            statement = QString::fromUtf8(expanded ? expanded : sql);
            sqlite3_free(expanded);
        }
        static_cast<StatementLog *>(self)->m_statements << statement;
        return 0;
    }
    sqlite3 *m_db;
    QStringList m_statements;
};
