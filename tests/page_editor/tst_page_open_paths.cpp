// Every way a file reaches the window without the open dialog: the command
// line, a drop on either pane, the recent files; and where the file dialogs start.
#include "editing/session/recent_files.h"
#include "page_editor/editing_program.h"
#include "page_fixture.h"
#include "support/command_line_file.h"
#include "support/drop_events.h"
#include "support/replacing_text.h"
#include <QDir>
#include <QMenu>
#include <functional>

using editing::MessageAnswer;

// A row's command that replaces the source with other.
using ReplacingCommand = std::function<void(PageFixture &, const QString &other, bool replaces)>;
// Needed for QTest::addColumn and QFETCH, which carry the function inside a QVariant.
Q_DECLARE_METATYPE(ReplacingCommand)
// What a row makes of the source before Open, and the dialogs Open then shows
// with their answers.
using SourceState = std::function<void(PageFixture &)>;
using OpenDialogs = std::function<void(ScriptedDialogHost &)>;
Q_DECLARE_METATYPE(SourceState)
Q_DECLARE_METATYPE(OpenDialogs)

namespace {

// Compared in full with the message, so a change of wording in the program has to be repeated
// here.
const QString kReadFailed =
    QStringLiteral("ファイルの読み取りに失敗しました！"
                   "そのような名前のファイルは存在しない可能性があります！");
// documentPath() returns this caption as long as the window has no file, which is why the tests
// compare a path with it.
const QString kUntitled = QString::fromUtf8(page_editor::kUntitledCaption);

// Scripts one read failure and has to be called before the action that causes it. The check runs
// when the message comes up, and each further failure needs its own call.
void expectReadFailed(ScriptedDialogHost &host) {
    host.expectMessage(MessageAnswer::Ok, [](const editing::MessageRequest &r) {
        QCOMPARE(r.text, kReadFailed);
        QCOMPARE(r.buttons, editing::MessageButtons::Ok);
    });
}

// Like the browser engine's inner widget: takes every drag for itself.
class TakesDrops : public QWidget {
public:
    // Without accepting drops the widget would be passed over by Qt, and the drag would go to an
    // ancestor instead.
    explicit TakesDrops(QWidget *parent) : QWidget(parent) { setAcceptDrops(true); }
    void dragEnterEvent(QDragEnterEvent *event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent *event) override { event->acceptProposedAction(); }
    // Accepts the drop and opens nothing. Qt offers a drag to the innermost willing widget first,
    // so a file dropped here opens only if the window catches the event before this widget gets
    // it.
    void dropEvent(QDropEvent *event) override { event->acceptProposedAction(); }
};

// Builds a new RecentFiles for each call, so the tests compare the stored list and not one that a
// window holds in memory.
QStringList recentPaths() {
    return editing::RecentFiles().paths();
}

} // namespace

// Each test scripts its dialogs in the fixture's host before the step that raises them, then lets
// verifyDone() confirm that all of them came up.
class TestPageOpenPaths : public QObject {
    Q_OBJECT
private slots:
    void openFileAsOpenDoes();
    void missingFileLeavesTheWindowAsItWas();
    void nameThatIsNoTextOpensNoOtherFile();
    void droppedFileOpens_data();
    void droppedFileOpens();
    void droppedTextIsInserted();
    void recentFilesReopenAndForgetMissingOnes();
    void dialogsStartInTheDocumentsFolder();
    void replacingUntitledTextAsksFirst_data();
    void replacingUntitledTextAsksFirst();
    void askedOnlyForTextNotOnDisk_data();
    void askedOnlyForTextNotOnDisk();
};

