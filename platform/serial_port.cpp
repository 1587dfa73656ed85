#include "platform/serial_port.h"

#include "platform/install_settings.h"

#include <QPointer>
#include <QScopedValueRollback>
#include <QtDebug>

bool SerialSettings::parse(const QString &text, SerialSettings *out) {
    int i = 0;
    const int n = text.size();

    qint64 baud = 0;
    const int baudStart = i;
    while (i < n && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
        baud = baud * 10 + (text.at(i).unicode() - '0');
        if (baud > 0x7fffffff)
            return false;
        ++i;
    }
    if (i == baudStart || baud == 0)
        return false;

    // The words before their first letters, so "Even" is not read as "E".
    const QString rest = text.mid(i);
    QSerialPort::Parity parity;
    if (rest.startsWith(QLatin1String("even"), Qt::CaseInsensitive)) {
        parity = QSerialPort::EvenParity;
        i += 4;
    } else if (rest.startsWith(QLatin1String("odd"), Qt::CaseInsensitive)) {
        parity = QSerialPort::OddParity;
        i += 3;
    } else if (rest.startsWith(QLatin1Char('n'), Qt::CaseInsensitive)) {
        parity = QSerialPort::NoParity;
        i += 1;
    } else if (rest.startsWith(QLatin1Char('e'), Qt::CaseInsensitive)) {
        parity = QSerialPort::EvenParity;
        i += 1;
    } else if (rest.startsWith(QLatin1Char('o'), Qt::CaseInsensitive)) {
        parity = QSerialPort::OddParity;
        i += 1;
    } else {
        return false;
    }

    if (i >= n)
        return false;
    QSerialPort::DataBits dataBits;
    switch (text.at(i).unicode()) {
    case '5':
        dataBits = QSerialPort::Data5;
        break;
    case '6':
        dataBits = QSerialPort::Data6;
        break;
    case '7':
        dataBits = QSerialPort::Data7;
        break;
    case '8':
        dataBits = QSerialPort::Data8;
        break;
    default:
        return false;
    }
    ++i;

    const QString stop = text.mid(i);
    QSerialPort::StopBits stopBits;
    if (stop == QLatin1String("1"))
        stopBits = QSerialPort::OneStop;
    else if (stop == QLatin1String("1.5"))
        stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == QLatin1String("2"))
        stopBits = QSerialPort::TwoStop;
    else
        return false;

    if (out) {
        out->baudRate = qint32(baud);
        out->parity = parity;
        out->dataBits = dataBits;
        out->stopBits = stopBits;
    }
    return true;
}

SerialPort::SerialPort(QObject *parent) : QObject(parent), m_reopenTimer(new QTimer(this)) {
    m_reopenTimer->setObjectName(QStringLiteral("reopenTimer"));
    m_reopenTimer->setInterval(ReopenInterval);
    connect(m_reopenTimer, &QTimer::timeout, this, &SerialPort::tryReopen);
    connect(&m_port, &QSerialPort::readyRead, this, &SerialPort::readArrived);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialPort::handleError);
}

SerialPort::~SerialPort() {
    m_port.disconnect(this);
    m_port.close();
}

void SerialPort::setCommPort(int portNumber) { m_portNumber = portNumber; }

void SerialPort::setSettings(const QString &settings) {
    SerialSettings parsed;
    if (!SerialSettings::parse(settings, &parsed))
        throw SerialError(QStringLiteral("not a serial settings text: \"%1\"").arg(settings).toStdString());
    if (m_port.isOpen()) {
        try {
            applySettings(parsed, settings);
        } catch (const SerialError &) {
            // Back to the values it ran with, as far as it takes them.
            try {
                applySettings(m_settings, m_settingsText);
            } catch (const SerialError &) {
            }
            throw;
        }
    }
    m_settingsText = settings;
    m_settings = parsed;
}

void SerialPort::setRThreshold(int) {}
void SerialPort::setSThreshold(int) {}
void SerialPort::setInputLen(int) {}

void SerialPort::applySettings(const SerialSettings &s, const QString &text) {
#ifndef Q_OS_WIN
    // POSIX terminals know one or two stop bits only; Qt would quietly send
    // one instead of one and a half, and the indicator's frames would then be
    // read with the wrong framing.
    if (s.stopBits == QSerialPort::OneAndHalfStop)
        throw SerialError("1.5 stop bits are not supported on this system");
#endif
    // Refusals are reported here, not by the port's error handler.
    const QScopedValueRollback<bool> configuring(m_configuring, true);
    if (!m_port.setBaudRate(s.baudRate) || !m_port.setParity(s.parity) || !m_port.setDataBits(s.dataBits) ||
        !m_port.setStopBits(s.stopBits) || !m_port.setFlowControl(QSerialPort::NoFlowControl)) {
        const QString why = m_port.errorString();
        m_port.clearError();
        throw SerialError(
            QStringLiteral("the port cannot take the settings \"%1\": %2").arg(text, why).toStdString());
    }
}

