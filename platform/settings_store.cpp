#include "platform/settings_store.h"

#include <QCoreApplication>
#include <QEvent>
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
// Qt writes the file right after every change; the file is synced to disk on
// every write, and a save of a receipt would wait for a second disk sync
// beside its data file's. Here the write waits for the timer instead.
class Store : public QSettings {
public:
    explicit Store(const QString &application) : QSettings(QStringLiteral("Tolvar"), application) {
        m_write.setSingleShot(true);
        m_write.setInterval(WriteDelayMs);
        QObject::connect(&m_write, &QTimer::timeout, this, [this] { sync(); });
    }

protected:
    bool event(QEvent *e) override {
        // Qt's own request to write the file at once, made at the first
        // change after a write: the timer writes it instead.
        if (e->type() == QEvent::UpdateRequest) {
            m_write.start();
            return true;
        }
        return QSettings::event(e);
    }

private:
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
    return store(application).value(section + QLatin1Char('/') + key, fallback).toString();
}

void settingsStore::save(const QString &application, const QString &section, const QString &key,
                         const QString &value) {
    store(application).setValue(section + QLatin1Char('/') + key, value);
}

void settingsStore::writePending() {
    for (auto &s : stores())
        s.second->sync();
}

void settingsStore::close() {
    // A store's destruction writes what it has not written yet.
    stores().clear();
}
