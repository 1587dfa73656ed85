// A scale indicator on a pseudo-terminal: prints the terminal's device path on
// the first line of its output and sends weight frames to it, so that the
// station can be run and tested without a scale.

#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// The signal handlers only set this flag, and the send loop checks it once per frame. Using
// volatile sig_atomic_t keeps the write from a handler well defined.
volatile std::sig_atomic_t stopRequested = 0;
void requestStop(int) { stopRequested = 1; }

// Custom is never picked by name. It is chosen whenever --layout or --delimiter is given.
enum class Format { Simple, Toledo, XK3190A9, XK3190A26, Avery, Custom };

struct Reading {
    double weight = 0; // kg
    bool moving = false;
};

// A truck drives on axle by axle, stands while it is weighed, and drives off.
// The time is seconds since the simulator started.
Reading truckCycle(double t) {
    // One cycle lasts 16 s: 3 s empty, 4 s driving on, 6 s standing and 3 s driving off. For
    // example, t = 20 gives p = 4, which is 1 s into the climb.
    const double idle = 3, climb = 4, settle = 6, fall = 3;
    const double cycle = idle + climb + settle + fall;
    const double full = 32000;
    double p = std::fmod(t, cycle);
    Reading r;
    if (p < idle)
        return r;
    p -= idle;
    if (p < climb) {
        // Three axle groups, each one ramping up over a third of the climb.
        const double step = climb / 3;
        // Because p < climb here, axle is 0, 1 or 2, so loads[axle + 1] stays inside the four
        // entries.
        const int axle = int(p / step);
        // Within reaches 1 after 60% of a step, so each axle group's weight then holds steady. For
        // example, p = 1 with step 4/3 gives within = min(1, 1/0.8) = 1, which yields 9000 kg.
        const double within = std::min(1.0, (p - axle * step) / (step * 0.6));
        const double loads[] = {0, 9000, 21000, full};
        r.weight = loads[axle] + (loads[axle + 1] - loads[axle]) * within;
        r.moving = true;
    } else if (p < climb + settle) {
        // The first second still swings a little around the load.
        const double s = p - climb;
        // The swing fades to zero at s = 1, and the reading counts as moving only during that
        // first second.
        r.weight = full + (s < 1 ? 120 * std::sin(s * 12) * (1 - s) : 0);
        r.moving = s < 1;
    } else {
        const double s = p - climb - settle;
        // The weight falls linearly to zero after 2.4 s, which is 80% of the fall, and stays at
        // zero for the rest of the cycle. It stops counting as moving once it reaches zero.
        r.weight = full * std::max(0.0, 1 - s / (fall * 0.8));
        r.moving = r.weight > 0;
    }
    // For example, 5625 / 20 = 281.25 rounds to 281, which gives 5620 kg.
    r.weight = std::round(r.weight / 20) * 20; // a 20 kg division
    return r;
}

// Only the magnitude is printed, because callers add the sign themselves. A number wider than
// width is cut to its first width characters, since truncate is true.
QByteArray digits(long value, int width) {
    return QByteArray::number(qlonglong(std::labs(value))).rightJustified(width, '0', true);
}

char sign(double w) { return w < 0 ? '-' : '+'; }

// For example, 32000 kg becomes "+032000\r".
QByteArray simpleFrame(const Reading &r) { return sign(r.weight) + digits(std::lround(r.weight), 6) + '\r'; }

// STX, three status bytes, six weight digits, six tare digits, CR.
QByteArray toledoFrame(const Reading &r) {
    const char swa = 0x20 | 0x08 | 0x02; // x1 increment, no decimal point
    char swb = 0x20 | 0x10;              // kg
    if (r.weight < 0)
        swb |= 0x02;
    if (r.moving)
        swb |= 0x08;
    const char swc = 0x20;
    QByteArray f;
    f += '\x02';
    f += swa;
    f += swb;
    f += swc;
    f += digits(std::lround(r.weight), 6);
    // The tare field is always sent as zero.
    f += "000000";
    f += '\r';
    return f;
}

// The nibble v must be in 0..15, which maps to '0'..'9' and 'A'..'F'.
char hexNibble(int v) { return char(v < 10 ? '0' + v : 'A' + v - 10); }