void SerialPort::setReopenWhenLost(bool on) {
    m_reopenWhenLost = on;
    if (!on) {
        m_waitingToReopen = false;
        m_reopenTimer->stop();
    }
}

bool SerialPort::tryReopen() {
    if (!m_waitingToReopen)
        return m_port.isOpen();
    try {
        openDevice();
    } catch (const SerialError &) {
        // Still gone: the next tick tries again, without a word.
        return false;
    }
    m_waitingToReopen = false;
    m_reopenTimer->stop();
    return true;
}

void SerialPort::setPortOpen(bool open) {
    // An opening or closing by the caller ends any waiting to reopen.
    m_waitingToReopen = false;
    m_reopenTimer->stop();
    if (!open) {
        m_port.close();
        clearQueue();
        return;
    }
    openDevice();
}

void SerialPort::openDevice() {
    if (m_port.isOpen())
        return;

    const QString device = InstallSettings::load().portDevice(m_portNumber);
    if (device.isEmpty())
        throw SerialError(QStringLiteral("no device for serial port %1").arg(m_portNumber).toStdString());

    m_lastError.clear();
    clearQueue();
    m_port.setPortName(device);
    // Stored while closed; the opening sets the device up with them and
    // fails when it refuses one.
    applySettings(m_settings, m_settingsText);
    // Receive only: the program never sends to the indicator.
    if (!m_port.open(QIODevice::ReadOnly)) {
        const QString why = m_port.errorString();
        m_port.clearError();
        throw SerialError(QStringLiteral("cannot open serial port %1 (%2): %3")
                              .arg(m_portNumber)
                              .arg(device, why)
                              .toStdString());
    }
}

bool SerialPort::portOpen() const { return m_port.isOpen(); }

QString SerialPort::input() {
    if (m_queueHead >= m_queue.size())
        return QString();
    const uchar byte = uchar(m_queue.at(m_queueHead++));
    if (m_queueHead == m_queue.size()) {
        m_queue.clear();
        m_queueHead = 0;
    }
    return QString(QChar(ushort(byte)));
}

void SerialPort::clearQueue() {
    m_queue.clear();
    m_queueHead = 0;
    m_pendingEvents = 0;
}

void SerialPort::readArrived() {
    const QByteArray data = m_port.readAll();
    if (data.isEmpty())
        return;
    if (m_queueHead > 4096 && m_queueHead * 2 > m_queue.size()) {
        m_queue.remove(0, m_queueHead);
        m_queueHead = 0;
    }
    m_queue.append(data);
    m_pendingEvents += data.size();

    dispatch();
}

void SerialPort::dispatch() {
    // A handler that lets events run could bring more bytes in here: the
    // outer loop raises their events, so the order stays the order received.
    if (m_dispatching)
        return;
    m_dispatching = true;
    QPointer<SerialPort> alive(this);
    while (m_pendingEvents > 0 && m_port.isOpen()) {
        --m_pendingEvents;
        m_commEvent = EventReceive;
        // A handler's failure ends the handling of its byte only. Let
        // through, it would leave this port marked as dispatching and the
        // device's own reader in the middle of its signal: neither would
        // raise an event again.
        try {
            emit onComm();
        } catch (const std::exception &e) {
            qWarning("serial port %d: a received byte's handler failed: %s", m_portNumber, e.what());
        } catch (...) {
            qWarning("serial port %d: a received byte's handler failed", m_portNumber);
        }
        if (!alive)
            return;
        m_commEvent = 0;
    }
    m_dispatching = false;
}

void SerialPort::handleError(QSerialPort::SerialPortError error) {
    // A failing opening or setting is reported by the call that failed.
    if (error == QSerialPort::NoError || !m_port.isOpen() || m_configuring)
        return;
    m_lastError = m_port.errorString();
    qWarning("serial port %d: %s", m_portNumber, qPrintable(m_lastError));
    m_port.clearError();
    // The device is gone or cannot be read any more: close it rather than be
    // woken again and again by a dead descriptor.
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError) {
        m_port.close();
        clearQueue();
        if (m_reopenWhenLost) {
            m_waitingToReopen = true;
            m_reopenTimer->start();
        }
        emit closedItself();
    }
}
