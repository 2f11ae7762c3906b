#pragma once
// The one-line settings files: how a value is written and how a line is read.
#include "editing/disk/file_io.h"
#include "editing/files/colors.h"
#include "editing/messages/messages.h"
#include <QByteArray>
#include <QString>
#include <optional>

namespace editing {

// Lines as written: text unchanged, "True"/"False", a number as
// " 5 " or "-2147483643 " (a fraction with a decimal point). Each ends in CR LF.
QByteArray settingsLine(const QString &text);
QByteArray settingsLine(bool value);
QByteArray settingsLine(double number);
// These keep an int or a float from being ambiguous, and a string literal
// from being taken as a truth value; a float is written as its shortest form
// ("10.3", not the digits of the double it widens to).
QByteArray settingsLine(int number);
QByteArray settingsLine(float number);
QByteArray settingsLine(const char *text);

// Brings a settings file up to date the moment its setting changed: written
// (atomically, as the close writes it) unless it already holds these bytes.
WriteResult updateSettingsFile(const QString &path, const QByteArray &bytes);

// The first line of a file without its line end; nothing when the file is
// missing or unreadable. Bytes are decoded as the text files are.
std::optional<QString> readSettingsLine(const QString &path);

// Only exactly "True" is true.
bool settingsTrue(const QString &line);

// The number on a line, blanks around it ignored; nothing when it is no number.
std::optional<double> settingsNumber(const QString &line);

// The colour number on a line, rounded to the nearest whole number; nothing
// when it is no number or past 32 bits. Whether the control takes that colour
// is the caller's to decide.
std::optional<ColorNumber> settingsColorNumber(const QString &line);

} // namespace editing
