/*
 * Redirects both folders on construction and clears both on destruction, so two objects must not
 * overlap: the first to go ends it for the other.
 */
#include "support/temp_settings.h"

#include "editing/disk/settings_folder.h"
#include "editing/disk/state_folder.h"
#include <QDir>
#include <QtTest>

TempSettingsFolder::TempSettingsFolder() {
    editing::setStateFolder(m_state.isValid() ? m_state.path() : QDir::tempPath());
    if (m_dir.isValid()) {
        editing::setSettingsFolder(m_dir.path());
        return;
    }
    // Still keep the tests away from the user's own settings.
    editing::setSettingsFolder(QDir::tempPath());
    // Outside a running test function there is nothing to fail, and isValid() alone reports it.
    if (QTest::currentTestFunction())
        QTest::qFail("no temporary settings folder could be made", __FILE__, __LINE__);
}

TempSettingsFolder::~TempSettingsFolder() {
    editing::setSettingsFolder(QString());
    editing::setStateFolder(QString());
}
