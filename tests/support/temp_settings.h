#pragma once
// Points the settings folder, and the state folder (recovery files, backups),
// at fresh temporary folders for as long as it lives, so that no test reads or
// writes the user's own settings or state:
//
//     TempSettingsFolder settings;
//     QVERIFY(settings.isValid());
//     ... settingsPath("FontName.ini") is settings.filePath("FontName.ini") ...
#include <QString>
#include <QTemporaryDir>

class TempSettingsFolder {
public:
    TempSettingsFolder();
    ~TempSettingsFolder(); // removes the folder; the real settings folder is used again
    TempSettingsFolder(const TempSettingsFolder &) = delete;
    TempSettingsFolder &operator=(const TempSettingsFolder &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &fileName) const { return m_dir.filePath(fileName); }
    QString statePath() const { return m_state.path(); }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_state;
};
