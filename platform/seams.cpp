/*
 * Routes blocking or process-leaving interactions through one shared TestState, checked on every
 * call. In test mode, each seam records what it would show and takes answers from queues the test
 * fills. Otherwise it opens real Qt dialogs, pages, processes and modal loops. Once endProgram
 * sets ending, message boxes and modal windows are skipped and questions answer No.
 * waitUntilClosed registers its loop in modalLoops so that endProgram can quit every open modal
 * loop.
 */
#include "platform/seams.h"

#include "platform/database.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QUrl>
#include <QWidget>

#include <cstdlib>
#include <utility>

namespace seam {
namespace {
// The queues are consumed from the front with takeFirst; clear() leaves enabled, now, ending and
// modalLoops as they are.
struct TestState {
    bool enabled = false;
    QList<bool> answers;
    QStringList fileNames;
    QList<Shown> shown;
    QStringList pages;
    QList<QStringList> programs;
    QList<QWidget *> modals;
    QList<ExistingFile> saveDialogs;
    int ends = 0;
    QDateTime now;
    QList<QPair<QString, DataError::Cause>> failures;
    std::function<void()> whileMessage;
    bool ending = false;            // the program is ending (outside test mode)
    QList<QEventLoop *> modalLoops; // the loops of waitUntilClosed running now
};
// A function-local static, built on the first call and shared by every seam and every testing
// function.
TestState &state()
{
    static TestState s;
    return s;
}

// Exclamation maps to Warning; None falls through to NoIcon.
QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton runBox(QWidget *parent, const QString &text, const QString &title, Icon icon,
                                   QMessageBox::StandardButtons buttons)
{
    QMessageBox box(toQt(icon), title, text, buttons, parent);
    box.setLayoutDirection(Qt::RightToLeft);
    // exec returns the clicked standard button as an int, which is cast back.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
} // namespace

void message(QWidget *parent, const QString &text, const QString &title, Icon icon)
{
    if (state().enabled) {
        state().shown.append({text, title, icon, false, false});
        // std::exchange empties whileMessage before the call, so it runs once, and a message it
        // shows itself does not run it again.
        if (auto happening = std::exchange(state().whileMessage, nullptr))
            happening();
        return;
    }
    if (state().ending)
        return;
    runBox(parent, text, title, icon, QMessageBox::Ok);
}

bool ask(QWidget *parent, const QString &text, const QString &title, Icon icon)
{
    if (state().enabled) {
        // An empty queue answers No, and the answer is recorded with the box.
        const bool yes = state().answers.isEmpty() ? false : state().answers.takeFirst();
        state().shown.append({text, title, icon, true, yes});
        return yes;
    }
    // While ending, no box is shown and the question counts as No.
    if (state().ending)
        return false;
    return runBox(parent, text, title, icon, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QString openFileName(QWidget *parent, const QString &title, const QString &filter, const QString &dir)
{
    if (state().enabled)
        return state().fileNames.isEmpty() ? QString() : state().fileNames.takeFirst();
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

QString saveFileName(QWidget *parent, const QString &title, const QString &filter, const QString &dir,
                     ExistingFile existing)
{
    if (state().enabled) {
        state().saveDialogs.append(existing);
        return state().fileNames.isEmpty() ? QString() : state().fileNames.takeFirst();
    }
    // With CallerChecks the dialog skips its own overwrite question, so the caller's check is the
    // only one.
    const QFileDialog::Options options =
        existing == ExistingFile::CallerChecks ? QFileDialog::DontConfirmOverwrite : QFileDialog::Options();
    return QFileDialog::getSaveFileName(parent, title, dir, filter, nullptr, options);
}

void openPage(const QString &pathOrUrl)
{
    if (state().enabled) {
        state().pages.append(pathOrUrl);
        return;
    }
    const QUrl url = pathOrUrl.contains(QLatin1String("://")) ? QUrl(pathOrUrl) : QUrl::fromLocalFile(pathOrUrl);
    QDesktopServices::openUrl(url);
}

void startProgram(const QString &program, const QStringList &arguments)
{
    if (state().enabled) {
        state().programs.append(QStringList{program} + arguments);
        return;
    }
    QProcess::startDetached(program, arguments);
}

void showModal(QWidget *window)
{
    if (state().enabled) {
        state().modals.append(window);
        // The window is shown without modality and the call returns at once, so the test can drive
        // it.
        window->show();
        return;
    }
    if (state().ending) {
        // Nothing opens any more; a window made for this call goes.
        if (window->testAttribute(Qt::WA_DeleteOnClose))
            window->deleteLater();
        return;
    }
    // Modality is set before show; waitUntilClosed then blocks until the window is gone.
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    waitUntilClosed(window);
}

void waitUntilClosed(QWidget *window)
{
    if (!window || !window->isVisible() || state().ending)
        return;
    // A local loop rather than QDialog::exec, so that windows built on
    // QWidget and on QDialog behave alike. A hide or a close is looked at
    // once it is over: a window minimized (a hide from the system) or one
    // that refused its close is still open, and the caller still waits.
    QEventLoop loop;
    // The filter returns false so the window still handles each Hide and Close. The check is
    // queued so it runs after that event is done, and the QPointer turns a window destroyed in
    // between into a quit.
    struct Watcher : QObject {
        QEventLoop *loop = nullptr;
        QPointer<QWidget> window;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Hide || e->type() == QEvent::Close)
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (!window || !window->isVisible())
                            loop->quit();
                    },
                    Qt::QueuedConnection);
            return false;
        }
    } watcher;
    watcher.loop = &loop;
    watcher.window = window;
    window->installEventFilter(&watcher);
    // A destroyed window ends the wait even if no Hide or Close came first.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Registered only while exec runs, so endProgram quits just the loops still waiting.
    state().modalLoops.append(&loop);
    loop.exec();
    state().modalLoops.removeOne(&loop);
    // The QPointer is null if the window was destroyed during the wait.
    if (watcher.window)
        watcher.window->removeEventFilter(&watcher);
}

void endProgram()
{
    if (state().enabled) {
        ++state().ends;
        return;
    }
    // Once only: closing the windows below reaches the windows' own close
    // handlers, which ask for the end again.
    if (state().ending)
        return;
    // The flag is set before anything else, so re-entrant calls from the close handlers return at
    // once.
    state().ending = true;
    // The data files' connections are closed as the application is about to
    // quit, which folds their write-ahead logs back into them.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { Database::closeAll(); });
    // The handler that asked returns first and every modal loop ends; then,
    // from the application's loop, the windows close and the loop returns.
    for (QEventLoop *loop : std::as_const(state().modalLoops))
        loop->quit();
    // Queued so that it runs from the application's loop after the calling handler and the quit
    // modal loops have returned.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            QApplication::closeAllWindows();
            QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
}

bool programEnding() { return state().ending; }

QDateTime now()
{
    // An invalid time set by setNow means the real clock.
    if (state().now.isValid())
        return state().now;
    return QDateTime::currentDateTime();
}

void failurePoint(const char *name)
{
    if (!state().enabled)
        return;
    QList<QPair<QString, DataError::Cause>> &failures = state().failures;
    // Only the first entry with the name is taken, so each failAt call fails exactly one pass.
    for (qsizetype i = 0; i < failures.size(); ++i) {
        if (failures[i].first != QLatin1String(name))
            continue;
        const DataError::Cause cause = failures.takeAt(i).second;
        // The entry is removed before the throw, so the next pass through the point succeeds.
        throw DataError(QStringLiteral("%1 failed").arg(QLatin1String(name)), cause);
    }
}

namespace testing {
void enable() { state().enabled = true; }
bool enabled() { return state().enabled; }
void answer(bool yes) { state().answers.append(yes); }
void whileNextMessage(std::function<void()> happening) { state().whileMessage = std::move(happening); }
void fileName(const QString &name) { state().fileNames.append(name); }
QList<ExistingFile> saveDialogs() { return state().saveDialogs; }
const QList<Shown> &shown() { return state().shown; }
QStringList pagesOpened() { return state().pages; }
QList<QStringList> programsStarted() { return state().programs; }
QList<QWidget *> modalWindows() { return state().modals; }
int endRequests() { return state().ends; }
// The clock, test mode, ending and modal loops are left untouched.
void clear()
{
    TestState &s = state();
    s.answers.clear();
    s.fileNames.clear();
    s.shown.clear();
    s.pages.clear();
    s.programs.clear();
    s.modals.clear();
    s.saveDialogs.clear();
    s.ends = 0;
    s.failures.clear();
    s.whileMessage = nullptr;
}
void setNow(const QDateTime &t) { state().now = t; }
void failAt(const QString &name, DataError::Cause cause) { state().failures.append({name, cause}); }
} // namespace testing
} // namespace seam
