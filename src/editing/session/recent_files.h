#pragma once
// The files last opened or saved under a new name, newest first, kept in the
// program's settings folder as one UTF-8 path per line (0600: the user's
// alone); and the File menu's submenu that opens them.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace editing {

class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 10;

    // The list in settingsPath(fileName).
    explicit RecentFiles(QObject *parent = nullptr,
                         const QString &fileName = QStringLiteral("RecentFiles.txt"));

    // Read again each time: another window of the program may have added one.
    QStringList paths() const;
    // Puts the path first (once) and writes the list; false when not written.
    bool add(const QString &path);
    bool remove(const QString &path);

    // Where the open and save dialogs start: the folder of the document, or
    // for an untitled one the folder of the file last used.
    QString dialogFolder(const QString &documentPath) const;

    QString storePath() const;

signals:
    void changed();

private:
    bool store(const QStringList &paths);
    QString m_fileName;
};

// Adds the "最近使ったファイル(&R)" submenu at the end of the file menu's
// file commands: before its first separator. Its entries are built again each
// time the file menu opens. Choosing one runs open(path); when that fails and
// the file is gone, it leaves the list.
QMenu *addRecentFilesMenu(QMenu *fileMenu, RecentFiles &recent,
                          const std::function<bool(const QString &)> &open);

} // namespace editing
