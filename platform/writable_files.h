#pragma once
// Whether this program may write the files of its data: the data files, the
// files the database engine keeps beside each of them, and their folder.
// Asked before a data file is opened: an engine that may not write a file
// opens it for reading only, every save then fails, and the companion files
// it makes take the file's modes, so that a later run cannot use them even
// once the file is writable again.

#include <QString>
#include <QStringList>

#include <functional>

namespace writableFiles {

// True when this process may read and write the file, or make and remove
// files in the folder, as the system decides for its user (root may write
// whatever the modes say).
bool mayWrite(const QString &path);

// The files the database engine keeps beside a data file while it is in
// use: its write-ahead log, the log's index and the rollback journal.
QStringList companions(const QString &dataFile);

// The first of these that exists and may not be written: the folder of the
// data files, then each data file followed by its companions. canWrite
// answers for one path. Empty when everything may be written.
QString firstUnwritable(const QStringList &dataFiles, const std::function<bool(const QString &)> &canWrite);
// The same, answered by mayWrite (or by what a test put in its place).
QString firstUnwritable(const QStringList &dataFiles);

namespace testing {
// Answers in place of mayWrite for firstUnwritable, so that a test run by
// root can have a file refused; nullptr gives the system's answer again.
void setCanWrite(std::function<bool(const QString &)> canWrite);
} // namespace testing

} // namespace writableFiles
