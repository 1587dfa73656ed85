#include "platform/report/report_output.h"

#include "platform/report/report.h"
#include "platform/report/report_error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

QPageLayout layoutOf(const Report &report) {
    const QSizeF mm = report.pageSizeMm();
    const bool landscape = mm.width() > mm.height();
    const QSizeF portrait = landscape ? mm.transposed() : mm;
    QPageSize size(portrait, QPageSize::Millimeter);
    if (!size.isValid())
        size = QPageSize(QPageSize::A4);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

QString folderOf(const QString &path) { return QFileInfo(path).absolutePath(); }

// The cause of a failed write, in the operator's words, from the system's
// error number (0: not known).
QString causeOf(int error, const QString &path) {
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("ديسك پر است");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("اجازه نوشتن در پوشه «%1» نيست").arg(shown(folderOf(path)));
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("پوشه «%1» وجود ندارد").arg(shown(folderOf(path)));
    case EISDIR:
        return QStringLiteral("«%1» نام يك پوشه است").arg(shown(path));
    default:
        return QStringLiteral("نوشتن فايل «%1» انجام نشد").arg(shown(path));
    }
}

// What is plainly wrong with a file name before anything is written.
void checkTarget(const QString &path) {
    const QFileInfo target(path);
    if (target.isDir())
        throw ReportError(causeOf(EISDIR, path));
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        throw ReportError(causeOf(ENOENT, path));
}

// The cause of a failed write on a file, from Qt's error kind: a full disk
// is the one Qt tells apart.
QString causeOf(const QFile &file, const QString &path, int error) {
    if (file.error() == QFileDevice::ResourceError)
        return causeOf(ENOSPC, path);
    return causeOf(error, path);
}

// Creates a file of its own beside path, under path's name with ".part"
// added (a number before it when that name is taken).
QString createTemporary(const QString &path, QFile &file) {
    checkTarget(path);
    for (int i = 0; i < 100; ++i) {
        const QString name = i == 0 ? path + QStringLiteral(".part")
                                    : path + QStringLiteral(".%1.part").arg(i);
        file.setFileName(name);
        errno = 0;
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return name;
        const int error = errno;
        if (!QFileInfo::exists(name))
            throw ReportError(causeOf(file, path, error));
    }
    throw ReportError(causeOf(0, path));
}

// Gives the whole file its name, replacing a file of that name.
bool replace(const QString &from, const QString &to, int &error) {
#ifdef Q_OS_WIN
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    error = EACCES;
    return false;
#else
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    error = errno;
    return false;
#endif
}

// Makes what was written reach the disk before the file takes its name, so
// that the name never stands for a file whose pages were lost.
bool syncToDisk(QFile &file, int &error) {
    if (!file.flush()) {
        error = 0;
        return false;
    }
#ifdef Q_OS_WIN
    if (_commit(file.handle()) == 0)
        return true;
#else
    if (::fsync(file.handle()) == 0)
        return true;
#endif
    error = errno;
    return false;
}

} // namespace

struct ReportOutput::Impl {
    explicit Impl(const Report &report) : report(report) {}

    const Report &report;
    int first = 0; // 0-based page range
    int last = -1;
    int next = 0;
    bool done = false;
    bool stopped = false;

    // Where a PDF goes: the name chosen and the temporary file beside it.
    QString finalPath;
    QString tempPath;
    // A PDF of our own: the file and the writer on it.
    QFile file;
    std::unique_ptr<QPdfWriter> writer;
    // A printer; when it writes a PDF file, the name it had is given back.
    QPrinter *printer = nullptr;

    QPainter painter;
    QRectF target;

    void removeTemporary() {
        if (file.isOpen())
            file.close();
        if (!tempPath.isEmpty())
            QFile::remove(tempPath);
        if (printer && !finalPath.isEmpty())
            printer->setOutputFileName(finalPath);
    }
    [[noreturn]] void fail(const QString &cause) {
        stopped = true;
        if (painter.isActive())
            painter.end();
        writer.reset();
        removeTemporary();
        throw ReportError(cause);
    }
    // A failure of the file under way, if any.
    void checkFile() {
        if (!writer)
            return;
        if (file.error() != QFileDevice::NoError || !file.flush())
            fail(causeOf(file, finalPath, 0));
        startWriteBack();
    }
    // The system is asked to start writing what the steps wrote, so that
    // the sync before the rename has little left to write instead of the
    // whole file in one long wait: each time another 8 MB are written, the
    // part started the time before (long on the disk by now) is waited
    // for, and the new part started.
    qint64 writtenBack = 0;
    qint64 waitedFor = 0;
    void startWriteBack() {
#ifdef Q_OS_LINUX
        const qint64 size = file.pos();
        if (size - writtenBack < (8 << 20))
            return;
        if (writtenBack > waitedFor) {
            ::sync_file_range(file.handle(), waitedFor, writtenBack - waitedFor,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
            waitedFor = writtenBack;
        }
        ::sync_file_range(file.handle(), writtenBack, size - writtenBack, SYNC_FILE_RANGE_WRITE);
        writtenBack = size;
#endif
    }
    // After the last page: the steps that end the document.
    enum class Stage { Pages, Ended, Handed, Done };
    Stage stage = Stage::Pages;
    void finishStep();
};

ReportOutput::ReportOutput(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

ReportOutput::~ReportOutput() { cancel(); }

std::unique_ptr<ReportOutput> ReportOutput::toPdf(const Report &report, const QString &path) {
    if (!report.hasData())
        throw ReportError(causeOf(0, path));
    auto d = std::make_unique<Impl>(report);
    d->finalPath = QFileInfo(path).absoluteFilePath();
    d->tempPath = createTemporary(d->finalPath, d->file);
    d->writer = std::make_unique<QPdfWriter>(&d->file);
    d->writer->setPageLayout(layoutOf(report));
    d->writer->setResolution(600);
    d->writer->setTitle(report.title());
    d->writer->setCreator(QStringLiteral("Tolvar"));
    if (!d->painter.begin(d->writer.get()))
        d->fail(causeOf(d->file, d->finalPath, 0));
    d->target = QRectF(QPointF(0, 0), d->writer->pageLayout().fullRectPixels(d->writer->resolution()).size());
    d->last = report.pageCount() - 1;
    d->checkFile();
    return std::unique_ptr<ReportOutput>(new ReportOutput(std::move(d)));
}

std::unique_ptr<ReportOutput> ReportOutput::toPrinter(const Report &report, QPrinter &printer) {
    const QString noPrinter = QStringLiteral("چاپگر در دسترس نيست");
    if (!report.hasData())
        throw ReportError(noPrinter);
    auto d = std::make_unique<Impl>(report);
    d->printer = &printer;
    printer.setDocName(report.title());
    printer.setPageLayout(layoutOf(report));
    printer.setFullPage(true);
    d->first = 0;
    d->last = report.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        d->first = std::max(1, printer.fromPage()) - 1;
        d->last = std::min(report.pageCount(), printer.toPage() > 0 ? printer.toPage() : report.pageCount()) - 1;
    }
    d->next = d->first;
    // A printer that writes a PDF file writes it as a save does: under a
    // temporary name, which the printer is given for the job.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        d->finalPath = QFileInfo(printer.outputFileName()).absoluteFilePath();
        d->tempPath = createTemporary(d->finalPath, d->file);
        d->file.close();
        printer.setOutputFileName(d->tempPath);
    }
    if (!d->painter.begin(&printer))
        d->fail(d->finalPath.isEmpty() ? noPrinter : causeOf(0, d->finalPath));
    d->target = QRectF(QPointF(0, 0), printer.paperRect(QPrinter::DevicePixel).size());
    return std::unique_ptr<ReportOutput>(new ReportOutput(std::move(d)));
}

