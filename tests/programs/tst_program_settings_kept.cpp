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

using editing::FontChoice;
using editing::RichTextBox;

namespace {

const char *const kChildFlag = "--change-and-wait";
const QColor kGreen(0, 128, 0);
const QColor kPurple(128, 0, 128);

FontChoice serif() {
    FontChoice font;
    font.name = QStringLiteral("Noto Serif");
    font.size = 15;
    font.bold = true;
    return font;
}

void trigger(QWidget &window, const char *name) {
    QAction *action = window.findChild<QAction *>(QString::fromLatin1(name));
    if (action)
        action->trigger();
    else
        std::fprintf(stderr, "no command %s\n", name);
}

// The child: one window of the program, one command, then it waits to be killed.
int changeAndWait(QApplication &app, const QString &program, const QString &change) {
    const bool page = program == QLatin1String("pagelark");
    editing::setUpApplication(app, program,
                              page ? QStringLiteral("Pagelark") : QStringLiteral("Quillbeck"));
    ScriptedDialogHost host;
    page_editor::PageProgramState state;
    std::unique_ptr<QMainWindow> window;
    if (page)
        window = std::make_unique<page_editor::Form1>(&FakeBrowser::create, state);
    else
        window = std::make_unique<script_editor::Form1>();
    window->resize(1000, 600);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return 3;
    if (change == QLatin1String("font")) {
        host.expectFont(serif());
        trigger(*window, page ? "mnuFont" : "SetFont");
    } else if (change == QLatin1String("font colour")) {
        host.expectColor(kGreen);
        trigger(*window, page ? "mnuFontColor" : "SetFontCol");
    } else if (change == QLatin1String("back colour")) {
        host.expectColor(kPurple);
        trigger(*window, page ? "mnuBackColor" : "SetBackCol");
    } else if (change == QLatin1String("auto refresh off")) {
        trigger(*window, "mnuOFFAutoRefresh");
    } else if (change == QLatin1String("split in the layout dialog")) {
        host.expectForm(QStringLiteral("Dialog"), [](QDialog &form) {
            auto &dialog = static_cast<page_editor::Dialog &>(form);
            dialog.Slider1->setValue(2);
            dialog.OKButton->click();
            return dialog.result();
        });
        trigger(*window, "GamenKosei");
    } else if (change == QLatin1String("split dragged")) {
        // From the middle to seven tenths of the client area.
        auto *handle = window->findChild<page_editor::SplitHandle *>();
        const QPoint grab(2, 50);
        const int target = window->centralWidget()->width() * 7 / 10;
        const auto at = [&] { return grab + QPoint(target - handle->x(), 0); };
        QTest::mousePress(handle, Qt::LeftButton, {}, grab);
        QTest::mouseMove(handle, at());
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at());
    }
    if (!host.verifyDone())
        return 3;
    std::printf("changed\n");
    std::fflush(stdout);
    return app.exec(); // until killed
}

} // namespace

class TestProgramSettingsKept : public QObject {
    Q_OBJECT
private slots:
    void keptAfterSigkill_data();
    void keptAfterSigkill();
};

void TestProgramSettingsKept::keptAfterSigkill_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("change");
    for (const char *change : {"font", "font colour", "back colour", "auto refresh off",
                               "split in the layout dialog", "split dragged"})
        QTest::addRow("pagelark, %s", change) << "pagelark" << QString::fromLatin1(change);
    for (const char *change : {"font", "font colour", "back colour"})
        QTest::addRow("quillbeck, %s", change) << "quillbeck" << QString::fromLatin1(change);
}

void TestProgramSettingsKept::keptAfterSigkill() {
    QFETCH(QString, program);
    QFETCH(QString, change);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(kChildFlag), program, change});
    QVERIFY(child.waitForStarted());
    QVERIFY2(child.waitForReadyRead(60000), "the program did not make the change");
    QCOMPARE(child.readLine(), QByteArray("changed\n"));
    child.kill(); // SIGKILL
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    // The next start, with the settings folder that process used.
    editing::setSettingsFolder(home.filePath(QStringLiteral("config/") + program));
    editing::setStateFolder(home.filePath(QStringLiteral("data/") + program));
    ScriptedDialogHost host;
    page_editor::PageProgramState state;
    std::unique_ptr<QMainWindow> window;
    RichTextBox *box = nullptr;
    if (program == QLatin1String("pagelark")) {
        auto *page = new page_editor::Form1(&FakeBrowser::create, state);
        window.reset(page);
        box = page->RichTextBox1;
        if (change == QLatin1String("auto refresh off"))
            QVERIFY(page->autoRefreshOff());
    } else {
        auto *script = new script_editor::Form1();
        window.reset(script);
        box = script->RichTextBox1;
        box->setSelStart(0);
        box->setSelLength(1); // the text New made takes the saved font
    }
    if (change == QLatin1String("font")) {
        QCOMPARE(box->SelFontName(), std::optional<QString>(serif().name));
        QCOMPARE(box->SelFontSize(), std::optional<double>(serif().size));
        QCOMPARE(box->SelBold(), std::optional<bool>(true));
    } else if (change == QLatin1String("font colour")) {
        QCOMPARE(box->SelColor(), std::optional(editing::rgbNumber(0, 128, 0)));
    } else if (change == QLatin1String("back colour")) {
        QCOMPARE(box->BackColor(), editing::rgbNumber(128, 0, 128));
    } else if (change == QLatin1String("split in the layout dialog")) {
        QCOMPARE(state.splitValue, qint16(2));
    } else if (change == QLatin1String("split dragged")) {
        QCOMPARE(state.splitValue, qint16(7));
    }
    window.reset();
    editing::setSettingsFolder(QString());
    editing::setStateFolder(QString());
}

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], kChildFlag) == 0)
        return changeAndWait(app, QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]));
    TestProgramSettingsKept test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_program_settings_kept.moc"
