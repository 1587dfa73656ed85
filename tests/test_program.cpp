// The application around the windows: the last guard against failures in
// event handlers, the loop of a modal window, and the end of the program from
// deep inside modal windows (run in a child process, since it ends it).

#include "platform/data_control.h"
#include "platform/database.h"
#include "platform/guarded_application.h"
#include "platform/seams.h"
#include "platform/settings_store.h"
#include "tests/support/fixture.h"

#include <QCloseEvent>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {
const char *const kEndChild = "--end-program-child";
const char *const kSettingsChild = "--settings-child";

// An object whose handler fails for every user event.
struct FailingHandler : QObject {
    bool event(QEvent *e) override {
        if (e->type() == QEvent::User)
            throw std::runtime_error("handler failed");
        return QObject::event(e);
    }
};

void say(const char *line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// The child: a home window whose close asks for the end again, two modal
// windows one inside the other, and the end asked from the inner one's
// handler. Prints each step as it happens.
int endProgramChild(int argc, char **argv, const QString &connStr) {
    GuardedApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    struct Home : QWidget {
        void closeEvent(QCloseEvent *e) override {
            say("home closed");
            e->accept();
            seam::endProgram();
        }
    } home;
    home.show();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { say("about to quit"); });

    // A data file in use, with a write in its log.
    DataControl data(QStringLiteral("Adodc1"));
    data.setConnectionString(connStr);
    data.setRecordSource(QStringLiteral("select * from TblKala"));
    data.refresh();
    data.database().execute(QStringLiteral("INSERT INTO TblKala (kalaname, kalaCode) VALUES ('x', 99)"));

    QTimer::singleShot(0, [] {
        auto *outer = new QWidget;
        outer->setAttribute(Qt::WA_DeleteOnClose);
        QTimer::singleShot(0, [] {
            auto *inner = new QWidget;
            inner->setAttribute(Qt::WA_DeleteOnClose);
            QTimer::singleShot(0, [] {
                say("end asked");
                seam::endProgram();
                seam::endProgram();
                say("end returned");
                // Nothing opens or asks after the end.
                auto *late = new QWidget;
                late->setAttribute(Qt::WA_DeleteOnClose);
                seam::showModal(late);
                say(seam::ask(nullptr, QStringLiteral("?"), QStringLiteral("?"), seam::Icon::Question)
                        ? "asked: yes"
                        : "asked: no");
            });
            seam::showModal(inner);
            say("inner returned");
        });
        seam::showModal(outer);
        say("outer returned");
    });
    const int rc = app.exec();
    say(rc == 0 ? "exec returned 0" : "exec returned non-zero");
    return 0;
}
// A value of a settings file as the file holds it, read as text: a QSettings
// on the same file would share the store's unwritten values in this process.
QString fileValue(const QString &file, const QString &section, const QString &key) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(no file)");
    QString current;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString l = line.trimmed();
        if (l.startsWith(QLatin1Char('[')) && l.endsWith(QLatin1Char(']')))
            current = l.mid(1, l.size() - 2);
        else if (current == section && l.section(QLatin1Char('='), 0, 0).trimmed() == key)
            return l.section(QLatin1Char('='), 1).trimmed();
    }
    return QStringLiteral("(not in the file)");
}

// The child: values saved in the settings store under `folder`, then the
// program ended as its exit button ends it, or its window closed and the
// application left without the end being asked.
int settingsChild(int argc, char **argv, const QString &folder, const QString &how) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    GuardedApplication app(argc, argv);
    settingsStore::save(QStringLiteral("VIR"), QStringLiteral("Setting"), QStringLiteral("RN"),
                        QStringLiteral("41"));
    settingsStore::save(QStringLiteral("VIR"), QStringLiteral("Setting"), QStringLiteral("RN"),
                        QStringLiteral("42"));
    QTimer::singleShot(0, [how] {
        if (how == QLatin1String("end"))
            seam::endProgram();
        else
            QCoreApplication::quit();
    });
    return app.exec();
}
} // namespace

class TestProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { seam::testing::enable(); }
    void init() { seam::testing::clear(); }

    void failureInHandlerShownFromTheLoop();
    void failuresWhileTheMessageIsOpenMakeNoSecond();
    void modalLoopWaitsUntilClosed_data();
    void modalLoopWaitsUntilClosed();
    void endFromInsideModalWindows();
    void savedSettingReachesItsFile_data();
    void savedSettingReachesItsFile();
    void settingsFileWrittenByItsTimer();
};

// A failure that leaves an event handler is caught by the application and
// shown once the event loop runs again, never inside the delivery of the
// failed event; failures caught before then make one message.
void TestProgram::failureInHandlerShownFromTheLoop() {
    FailingHandler failing;
    QTest::ignoreMessage(QtWarningMsg, "unhandled failure: handler failed");
    QTest::ignoreMessage(QtWarningMsg, "unhandled failure: handler failed");
    QEvent first(QEvent::User), second(QEvent::User);
    QCOMPARE(QCoreApplication::sendEvent(&failing, &first), false);
    QCOMPARE(QCoreApplication::sendEvent(&failing, &second), false);
    QVERIFY(seam::testing::shown().isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(seam::testing::shown().size(), 1);
    QCOMPARE(seam::testing::shown()[0].text, GuardedApplication::failureText());
    QCOMPARE(seam::testing::shown()[0].title, QStringLiteral("خطا"));
    QVERIFY(seam::testing::shown()[0].icon == seam::Icon::Critical);
    // A later failure is shown again.
    QTest::ignoreMessage(QtWarningMsg, "unhandled failure: handler failed");
    QEvent third(QEvent::User);
    QCoreApplication::sendEvent(&failing, &third);
    QCoreApplication::processEvents();
    QCOMPARE(seam::testing::shown().size(), 2);
}

// Failures caught while the failure message is open (a timer that fails
// again, the events its box lets through) never open a second message on top
// of it: one message at a time. A failure after the box is closed is shown.
void TestProgram::failuresWhileTheMessageIsOpenMakeNoSecond() {
    FailingHandler failing;
    QTest::ignoreMessage(QtWarningMsg, "unhandled failure: handler failed");
    QEvent first(QEvent::User);
    QCoreApplication::sendEvent(&failing, &first);
    int shownWhileOpen = -1;
    seam::testing::whileNextMessage([&] {
        // As the box's own loop runs: more failures, and their events delivered.
        for (int i = 0; i < 3; ++i) {
            QTest::ignoreMessage(QtWarningMsg, "unhandled failure: handler failed");
            QEvent again(QEvent::User);
            QCoreApplication::sendEvent(&failing, &again);
            QCoreApplication::processEvents();
        }
        shownWhileOpen = int(seam::testing::shown().size());
    });
    QCoreApplication::processEvents();
    QCOMPARE(shownWhileOpen, 1);
    QCoreApplication::processEvents();
    QCOMPARE(seam::testing::shown().size(), 1);

    QTest::ignoreMessage(QtWarningMsg, "unhandled failure: handler failed");
    QEvent later(QEvent::User);
    QCoreApplication::sendEvent(&failing, &later);
    QCoreApplication::processEvents();
    QCOMPARE(seam::testing::shown().size(), 2);
}

void TestProgram::modalLoopWaitsUntilClosed_data() {
    QTest::addColumn<QString>("interruption"); // what happens first; the window stays open
    QTest::addColumn<QString>("end");          // what ends it
    for (const char *end : {"close", "hide", "delete"}) {
        QTest::addRow("minimized, then %s", end) << "minimize" << end;
        QTest::addRow("close refused, then %s", end) << "refused close" << end;
    }
    QTest::newRow("nothing, then close") << ""
                                         << "close";
}

// The loop of a modal window returns only when the window is closed or
// gone: a minimized window (the system hides it) or a close the window
// refuses leaves the caller waiting.
void TestProgram::modalLoopWaitsUntilClosed() {
    QFETCH(QString, interruption);
    QFETCH(QString, end);
    struct Window : QWidget {
        bool refuse = false;
        void closeEvent(QCloseEvent *e) override {
            if (refuse)
                e->ignore();
            else
                e->accept();
        }
    };
    QPointer<Window> w = new Window;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QStringList steps;
    // The steps go with this test, also when the loop returns too early.
    QObject scope;
    QTimer::singleShot(0, &scope, [&] {
        if (interruption == QLatin1String("minimize")) {
            w->setWindowState(Qt::WindowMinimized);
        } else if (interruption == QLatin1String("refused close")) {
            w->refuse = true;
            QVERIFY(!w->close());
        }
        steps << QStringLiteral("interrupted");
        // After the loop has looked at the hide or close.
        QTimer::singleShot(0, &scope, [&] {
            steps << (w && w->isVisible() ? QStringLiteral("still open") : QStringLiteral("gone"));
            if (!w)
                return;
            w->refuse = false;
            if (end == QLatin1String("close"))
                w->close();
            else if (end == QLatin1String("hide"))
                w->hide();
            else
                delete w;
            steps << QStringLiteral("ended");
        });
    });
    // Only against a loop that would never return.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &scope, [&] {
        steps << QStringLiteral("guard");
        delete w;
    });
    guard.start(20000);
    seam::waitUntilClosed(w);
    QCOMPARE(steps, (QStringList{QStringLiteral("interrupted"), QStringLiteral("still open"),
                                 QStringLiteral("ended")}));
    delete w;
}

