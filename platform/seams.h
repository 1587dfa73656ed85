#pragma once
// Every interaction that would block a test or leave the process goes through
// here: message boxes and questions, file dialogs, help and web pages, modal
// windows, the end of the program, and the clock. In test mode answers come
// from queues the test fills, and everything shown is recorded.

#include "platform/database.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace seam {

enum class Icon { None, Information, Exclamation, Critical, Question };

struct Shown {
    QString text;
    QString title;
    Icon icon = Icon::None;
    bool question = false;  // Yes/No box
    bool answer = false;    // what the question was answered
};

// A message box with an OK button.
void message(QWidget *parent, const QString &text, const QString &title, Icon icon);
// A Yes/No question; true for Yes.
bool ask(QWidget *parent, const QString &text, const QString &title, Icon icon);

// Who asks about an existing file chosen in a save dialog: the dialog, or the
// caller, which checks for it and says so itself (the dialog then does not
// ask too, so the operator never gets two questions on one file).
enum class ExistingFile { DialogAsks, CallerChecks };

// File dialogs; an empty result means the user cancelled.
QString openFileName(QWidget *parent, const QString &title, const QString &filter, const QString &dir = {});
QString saveFileName(QWidget *parent, const QString &title, const QString &filter, const QString &dir = {},
                     ExistingFile existing = ExistingFile::DialogAsks);

// Opens a page (a help file) with the system's viewer, or a web address.
void openPage(const QString &pathOrUrl);
// Starts another program, detached (the system's file explorer and the like).
void startProgram(const QString &program, const QStringList &arguments);

// Shows a window modally and returns when it is closed. In test mode the
// window is only shown and the call returns at once; the test drives it.
void showModal(QWidget *window);
// The loop of showModal: runs the events until the window is closed (a close
// it accepted, or a hide by the program) or destroyed, or the program ends.
// A window minimized, or a close it refused, leaves it open. Returns at once
// when the window is not shown.
void waitUntilClosed(QWidget *window);

// Ends the program, once, whichever window asks and however deep in modal
// windows: the handler that asks returns, every modal loop ends, the windows
// close and the application's loop returns, closing the data files as the
// application is about to quit. Nothing is shown or asked any more after it.
void endProgram();
// True from the first call of endProgram on (outside test mode).
bool programEnding();

// The clock.
QDateTime now();

// A step of a data write that can fail on its own (the read-back of a row
// just written, a commit). Does nothing unless a test has asked for a
// failure there; then it raises DataError as the real step would.
void failurePoint(const char *name);

namespace testing {
// Switches every seam to test mode: nothing modal is shown any more.
void enable();
bool enabled();
// Answers for the next questions, in order; a question with no queued answer
// is answered No.
void answer(bool yes);
// Names for the next file dialogs, in order; none queued means cancelled.
void fileName(const QString &name);
// Who was to ask about an existing file, for each save dialog since the last
// clear().
QList<ExistingFile> saveDialogs();
// Runs once while the next message box is shown, as what happens while an
// operator has the box open (resizes, timers).
void whileNextMessage(std::function<void()> happening);
// What was shown since the last clear().
const QList<Shown> &shown();
QStringList pagesOpened();
QList<QStringList> programsStarted();
QList<QWidget *> modalWindows();
int endRequests();
void clear();
// Sets the clock (invalid: the real clock again).
void setNow(const QDateTime &t);
// Makes the next pass through the failure point of that name fail (once per
// call), for the given cause (a full disk, a file in use); clear() drops what
// is not used up.
void failAt(const QString &name, DataError::Cause cause = DataError::Cause::Other);
} // namespace testing

} // namespace seam
