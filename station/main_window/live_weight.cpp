#include "station/main_window/live_weight.h"

#include "station/common/number_reading.h"
#include "station/shared_state.h"

#include <algorithm>

namespace {
// The indicator model that sends its frames backwards, delimiter last.
constexpr qint16 ReversedFrameModel = 21;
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

    QString frame = SerialBuffer;
    if (s.Edition == 1 && s.IndicatorID == ReversedFrameModel)
        std::reverse(frame.begin(), frame.end());
    if (s.WeightStart == 0) {
        fail(true);
        return;
    }
    double weight = 0;
    if (!ReadNumberChecked(weightText(frame, s.WeightStart, s.WeightLength), &weight)) {
        fail(true);
        return;
    }
    m_setCaption(PlainNumberText(weight));
    WeightReceived = true;
    SerialBuffer.clear();
}

QString LiveWeightLink::weightText(const QString &frame, int start, int length) {
    // A start beyond the frame gives an empty text, a length beyond it the
    // rest of the frame.
    QString text = frame.mid(start - 1, length);
    const bool minusInFront = start >= 2 && start - 2 < frame.size() && frame.at(start - 2) == u'-';
    // A text that carries a sign of its own (the cut starts at the sign)
    // keeps it.
    const QString digits = text.trimmed();
    const bool ownSign = !digits.isEmpty() && (digits.front() == u'-' || digits.front() == u'+');
    if (minusInFront && !ownSign)
        text.prepend(u'-');
    return text;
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
