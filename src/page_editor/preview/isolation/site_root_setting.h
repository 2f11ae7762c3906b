#pragma once
// The site root the user sets in 設定 (サイトのルートフォルダを設定...): the
// folder whose files the pages of the documents below it may load. Kept in
// SiteRoot.ini in the settings folder as one settings line, read at start
// and written when it is set; none set, or a folder that has gone, leaves
// each document its default site (site_root.h).
#include <QString>

class QWidget;

namespace page_editor {

class SiteRootSetting {
public:
    SiteRootSetting(); // reads SiteRoot.ini

    QString folder() const { return m_folder; }

    // Asks for the folder, starting at the one set, else at start. True when
    // one was chosen; a file that could not be written is reported.
    bool choose(QWidget *owner, const QString &start);

private:
    QString m_folder;
};

} // namespace page_editor
