#pragma once
// Every interaction that would block a test or leave the process goes through
// here: message boxes and questions, file dialogs, help and web pages, modal
// windows, the end of the program, and the clock. In test mode answers come
// from queues the test fills, and everything shown is recorded.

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

// File dialogs; an empty result means the user cancelled.
QString openFileName(QWidget *parent, const QString &title, const QString &filter, const QString &dir = {});
QString saveFileName(QWidget *parent, const QString &title, const QString &filter, const QString &dir = {});

// Opens a page (a help file) with the system's viewer, or a web address.
void openPage(const QString &pathOrUrl);
// Starts another program, detached (the system's file explorer and the like).
void startProgram(const QString &program, const QStringList &arguments);

// Shows a window modally and returns when it is closed. In test mode the
// window is only shown and the call returns at once; the test drives it.
void showModal(QWidget *window);

// Ends the program (the whole process, whichever window asks).
void endProgram();

// The clock.
QDateTime now();

namespace testing {
// Switches every seam to test mode: nothing modal is shown any more.
void enable();
bool enabled();
// Answers for the next questions, in order; a question with no queued answer
// is answered No.
void answer(bool yes);
// Names for the next file dialogs, in order; none queued means cancelled.
void fileName(const QString &name);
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
} // namespace testing

} // namespace seam
