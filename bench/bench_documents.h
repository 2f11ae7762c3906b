#pragma once
// Realistic pages to measure with: HTML with Japanese and ASCII text, long
// and short lines, a large table.
#include <QString>

namespace bench {

// About `bytes` bytes of HTML once encoded as UTF-8, with '\n' line breaks.
QString makePage(int bytes);

// That page as a file with CR LF line ends.
void writePage(const QString &path, int bytes);

// The page of about that many megabytes as a file with CR LF line ends,
// written once per run into a folder of the benchmarks.
QString pagePath(int megabytes);

// A marker that occurs once, near the end of every page.
inline constexpr char kLastMarker[] = "最後の段落";

} // namespace bench
