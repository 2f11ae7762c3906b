#pragma once
// What a printed PDF says, for the tests that print.
#include <QProcess>
#include <QString>
#include <QStringList>

// The text of a PDF file as a reader of it sees it. Fonts may map a kanji to
// its look-alike radical (行 as ⾏); compatibility normalisation undoes that.
inline QString textOfPdf(const QString &path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>")
            .arg(QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC);
}
