/*
 * Makes the pages that the cases load. makePage repeats a fixed round of paragraphs up to a size,
 * writePage stores the result with CR LF line ends, and pagePath writes each size once per process
 * and then returns the same file. The text depends on nothing but the size, so a case and its
 * baseline get the same page.
 */
#include "bench_documents.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace bench {

QString makePage(int bytes) {
    const QString head =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"UTF-8\">\n"
                       "<title>更新履歴とお知らせ</title>\n</head>\n<body>\n<h1>更新履歴</h1>\n");
    const QStringList paragraphs = {
        QStringLiteral("<p>本日、サイトの<B>トップページ</B>を新しくしました。ご意見・ご感想は"
                       "<A href=\"mailto:info@example.jp\">こちら</A>までお寄せください。</p>"),
        QStringLiteral("<p>The quick brown fox jumps over the lazy dog; "
                       "<a href=\"https://example.com/archive/2026/12/index.html\">archive</a>"
                       " entries are listed below, newest first.</p>"),
        QStringLiteral("<br>"),
        QStringLiteral("<tr><td>2026/12/20</td><td>日記を更新しました。</td><td>"
                       "<font color=\"#FF0000\">NEW!</font></td></tr>"),
        QStringLiteral("<li>リンク集に３件追加　（半角ｶﾀｶﾅも少し）</li>"),
        QStringLiteral("<p>") +
            QStringLiteral("長い行の本文。Long line of mixed text ").repeated(40) +
            QStringLiteral("</p>"),
    };
    const QString tail = QStringLiteral("<p>") + QLatin1String(kLastMarker) +
                         QStringLiteral("です。</p>\n</body>\n</html>\n");
    QString page = head;
    page.reserve(bytes);
    qsizetype size = head.toUtf8().size();
    // The tail's bytes are held back, so the page ends at the wanted size or less than one
    // paragraph and its line break above it. A size too small for any paragraph still gives head
    // and tail.
    for (int i = 0; size < bytes - tail.toUtf8().size(); ++i) {
        const QString &p = paragraphs.at(i % paragraphs.size());
        page += p;
        page += QLatin1Char('\n');
        size += p.toUtf8().size() + 1;
    }
    page += tail;
    return page;
}

void writePage(const QString &path, int bytes) {
    QString page = makePage(bytes);
    // Adds one byte per line, so the file is a little larger than the size asked for.
    page.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(page.toUtf8());
}

QString pagePath(int megabytes) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page%1.html").arg(megabytes));
    if (!QFile::exists(path))
        writePage(path, megabytes * 1024 * 1024);
    return path;
}

} // namespace bench
