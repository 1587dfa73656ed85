#pragma once
// Two linked pseudo-terminals made by socat: what is written to one end is
// read from the other, like a serial cable between an indicator and the
// station.

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

class PtyPair {
public:
    static bool available() { return !QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty(); }

    // Starts socat; false (with a reason in error()) when the ends did not
    // appear.
    bool start() {
        m_socat.setProgram(QStringLiteral("socat"));
        m_socat.setArguments({QStringLiteral("pty,raw,echo=0,link=%1").arg(stationEnd()),
                              QStringLiteral("pty,raw,echo=0,link=%1").arg(indicatorEnd())});
        m_socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_socat.start();
        if (!m_socat.waitForStarted(5000)) {
            m_error = QStringLiteral("socat did not start");
            return false;
        }
        // socat makes the links once both terminals exist.
        for (int i = 0; i < 100; ++i) {
            if (QFile::exists(stationEnd()) && QFile::exists(indicatorEnd()))
                return true;
            QTest::qWait(50);
        }
        m_error = QStringLiteral("socat made no terminals");
        return false;
    }

    QString error() const { return m_error; }
    QString stationEnd() const { return m_dir.filePath(QStringLiteral("station")); }
    QString indicatorEnd() const { return m_dir.filePath(QStringLiteral("indicator")); }

    // Writes bytes into the indicator's end.
    bool write(const QByteArray &bytes) {
        if (m_fd < 0)
            m_fd = ::open(indicatorEnd().toLocal8Bit().constData(), O_WRONLY | O_NOCTTY);
        return m_fd >= 0 && ::write(m_fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

    // Ends socat: both terminals disappear, as when a device is unplugged.
    void stop() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.terminate();
            if (!m_socat.waitForFinished(3000))
                m_socat.kill();
            m_socat.waitForFinished(3000);
        }
    }

    ~PtyPair() { stop(); }

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
    QString m_error;
    int m_fd = -1;
};