// STX, sign, six digits, decimals digit, XOR check as two hex characters, ETX.
QByteArray xk3190A9Frame(const Reading &r) {
    QByteArray body;
    body += sign(r.weight);
    body += digits(std::lround(r.weight), 6);
    body += '0';
    // The check covers only the sign, the six digits and the decimals byte. STX, the check
    // characters and ETX are left out.
    int check = 0;
    for (char c : body)
        check ^= uchar(c);
    QByteArray f;
    f += '\x02';
    f += body;
    f += hexNibble((check >> 4) & 0xf);
    f += hexNibble(check & 0xf);
    f += '\x03';
    return f;
}

// "=" then the displayed text backwards, sign last.
QByteArray xk3190A26Frame(const Reading &r) {
    // For example, +32000 becomes "+032000", reversed to "000230+", which is sent as "=000230+".
    QByteArray shown = sign(r.weight) + digits(std::lround(r.weight), 6);
    std::reverse(shown.begin(), shown.end());
    return '=' + shown;
}

QByteArray averyFrame(const Reading &r) {
    QByteArray f = r.moving ? "US,GS," : "ST,GS,";
    f += sign(r.weight);
    // For example, 9000 becomes "09000.0" and 32000 becomes "32000.0", so the frame reads
    // "ST,GS,+32000.0Kg\r\n" when steady.
    f += QByteArray::number(std::fabs(r.weight), 'f', 1).rightJustified(7, '0', true);
    f += "Kg\r\n";
    return f;
}

// A custom layout: "%d" (with optional flags, width and precision, or "%f"
// for a fraction) stands for the weight, "%%" for a percent sign, and "\r",
// "\n", "\t", "\\" and "\xHH" for those bytes.
bool customFrame(const QByteArray &layout, const Reading &r, QByteArray *out) {
    // The frame is built separately and stored in *out only when the whole layout is valid. Any
    // failure returns false and leaves *out unchanged.
    QByteArray f;
    for (int i = 0; i < layout.size(); ++i) {
        const char c = layout.at(i);
        // A backslash that is the last character is copied as is. An unknown escape such as "\q"
        // yields just the character after the backslash.
        if (c == '\\' && i + 1 < layout.size()) {
            const char e = layout.at(++i);
            if (e == 'r')
                f += '\r';
            else if (e == 'n')
                f += '\n';
            else if (e == 't')
                f += '\t';
            else if (e == 'x' && i + 2 < layout.size()) {
                bool ok = false;
                // After ++i, i points at the 'x'. The two hex characters at i+1 and i+2 must both
                // exist; otherwise the 'x' is copied literally.
                const int v = layout.mid(i + 1, 2).toInt(&ok, 16);
                if (!ok)
                    return false;
                f += char(v);
                i += 2;
            } else
                f += e;
        } else if (c == '%') {
            int j = i + 1;
            if (j < layout.size() && layout.at(j) == '%') {
                f += '%';
                i = j;
                continue;
            }
            // Flags, width and precision only, so the text handed to
            // snprintf is always a valid conversion of one number.
            auto skip = [&](const char *set) {
                // The '\0' test is needed because strchr also finds the terminating nul of set,
                // which would otherwise let a nul byte in the layout pass as a flag.
                while (j < layout.size() && layout.at(j) != '\0' && std::strchr(set, layout.at(j)))
                    ++j;
            };
            skip("+- 0");
            skip("0123456789");
            if (j < layout.size() && layout.at(j) == '.') {
                ++j;
                skip("0123456789");
            }
            // The text between '%' and the letter may be at most 8 characters. For example,
            // "%+07d" has j - i = 4.
            if (j >= layout.size() || (layout.at(j) != 'd' && layout.at(j) != 'f') || j - i > 8)
                return false;
            // The spec runs from the '%' through the conversion letter, so snprintf receives
            // exactly one conversion.
            const QByteArray spec = layout.mid(i, j - i + 1);
            char buf[64];
            // %d is given the weight rounded to an int, and %f is given the double unchanged.
            if (layout.at(j) == 'd')
                std::snprintf(buf, sizeof buf, spec.constData(), int(std::lround(r.weight)));
            else
                std::snprintf(buf, sizeof buf, spec.constData(), r.weight);
            f += buf;
            i = j;
        } else {
            f += c;
        }
    }
    *out = f;
    return true;
}