// Opens without a dialog and then checks what the open dialog's way would also leave: path,
// decoded text, one navigation of the preview, and the entry in the recent files.
void TestPageOpenPaths::openFileAsOpenDoes() {
    PageFixture f;
    f.start();
    // Shift_JIS bytes: decoded as Open decodes them.
    QVERIFY(
        f.docs.writeBytes(QStringLiteral("sjis.html"),
                          QByteArray("<p>\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\x8e\x9a</p>")));
    const QString path = f.docs.path(QStringLiteral("sjis.html"));
    QVERIFY(f.form->openFile(path));
    QCOMPARE(f.form->documentPath(), path);
    QCOMPARE(f.box().Text(), QStringLiteral("<p>日本語の文字</p>"));
    // Compared as a whole list, so loading the page a second time would fail as well.
    QCOMPARE(f.browser().navigations, QStringList{path});
    QVERIFY(!f.loadGuard());
    QCOMPARE(recentPaths(), QStringList{path});
    // Typing now writes that file, in its own encoding.
    f.box().setSelStart(f.box().Text().size());
    // With nothing selected, setSelText inserts at the caret. The character is the two bytes 8E 9A
    // in Shift_JIS, and they must follow the old bytes with none of those changed.
    f.box().setSelText(QStringLiteral("字"));
    QCOMPARE(f.docs.readBytes(QStringLiteral("sjis.html")),
             QByteArray("<p>\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\x8e\x9a</p>\x8e\x9a"));
}

// The failure has to be found before anything is replaced: title, text, preview and recent files
// are compared with their state before the call.
void TestPageOpenPaths::missingFileLeavesTheWindowAsItWas() {
    PageFixture f;
    f.start();
    const QString before = f.box().Text();
    expectReadFailed(f.host);
    QVERIFY(!f.form->openFile(f.docs.path(QStringLiteral("missing.html"))));
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.form->documentPath(), kUntitled);
    QCOMPARE(f.box().Text(), before);
    QVERIFY(f.browser().navigations.isEmpty());
    QVERIFY(recentPaths().isEmpty());
    // A folder is no file either.
    expectReadFailed(f.host);
    // path() without a name is the documents folder itself, which exists, so a mere test for
    // existence would let it through.
    QVERIFY(!f.form->openFile(f.docs.path()));
    QCOMPARE(f.form->documentPath(), kUntitled);
}

// pagelark $'\xff\xfe.html' beside a file whose name is that text.
void TestPageOpenPaths::nameThatIsNoTextOpensNoOtherFile() {
    PageFixture f;
    f.start();
    // Neither byte of the name is valid UTF-8, and a lossy decoding turns each into U+FFFD. This
    // is the exact name that such a decoding would produce, so a program that decodes first and
    // opens afterwards would end up with this file.
    const QString decoy = QStringLiteral("\uFFFD\uFFFD.html");
    QVERIFY(f.docs.writeBytes(decoy, "<p>another page</p>"));
    expectReadFailed(f.host);
    QVERIFY(!f.form->openFile(commandLineFile("\xff\xfe.html", f.docs.path())));
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.form->documentPath(), kUntitled);
    QVERIFY(f.browser().navigations.isEmpty());
    QVERIFY(recentPaths().isEmpty());
    // Typing is tried too: had the window taken over the decoy's path in spite of the message, the
    // preview's write would now change that file.
    f.typeSlowly(QStringLiteral("typed"));
    QCOMPARE(f.docs.readBytes(decoy), QByteArray("<p>another page</p>"));
}

void TestPageOpenPaths::droppedFileOpens_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("text pane") << "text";
    QTest::newRow("preview") << "preview";
    QTest::newRow("inside the preview, made after the window") << "preview child";
}

// One file is dropped on the widget the row names, followed by one that does not exist, which must
// leave the first one open.
void TestPageOpenPaths::droppedFileOpens() {
    QFETCH(QString, where);
    PageFixture f;
    f.start();
    // A scroll area gets its drops on the viewport, not on the outer widget.
    QWidget *target = f.box().viewport();
    // The last case nests a drop-taking widget two levels below the preview after the window was
    // set up, so handling the widgets present at start is not enough. The preview owns both new
    // widgets through their parent.
    if (where == QLatin1String("preview"))
        target = &f.browser();
    else if (where == QLatin1String("preview child"))
        target = new TakesDrops(new QWidget(&f.browser()));
    QVERIFY(f.docs.writeBytes(QStringLiteral("dropped.html"), "<p>dropped</p>"));
    const QString path = f.docs.path(QStringLiteral("dropped.html"));
    QVERIFY(dropFileOn(target, path));
    // Polled, because the file may be opened from the event loop after the drop itself has
    // returned.
    QTRY_COMPARE(f.form->documentPath(), path);
    QCOMPARE(f.box().Text(), QStringLiteral("<p>dropped</p>"));
    QCOMPARE(f.browser().navigations, QStringList{path});
    QCOMPARE(recentPaths(), QStringList{path});

    // A dropped file that is gone: the open failure message, nothing else changes.
    expectReadFailed(f.host);
    QVERIFY(dropFileOn(target, f.docs.path(QStringLiteral("gone.html"))));
    // No message came up earlier in this test, so a count of one means that the failure has been
    // reported.
    QTRY_COMPARE(f.host.shown().size(), 1);
    QCOMPARE(f.form->documentPath(), path);
    QCOMPARE(f.box().Text(), QStringLiteral("<p>dropped</p>"));
}

