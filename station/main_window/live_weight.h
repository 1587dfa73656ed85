#pragma once
// The live weight read from the scale indicator: the main window's serial
// port, the decoder that turns each frame into the weight display's caption,
// and the watchdog that shows "00000" when the indicator falls silent.

#include "platform/serial_port.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class LiveWeightLink : public QObject {
    Q_OBJECT
public:
    using CaptionSetter = std::function<void(const QString &)>;

    // The newest characters kept when no delimiter arrives (a wrong delimiter
    // code or baud rate): older ones cannot belong to a frame any more.
    static constexpr int BufferLimit = 4096;
    static constexpr int WatchdogInterval = 1000;

    // setCaption receives every text the weight display is to show.
    explicit LiveWeightLink(CaptionSetter setCaption, QObject *parent = nullptr);

    // Opens the port with the port values of the shared state. Throws
    // SerialError when it fails; the port then stays closed.
    void open();
    // Closes the port; nothing is received any more.
    void close();
    bool isOpen() const;

    // Starts the watchdog (from the window's load on, whether the port
    // opened or not).
    void startWatchdog();

    // The port's receive event.
    void onComm();
    // Decodes one character read from the port (empty: the read failed).
    void receiveCharacter(const QString &character);
    // The watchdog's tick.
    void watchdogTick();

    // The weight of one whole frame (its delimiter last) as the indicator
    // model `model` sends it, the one decoder of every reader of an
    // indicator. The weight text is at most length characters from the
    // 1-based position start; a start beyond the frame gives an empty text
    // (0), a length beyond it the rest of the frame. False when no weight can
    // be read: a start of 0, which is no position, or a number too large.
    // - Model 21 sends its frames backwards, delimiter last: the frame is
    //   reversed first, so that start counts from the delimiter.
    // - The Toledo models (2, and 3 with its checksum byte) carry the sign as
    //   bit 1 of the status byte SWB, two characters before the digits.
    // - Every other model sends the sign in the character just before the
    //   digits ("-000800"); a cut that starts at the sign keeps it.
    static bool frameWeight(QString frame, int model, int start, int length, double *weight);

    SerialPort *MSComm1() const { return m_port; }
    QTimer *Timer1() const { return m_timer; }

    // The character read last, the characters since the last delimiter, and
    // whether a frame was decoded since the last watchdog tick.
    QString SerialInput;
    QString SerialBuffer;
    bool WeightReceived = false;

private:
    void fail(bool afterDelimiter);

    CaptionSetter m_setCaption;
    SerialPort *m_port;
    QTimer *m_timer;
};
