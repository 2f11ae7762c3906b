// A setting changed by a command is kept by a process that is then killed
// (SIGKILL: no close, no settings save): the next start has it. The test
// runs itself as the program's process, with its own settings folder, makes
// the change there through the window's commands, and kills it.
#include "../page_editor/fake_browser.h"
#include "editing/app/app_setup.h"
#include "editing/dialogs/dialog_host.h"
#include "editing/disk/settings_folder.h"
#include "editing/disk/state_folder.h"
#include "editing/text/rich_text_box.h"
#include "page_editor/form1.h"
#include "page_editor/layout/layout_dialog.h"
#include "page_editor/layout/split_handle.h"
#include "script_editor/form1.h"
#include "support/scripted_dialog_host.h"
#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <vector>

using editing::FontChoice;
using editing::RichTextBox;

namespace {

// As the first argument this makes main() act as the child; the program and the name of the change
// must follow it.
const char *const kChildFlag = "--change-and-wait";
const QColor kGreen(0, 128, 0);
const QColor kPurple(128, 0, 128);

// Used both as the answer to the font dialog in the child and as the expected value in the parent,
// so the two sides cannot drift apart.
FontChoice serif() {
    FontChoice font;
    font.name = QStringLiteral("Noto Serif");
    font.size = 15;
    font.bold = true;
    return font;
}

// Finds the action by its object name. This runs in the child, outside any QtTest function, so a
// missing name is printed rather than checked with QVERIFY; the parent forwards the child's
// standard error.
void trigger(QWidget &window, const char *name) {
    QAction *action = window.findChild<QAction *>(QString::fromLatin1(name));
    if (action)
        action->trigger();
    else
        std::fprintf(stderr, "no command %s\n", name);
}

// One setting changed in one program: how the child makes the change through
// the window's own item or control, and what the next start finds.
struct SettingChange {
    // Also picks the window class in both processes and names the subfolder in which the parent
    // looks for the settings.
    const char *program; // "pagelark" or "quillbeck"
    // Sent to the child on its command line. Program and name together are the lookup key, so the
    // pair must be unique in the list.
    const char *name;
    // Runs in the child, while check runs in the parent. The two share no memory: whatever check
    // finds must have come through the files on disk.
    std::function<void(QMainWindow &window, ScriptedDialogHost &host)> make;
    // A failing QCOMPARE in here returns from this function only, so the caller still goes on to
    // its clean-up.
    std::function<void(QMainWindow &window, RichTextBox &box,
                       const page_editor::PageProgramState &state)>
        check;
};

} // namespace

// The macro specialises a Qt template and has to stand at global scope, which is why the unnamed
// namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(const SettingChange *)

