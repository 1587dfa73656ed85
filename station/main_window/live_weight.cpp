#include "station/main_window/live_weight.h"

#include "station/common/number_reading.h"
#include "station/shared_state.h"

#include <algorithm>

namespace {
// The indicator model that sends its frames backwards, delimiter last.
constexpr int ReversedFrameModel = 21;
// Toledo continuous output without and with the checksum byte: STX, the
// status bytes SWA, SWB and SWC, then the weight's digits, no sign among them.
bool signInStatusByte(int model) { return model == 2 || model == 3; }
// SWB's bit for a reading below zero, and how far SWB stands before the
// weight's first digit.
constexpr ushort NegativeStatusBit = 0x02;
constexpr int StatusByteBeforeWeight = 2;
const QString ErrorCaption = QStringLiteral("خطا");
const QString SilentCaption = QStringLiteral("00000");
} // namespace

LiveWeightLink::LiveWeightLink(CaptionSetter setCaption, QObject *parent)
    : QObject(parent), m_setCaption(std::move(setCaption)), m_port(new SerialPort(this)),
      m_timer(new QTimer(this)) {
    m_port->setObjectName(QStringLiteral("MSComm1"));
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(WatchdogInterval);
    connect(m_port, &SerialPort::onComm, this, &LiveWeightLink::onComm);
    connect(m_timer, &QTimer::timeout, this, &LiveWeightLink::watchdogTick);
}

void LiveWeightLink::open() {
    const SharedState &s = shared();
    // An empty or unreadable port number gives 0, which has no device.
    m_port->setCommPort(s.PortNumber.toInt());
    m_port->setSettings(s.PortBaudRate + s.PortParity + s.PortDataBits + s.PortStopBits);
    m_port->setRThreshold(1);
    m_port->setSThreshold(1);
    m_port->setInputLen(1);
    // A scale whose cable is pulled out and plugged in again comes back by
    // itself: the caption shows "00000" meanwhile, and the weight with the
    // next frame.
    m_port->setReopenWhenLost(true);
    m_port->setPortOpen(true);
}

void LiveWeightLink::close() { m_port->setPortOpen(false); }

bool LiveWeightLink::isOpen() const { return m_port->portOpen(); }

void LiveWeightLink::startWatchdog() { m_timer->start(); }

void LiveWeightLink::onComm() {
    if (m_port->commEvent() != SerialPort::EventReceive)
        return;
    receiveCharacter(m_port->input());
}

void LiveWeightLink::receiveCharacter(const QString &character) {
    const SharedState &s = shared();
    SerialInput = character;
    if (character.isEmpty()) {
        fail(false);
        return;
    }

    SerialBuffer += character;
    if (character.at(0).unicode() != s.FrameSign) {
        if (SerialBuffer.size() > BufferLimit)
            SerialBuffer.remove(0, SerialBuffer.size() - BufferLimit);
        return;
    }

    double weight = 0;
    if (!frameWeight(SerialBuffer, s.IndicatorID, s.WeightStart, s.WeightLength, &weight)) {
        fail(true);
        return;
    }
    m_setCaption(PlainNumberText(weight));
    WeightReceived = true;
    SerialBuffer.clear();
}

bool LiveWeightLink::frameWeight(QString frame, int model, int start, int length, double *weight) {
    if (model == ReversedFrameModel)
        std::reverse(frame.begin(), frame.end());
    if (start <= 0)
        return false;
    QString text = frame.mid(start - 1, length);
    // The sign: SWB's bit for the Toledo models (whatever character SWC
    // is), a minus just before the cut for the others.
    bool negative = false;
    if (signInStatusByte(model)) {
        const int at = start - 1 - StatusByteBeforeWeight; // 0-based
        negative = at >= 0 && at < frame.size() && (frame.at(at).unicode() & NegativeStatusBit);
    } else {
        const int at = start - 2; // 0-based
        negative = at >= 0 && at < frame.size() && frame.at(at) == u'-';
    }
    // A text that carries a sign of its own (the cut starts at the sign)
    // keeps it.
    const QString digits = text.trimmed();
    const bool ownSign = !digits.isEmpty() && (digits.front() == u'-' || digits.front() == u'+');
    if (negative && !ownSign)
        text.prepend(u'-');
    return ReadNumberChecked(text, weight);
}

void LiveWeightLink::fail(bool afterDelimiter) {
    m_setCaption(ErrorCaption);
    if (afterDelimiter)
        SerialBuffer.clear();
}

void LiveWeightLink::watchdogTick() {
    if (!WeightReceived)
        m_setCaption(SilentCaption);
    else
        WeightReceived = false;
}
