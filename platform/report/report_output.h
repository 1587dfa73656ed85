#pragma once
// The pages of a report written into a PDF file or sent to a printer a few
// at a time, so that a window can show the progress, stay painted and offer
// to cancel while thousands of pages go out:
//
//     auto out = ReportOutput::toPdf(report, path);   // throws ReportError
//     while (!out->step(20)) { ...let the window paint... }
//
// A PDF file is written under a temporary name beside the file chosen (the
// chosen name with ".part" added) and takes its name only once it is whole,
// so the chosen name never holds a half-written file, not even after the
// program was killed. A printer whose output is a PDF file is treated the
// same. A cancel or a failure removes what was written; a file that stood
// under the chosen name before stays as it was.
//
// Only the page being painted is held in memory: the writer sends every page
// to the file or the printer's spool as soon as it is done.
//
// The report must stay alive and unchanged while its output is under way.

#include <QString>

#include <memory>

class QPrinter;
class Report;

class ReportOutput {
public:
    // Starts writing every page into a PDF file. Throws ReportError, with the
    // cause in the operator's words (the folder is missing or not writable,
    // the name is a folder's, the disk is full), when the file cannot be
    // begun; nothing is left behind then.
    static std::unique_ptr<ReportOutput> toPdf(const Report &report, const QString &path);
    // Starts printing the pages the printer's range names (every page by
    // default) on the template's paper. Throws ReportError when the printer
    // cannot be used. The printer must outlive the output.
    static std::unique_ptr<ReportOutput> toPrinter(const Report &report, QPrinter &printer);

    // An output neither finished nor cancelled is cancelled.
    ~ReportOutput();

    // The pages to paint, and how many are done.
    int pageCount() const;
    int pagesDone() const;
    // Where a PDF is written until it is whole (empty for a printer that
    // prints on paper).
    QString temporaryPath() const;

    // Paints pages for about budgetMs milliseconds (at least one page; every
    // page when negative). Returns true once every page is out and the file
    // has its name (or the printer has the whole job); the end of the
    // document and its way to the disk take steps of their own. A failure throws
    // ReportError naming its cause and removes what was written.
    bool step(int budgetMs);
    bool finished() const;

    // Stops: no further page is painted; a PDF written so far is removed and
    // a printer's job is aborted where the printer can abort it.
    void cancel();

private:
    struct Impl;
    explicit ReportOutput(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};