namespace {

// Each program's font and colour items, under its own names.
void addAppearanceChanges(std::vector<SettingChange> &changes, const char *program,
                          const char *font, const char *fontColour, const char *backColour) {
    // The lambdas and the entry copy the pointers, not the characters. Names passed in must
    // outlive the static list, as string literals do.
    changes.push_back({program, "font",
                       [font](QMainWindow &window, ScriptedDialogHost &host) {
                           // The answer is queued before the command is triggered, because the
                           // dialog is asked for while the command runs.
                           host.expectFont(serif());
                           trigger(window, font);
                       },
                       [](QMainWindow &, RichTextBox &box, const page_editor::PageProgramState &) {
                           QCOMPARE(box.SelFontName(), std::optional<QString>(serif().name));
                           QCOMPARE(box.SelFontSize(), std::optional<double>(serif().size));
                           QCOMPARE(box.SelBold(), std::optional<bool>(true));
                       }});
    changes.push_back({program, "font colour",
                       [fontColour](QMainWindow &window, ScriptedDialogHost &host) {
                           host.expectColor(kGreen);
                           trigger(window, fontColour);
                       },
                       [](QMainWindow &, RichTextBox &box, const page_editor::PageProgramState &) {
                           QCOMPARE(box.SelColor(), std::optional(editing::rgbNumber(0, 128, 0)));
                       }});
    changes.push_back({program, "back colour",
                       [backColour](QMainWindow &window, ScriptedDialogHost &host) {
                           host.expectColor(kPurple);
                           trigger(window, backColour);
                       },
                       [](QMainWindow &, RichTextBox &box, const page_editor::PageProgramState &) {
                           QCOMPARE(box.BackColor(), editing::rgbNumber(128, 0, 128));
                       }});
}

// Built once, on the first call, and not changed afterwards. Test rows keep pointers to its
// elements, so adding entries later could move them and leave those pointers dangling.
const std::vector<SettingChange> &settingChanges() {
    static const std::vector<SettingChange> changes = [] {
        std::vector<SettingChange> list;
        addAppearanceChanges(list, "pagelark", "mnuFont", "mnuFontColor", "mnuBackColor");
        list.push_back(
            {"pagelark", "auto refresh off",
             [](QMainWindow &window, ScriptedDialogHost &) {
                 trigger(window, "mnuOFFAutoRefresh");
             },
             [](QMainWindow &window, RichTextBox &, const page_editor::PageProgramState &) {
                 // The cast holds because "pagelark" entries are run with a page_editor::Form1 in
                 // both processes.
                 QVERIFY(static_cast<page_editor::Form1 &>(window).autoRefreshOff());
             }});
        list.push_back(
            {"pagelark", "split in the layout dialog",
             [](QMainWindow &window, ScriptedDialogHost &host) {
                 host.expectForm(QStringLiteral("Dialog"), [](QDialog &form) {
                     auto &dialog = static_cast<page_editor::Dialog &>(form);
                     dialog.Slider1->setValue(2);
                     dialog.OKButton->click();
                     return dialog.result();
                 });
                 trigger(window, "GamenKosei");
             },
             [](QMainWindow &, RichTextBox &, const page_editor::PageProgramState &state) {
                 QCOMPARE(state.splitValue, qint16(2));
             }});
        list.push_back(
            {"pagelark", "split dragged",
             [](QMainWindow &window, ScriptedDialogHost &) {
                 // From the middle to seven tenths of the client area.
                 auto *handle = window.findChild<page_editor::SplitHandle *>();
                 const QPoint grab(2, 50);
                 // Multiplying before dividing keeps the tenths in whole numbers: a width of 1000
                 // gives 700.
                 const int target = window.centralWidget()->width() * 7 / 10;
                 // Mouse positions are relative to the handle, which may move during the drag, so
                 // the point is worked out again for each event. With the target at 700, a handle
                 // at 500 gives x = 202; once the handle is at 700 it gives x = 2.
                 const auto at = [&] { return grab + QPoint(target - handle->x(), 0); };
                 QTest::mousePress(handle, Qt::LeftButton, {}, grab);
                 QTest::mouseMove(handle, at());
                 QTest::mouseRelease(handle, Qt::LeftButton, {}, at());
             },
             [](QMainWindow &, RichTextBox &, const page_editor::PageProgramState &state) {
                 QCOMPARE(state.splitValue, qint16(7));
             }});
        addAppearanceChanges(list, "quillbeck", "SetFont", "SetFontCol", "SetBackCol");
        return list;
    }();
    return changes;
}

// Returns null when no entry has both the program and the name; the child then ends with 3.
const SettingChange *settingChange(const QString &program, const QString &name) {
    for (const SettingChange &change : settingChanges()) {
        if (program == QLatin1String(change.program) && name == QLatin1String(change.name))
            return &change;
    }
    return nullptr;
}

// The child: one window of the program, one command, then it waits to be killed.
int changeAndWait(QApplication &app, const QString &program, const QString &name) {
    // Each early return 3 comes before "changed" is printed, so the parent sees a failed set-up as
    // a missing line.
    const SettingChange *change = settingChange(program, name);
    if (!change)
        return 3;
    const bool page = program == QLatin1String("pagelark");
    editing::setUpApplication(app, program,
                              page ? QStringLiteral("Pagelark") : QStringLiteral("Quillbeck"));
    ScriptedDialogHost host;
    // Declared before the window so that it is destroyed after it.
    page_editor::PageProgramState state;
    std::unique_ptr<QMainWindow> window;
    if (page)
        window = std::make_unique<page_editor::Form1>(&FakeBrowser::create, state);
    else
        window = std::make_unique<script_editor::Form1>();
    // The window is sized and shown before the change is made, since the split drag reads the
    // laid-out width and the handle's position.
    window->resize(1000, 600);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return 3;
    change->make(*window, host);
    if (!host.verifyDone())
        return 3;
    std::printf("changed\n");
    // Standard output is a pipe here and therefore buffered. Without the flush the line would stay
    // in this process while exec() runs, and the parent would wait in vain.
    std::fflush(stdout);
    return app.exec(); // until killed
}

} // namespace