int ReportOutput::pageCount() const { return std::max(0, d->last - d->first + 1); }
int ReportOutput::pagesDone() const { return d->next - d->first; }
QString ReportOutput::temporaryPath() const { return d->tempPath; }
bool ReportOutput::finished() const { return d->done; }

bool ReportOutput::step(int budgetMs) {
    if (d->done)
        return true;
    if (d->stopped)
        throw ReportError(QStringLiteral("كار لغو شده است"));
    QElapsedTimer clock;
    clock.start();
    if (d->next > d->last) {
        do
            d->finishStep();
        while (budgetMs < 0 && !d->done);
        return d->done;
    }
    while (d->next <= d->last) {
        if (d->next > d->first) {
            const bool started = d->writer ? d->writer->newPage() : d->printer->newPage();
            if (!started)
                d->fail(d->finalPath.isEmpty() ? QStringLiteral("چاپگر صفحه را نپذيرفت")
                                               : causeOf(d->file, d->finalPath, 0));
        }
        d->report.renderPage(d->next, d->painter, d->target);
        ++d->next;
        if (budgetMs >= 0 && clock.elapsed() >= budgetMs)
            break;
    }
    d->checkFile();
    while (budgetMs < 0 && !d->done)
        d->finishStep();
    return d->done;
}

void ReportOutput::Impl::finishStep() {
    if (stage == Stage::Pages) {
        // The rest of the PDF's structure, or the job handed to the printer.
        const bool ended = painter.end();
        if (printer) {
            const bool error = printer->printerState() == QPrinter::Error;
            if (!ended || error)
                fail(finalPath.isEmpty() ? QStringLiteral("چاپگر در دسترس نيست") : causeOf(0, finalPath));
            if (!finalPath.isEmpty()) {
                // The printer has closed its file; it reaches the disk
                // before it takes its name.
                file.setFileName(tempPath);
                if (!file.open(QIODevice::ReadWrite))
                    fail(causeOf(file, finalPath, errno));
            }
        } else {
            writer.reset();
            if (!ended || file.error() != QFileDevice::NoError || !file.flush())
                fail(causeOf(file, finalPath, 0));
        }
        stage = finalPath.isEmpty() ? Stage::Done : Stage::Ended;
    } else if (stage == Stage::Ended) {
#ifdef Q_OS_LINUX
        // Whatever is not on its way to the disk yet goes now.
        if (writer == nullptr && !printer) {
            const qint64 size = file.size();
            if (size > writtenBack)
                ::sync_file_range(file.handle(), writtenBack, size - writtenBack, SYNC_FILE_RANGE_WRITE);
            writtenBack = size;
        }
#endif
        stage = Stage::Handed;
    } else if (stage == Stage::Handed) {
        int error = 0;
        if (file.error() != QFileDevice::NoError || !syncToDisk(file, error))
            fail(causeOf(file, finalPath, error));
        file.close();
        if (file.error() != QFileDevice::NoError)
            fail(causeOf(file, finalPath, 0));
        if (!replace(tempPath, finalPath, error))
            fail(causeOf(error, finalPath));
        tempPath.clear();
        if (printer)
            printer->setOutputFileName(finalPath);
        stage = Stage::Done;
    }
    done = stage == Stage::Done;
}

void ReportOutput::cancel() {
    if (d->done || d->stopped)
        return;
    d->stopped = true;
    if (d->printer) {
        // Where the printer can abort its job, nothing more reaches it;
        // elsewhere the job ends with the pages already sent.
        d->printer->abort();
    }
    if (d->painter.isActive())
        d->painter.end();
    d->writer.reset();
    d->removeTemporary();
}
