/*
 * Parses a record selection formula into comparisons and turns them into a parameterized SQL
 * condition over QrMain's columns. A private Scanner walks the text with one cursor, and each of
 * its readers either consumes a token or throws ReportError through fail. parseSelectionFormula
 * drives the Scanner through the grammar, and selectionSql maps each parsed field to a real column
 * name. Numbers never enter the SQL text; each one becomes a "?" whose value is returned
 * separately, in order.
 */
#include "platform/report/selection_formula.h"

namespace report {
namespace {

// Every reader skips blanks first and then moves m_pos past what it consumed, so readers must be
// called in grammar order.
class Scanner {
public:
    explicit Scanner(const QString &text) : m_text(text) {}

    void skipBlanks() {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }
    bool atEnd() {
        skipBlanks();
        return m_pos >= m_text.size();
    }
    // Takes the character c if it comes next.
    bool take(QChar c) {
        skipBlanks();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    void expect(QChar c, const char *what) {
        if (!take(c))
            fail(QStringLiteral("%1 expected").arg(QLatin1String(what)));
    }
    // A name: an ASCII letter or underscore, then letters, digits, underscores.
    QString name(const char *what) {
        skipBlanks();
        const int start = m_pos;
        auto nameChar = [](QChar c, bool first) {
            const ushort u = c.unicode();
            const bool letter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
            return letter || (!first && u >= '0' && u <= '9');
        };
        while (m_pos < m_text.size() && nameChar(m_text.at(m_pos), m_pos == start))
            ++m_pos;
        if (m_pos == start)
            fail(QStringLiteral("%1 expected").arg(QLatin1String(what)));
        return m_text.mid(start, m_pos - start);
    }
    QString op() {
        skipBlanks();
        // The two-character operators come first so that "<=" is not taken as "<" with a stray "="
        // left over.
        static const char *const ops[] = {"<=", ">=", "<>", "=", "<", ">"};
        for (const char *o : ops) {
            const QLatin1String candidate(o);
            if (QStringView(m_text).mid(m_pos).startsWith(candidate)) {
                m_pos += candidate.size();
                return candidate;
            }
        }
        fail(QStringLiteral("comparison operator expected"));
    }
    // Blanks are skipped only before the sign, so "- 5" fails. A trailing "5." fails, and so does
    // a bare ".5".
    QVariant number() {
        skipBlanks();
        const int start = m_pos;
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('-'))
            ++m_pos;
        const int intStart = m_pos;
        while (m_pos < m_text.size() && isDigit(m_text.at(m_pos)))
            ++m_pos;
        if (m_pos == intStart)
            fail(QStringLiteral("number expected"));
        bool decimal = false;
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('.')) {
            ++m_pos;
            const int fracStart = m_pos;
            while (m_pos < m_text.size() && isDigit(m_text.at(m_pos)))
                ++m_pos;
            if (m_pos == fracStart)
                fail(QStringLiteral("digits expected after the decimal point"));
            decimal = true;
        }
        const QString text = m_text.mid(start, m_pos - start);
        if (!decimal) {
            bool ok = false;
            // If the text does not fit a qlonglong, the conversion fails and the value falls back
            // to double; "99999999999999999999" becomes a double.
            const qlonglong v = text.toLongLong(&ok);
            if (ok)
                return v;
        }
        return text.toDouble();
    }
    [[noreturn]] void fail(const QString &why) const {
        // The position is reported one-based: a failure with m_pos at 0 reads "position 1".
        throw ReportError(QStringLiteral("Selection formula: %1 at position %2 in \"%3\"")
                              .arg(why)
                              .arg(m_pos + 1)
                              .arg(m_text));
    }

private:
    static bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }
    QString m_text;
    int m_pos = 0;
};

} // namespace

QList<Comparison> parseSelectionFormula(const QString &formula) {
    QList<Comparison> result;
    Scanner s(formula);
    // An empty or all-blank formula yields an empty list, which selects every row.
    if (s.atEnd())
        return result;
    for (;;) {
        s.expect(QLatin1Char('{'), "\"{\"");
        const QString table = s.name("table name");
        // Case-insensitive, so "{qrmain.Qty}" is accepted.
        if (table.compare(QLatin1String("QrMain"), Qt::CaseInsensitive) != 0)
            s.fail(QStringLiteral("unknown table \"%1\"").arg(table));
        s.expect(QLatin1Char('.'), "\".\"");
        Comparison c;
        c.field = s.name("field name");
        s.expect(QLatin1Char('}'), "\"}\"");
        c.op = s.op();
        c.value = s.number();
        result.append(c);
        // After each number, the text must either end or continue with "and" and another
        // comparison.
        if (s.atEnd())
            break;
        // "and" is read as a whole name, so "andx" or "or" is read in full and rejected.
        const QString joiner = s.name("\"and\"");
        if (joiner.compare(QLatin1String("and"), Qt::CaseInsensitive) != 0)
            s.fail(QStringLiteral("\"and\" expected, found \"%1\"").arg(joiner));
    }
    return result;
}

QString quoteName(const QString &name) {
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

SelectionSql selectionSql(const QList<Comparison> &comparisons, const QStringList &columns) {
    SelectionSql sql;
    QStringList pieces;
    for (const Comparison &c : comparisons) {
        QString column;
        for (const QString &candidate : columns) {
            // The first column that matches without regard to case wins, and its own spelling goes
            // into the SQL.
            if (candidate.compare(c.field, Qt::CaseInsensitive) == 0) {
                column = candidate;
                break;
            }
        }
        if (column.isEmpty())
            throw ReportError(QStringLiteral("Selection formula: QrMain has no field \"%1\"").arg(c.field));
        // Field "qty" with column "Qty" and op ">=" gives "\"Qty\" >= ?"; the number is appended
        // to values in the same order.
        pieces << quoteName(column) + QLatin1Char(' ') + c.op + QLatin1String(" ?");
        sql.values << c.value;
    }
    // No comparisons give an empty where.
    sql.where = pieces.join(QLatin1String(" AND "));
    return sql;
}

SelectionSql selectionSql(const QString &formula, const QStringList &columns) {
    return selectionSql(parseSelectionFormula(formula), columns);
}

} // namespace report