void TestPageOpenPaths::droppedTextIsInserted() {
    PageFixture f;
    f.start();
    f.showSized(800, 600);
    // Emptied so that the dropped markup is the whole text afterwards, wherever in the pane it
    // lands.
    f.box().setText(QString());
    QVERIFY(dropTextOn(f.box().viewport(), QStringLiteral("<b>太字</b>")));
    QCOMPARE(f.box().Text(), QStringLiteral("<b>太字</b>"));
    QCOMPARE(f.form->documentPath(), kUntitled);
    // A web address is text, not a file to open.
    QMimeData link;
    // The data offers both a URL and plain text, as a browser does. The URL is not a local file,
    // so the text has to win.
    link.setUrls({QUrl(QStringLiteral("https://example.org/"))});
    link.setText(QStringLiteral("https://example.org/"));
    dropOn(f.box().viewport(), link);
    // Gives an open that was queued by mistake the chance to run before the path is checked.
    QCoreApplication::processEvents();
    QVERIFY(f.box().Text().contains(QStringLiteral("https://example.org/")));
    QCOMPARE(f.form->documentPath(), kUntitled);
}

// The list runs from the latest file to the oldest: after a and then b it is b, a. Opening an
// entry moves it to the front, and one that cannot be read is dropped.
void TestPageOpenPaths::recentFilesReopenAndForgetMissingOnes() {
    PageFixture f;
    f.start();
    f.openDocument(QStringLiteral("a.html"), "<p>a</p>");
    f.openDocument(QStringLiteral("b.html"), "<p>b</p>");
    const QString a = f.docs.path(QStringLiteral("a.html"));
    const QString b = f.docs.path(QStringLiteral("b.html"));
    QMenu *file = f.form->findChild<QMenu *>(QStringLiteral("mnuFile"));
    // The submenu is brought up to date when the File menu is about to open; the test emits the
    // signal because no menu is really shown.
    emit file->aboutToShow();
    auto *menu = f.form->findChild<QMenu *>(QStringLiteral("mnuRecentFiles"));
    QVERIFY(menu && menu->isEnabled());
    QCOMPARE(menu->actions().size(), 2);
    // The ampersand makes the number the entry's access key; the full path follows it.
    QCOMPARE(menu->actions().at(0)->text(), "&1 " + b);

    // Entry 2 is a, and opening it turns the list into a, b.
    f.trigger("mnuRecentFile2");
    QCOMPARE(f.form->documentPath(), a);
    QCOMPARE(f.box().Text(), QStringLiteral("<p>a</p>"));
    QCOMPARE(f.browser().navigations.last(), a);
    QCOMPARE(recentPaths(), (QStringList{a, b}));

    // A file gone since: the open failure message, and it leaves the list.
    QVERIFY(QFile::remove(b));
    // aboutToShow is not emitted again before this trigger, so entry 2 must already stand for b,
    // as the changed list has it.
    expectReadFailed(f.host);
    f.trigger("mnuRecentFile2");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.form->documentPath(), a);
    QCOMPARE(recentPaths(), QStringList{a});
    emit file->aboutToShow();
    QCOMPARE(menu->actions().size(), 1);
}

