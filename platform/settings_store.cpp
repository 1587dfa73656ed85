#include "platform/settings_store.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTimer>

#include <map>
#include <memory>

namespace {
// How long after a change its file is written: saves in a row (a new
// receipt raises a counter each time) make one write of the file.
constexpr int WriteDelayMs = 2000;

// Qt's per-user settings (the registry on Windows, ~/.config elsewhere),
// under one organisation so every application name keeps its own entries.
// A value handed to QSettings is written to its file at Qt's next chance,
// and the file is synced to disk on every write: a save of a receipt would
// wait for a second disk sync beside its data file's. So the store keeps
// the values saved since the last write itself, and hands them to QSettings
// and writes the file when its own timer runs out, or when it closes.
class Store {
public:
    explicit Store(const QString &application) : m_settings(QStringLiteral("Tolvar"), application) {
        m_write.setSingleShot(true);
        m_write.setInterval(WriteDelayMs);
        QObject::connect(&m_write, &QTimer::timeout, &m_write, [this] { write(); });
    }
    ~Store() { write(); }
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    QString value(const QString &key, const QString &fallback) const {
        const auto it = m_pending.find(key);
        if (it != m_pending.end())
            return it->second;
        return m_settings.value(key, fallback).toString();
    }
    void setValue(const QString &key, const QString &value) {
        m_pending[key] = value;
        // The first change after a write starts the wait; later ones join it.
        if (!m_write.isActive())
            m_write.start();
    }
    void write() {
        m_write.stop();
        if (m_pending.empty())
            return;
        for (const auto &[key, value] : m_pending)
            m_settings.setValue(key, value);
        m_pending.clear();
        m_settings.sync();
    }

private:
    QSettings m_settings;
    std::map<QString, QString> m_pending; // key -> value saved, not yet written
    QTimer m_write;
};

// The stores opened, by application name; written and closed when the
// application object goes at the end of the program.
std::map<QString, std::unique_ptr<Store>> &stores() {
    static std::map<QString, std::unique_ptr<Store>> open;
    return open;
}

bool closeAtEndAsked = false;

void closeAtEnd() {
    closeAtEndAsked = false;
    settingsStore::close();
}

Store &store(const QString &application) {
    if (!closeAtEndAsked && QCoreApplication::instance()) {
        qAddPostRoutine(closeAtEnd);
        closeAtEndAsked = true;
    }
    std::unique_ptr<Store> &s = stores()[application];
    if (!s)
        s = std::make_unique<Store>(application);
    return *s;
}
} // namespace

QString settingsStore::get(const QString &application, const QString &section, const QString &key,
                           const QString &fallback) {
    return store(application).value(section + QLatin1Char('/') + key, fallback);
}

void settingsStore::save(const QString &application, const QString &section, const QString &key,
                         const QString &value) {
    store(application).setValue(section + QLatin1Char('/') + key, value);
}

void settingsStore::close() {
    // A store's destruction writes what it has not written yet.
    stores().clear();
}