// Each row makes its change in a child process, kills the child, then builds the same program's
// window in this process on the folders the child left behind.
class TestProgramSettingsKept : public QObject {
    Q_OBJECT
private slots:
    void keptAfterSigkill_data();
    void keptAfterSigkill();
};

void TestProgramSettingsKept::keptAfterSigkill_data() {
    QTest::addColumn<const SettingChange *>("change");
    // The loop variable must stay a reference: the address of a copy would be dead by the time the
    // row runs.
    for (const SettingChange &change : settingChanges())
        QTest::addRow("%s, %s", change.program, change.name) << &change;
}

void TestProgramSettingsKept::keptAfterSigkill() {
    QFETCH(const SettingChange *, change);
    const QString program = QLatin1String(change->program);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These variables keep the child's settings, data and cache inside the temporary folder, away
    // from the user's own, and offscreen lets it show a window without a display.
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(env);
    // Only standard output stays in the pipe, so a warning on standard error cannot be taken for
    // the "changed" line.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(kChildFlag), program, QLatin1String(change->name)});
    QVERIFY(child.waitForStarted());
    // This also fails as soon as the child ends without output, not just after the full minute.
    QVERIFY2(child.waitForReadyRead(60000), "the program did not make the change");
    QCOMPARE(child.readLine(), QByteArray("changed\n"));
    child.kill(); // SIGKILL
    QVERIFY(child.waitForFinished(20000));
    // CrashExit shows that the signal ended the child, not a normal exit that could have saved the
    // settings on its way.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    // The next start, with the settings folder that process used.
    editing::setSettingsFolder(home.filePath(QStringLiteral("config/") + program));
    editing::setStateFolder(home.filePath(QStringLiteral("data/") + program));
    ScriptedDialogHost host;
    page_editor::PageProgramState state;
    std::unique_ptr<QMainWindow> window;
    RichTextBox *box = nullptr;
    if (program == QLatin1String("pagelark")) {
        // The typed pointer is needed to reach RichTextBox1; the window variable takes over
        // ownership on the next line.
        auto *page = new page_editor::Form1(&FakeBrowser::create, state);
        window.reset(page);
        box = page->RichTextBox1;
    } else {
        auto *script = new script_editor::Form1();
        window.reset(script);
        box = script->RichTextBox1;
        box->setSelStart(0);
        box->setSelLength(1); // the text New made takes the saved font
    }
    change->check(*window, *box, state);
    // The window goes while the temporary folders are still set, so anything it writes while being
    // destroyed lands there.
    window.reset();
    editing::setSettingsFolder(QString());
    editing::setStateFolder(QString());
}

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    // Any other argument list falls through to QtTest, so its usual options keep working.
    if (argc == 4 && qstrcmp(argv[1], kChildFlag) == 0)
        return changeAndWait(app, QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]));
    TestProgramSettingsKept test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_program_settings_kept.moc"
