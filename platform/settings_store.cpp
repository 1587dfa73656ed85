#include "platform/settings_store.h"

#include <QSettings>

// Qt's per-user settings (the registry on Windows, ~/.config elsewhere),
// under one organisation so every application name keeps its own entries.
QString settingsStore::get(const QString &application, const QString &section, const QString &key,
                           const QString &fallback)
{
    QSettings s(QStringLiteral("Tolvar"), application);
    return s.value(section + QLatin1Char('/') + key, fallback).toString();
}

void settingsStore::save(const QString &application, const QString &section, const QString &key,
                         const QString &value)
{
    QSettings s(QStringLiteral("Tolvar"), application);
    s.setValue(section + QLatin1Char('/') + key, value);
    s.sync();
}
