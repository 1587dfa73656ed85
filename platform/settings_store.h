#pragma once
// The per-user settings store: (application, section, key) -> text, kept from
// one run to the next.

#include <QString>

namespace settingsStore {
QString get(const QString &application, const QString &section, const QString &key, const QString &fallback);
// Keeps the value at once (get gives it back); the file follows a moment
// later, not within the save, and at the latest when the program ends.
void save(const QString &application, const QString &section, const QString &key, const QString &value);
// Writes what was saved and lets go of the stores; the next get or save opens
// them again. The end of the program does it.
void close();
} // namespace settingsStore
