#pragma once
#include <QString>
#include <stdexcept>

// Every failure of the report engine: a template that is missing, unreadable or
// malformed, a selection formula that does not parse, an unknown formula field
// or table, a table without connection, a data file that cannot be read.
// The viewer window turns it into its one message to the operator.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &what) : std::runtime_error(what.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