// Each dialog is answered with no file, as if cancelled, so the window stays as it is and just the
// requested folder and name are checked.
void TestPageOpenPaths::dialogsStartInTheDocumentsFolder() {
    PageFixture f;
    f.start();
    // Untitled, nothing used yet: wherever the dialog starts by itself.
    f.host.expectFile(std::nullopt,
                      [](const editing::FileRequest &r) { QCOMPARE(r.initialFolder, QString()); });
    f.trigger("FileOpen");
    f.openDocument(QStringLiteral("site/index.html"), "<p>x</p>");
    const QString site = f.docs.path(QStringLiteral("site"));
    // Both commands start beside the open document, and both get its full path as the proposed
    // name.
    for (const char *command : {"FileOpen", "FileSaveAs"}) {
        f.host.expectFile(std::nullopt, [&](const editing::FileRequest &r) {
            QCOMPARE(r.initialFolder, site);
            QCOMPARE(r.initialName, f.docs.path(QStringLiteral("site/index.html")));
        });
        f.trigger(command);
    }
    QVERIFY(f.host.verifyDone());
    // A window started later is untitled: the folder last used.
    page_editor::PageProgramState state;
    // It has its own state and no document, so the folder can only come from what the first window
    // stored.
    page_editor::Form1 second(&FakeBrowser::create, state);
    f.host.expectFile(std::nullopt,
                      [&](const editing::FileRequest &r) { QCOMPARE(r.initialFolder, site); });
    // Triggered on the second window directly, as the fixture's trigger() serves its own. The same
    // scripted host answers the dialogs of both.
    second.findChild<QAction *>(QStringLiteral("FileOpen"))->trigger();
    QVERIFY(f.host.verifyDone());
}

// Every command that replaces the source, over untitled text (typed, or
// restored at start before the command line's file opens), and each answer.
void TestPageOpenPaths::replacingUntitledTextAsksFirst_data() {
    // The commands are New, Open, a drop, a recent file and openFile(). They carry no names here,
    // so the helper knows them by position and their order has to match it. The helper also adds
    // the columns restored, untitledAfter and answerName, which the test fetches.
    addReplacingCommandRows<ReplacingCommand>({
        [](PageFixture &f, const QString &, bool replaces) {
            // This second question comes only once the first lets New go on. Scripted for a
            // cancelled replacement, it would stay unanswered and fail verifyDone().
            if (replaces)
                f.host.expectMessage(MessageAnswer::Cancel); // no template: an empty page
            f.trigger("FileNew");
        },
        [](PageFixture &f, const QString &other, bool replaces) {
            // The dialog that picks the file is not reached when the user keeps the text.
            if (replaces)
                f.host.expectFile(other);
            f.trigger("FileOpen");
        },
        [](PageFixture &f, const QString &other, bool) {
            // The drop is accepted in either case; the question about the text may follow later,
            // so the row waits until all scripted dialogs are used up.
            QVERIFY(dropFileOn(f.box().viewport(), other));
            QTRY_COMPARE(f.host.pending(), 0);
        },
        [](PageFixture &f, const QString &other, bool) {
            // Adding the file puts it at the front of the list, which makes it entry 1 once the
            // menu is refreshed.
            QVERIFY(editing::RecentFiles().add(other));
            emit f.form->findChild<QMenu *>(QStringLiteral("mnuFile"))->aboutToShow();
            f.trigger("mnuRecentFile1");
        },
        [](PageFixture &f, const QString &other, bool replaces) {
            // The return value tells the caller whether the file was opened, so it is false after
            // a cancelled question.
            QCOMPARE(f.form->openFile(other), replaces);
        },
    });
}

// Dialogs are scripted in the order in which they appear: the question about the text, Save As if
// it is answered Yes, then whatever the command itself asks.
void TestPageOpenPaths::replacingUntitledTextAsksFirst() {
    QFETCH(ReplacingCommand, command);
    QFETCH(bool, restored);
    QFETCH(bool, untitledAfter);
    QFETCH(QString, answerName);
    const MessageAnswer answer = replacingAnswer(answerName);
    PageFixture f;
    const QString mine = QStringLiteral("<p>not on disk</p>");
    // The recovery file has to exist before the window starts, as it would after a crash.
    if (restored)
        leaveRecovery(QString(), mine);
    f.start();
    f.showSized(800, 600);
    QVERIFY(f.docs.writeBytes(QStringLiteral("other.html"), "<p>other</p>"));
    const QString other = f.docs.path(QStringLiteral("other.html"));
    if (restored) {
        f.host.expectMessage(MessageAnswer::Yes); // the offer at start
        f.form->offerRecovery();
    } else {
        f.box().setText(mine);
    }
    QCOMPARE(f.box().Text(), mine);

    expectUnsavedQuestion(f.host, answer);
    const QString saved = f.docs.path(QStringLiteral("saved.html"));
    if (answer == MessageAnswer::Yes)
        f.host.expectFile(saved); // untitled: Save As
    // Yes and No both go on to replace the text, and they differ in whether it is saved first;
    // Cancel alone keeps it.
    const bool replaces = answer != MessageAnswer::Cancel;
    command(f, other, replaces);
    // A failed check inside the command leaves only that lambda, so the test has to stop by itself
    // here.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(f.host.verifyDone());

    if (answer == MessageAnswer::Yes)
        QCOMPARE(f.docs.readBytes(QStringLiteral("saved.html")), mine.toUtf8());
    if (!replaces) {
        QCOMPARE(f.box().Text(), mine);
        QCOMPARE(f.form->documentPath(), kUntitled);
    } else if (untitledAfter) {
        // After New without a template the source is entirely empty, without the single blank the
        // window starts with.
        QCOMPARE(f.box().Text(), QString());
        QCOMPARE(f.form->documentPath(), kUntitled);
    } else {
        QCOMPARE(f.box().Text(), QStringLiteral("<p>other</p>"));
        QCOMPARE(f.form->documentPath(), other);
    }
}

