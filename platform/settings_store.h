#pragma once
// The per-user settings store: (application, section, key) -> text, kept from
// one run to the next.

#include <QString>

namespace settingsStore {
QString get(const QString &application, const QString &section, const QString &key, const QString &fallback);
void save(const QString &application, const QString &section, const QString &key, const QString &value);
} // namespace settingsStore
