#pragma once
// A receive-only serial port with the operations the station's windows use:
// the caller sets the port number, one settings text ("9600n81") and the
// thresholds, opens the port, and handles onComm() once for every received
// byte, taking the byte out with input().

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>
#include <stdexcept>

// Thrown when a port cannot be opened or cannot take its settings; the port
// is then closed.
class SerialError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The four values of one settings text.
struct SerialSettings {
    qint32 baudRate = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;

    // Reads baud rate digits, parity ("n", "E"/"Even", "O"/"Odd", any case),
    // data bits "5" to "8" and stop bits "1", "1.5" or "2", directly one after
    // another. False when the text is not of that form.
    static bool parse(const QString &text, SerialSettings *out);
};

class SerialPort : public QObject {
    Q_OBJECT
public:
    // The event code of received characters.
    static constexpr int EventReceive = 2;

    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    // The port number ("1" to "25" in the settings) that the next opening
    // uses; its device comes from the installation settings.
    void setCommPort(int portNumber);
    int commPort() const { return m_portNumber; }

    // Throws SerialError when the text is not a settings text, or when the
    // open port cannot take it.
    void setSettings(const QString &settings);
    QString settings() const { return m_settingsText; }

    // Accepted for the callers' sake: every byte raises an event, and every
    // read takes one character.
    void setRThreshold(int threshold);
    void setSThreshold(int threshold);
    void setInputLen(int length);

    // true opens the port (throws SerialError on failure; the port stays
    // closed), false closes it and ends its events.
    void setPortOpen(bool open);
    bool portOpen() const;

    // The oldest waiting byte, taken out, as a one-character text whose code
    // is the byte (0 to 255); empty when none waits.
    QString input();
    // The kind of event being handled: EventReceive inside onComm(), else 0.
    int commEvent() const { return m_commEvent; }

    // The last failure of the open port (the device vanished, a read failed),
    // empty when none.
    QString lastError() const { return m_lastError; }

    // How often a lost port tries to open its device again.
    static constexpr int ReopenInterval = 1500;
    // When on, a port whose device vanished (an adapter pulled out, the
    // other end of a link restarted) opens the same device with the same
    // settings again, quietly, every ReopenInterval until it succeeds or the
    // port is closed by setPortOpen(false). Off by default.
    void setReopenWhenLost(bool on);
    // True while a lost port waits to be reopened.
    bool waitingToReopen() const { return m_waitingToReopen; }
    // One attempt to reopen a lost port (the reopen timer's tick); true when
    // the port is open afterwards.
    bool tryReopen();
    QTimer *reopenTimer() const { return m_reopenTimer; }

signals:
    // Raised once for every received byte, in the order received.
    void onComm();
    // The port closed itself: its device vanished or cannot be read any more.
    void closedItself();

private:
    void readArrived();
    void dispatch();
    void openDevice();
    void handleError(QSerialPort::SerialPortError error);
    void applySettings(const SerialSettings &s, const QString &text);
    void clearQueue();

    QSerialPort m_port;
    int m_portNumber = 0;
    QString m_settingsText = QStringLiteral("9600n81");
    SerialSettings m_settings;
    QByteArray m_queue;
    int m_queueHead = 0;
    int m_pendingEvents = 0;
    bool m_dispatching = false;
    bool m_configuring = false;
    int m_commEvent = 0;
    QString m_lastError;
    bool m_reopenWhenLost = false;
    bool m_waitingToReopen = false;
    QTimer *m_reopenTimer;
};
