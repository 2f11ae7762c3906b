#include "editing/session/recent_files.h"

#include "editing/disk/file_io.h"
#include "editing/disk/settings_folder.h"
#include "editing/messages/messages.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStringDecoder>

namespace editing {

namespace {

// The list is outside input: only so much of it is read.
constexpr qint64 kMaxStoreBytes = qint64(64) * 1024;

bool storable(const QString &path) {
    return QDir::isAbsolutePath(path) && !path.contains(u'\n') && !path.contains(u'\r');
}

// A path of any characters shows as itself in a menu: '&' is no access key.
QString entryCaption(int index, const QString &path) {
    QString shown = QDir::toNativeSeparators(path);
    shown.replace(u'&', QStringLiteral("&&"));
    const QString number = index < 9 ? QStringLiteral("&%1").arg(index + 1) : QStringLiteral("1&0");
    return number + u' ' + shown;
}

void fillMenu(QMenu *menu, RecentFiles &recent, const std::function<bool(const QString &)> &open) {
    // An entry may be the one whose choice runs this: deleted later, not now.
    for (QAction *old : menu->actions()) {
        menu->removeAction(old);
        old->setObjectName(QString());
        old->deleteLater();
    }
    const QStringList paths = recent.paths();
    for (int i = 0; i < paths.size(); ++i) {
        const QString &path = paths[i];
        auto *entry = new QAction(entryCaption(i, path), menu);
        menu->addAction(entry);
        entry->setObjectName(QStringLiteral("mnuRecentFile%1").arg(i + 1));
        QObject::connect(entry, &QAction::triggered, menu, [&recent, open, path] {
            if (!open(path) && !QFileInfo::exists(path))
                recent.remove(path);
        });
    }
    menu->setEnabled(!paths.isEmpty());
}

} // namespace

RecentFiles::RecentFiles(QObject *parent, const QString &fileName)
    : QObject(parent), m_fileName(fileName) {}

QString RecentFiles::storePath() const {
    return settingsPath(m_fileName);
}

QStringList RecentFiles::paths() const {
    QFile file(storePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(kMaxStoreBytes);
    QStringList paths;
    for (const QByteArray &line : bytes.split('\n')) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString path = decoder.decode(line);
        if (decoder.hasError())
            continue; // not UTF-8: not a path this list wrote
        if (path.endsWith(u'\r'))
            path.chop(1);
        if (!storable(path) || paths.contains(path))
            continue;
        paths << path;
        if (paths.size() == kMaxEntries)
            break;
    }
    return paths;
}

bool RecentFiles::add(const QString &path) {
    const QString clean = QDir::cleanPath(path);
    if (!storable(clean))
        return false;
    const QStringList before = this->paths();
    if (!before.isEmpty() && before.first() == clean)
        return true; // already at the top: nothing to write
    QStringList paths = before;
    paths.removeAll(clean);
    paths.prepend(clean);
    while (paths.size() > kMaxEntries)
        paths.removeLast();
    return store(paths);
}

bool RecentFiles::remove(const QString &path) {
    QStringList paths = this->paths();
    if (!paths.removeAll(path))
        return true;
    return store(paths);
}

bool RecentFiles::store(const QStringList &paths) {
    QByteArray bytes;
    for (const QString &path : paths)
        bytes += path.toUtf8() + '\n';
    // Atomic, but not waited on: a list of paths is not worth a flush on every open.
    // It tells which documents the user has: the user's alone, like the documents' copies.
    const bool written =
        writeFileBytes(storePath(), bytes, Durability::Cached, FileAccess::Private).ok;
    emit changed();
    return written;
}

QString RecentFiles::dialogFolder(const QString &documentPath) const {
    if (!documentPath.isEmpty())
        return QFileInfo(documentPath).absolutePath();
    const QStringList paths = this->paths();
    return paths.isEmpty() ? QString() : QFileInfo(paths.first()).absolutePath();
}

QMenu *addRecentFilesMenu(QMenu *fileMenu, RecentFiles &recent,
                          const std::function<bool(const QString &)> &open) {
    auto *menu = new QMenu(translated(kRecentFilesMenu), fileMenu);
    menu->setObjectName(QStringLiteral("mnuRecentFiles"));
    menu->menuAction()->setObjectName(QStringLiteral("mnuRecentFiles"));
    QAction *before = nullptr;
    for (QAction *action : fileMenu->actions()) {
        if (action->isSeparator()) {
            before = action;
            break;
        }
    }
    fileMenu->insertMenu(before, menu);
    auto refill = [menu, &recent, open] { fillMenu(menu, recent, open); };
    QObject::connect(fileMenu, &QMenu::aboutToShow, menu, refill);
    QObject::connect(&recent, &RecentFiles::changed, menu, refill);
    refill();
    return menu;
}

} // namespace editing
