#include "editing/files/settings_line.h"

#include "editing/files/text_codec.h"
#include <QFile>
#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>

namespace editing {

namespace {

const QByteArray kLineEnd = "\r\n";

// A settings file holds one short line; more than this is not read.
constexpr qint64 kReadLimit = qint64(64) * 1024;

template <typename Number> QByteArray numberLine(Number number) {
    // to_chars is locale-independent and gives the shortest digits that read
    // back as the same value, with no exponent in fixed form.
    char digits[400];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, std::fabs(number), std::chars_format::fixed);
    QByteArray line = number < 0 ? "-" : " ";
    line.append(digits, int(result.ptr - digits));
    return line + ' ' + kLineEnd;
}

// Cuts a partly read file after its last line feed, so that a multi-byte
// character is never split (0x0A is no part of a multi-byte character in
// UTF-8 or the legacy Japanese encodings). UTF-16 and UTF-32 keep their units.
QByteArray wholeLines(const QByteArray &bytes) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ||
        bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
        return bytes;
    const qsizetype end = bytes.lastIndexOf('\n');
    return end < 0 ? bytes : bytes.left(end + 1);
}

bool parseDecimal(const QString &text, QChar point, double *value) {
    QString normal;
    normal.reserve(text.size());
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        normal += text[i++];
    bool digits = false, seenPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
            normal += c;
        } else if (c == point && !seenPoint) {
            seenPoint = true;
            normal += u'.';
        } else {
            return false;
        }
    }
    if (!digits)
        return false;
    bool ok = false;
    *value = QLocale::c().toDouble(normal, &ok);
    return ok;
}

} // namespace

QByteArray settingsLine(const QString &text) {
    return text.toUtf8() + kLineEnd;
}

QByteArray settingsLine(const char *text) {
    return settingsLine(QString::fromUtf8(text));
}

QByteArray settingsLine(bool value) {
    return (value ? "True" : "False") + kLineEnd;
}

QByteArray settingsLine(double number) {
    return numberLine(number);
}

QByteArray settingsLine(float number) {
    return numberLine(number);
}

QByteArray settingsLine(int number) {
    return numberLine(double(number));
}

WriteResult updateSettingsFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.size() == bytes.size() && file.readAll() == bytes) {
        WriteResult same;
        same.ok = true;
        return same;
    }
    return writeFileBytes(path, bytes);
}

std::optional<QString> readSettingsLine(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(kReadLimit);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (!file.atEnd())
        bytes = wholeLines(bytes);
    const QString text = decodeText(bytes).text;
    qsizetype end = text.indexOf(u'\n');
    const qsizetype cr = text.indexOf(u'\r');
    if (cr >= 0 && (end < 0 || cr < end))
        end = cr;
    return end < 0 ? text : text.left(end);
}

bool settingsTrue(const QString &line) {
    return line == QLatin1String("True");
}

std::optional<double> settingsNumber(const QString &line) {
    const QString text = line.trimmed();
    double value = 0;
    if (parseDecimal(text, u'.', &value))
        return value;
    const QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point != QLatin1String(".") && parseDecimal(text, point[0], &value))
        return value;
    return std::nullopt;
}

std::optional<ColorNumber> settingsColorNumber(const QString &line) {
    const std::optional<double> number = settingsNumber(line);
    if (!number)
        return std::nullopt;
    // Rounded to the nearest integer as a conversion to a whole number does.
    const double rounded = std::nearbyint(*number);
    if (!(rounded >= std::numeric_limits<ColorNumber>::min() &&
          rounded <= std::numeric_limits<ColorNumber>::max()))
        return std::nullopt;
    return static_cast<ColorNumber>(rounded);
}

} // namespace editing
