// The recent files list and its submenu, shared by both programs.
#include "editing/session/recent_files.h"
#include "support/temp_folders.h"
#include "support/temp_settings.h"
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QtTest>

using editing::RecentFiles;

namespace {

QByteArray storedBytes(const RecentFiles &recent) {
    QFile file(recent.storePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool store(const RecentFiles &recent, const QByteArray &bytes) {
    QFile file(recent.storePath());
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList captions(const QMenu *menu) {
    QStringList out;
    for (const QAction *action : menu->actions())
        out << action->text();
    return out;
}

} // namespace

class TestRecentFiles : public QObject {
    Q_OBJECT
private slots:
    void newestFirstOnceAndAtMostTen();
    void keptAsUtf8LinesInTheSettingsFolder();
    void storeIsReadAsOutsideInput();
    void menuOpensAndDropsMissingFiles();
    void dialogFolder();
};

void TestRecentFiles::newestFirstOnceAndAtMostTen() {
    TempSettingsFolder settings;
    RecentFiles recent;
    QVERIFY(recent.paths().isEmpty());
    QVERIFY(recent.add(QStringLiteral("/d/a.html")));
    QVERIFY(recent.add(QStringLiteral("/d/b.html")));
    QVERIFY(recent.add(QStringLiteral("/d/./a.html"))); // the same file, moved to the front
    QCOMPARE(recent.paths(), (QStringList{"/d/a.html", "/d/b.html"}));
    for (int i = 0; i < 12; ++i)
        recent.add(QStringLiteral("/d/%1.html").arg(i));
    QStringList expected;
    for (int i = 11; i >= 2; --i)
        expected << QStringLiteral("/d/%1.html").arg(i);
    QCOMPARE(recent.paths(), expected);
    // What cannot be one line of the list, or is no full path, is not kept.
    QVERIFY(!recent.add(QStringLiteral("relative.html")));
    QVERIFY(!recent.add(QStringLiteral("/d/two\nlines.html")));
    QCOMPARE(recent.paths(), expected);
    QVERIFY(recent.remove(QStringLiteral("/d/5.html")));
    QCOMPARE(recent.paths().size(), 9);
    QVERIFY(!recent.paths().contains(QStringLiteral("/d/5.html")));
}

void TestRecentFiles::keptAsUtf8LinesInTheSettingsFolder() {
    TempSettingsFolder settings;
    RecentFiles recent;
    QCOMPARE(recent.storePath(), settings.filePath(QStringLiteral("RecentFiles.txt")));
    recent.add(QStringLiteral("/d/ページ.html"));
    recent.add(QStringLiteral("/d/b&c.js"));
    QCOMPARE(storedBytes(recent), QStringLiteral("/d/b&c.js\n/d/ページ.html\n").toUtf8());
    // A second window (another RecentFiles on the same file) sees the same list.
    RecentFiles other;
    QCOMPARE(other.paths(), (QStringList{"/d/b&c.js", "/d/ページ.html"}));
}

void TestRecentFiles::storeIsReadAsOutsideInput() {
    TempSettingsFolder settings;
    RecentFiles recent;
    QByteArray bytes = "/a.html\r\n\nnot/absolute\n/a.html\n\xff\xfe/bad-utf8\n/b.html";
    QVERIFY(store(recent, bytes));
    QCOMPARE(recent.paths(), (QStringList{"/a.html", "/b.html"}));
    // A huge file is read only so far, and still gives the first paths.
    QVERIFY(store(recent, "/first.html\n" + QByteArray(8 * 1024 * 1024, 'x')));
    QCOMPARE(recent.paths(), QStringList{"/first.html"});
    QVERIFY(store(recent, QByteArray(1024, '\0')));
    QVERIFY(recent.paths().isEmpty());
}

void TestRecentFiles::menuOpensAndDropsMissingFiles() {
    TempSettingsFolder settings;
    TempDocumentFolder docs;
    QVERIFY(docs.writeBytes(QStringLiteral("here.html"), "x"));
    RecentFiles recent;
    QMenu file;
    QAction *first = file.addAction(QStringLiteral("first"));
    QAction *second = file.addAction(QStringLiteral("second"));
    QAction *line = file.addSeparator();
    QAction *last = file.addAction(QStringLiteral("last"));
    QStringList opened;
    bool opens = true;
    QMenu *menu = editing::addRecentFilesMenu(&file, recent, [&](const QString &path) {
        opened << path;
        return opens && QFile::exists(path);
    });
    QCOMPARE(menu->title(), QStringLiteral("最近使ったファイル(&R)"));
    // At the end of the file commands, before the first separator.
    QCOMPARE(file.actions(), (QList<QAction *>{first, second, menu->menuAction(), line, last}));
    QVERIFY(!menu->isEnabled()); // nothing to open yet

    recent.add(docs.path(QStringLiteral("gone.html")));
    recent.add(QStringLiteral("/d/a&b.html"));
    recent.add(docs.path(QStringLiteral("here.html")));
    QVERIFY(menu->isEnabled());
    QCOMPARE(captions(menu), (QStringList{"&1 " + docs.path(QStringLiteral("here.html")),
                                          QStringLiteral("&2 /d/a&&b.html"),
                                          "&3 " + docs.path(QStringLiteral("gone.html"))}));

    // A file that is there opens; one that is gone is tried, then leaves the list.
    menu->findChild<QAction *>(QStringLiteral("mnuRecentFile1"))->trigger();
    menu->findChild<QAction *>(QStringLiteral("mnuRecentFile3"))->trigger();
    QCOMPARE(opened, (QStringList{docs.path(QStringLiteral("here.html")),
                                  docs.path(QStringLiteral("gone.html"))}));
    QCOMPARE(recent.paths(),
             (QStringList{docs.path(QStringLiteral("here.html")), QStringLiteral("/d/a&b.html")}));
    // A file that is there but failed to open stays.
    opens = false;
    menu->findChild<QAction *>(QStringLiteral("mnuRecentFile1"))->trigger();
    QCOMPARE(recent.paths().size(), 2);

    // Another window's additions show when the file menu opens next.
    RecentFiles other;
    QVERIFY(store(other, "/x/new.html\n"));
    emit file.aboutToShow();
    QCOMPARE(captions(menu), QStringList{"&1 /x/new.html"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(menu->actions().size(), 1);
}

void TestRecentFiles::dialogFolder() {
    TempSettingsFolder settings;
    RecentFiles recent;
    QCOMPARE(recent.dialogFolder(QString()), QString()); // untitled, nothing used yet
    QCOMPARE(recent.dialogFolder(QStringLiteral("/w/site/index.html")), QStringLiteral("/w/site"));
    recent.add(QStringLiteral("/last/used/page.html"));
    QCOMPARE(recent.dialogFolder(QString()), QStringLiteral("/last/used"));
    QCOMPARE(recent.dialogFolder(QStringLiteral("/w/site/index.html")), QStringLiteral("/w/site"));
}

QTEST_MAIN(TestRecentFiles)
#include "tst_recent_files.moc"
