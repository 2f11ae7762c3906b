// Writes that leak nothing to other users: the temporary file of an atomic
// write is private from its creation, and a write does not follow another
// user's symbolic link in a shared (world-writable, sticky) folder.
#include "editing/disk/file_io.h"
#include "support/temp_folders.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
#include <vector>

using namespace editing;

namespace {

// Every file the process asks open() to create while recording, with the mode asked for.
struct Created {
    QByteArray path;
    mode_t mode;
};
std::vector<Created> g_created;
bool g_recording = false;

} // namespace

// The process's own open(): records what is created, then asks the kernel as libc would.
extern "C" int open(const char *path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = mode_t(va_arg(args, int));
        va_end(args);
        if (g_recording)
            g_created.push_back({QByteArray(path), mode});
    }
    return int(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

namespace {

mode_t modeOf(const QString &path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

uid_t ownerOf(const QString &path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
}

const uid_t kOtherUser = 65534; // nobody

} // namespace

class TestPrivateWrites : public QObject {
    Q_OBJECT
private slots:
    void temporaryFileIsPrivateFromTheStart_data();
    void temporaryFileIsPrivateFromTheStart();
    void foreignLinkInSharedFolderIsNotFollowed_data();
    void foreignLinkInSharedFolderIsNotFollowed();
};

void TestPrivateWrites::temporaryFileIsPrivateFromTheStart_data() {
    QTest::addColumn<int>("existingMode"); // -1: a new file
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("finalMode");
    QTest::newRow("private page") << 0600 << 022 << 0600;
    QTest::newRow("page for the group") << 0640 << 022 << 0640;
    QTest::newRow("public page") << 0644 << 022 << 0644;
    QTest::newRow("new page") << -1 << 022 << 0644;
    QTest::newRow("new page, private umask") << -1 << 077 << 0600;
    QTest::newRow("new page, group umask") << -1 << 002 << 0664;
}

void TestPrivateWrites::temporaryFileIsPrivateFromTheStart() {
    QFETCH(int, existingMode);
    QFETCH(int, umask);
    QFETCH(int, finalMode);
    TempDocumentFolder docs;
    const QString page = docs.path(QStringLiteral("page.html"));
    if (existingMode >= 0) {
        QVERIFY(docs.writeBytes(QStringLiteral("page.html"), "<p>old</p>"));
        QCOMPARE(::chmod(QFile::encodeName(page).constData(), mode_t(existingMode)), 0);
    }
    const mode_t mask = ::umask(mode_t(umask));
    g_created.clear();
    g_recording = true;
    const WriteResult r = writeFileBytes(page, "<p>new private text</p>");
    g_recording = false;
    ::umask(mask);
    QVERIFY2(r.ok, qPrintable(r.error));

    // One file was made, beside the page, readable by no one else while it is written.
    QCOMPARE(g_created.size(), size_t(1));
    QCOMPARE(QFileInfo(QFile::decodeName(g_created[0].path)).absolutePath(), docs.path());
    QCOMPARE(int(g_created[0].mode), 0600);
    QCOMPARE(int(modeOf(page)), finalMode);
    QCOMPARE(docs.readBytes(QStringLiteral("page.html")), QByteArray("<p>new private text</p>"));
}

void TestPrivateWrites::foreignLinkInSharedFolderIsNotFollowed_data() {
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("folderOfOther");  // the shared folder belongs to the other user
    QTest::addColumn<bool>("linkOfOther");    // the link belongs to the other user
    QTest::addColumn<bool>("throughOwnLink"); // written through a link of ours to that link
    QTest::addColumn<bool>("followed");
    QTest::newRow("our link in a shared folder") << 01777 << false << false << false << true;
    QTest::newRow("another's link in a shared folder") << 01777 << false << true << false << false;
    QTest::newRow("reached through our own link") << 01777 << false << true << true << false;
    QTest::newRow("another's link, folder not sticky") << 0777 << false << true << false << true;
    QTest::newRow("another's link, folder not world-writable")
        << 01755 << false << true << false << true;
    QTest::newRow("the folder owner's link") << 01777 << true << true << false << true;
}

void TestPrivateWrites::foreignLinkInSharedFolderIsNotFollowed() {
    QFETCH(int, folderMode);
    QFETCH(bool, folderOfOther);
    QFETCH(bool, linkOfOther);
    QFETCH(bool, throughOwnLink);
    QFETCH(bool, followed);
    if ((folderOfOther || linkOfOther) && ::geteuid() != 0)
        QSKIP("a link of another user needs root to make");
    TempDocumentFolder docs;
    // Our private file elsewhere, which the planted link points at.
    QVERIFY(docs.writeBytes(QStringLiteral("home/private.html"), "<p>mine</p>"));
    QVERIFY(QDir().mkpath(docs.path(QStringLiteral("shared"))));
    const QByteArray shared = QFile::encodeName(docs.path(QStringLiteral("shared")));
    const QString link = docs.path(QStringLiteral("shared/page.html"));
    QVERIFY(QFile::link(docs.path(QStringLiteral("home/private.html")), link));
    if (linkOfOther)
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), kOtherUser, kOtherUser), 0);
    if (folderOfOther)
        QCOMPARE(::chown(shared.constData(), kOtherUser, kOtherUser), 0);
    QCOMPARE(::chmod(shared.constData(), mode_t(folderMode)), 0);
    QString written = link;
    if (throughOwnLink) {
        written = docs.path(QStringLiteral("home/shortcut.html"));
        QVERIFY(QFile::link(link, written));
    }

    const WriteResult r = writeFileBytes(written, "<p>overwritten</p>");
    QCOMPARE(r.ok, followed);
    QCOMPARE(docs.readBytes(QStringLiteral("home/private.html")),
             QByteArray(followed ? "<p>overwritten</p>" : "<p>mine</p>"));
    if (!followed)
        QCOMPARE(r.error,
                 QStringLiteral("共有フォルダーにある他のユーザーのシンボリックリンクなので、"
                                "たどって書き込みません"));
    // The link itself stays as it was.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ownerOf(link), linkOfOther ? kOtherUser : ::geteuid());
    ::chmod(shared.constData(), 0755);
}

QTEST_GUILESS_MAIN(TestPrivateWrites)
#include "tst_private_writes.moc"
