// The state folder keeps copies of the user's pages: its folders and files,
// and the list of recent files, are the user's alone; and what the start
// finds there is outside input: a link in place of a folder is refused,
// only files with the names the program gives are removed, each question
// names its document, and a recovery file too large to open is not read.
#include "editing/disk/settings_folder.h"
#include "editing/disk/state_folder.h"
#include "editing/disk/write_backups.h"
#include "editing/session/recent_files.h"
#include "editing/session/recovery_offer.h"
#include "support/scripted_dialog_host.h"
#include "support/temp_folders.h"
#include "support/temp_settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace editing;

namespace {

const QString kDead = QStringLiteral("1-deadbeef"); // an owner with no lock: not running

mode_t modeOf(const QString &path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool makeFolder(const QString &path, mode_t mode) {
    return ::mkdir(QFile::encodeName(path).constData(), mode) == 0 &&
           ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

void setTime(const QString &path, const QDateTime &when) {
    const timespec times[2] = {{time_t(when.toSecsSinceEpoch()), 0},
                               {time_t(when.toSecsSinceEpoch()), 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

// The folder the state lives in; each subfolder as the program makes it.
QString sub(const char *name) {
    return stateFolder(QString::fromLatin1(name));
}

// A recovery file as a copy that has died would leave it.
QString leaveRecovery(const QByteArray &bytes) {
    const QString file = sub("recovery") + u'/' + kDead + QStringLiteral(".recovery");
    return writeFile(file, bytes) ? file : QString();
}

RecoveryActions recorded(QList<RecoveredDocument> *restored) {
    return {[restored](const RecoveredDocument &d) { *restored << d; },
            [](const QString &) {
                QTest::qFail("a file opened", __FILE__, __LINE__);
                return false;
            }};
}

// The size and limit of a recovery file too large to open, and what is asked of it.
QString tooLargeQuestion(const QString &file) {
    return QStringLiteral("前回の保存されていない編集内容は大きすぎるため復元できません（300 MB）。"
                          "復元できるのは 256 MB までです。\n\n控え：") +
           file +
           QStringLiteral("\nこの控えを削除しますか？「いいえ」を選ぶと控えを残し、"
                          "次回の起動時にもう一度確認します。");
}

// Answers every question No and keeps what it was asked; no test macros, so
// that it may run in a child process.
class AnswersNo : public DialogHost {
public:
    MessageAnswer message(const MessageRequest &request) override {
        texts << request.text;
        return MessageAnswer::No;
    }
    std::optional<QString> file(const FileRequest &) override { return std::nullopt; }
    std::optional<QColor> color(const ColorRequest &) override { return std::nullopt; }
    std::optional<FontChoice> font(const FontRequest &) override { return std::nullopt; }
    bool printer(const PrinterRequest &, QPrinter &) override { return false; }
    int exec(QDialog &) override { return 0; }
    QStringList texts;
};

// The address space this process takes now, from the kernel.
qint64 addressSpaceBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

} // namespace

class TestStateFolder : public QObject {
    Q_OBJECT
private slots:
    void foldersAndFilesArePrivate();
    void wideFoldersNarrowedAtStart();
    void folderLinkRefused_data();
    void folderLinkRefused();
    void onlyOwnFilesRemoved();
    void recoveryQuestionNamesTheDocument_data();
    void recoveryQuestionNamesTheDocument();
    void oversizedRecoveryRefusedUnread();
    void tornWriteOfANameThatIsNoTextComesBackUntitled();
};

// Made where nothing was, with the umask most users have (0644 files, 0755 folders).
void TestStateFolder::foldersAndFilesArePrivate() {
    ::umask(022);
    TempSettingsFolder temp;
    const QString base = temp.statePath() + QStringLiteral("/share/pagelark");
    const QString config = temp.path() + QStringLiteral("/config/pagelark");
    setStateFolder(base);
    setSettingsFolder(config);

    stateOwner(); // the lock
    RecoveryKeeper keeper([] { return RecoveredDocument{QString(), "typed", {}, {}}; });
    keeper.writeNow();
    QVERIFY(!saveWriteBackup("/tmp/page.html", "old bytes", false).isEmpty());
    RecentFiles recent;
    QVERIFY(recent.add(QStringLiteral("/home/user/private.html")));

    for (const QString &folder :
         {temp.statePath() + QStringLiteral("/share"), base, sub("locks"), sub("recovery"),
          sub("backups"), sub("originals"), temp.path() + QStringLiteral("/config"), config})
        QVERIFY2(modeOf(folder) == 0700, qPrintable(folder));
    for (const char *folder : {"locks", "recovery", "backups"}) {
        const QStringList files = entries(sub(folder));
        QCOMPARE(files.size(), 1);
        const QString file = sub(folder) + u'/' + files.first();
        QVERIFY2(modeOf(file) == 0600, qPrintable(file));
    }
    QCOMPARE(modeOf(recent.storePath()), mode_t(0600));
    // A list written wider before is narrowed by its next write.
    QVERIFY(QFile::setPermissions(recent.storePath(), QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(recent.add(QStringLiteral("/home/user/other.html")));
    QCOMPARE(modeOf(recent.storePath()), mode_t(0600));
}

void TestStateFolder::wideFoldersNarrowedAtStart() {
    TempSettingsFolder temp;
    for (const char *name : {"locks", "recovery", "backups", "originals"}) {
        const QString folder = temp.statePath() + u'/' + QLatin1String(name);
        QVERIFY(makeFolder(folder, 0755));
        QVERIFY(writeFile(folder + QStringLiteral("/notes.txt"), "left by a user"));
    }
    ScriptedDialogHost host; // nothing to ask
    offerRecovery(nullptr, RecoveryActions{});
    QVERIFY(host.verifyDone());
    for (const char *name : {"locks", "recovery", "backups", "originals"}) {
        const QString folder = temp.statePath() + u'/' + QLatin1String(name);
        QVERIFY2(modeOf(folder) == 0700, name);
        QCOMPARE(QFile(folder + QStringLiteral("/notes.txt")).size(), qint64(14));
    }
}

void TestStateFolder::folderLinkRefused_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("link"); // else a file stands in its place
    for (const char *name : {"locks", "recovery", "backups", "originals"})
        QTest::newRow(name) << name << true;
    QTest::newRow("a file in place of recovery") << "recovery" << false;
}

// The state a copy that died left is all in the folder the link points to:
// nothing there is read, removed, added or narrowed, and the user is told.
void TestStateFolder::folderLinkRefused() {
    QFETCH(QString, folder);
    QFETCH(bool, link);
    TempSettingsFolder temp;
    TempDocumentFolder elsewhere;
    QVERIFY(::chmod(QFile::encodeName(elsewhere.path()).constData(), 0755) == 0);
    const QString place = temp.statePath() + u'/' + folder;
    if (link) {
        QVERIFY(QFile::link(elsewhere.path(), place));
    } else {
        QVERIFY(writeFile(place, "a file"));
    }
    // Files with the names of a dead copy's state, and one of the user's.
    const QByteArray recovery =
        recoveryBytes({QStringLiteral("/tmp/a.html"), QStringLiteral("typed"), {}, {}});
    const QList<std::pair<QString, QByteArray>> files = {
        {kDead + QStringLiteral(".lock"), ""},
        {kDead + QStringLiteral(".recovery"), recovery},
        {kDead + QStringLiteral("-1.backup"), "in-place backup 2\n/tmp/a.html\nold"},
        {kDead + QStringLiteral("-page.original"), "<p>as opened</p>"},
        {QStringLiteral("mine.txt"), "the user's own"},
    };
    for (const auto &[name, bytes] : files)
        QVERIFY(elsewhere.writeBytes(name, bytes));
    // A dead copy's recovery file in a folder that is one: with the locks
    // refused, nobody can be told to have stopped, and it stays.
    if (folder != QLatin1String("recovery"))
        QVERIFY(!leaveRecovery(recovery).isEmpty());

    ScriptedDialogHost host;
    host.expectMessage(MessageAnswer::Ok, [&](const MessageRequest &r) {
        QCOMPARE(r.text,
                 QStringLiteral("次の場所にはフォルダーではなくシンボリックリンクなどがあるため、"
                                "使用しません（リンク先には何もしません）：\n") +
                     place +
                     QStringLiteral("\n\n保存されていない編集内容の控えなど、この場所を使う機能は、"
                                    "フォルダーに戻すまで働きません。"));
        QCOMPARE(r.buttons, MessageButtons::Ok);
    });
    if (folder != QLatin1String("locks") && folder != QLatin1String("recovery"))
        host.expectMessage(MessageAnswer::No); // the recovery file of the real folder
    QList<RecoveredDocument> restored;
    offerRecovery(nullptr, recorded(&restored));
    // Nor does anything written later go there.
    RecoveryKeeper keeper([] { return RecoveredDocument{QString(), "later", {}, {}}; });
    keeper.writeNow();
    keeper.discard();
    dropWriteBackup(saveWriteBackup("/tmp/b.html", "old", false));
    offerRecovery(nullptr, recorded(&restored)); // told once a run
    QVERIFY(host.verifyDone());
    QVERIFY(restored.isEmpty());
    QVERIFY(stateFolder(folder).isEmpty());
    QCOMPARE(modeOf(elsewhere.path()), mode_t(0755));
    QStringList names;
    for (const auto &[name, bytes] : files) {
        names << name;
        QCOMPARE(elsewhere.readBytes(name), bytes);
    }
    names.sort();
    QCOMPARE(entries(elsewhere.path()), names);
    if (folder == QLatin1String("locks"))
        QCOMPARE(entries(sub("recovery")), QStringList{kDead + QStringLiteral(".recovery")});
}

void TestStateFolder::onlyOwnFilesRemoved() {
    TempSettingsFolder temp;
    // name, what the start does with it
    const struct {
        const char *folder;
        QString name;
        bool removed;
    } files[] = {
        {"originals", kDead + QStringLiteral("-page.original"), true},
        {"originals", QStringLiteral("notes.txt"), false},
        {"originals", QStringLiteral("page.original"), false},
        {"originals", kDead + QStringLiteral("-page.original.bak"), false},
        {"originals", QStringLiteral(".hidden"), false},
        {"recovery", kDead + QStringLiteral(".recovery"), true}, // malformed
        {"recovery", kDead + QStringLiteral(".recovery.old"), false},
        {"recovery", QStringLiteral("notes.txt"), false},
        {"backups", kDead + QStringLiteral("-1.backup.part"), true}, // cut short
        {"backups", kDead + QStringLiteral("-1.backup"), true},      // malformed
        {"backups", kDead + QStringLiteral(".backup"), false},
        {"backups", QStringLiteral("x-1.backup"), false},
        {"locks", kDead + QStringLiteral(".lock"), true},
        {"locks", QStringLiteral("readme"), false},
        {"locks", QStringLiteral("2-DEADBEEF.lock"), false},
    };
    for (const auto &file : files)
        QVERIFY(writeFile(sub(file.folder) + u'/' + file.name, "not a state file"));
    ScriptedDialogHost host; // nothing to ask
    offerRecovery(nullptr, RecoveryActions{});
    QVERIFY(host.verifyDone());
    for (const auto &file : files) {
        const QString path = sub(file.folder) + u'/' + file.name;
        QVERIFY2(QFile::exists(path) != file.removed, qPrintable(path));
    }
}

void TestStateFolder::recoveryQuestionNamesTheDocument_data() {
    QTest::addColumn<QByteArray>("recovery");
    QTest::addColumn<QString>("path"); // the document restored
    QTest::addColumn<QString>("question");
    const QString text = QString(1230, u'a') + QStringLiteral("あいう\n𠮷"); // 1,235 characters
    const QString tail = QStringLiteral("大きさ：1,235 文字\n編集日時：2024/05/01 10:23");
    const QString page = QStringLiteral("/home/user/site/ページ.html");
    const auto bytes = [&](const QString &path) { return recoveryBytes({path, text, {}, {}}); };
    const QString untitled =
        QStringLiteral("前回、無題の文書の保存されていない編集内容があります。復元しますか？\n\n") +
        tail;
    QTest::newRow("a page") << bytes(page) << page
                            << QStringLiteral("前回、「ページ.html」の保存されていない編集内容が"
                                              "あります。復元しますか？\n\nファイル：") +
                                   page + u'\n' + tail;
    QTest::newRow("untitled") << bytes(QString()) << QString() << untitled;
    QTest::newRow("an older recovery file")
        << "recovery 1\npath=" + page.toUtf8() + "\nencoding=UTF-8\n\n" + text.toUtf8() << page
        << QStringLiteral("前回、「ページ.html」の保存されていない編集内容があります。"
                          "復元しますか？\n\nファイル：") +
               page + u'\n' + tail;
    // A path that would show as another name, or names no file exactly: untitled.
    QTest::newRow("a line break in the path")
        << bytes(QStringLiteral("/home/user/a.html\n/etc/passwd")) << QString() << untitled;
    QTest::newRow("a right-to-left override in the path")
        << bytes(QStringLiteral("/home/user/\u202Elmth.exe")) << QString() << untitled;
    QTest::newRow("a relative path") << bytes(QStringLiteral("a.html")) << QString() << untitled;
    QTest::newRow("bytes that are no text")
        << "recovery 2\npath=/home/user/%FF.html\n\n" + text.toUtf8() << QString() << untitled;
}

void TestStateFolder::recoveryQuestionNamesTheDocument() {
    QFETCH(QByteArray, recovery);
    QFETCH(QString, path);
    QFETCH(QString, question);
    TempSettingsFolder temp;
    const QString file = leaveRecovery(recovery);
    QVERIFY(!file.isEmpty());
    setTime(file, QDateTime(QDate(2024, 5, 1), QTime(10, 23, 45)));
    ScriptedDialogHost host;
    host.expectMessage(MessageAnswer::Yes, [&](const MessageRequest &r) {
        QCOMPARE(r.text, question);
        QCOMPARE(r.buttons, MessageButtons::YesNo);
        QCOMPARE(r.icon, MessageIcon::Question);
    });
    QList<RecoveredDocument> restored;
    offerRecovery(nullptr, recorded(&restored));
    QVERIFY(host.verifyDone());
    QCOMPARE(restored.size(), 1);
    QCOMPARE(restored.first().path, path);
    QCOMPARE(restored.first().text.size(), 1236);
    QVERIFY(!QFile::exists(file));
}

// A file over the open limit is refused as an oversized file is, before any
// of it is read: a child that may not take 300 MB more memory asks, and lives.
void TestStateFolder::oversizedRecoveryRefusedUnread() {
    TempSettingsFolder temp;
    const QString file = leaveRecovery(recoveryBytes({QString(), QStringLiteral("x"), {}, {}}));
    QVERIFY(!file.isEmpty());
    QVERIFY(QFile::resize(file, qint64(300) << 20)); // sparse: no disk taken
    const QString question = tooLargeQuestion(file);
    const pid_t child = ::fork();
    if (child == 0) {
        for (const int signal : {SIGABRT, SIGSEGV, SIGBUS})
            ::signal(signal, SIG_DFL); // not the test's crash handler
#if !defined(__SANITIZE_ADDRESS__)
        const qint64 now = addressSpaceBytes();
        const rlimit limit{rlim_t(now + (qint64(128) << 20)), RLIM_INFINITY};
        if (now > 0)
            ::setrlimit(RLIMIT_AS, &limit);
#endif
        // Nothing may leave the child but its exit: no test framework runs in it.
        try {
            AnswersNo answers;
            setDialogHost(&answers);
            bool restored = false;
            offerRecovery(nullptr, {[&](const RecoveredDocument &) { restored = true; }, {}});
            ::_exit(!restored && answers.texts == QStringList{question} ? 0 : 1);
        } catch (...) {
            ::_exit(2); // out of memory: it was read
        }
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status), "the child did not live through the offer");
    QCOMPARE(WEXITSTATUS(status), 0);
    QVERIFY(QFile::exists(file)); // いいえ keeps it

    // The next start asks again; はい deletes it.
    ScriptedDialogHost host;
    host.expectMessage(MessageAnswer::Yes, [&](const MessageRequest &r) {
        QCOMPARE(r.text, question);
        QCOMPARE(r.defaultAnswer, std::optional(MessageAnswer::No));
    });
    QList<RecoveredDocument> restored;
    offerRecovery(nullptr, recorded(&restored));
    QVERIFY(host.verifyDone());
    QVERIFY(restored.isEmpty());
    QVERIFY(!QFile::exists(file));
}

// Which file the old bytes belong to cannot be named: they are offered as
// untitled text, and no file is written.
void TestStateFolder::tornWriteOfANameThatIsNoTextComesBackUntitled() {
    TempSettingsFolder temp;
    TempDocumentFolder docs;
    QVERIFY(docs.writeBytes(QStringLiteral("\uFFFD.html"), "another page"));
    const QByteArray target = QFile::encodeName(docs.path()) + "/\xff.html";
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(saveWriteBackup(target, "<p>old</p>\n", false).isEmpty() ? 1 : 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ScriptedDialogHost host;
    host.expectMessage(MessageAnswer::Yes, [](const MessageRequest &r) {
        QCOMPARE(
            r.text.section(u'\n', 0, 0),
            QStringLiteral("前回、無題の文書の保存されていない編集内容があります。復元しますか？"));
    });
    QList<RecoveredDocument> restored;
    offerRecovery(nullptr, recorded(&restored));
    QVERIFY(host.verifyDone());
    QCOMPARE(restored.size(), 1);
    QCOMPARE(restored.first().path, QString());
    QCOMPARE(restored.first().text, QStringLiteral("<p>old</p>\n"));
    QCOMPARE(docs.readBytes(QStringLiteral("\uFFFD.html")), QByteArray("another page"));
    QVERIFY(entries(sub("backups")).isEmpty());
}

QTEST_MAIN(TestStateFolder)
#include "tst_state_folder.moc"