// The end asked from a handler two modal windows deep: the handler returns,
// both modal loops end, the home window closes once (its own request for the
// end is no second end), the application is told it is about to quit and its
// loop returns; the data file is closed, its log folded back in.
void TestProgram::endFromInsideModalWindows() {
    TestFolder f;
    Database::closeAll();
    const QString dataFile = f.file(QStringLiteral("Data/db.mdb"));
    const QString connStr = f.connStr();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kEndChild), connStr});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines, (QStringList{QStringLiteral("end asked"), QStringLiteral("end returned"),
                                 QStringLiteral("asked: no"), QStringLiteral("inner returned"),
                                 QStringLiteral("outer returned"), QStringLiteral("home closed"),
                                 QStringLiteral("about to quit"), QStringLiteral("exec returned 0")}));
    QVERIFY(!QFile::exists(dataFile + QStringLiteral("-wal")));
}

// A value saved in the settings store is written to its file by the end of
// the program, though no save waits for the file.
void TestProgram::savedSettingReachesItsFile_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("exit button") << QStringLiteral("end");
    QTest::newRow("event loop left") << QStringLiteral("quit");
}

void TestProgram::savedSettingReachesItsFile() {
    QFETCH(QString, how);
    QTemporaryDir folder;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kSettingsChild), folder.path(), how});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(fileValue(folder.filePath(QStringLiteral("Tolvar/VIR.conf")), QStringLiteral("Setting"),
                       QStringLiteral("RN")),
             QStringLiteral("42"));
}

// A save waits for no write of the file: the store's timer writes it a
// moment later, once for the saves before it.
void TestProgram::settingsFileWrittenByItsTimer() {
    settingsStore::close();
    QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    const QString file = folder.filePath(QStringLiteral("Tolvar/VIR.conf"));
    const auto inFile = [&] { return fileValue(file, QStringLiteral("Setting"), QStringLiteral("RN")); };
    for (int n = 1; n <= 3; ++n) {
        settingsStore::save(QStringLiteral("VIR"), QStringLiteral("Setting"), QStringLiteral("RN"),
                            QString::number(n));
        QCOMPARE(settingsStore::get(QStringLiteral("VIR"), QStringLiteral("Setting"), QStringLiteral("RN"),
                                    QString()),
                 QString::number(n));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(inFile(), QStringLiteral("(no file)"));
    }
    // The event loop runs the store's own timer: the file follows, once,
    // with the last value.
    QTRY_COMPARE_WITH_TIMEOUT(inFile(), QStringLiteral("3"), 10000);
    settingsStore::close();
}

int main(int argc, char **argv) {
    if (argc == 4 && qstrcmp(argv[1], kSettingsChild) == 0)
        return settingsChild(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 3 && qstrcmp(argv[1], kEndChild) == 0)
        return endProgramChild(argc, argv, QString::fromLocal8Bit(argv[2]));
    GuardedApplication app(argc, argv);
    TestProgram t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "test_program.moc"