// Writes what the terminal takes. Nobody reading (a full buffer) or nobody
// having the terminal open is no reason to stop: the bytes are dropped.
void send(int fd, const QByteArray &bytes) {
    // The master is non-blocking, so with no reader and a full buffer the write fails instead of
    // waiting. A short write is not retried, and the result is ignored.
    const ssize_t n = ::write(fd, bytes.constData(), size_t(bytes.size()));
    (void)n;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("scale-simulator"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sends scale indicator frames on a pseudo-terminal."));
    parser.addHelpOption();
    QCommandLineOption formatOpt(
        QStringLiteral("format"),
        QStringLiteral("simple, toledo, xk3190-a9, xk3190-a26 or avery (default simple)."),
        QStringLiteral("name"), QStringLiteral("simple"));
    QCommandLineOption rateOpt(QStringLiteral("rate"), QStringLiteral("Frames a second (default 10)."),
                               QStringLiteral("N"), QStringLiteral("10"));
    QCommandLineOption weightOpt(QStringLiteral("weight"),
                                 QStringLiteral("A fixed weight in kg instead of trucks driving on and off."),
                                 QStringLiteral("W"));
    QCommandLineOption delimiterOpt(QStringLiteral("delimiter"),
                                    QStringLiteral("Code of the byte that ends a custom frame (default 13)."),
                                    QStringLiteral("CODE"));
    QCommandLineOption layoutOpt(
        QStringLiteral("layout"),
        QStringLiteral("A custom frame: %d or %f (printf flags allowed) for the weight, "
                       "\\r \\n \\t \\xHH for bytes; the delimiter follows it."),
        QStringLiteral("TEXT"));
    QCommandLineOption noiseOpt(QStringLiteral("noise"),
                                QStringLiteral("Bursts of random bytes now and then."));
    QCommandLineOption silenceOpt(QStringLiteral("silence"),
                                  QStringLiteral("Gaps of a few seconds now and then."));
    QCommandLineOption countOpt(QStringLiteral("count"), QStringLiteral("Stop after N frames."),
                                QStringLiteral("N"));
    QCommandLineOption linkOpt(QStringLiteral("link"),
                               QStringLiteral("Also make PATH a link to the terminal."),
                               QStringLiteral("PATH"));
    parser.addOptions(
        {formatOpt, rateOpt, weightOpt, delimiterOpt, layoutOpt, noiseOpt, silenceOpt, countOpt, linkOpt});
    parser.process(app);

    auto fail = [](const QString &why) {
        std::fprintf(stderr, "scale-simulator: %s\n", qPrintable(why));
        return 2;
    };

    Format format;
    const QString name = parser.value(formatOpt);
    if (parser.isSet(layoutOpt) || parser.isSet(delimiterOpt))
        format = Format::Custom;
    else if (name == QLatin1String("simple"))
        format = Format::Simple;
    else if (name == QLatin1String("toledo"))
        format = Format::Toledo;
    else if (name == QLatin1String("xk3190-a9"))
        format = Format::XK3190A9;
    else if (name == QLatin1String("xk3190-a26"))
        format = Format::XK3190A26;
    else if (name == QLatin1String("avery"))
        format = Format::Avery;
    else
        return fail(QStringLiteral("unknown format %1").arg(name));

    bool ok = false;
    const double rate = parser.value(rateOpt).toDouble(&ok);
    // The rate must be in (0, 1000] frames a second.
    if (!ok || rate <= 0 || rate > 1000)
        return fail(QStringLiteral("--rate wants a number of frames a second"));
    const bool fixed = parser.isSet(weightOpt);
    // When --weight is not given, ok still holds true from the rate check, so the test below
    // passes.
    const double fixedWeight = fixed ? parser.value(weightOpt).toDouble(&ok) : 0;
    if (!ok)
        return fail(QStringLiteral("--weight wants a number"));
    // A count of -1 means send forever. A count of 0 still opens the terminal and prints its path,
    // but sends no frames.
    long count = -1;
    if (parser.isSet(countOpt)) {
        count = parser.value(countOpt).toLong(&ok);
        if (!ok || count < 0)
            return fail(QStringLiteral("--count wants a number of frames"));
    }
    int delimiter = 13;
    if (parser.isSet(delimiterOpt)) {
        delimiter = parser.value(delimiterOpt).toInt(&ok);
        if (!ok || delimiter < 0 || delimiter > 255)
            return fail(QStringLiteral("--delimiter wants a byte code 0 to 255"));
    }
    const QByteArray layout =
        parser.isSet(layoutOpt) ? parser.value(layoutOpt).toLocal8Bit() : QByteArrayLiteral("%+07d");
    QByteArray probe;
    // The layout is checked once here with a zero reading, so the send loop can ignore
    // customFrame's result.
    if (format == Format::Custom && !customFrame(layout, Reading(), &probe))
        return fail(QStringLiteral("--layout: one %d or %f with printf flags, or %%, expected"));

    // The slave side can be opened only after posix_openpt, grantpt and unlockpt have all
    // succeeded in this order. O_NOCTTY keeps the terminal from becoming this process's
    // controlling terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return fail(QStringLiteral("cannot open a pseudo-terminal"));
    const char *slave = ::ptsname(master);
    if (!slave)
        return fail(QStringLiteral("no pseudo-terminal name"));
    // The name is copied because ptsname returns a buffer that later calls may overwrite.
    const QByteArray device(slave);

    // Raw mode, so the bytes reach the reader as sent (no CR/LF mapping).
    termios tio;
    // If tcgetattr fails, the terminal keeps its default settings and the tool goes on.
    if (::tcgetattr(master, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(master, TCSANOW, &tio);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

    QByteArray link;
    if (parser.isSet(linkOpt)) {
        link = parser.value(linkOpt).toLocal8Bit();
        ::unlink(link.constData());
        // Any existing file at PATH is removed first, because symlink refuses to replace one.
        if (::symlink(device.constData(), link.constData()) != 0)
            return fail(QStringLiteral("cannot make the link %1").arg(parser.value(linkOpt)));
    }

    // These signals end the loop after the current frame, so the link is removed on the way out.
    // SIGPIPE is ignored so that a failed write returns an error instead of ending the process.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    std::signal(SIGHUP, requestStop);
    std::signal(SIGPIPE, SIG_IGN);

    // The path is flushed right away so that a program reading this output through a pipe can open
    // the terminal before the first frame.
    std::printf("%s\n", device.constData());
    std::fflush(stdout);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto period = std::chrono::duration<double>(1.0 / rate);
    auto next = start;
    QRandomGenerator *random = QRandomGenerator::global();
    Clock::time_point silentUntil = start;
    long sent = 0;

    while (!stopRequested && (count < 0 || sent < count)) {
        // Deadlines advance from the start time by whole periods, so time spent building frames
        // does not add drift. If the loop falls behind, sleep_until returns at once and frames
        // follow back to back. At rate 10, the period is 100 ms.
        next += std::chrono::duration_cast<Clock::duration>(period);
        std::this_thread::sleep_until(next);
        const auto now = Clock::now();
        const double t = std::chrono::duration<double>(now - start).count();

        // At rate 10, a gap starts with a chance of 1 in 120 per frame, about once every 12 s on
        // average. Each gap lasts 2 to 5 s.
        if (parser.isSet(silenceOpt) && now >= silentUntil && random->bounded(int(rate * 12)) == 0)
            silentUntil = now + std::chrono::milliseconds(2000 + random->bounded(3000));
        // Frames skipped during a gap do not count toward --count.
        if (now < silentUntil)
            continue;

        // At rate 10, a burst comes with a chance of 1 in 40, about every 4 s. It holds 5 to 34
        // random bytes and is sent just before the frame.
        if (parser.isSet(noiseOpt) && random->bounded(int(rate * 4)) == 0) {
            QByteArray burst(5 + random->bounded(30), '\0');
            for (char &c : burst)
                c = char(random->bounded(256));
            send(master, burst);
        }

        // A fixed weight is always reported as standing still.
        const Reading r = fixed ? Reading{fixedWeight, false} : truckCycle(t);
        QByteArray frame;
        switch (format) {
        case Format::Simple:
            frame = simpleFrame(r);
            break;
        case Format::Toledo:
            frame = toledoFrame(r);
            break;
        case Format::XK3190A9:
            frame = xk3190A9Frame(r);
            break;
        case Format::XK3190A26:
            frame = xk3190A26Frame(r);
            break;
        case Format::Avery:
            frame = averyFrame(r);
            break;
        case Format::Custom:
            customFrame(layout, r, &frame);
            // Only custom frames get the delimiter appended; the other formats carry their own end
            // bytes.
            frame += char(delimiter);
            break;
        }
        send(master, frame);
        // Only frames are counted, not noise bursts.
        ++sent;
    }

    // The link is removed only when the loop ends, either through a signal or after --count
    // frames.
    if (!link.isEmpty())
        ::unlink(link.constData());
    ::close(master);
    return 0;
}
