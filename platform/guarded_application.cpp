#include "platform/guarded_application.h"

#include "platform/seams.h"

#include <exception>

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

QString GuardedApplication::failureText() { return QStringLiteral("خطايي در نرم افزار رخ داده است "); }

bool GuardedApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        qWarning("unhandled failure: %s", e.what());
    } catch (...) {
        qWarning("unhandled failure");
    }
    // A message box here would run a modal loop inside the delivery of an
    // event that has just failed: the failure is shown from the event loop
    // instead, once for all failures caught until then.
    if (!m_failurePending) {
        m_failurePending = true;
        QMetaObject::invokeMethod(this, &GuardedApplication::showFailure, Qt::QueuedConnection);
    }
    return false;
}

void GuardedApplication::showFailure() {
    // Failures caught while the message is open (a timer failing again
    // under it) belong to the message shown: the next one is shown only
    // after the operator has closed it, never stacked on top of it.
    seam::message(nullptr, failureText(), QStringLiteral("خطا"), seam::Icon::Critical);
    m_failurePending = false;
}