// A row pairs a way to bring the source into some state with the dialogs that Open must then show.
void TestPageOpenPaths::askedOnlyForTextNotOnDisk_data() {
    QTest::addColumn<SourceState>("state");
    QTest::addColumn<OpenDialogs>("dialogs"); // what Open shows, answered
    // Shift_JIS, which holds no euro sign: typing one makes the write fail.
    const auto openAndType = [](const char *typed, bool refreshOff = false) {
        return SourceState([typed, refreshOff](PageFixture &f) {
            f.openDocument(QStringLiteral("a.html"), "<p>\x93\xfa\x96\x7b</p>");
            if (refreshOff)
                f.trigger("mnuOFFAutoRefresh");
            f.box().setSelText(QString::fromUtf8(typed));
        });
    };
    // Open goes straight to its file dialog, which is cancelled. In the other case the question
    // comes first, and its Cancel ends the command before any file dialog.
    const OpenDialogs notAsked = [](ScriptedDialogHost &host) { host.expectFile(std::nullopt); };
    const OpenDialogs asked = [](ScriptedDialogHost &host) {
        expectUnsavedQuestion(host, MessageAnswer::Cancel);
    };
    QTest::newRow("as started: one blank") << SourceState([](PageFixture &) {}) << notAsked;
    // White space alone does not count as text that could be lost, even though it differs from the
    // content at start.
    QTest::newRow("untitled, only blanks typed")
        << SourceState([](PageFixture &f) { f.box().setText(QStringLiteral(" \n\t ")); })
        << notAsked;
    // Each change is written to the page as it is typed, so nothing is left to ask about. The next
    // two rows take this away, one by switching the writes off and one by making them fail.
    QTest::newRow("page open, every change written") << openAndType("x") << notAsked;
    QTest::newRow("page open, auto refresh off") << openAndType("x", true) << asked;
    QTest::newRow("page open, the write failed") << openAndType("€") << asked;
    // No file dialog is scripted for this row: a failed save must stop Open, or the text would be
    // lost in spite of the answer.
    QTest::newRow("page open, the write failed, answered save")
        << openAndType("€") << OpenDialogs([](ScriptedDialogHost &host) {
               // The save says why it failed, and the text stays.
               expectUnsavedQuestion(host, MessageAnswer::Yes);
               host.expectMessage(MessageAnswer::Ok, [](const editing::MessageRequest &r) {
                   QVERIFY(r.text.startsWith(QStringLiteral("ファイルの書き込みに失敗しました！")));
               });
           });
}

void TestPageOpenPaths::askedOnlyForTextNotOnDisk() {
    QFETCH(SourceState, state);
    QFETCH(OpenDialogs, dialogs);
    PageFixture f;
    f.start();
    state(f);
    // Taken after the state is set up; each row ends in a cancel or a failed save, so Open must
    // leave exactly this text.
    const QString text = f.box().Text();
    dialogs(f.host);
    f.trigger("FileOpen");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.box().Text(), text);
}

// Runs the class under a QApplication, which its widgets and menus need; the moc file below
// belongs to the class above and has to stay after it.
QTEST_MAIN(TestPageOpenPaths)
#include "tst_page_open_paths.moc"
