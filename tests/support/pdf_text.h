#pragma once
// Text taken back out of a PDF (pdftotext of poppler-utils), for tests that
// check what a rendered report says.

#include <QProcess>
#include <QString>
#include <QStringList>

// Persian comes out of a PDF in presentation forms, the font may give either
// form of yeh and kaf, and line breaks fall where the layout puts them: the
// text reduced to letters, for comparing.
inline QString comparable(const QString &text) {
    QString s = text.normalized(QString::NormalizationForm_KC);
    s.replace(QChar(0x06CC), QChar(0x064A)); // Farsi yeh -> Arabic yeh
    s.replace(QChar(0x06A9), QChar(0x0643)); // keheh -> Arabic kaf
    QString out;
    for (const QChar c : std::as_const(s)) {
        if (!c.isSpace() && c.category() != QChar::Other_Format)
            out += c;
    }
    return out;
}

// The text of a PDF file, laid out as on its pages (a form feed after each
// page); empty when pdftotext fails.
inline QString pdfText(const QString &pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The line of a page (as comparable text) that holds a label, so that a
// value can be checked to stand next to its label.
inline QString lineWith(const QString &pdfText, const QString &label) {
    for (const QString &line : pdfText.split(QLatin1Char('\n'))) {
        if (comparable(line).contains(comparable(label)))
            return comparable(line);
    }
    return {};
}
