#pragma once
// A setting switched on and off by a check item, its mark kept in a
// one-line settings file of the program ("True" or "False"), written when it
// is switched. The check item is a row of the menus (switchRow in
// editing_menus.h).
#include <QString>

class QWidget;

namespace editing {

class SwitchSetting {
public:
    // Reads the file; whenMissing when there is no file (or no line).
    SwitchSetting(const QString &fileName, bool whenMissing, QWidget *owner);

    bool isOn() const { return m_on; }
    // Switches and writes the file; one that cannot be written is reported over owner.
    void setOn(bool on);

private:
    QString m_fileName;
    QWidget *m_owner;
    bool m_on;
};

} // namespace editing
