#pragma once
// A check item whose mark is kept in a one-line settings file of the
// program ("True" or "False"), written when it is switched.
#include "editing/commands/command_table.h"
#include <QString>

class QWidget;

namespace editing {

// The file's setting; whenMissing when there is no file (or no line).
bool readSwitchSetting(const QString &fileName, bool whenMissing);
// Writes it; a file that cannot be written is reported over owner.
void writeSwitchSetting(QWidget *owner, const QString &fileName, bool on);

class SwitchSetting {
public:
    // Reads the file.
    SwitchSetting(const QString &fileName, bool whenMissing, QWidget *owner);

    bool isOn() const { return m_on; }
    void setOn(bool on); // and writes the file

    // The check item: it switches the setting and carries its mark;
    // changed hears the new value.
    CommandRow row(const QString &name, const QString &caption,
                   std::function<void(bool)> changed = {});

private:
    QString m_fileName;
    QWidget *m_owner;
    bool m_on;
};

} // namespace editing
