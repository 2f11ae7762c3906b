// The common dialog control over the scripted host, the scripted host's own
// reporting, and the real host's Qt dialogs.
#include "editing/app/app_setup.h"
#include "editing/dialogs/common_dialog.h"
#include "editing/dialogs/qt_dialog_host.h"
#include "support/scripted_dialog_host.h"
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <memory>

using namespace editing;

// Test columns hold their values by metatype, and realMessageBox_data uses both enumerations as
// column types. The macro specialises a global Qt template, so it stands outside any namespace.
Q_DECLARE_METATYPE(MessageButtons)
Q_DECLARE_METATYPE(MessageAnswer)

namespace {

// Description and patterns alternate, separated by '|', with ';' between the patterns of one
// entry: two entries here. The brackets inside the descriptions are full-width characters, so they
// are plain text to Qt, which reads patterns from ASCII brackets. The filter, request and real
// dialog tests share this string.
const QString kPageFilter =
    QStringLiteral("HTMLファイル（*.html,*.htm）|*.html;*.htm|すべてのファイル（*.*）|*.*");

// Runs act on a modal window of type W once it is up; the caller then enters
// the dialog's own event loop. A window left open by a failed check, or a
// different window left up too long, is rejected so that the test ends.
template <typename W> void whenShown(std::function<void(W *)> act) {
    // Call this before the dialog is opened: the opening call blocks in its own event loop, and
    // the timer fires from inside that loop. The caller's locals may be captured by reference as
    // long as the blocking call returns before they go out of scope.
    auto *timer = new QTimer(qApp);
    // The lambda captures by value and its call operator is const, so a plain int could not count
    // across ticks. The shared pointer is copied while the count behind it stays one.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        if (W *window = qobject_cast<W *>(modal)) {
            // Stopped before act runs, because act may spin an event loop itself, by waiting for a
            // model or by raising a second dialog. A timer still running would then enter act a
            // second time on the same window.
            timer->stop();
            timer->deleteLater();
            // Goes null if act leads to the window being destroyed, so the check after act does
            // not touch a dead pointer.
            QPointer<W> guard(window);
            act(window);
            // A failed QVERIFY or QCOMPARE inside act returns from the lambda alone. The dialog
            // would stay up and the blocking call behind it would not return, so the window is
            // rejected here.
            if (guard && guard->isVisible() && QTest::currentTestFailed())
                guard->reject();
        } else if (++*tries > 500) {
            // Reached on the 501st tick without a W, which is about five seconds at 10 ms a tick.
            // If no modal window is up at all the cast gives null and only the watching ends.
            timer->stop();
            timer->deleteLater();
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        }
    });
    // Ticks are delivered only while an event loop runs, so code that runs between arming and
    // opening the dialog uses up no tries.
    timer->start(10);
}

} // namespace

// Checks dialogs at three levels. The first tests set properties on a CommonDialog, let a
// ScriptedDialogHost answer, and compare the request the host recorded and the properties
// afterwards. The next ones test the scripted host itself, including the failures it reports. The
// real* tests hand requests straight to a QtDialogHost and drive the Qt widgets from callbacks
// armed beforehand. Qt Test runs initTestCase first, and its Japanese texts are needed by later
// tests; each *_data slot supplies the rows for the slot of the same name.
class TestCommonDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Comes before the start-up call, so that standard locations looked up from then on are
        // Qt's test folders and not the user's own.
        QStandardPaths::setTestModeEnabled(true);
        // The programs' own start-up: Qt's Japanese texts and the title.
        QVERIFY(setUpApplication(*qobject_cast<QApplication *>(qApp), QStringLiteral("pagelark"),
                                 QStringLiteral("Pagelark")));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("pagelark"));
        // The realMessageBox rows without a title of their own expect this text as the window
        // title.
        QCOMPARE(programTitle(), QStringLiteral("Pagelark"));
    }

    // --- Filter strings ---

    void filters_data() {
        // Each row gives a filter string and the list of Qt name filters that must come out, one
        // per entry, in the same order.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        // The description is kept whole and the patterns are appended in ASCII brackets with
        // spaces between them, so "*.html;*.htm" ends up as " (*.html *.htm)". The pattern "*.*"
        // becomes "*", which also matches names without a dot.
        QTest::newRow("page editor")
            << kPageFilter
            << QStringList{QStringLiteral("HTMLファイル（*.html,*.htm） (*.html *.htm)"),
                           QStringLiteral("すべてのファイル（*.*） (*)")};
        QTest::newRow("script editor")
            << QStringLiteral(
                   "Java Script ファイル （*.js）|*.js|すべての種類のファイル （*.*）|*.*")
            << QStringList{QStringLiteral("Java Script ファイル （*.js） (*.js)"),
                           QStringLiteral("すべての種類のファイル （*.*） (*)")};
        QTest::newRow("one entry")
            << QStringLiteral("すべての種類のファイル （*.*）|*.*")
            << QStringList{QStringLiteral("すべての種類のファイル （*.*） (*)")};
        // An empty filter string gives an empty list, not a list with one empty entry.
        QTest::newRow("none") << QString() << QStringList();
        // The pattern part splits at ';' into " *.txt ", an empty piece and "*.log". The blanks
        // are trimmed and the empty piece is dropped, which leaves two patterns.
        QTest::newRow("blanks and empty patterns")
            << QStringLiteral("Text| *.txt ;;*.log")
            << QStringList{QStringLiteral("Text (*.txt *.log)")};
        // With no '|' there are no patterns to take, and the entry then matches every file.
        QTest::newRow("description without patterns")
            << QStringLiteral("Text") << QStringList{QStringLiteral("Text (*)")};
        // With nothing before the '|' the bare pattern serves as the filter, without brackets
        // around it.
        QTest::newRow("no description")
            << QStringLiteral("|*.txt") << QStringList{QStringLiteral("*.txt")};
    }
    void filters() {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(CommonDialog::qtFilters(filter), expected);
    }

    // --- Open and save over the scripted host ---

    void openAndSaveRequests() {
        // Constructing the scripted host installs it as the current dialog host for its lifetime,
        // so it has to exist before a Show call. Each expect call queues the answer to one dialog,
        // and the matching last call returns the request that dialog made.
        ScriptedDialogHost host;
        QWidget owner;
        CommonDialog dialog(&owner);
        dialog.DefaultExt = QStringLiteral("html");
        dialog.Filter = kPageFilter;

        host.expectFile(QStringLiteral("/docs/a.html"));
        QVERIFY(dialog.ShowOpen());
        QCOMPARE(dialog.FileName, QStringLiteral("/docs/a.html"));
        // A copy, so these checks keep looking at the open request whatever the host records
        // later.
        const FileRequest open = host.lastFile();
        QCOMPARE(open.save, false);
        QCOMPARE(open.owner, &owner);
        QCOMPARE(open.title, QString());
        QCOMPARE(open.initialName, QString()); // empty at first
        QCOMPARE(open.filters, CommonDialog::qtFilters(kPageFilter));

        // The name last chosen on this control presets the next dialog.
        host.expectFile(QStringLiteral("/docs/b.html"));
        QVERIFY(dialog.ShowSave());
        QCOMPARE(host.lastFile().save, true);
        QCOMPARE(host.lastFile().initialName, QStringLiteral("/docs/a.html"));
        // The control passes its DefaultExt on with the request, so a real dialog can complete the
        // name itself; defaultExtension covers the completion done when the answer carries no
        // extension.
        QCOMPARE(host.lastFile().defaultSuffix, QStringLiteral("html"));
        QCOMPARE(dialog.FileName, QStringLiteral("/docs/b.html"));

        // ... but not a dialog of another control.
        CommonDialog other(&owner);
        // An empty optional stands for a cancelled dialog, and the Show call then returns false.
        host.expectFile(std::nullopt);
        QVERIFY(!other.ShowOpen());
        QCOMPARE(host.lastFile().initialName, QString());
        // Fails if an expected dialog was not shown, so a Show call that skipped its dialog would
        // be noticed here.
        QVERIFY(host.verifyDone());
    }

    void cancelLeavesFileName_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }
    // A proposed name goes into the request as the preset and must survive a cancel unchanged, for
    // open and save alike.
    void cancelLeavesFileName() {
        QFETCH(bool, save);
        ScriptedDialogHost host;
        CommonDialog dialog(nullptr);
        dialog.DefaultExt = QStringLiteral("js");
        dialog.FileName = QStringLiteral("/docs/proposed.js");
        // Even with this set, a cancel is reported by the false return value alone; the test
        // expects nothing else to happen.
        dialog.CancelError = true;
        host.expectFile(std::nullopt);
        QCOMPARE(save ? dialog.ShowSave() : dialog.ShowOpen(), false);
        QCOMPARE(dialog.FileName, QStringLiteral("/docs/proposed.js"));
        QCOMPARE(host.lastFile().initialName, QStringLiteral("/docs/proposed.js"));
    }

    // A save adds the default extension when the file name has no dot of its own. An open adds it
    // only when the chosen name does not exist as it stands, as the last two rows show.
    void defaultExtension_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("defaultExt");
        QTest::addColumn<QString>("chosen"); // relative: inside a temporary folder
        QTest::addColumn<QString>("expected");
        QTest::newRow("save, no extension") << true << "html"
                                            << "page"
                                            << "page.html";
        // Only the last path part is examined: the dot in "a.b" belongs to the folder, so "c"
        // still counts as a name without an extension and becomes "c.html".
        QTest::newRow("save, dot in a folder name") << true << "html"
                                                    << "a.b/c"
                                                    << "a.b/c.html";
        QTest::newRow("save, own extension") << true << "html"
                                             << "page.htm"
                                             << "page.htm";
        // A dot at the end or at the start of the name is enough to leave it alone: neither "c."
        // nor ".profile" gains an extension.
        QTest::newRow("save, trailing dot kept") << true << "html"
                                                 << "c."
                                                 << "c.";
        QTest::newRow("save, hidden name") << true << "js"
                                           << ".profile"
                                           << ".profile";
        // A leading dot in the default extension is not doubled: ".js" and "s" give "s.js", not
        // "s..js".
        QTest::newRow("save, extension given with a dot") << true << ".js"
                                                          << "s"
                                                          << "s.js";
        QTest::newRow("save, no default extension") << true << ""
                                                    << "notes"
                                                    << "notes";
        QTest::newRow("open, name not there") << false << "html"
                                              << "new"
                                              << "new.html";
        QTest::newRow("open, existing file without extension") << false << "html"
                                                               << "README"
                                                               << "README";
    }
    void defaultExtension() {
        QFETCH(bool, save);
        QFETCH(QString, defaultExt);
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        // Holds a file called README for the row that opens an existing name. The folder "a.b" is
        // not created, so the save row for it depends on the text of the path alone.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile existing(dir.filePath(QStringLiteral("README")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();

        ScriptedDialogHost host;
        CommonDialog dialog(nullptr);
        dialog.DefaultExt = defaultExt;
        // The answer is an absolute path inside the temporary folder, so whether a name exists
        // does not depend on the working directory.
        host.expectFile(dir.filePath(chosen));
        QVERIFY(save ? dialog.ShowSave() : dialog.ShowOpen());
        QCOMPARE(dialog.FileName, dir.filePath(expected));
    }

    // A title left over from a print dialog must not appear on the file dialog that follows, while
    // a title assigned after that must. The save is cancelled and its result ignored, since only
    // the recorded request matters.
    void printerTitleIsNotTheNextFileDialogs() {
        ScriptedDialogHost host;
        CommonDialog dialog(nullptr);
        dialog.DialogTitle = QStringLiteral("印刷");
        dialog.Flags = cdl::PrintReturnDc | cdl::PrintNoPageNums;
        host.expectPrinter(false);
        QVERIFY(!dialog.ShowPrinter());
        QCOMPARE(host.lastPrinter().title, QStringLiteral("印刷"));
        host.expectFile(std::nullopt);
        dialog.ShowSave();
        QCOMPARE(host.lastFile().title, QString());

        // A title set for a file dialog is that dialog's.
        dialog.DialogTitle = QStringLiteral("設定ファイルのインポート");
        host.expectFile(std::nullopt);
        dialog.ShowOpen();
        QCOMPARE(host.lastFile().title, QStringLiteral("設定ファイルのインポート"));
    }

    // --- Colour, font and printer ---

    void colorInAndOut_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("customColors");
        // ColorPreventFullOpen is what turns the custom colours off; the second row leaves it out
        // and expects them to be offered.
        QTest::newRow("no custom colours")
            << (cdl::ColorPreventFullOpen | cdl::ColorRgbInit) << false;
        QTest::newRow("custom colours") << cdl::ColorRgbInit << true;
    }
    // Checks both directions of the conversion between colour numbers and QColor. The three
    // components differ from one another, so swapping red and blue would show up.
    void colorInAndOut() {
        QFETCH(int, flags);
        QFETCH(bool, customColors);
        ScriptedDialogHost host;
        CommonDialog dialog(nullptr);
        dialog.Flags = flags;
        dialog.Color = rgbNumber(1, 2, 3);
        host.expectColor(QColor(10, 20, 30));
        QVERIFY(dialog.ShowColor());
        QCOMPARE(host.lastColor().initial, QColor(1, 2, 3));
        QCOMPARE(host.lastColor().customColors, customColors);
        QCOMPARE(dialog.Color, rgbNumber(10, 20, 30));

        // After a cancel the colour stays at the one accepted before, not at the one the test
        // first assigned.
        host.expectColor(std::nullopt);
        QVERIFY(!dialog.ShowColor());
        QCOMPARE(dialog.Color, rgbNumber(10, 20, 30));
    }

    // A system colour number has no RGB parts of its own, so the control has to look it up in the
    // owner's palette. The unusual Base colour set here proves that this widget's palette is used
    // and not the application's.
    void systemColorStartsOnOwnersPalette() {
        ScriptedDialogHost host;
        QWidget owner;
        QPalette palette = owner.palette();
        palette.setColor(QPalette::Base, QColor(200, 100, 50));
        owner.setPalette(palette);
        CommonDialog dialog(&owner);
        dialog.Color = kSystemWindowBackground;
        // The answer equals the starting colour, as when the user just presses OK. Even then the
        // property must change from the system number to the RGB one.
        host.expectColor(QColor(200, 100, 50));
        QVERIFY(dialog.ShowColor());
        QCOMPARE(host.lastColor().initial, QColor(200, 100, 50));
        // What comes back is an RGB number, never the system colour again.
        QCOMPARE(dialog.Color, rgbNumber(200, 100, 50));
    }

    // Bold, italic and size all differ between the preset and the answer, so a property that was
    // not copied, or was copied from its neighbour, is caught.
    void fontInAndOut() {
        ScriptedDialogHost host;
        CommonDialog dialog(nullptr);
        dialog.Flags = cdl::FontsPrinter;
        dialog.FontName = QStringLiteral("ＭＳ Ｐゴシック");
        // A half point size, so that rounding to whole points anywhere on the way to the request
        // would fail the comparison below.
        dialog.FontSize = 10.5;
        dialog.FontBold = true;
        dialog.FontItalic = false;
        host.expectFont(FontChoice{QStringLiteral("Noto Sans CJK JP"), 12, false, true});
        QVERIFY(dialog.ShowFont());
        const FontChoice initial = host.lastFont().initial;
        QCOMPARE(initial.name, QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(initial.size, 10.5);
        QCOMPARE(initial.bold, true);
        QCOMPARE(initial.italic, false);
        QCOMPARE(dialog.FontName, QStringLiteral("Noto Sans CJK JP"));
        QCOMPARE(dialog.FontSize, 12.0);
        QCOMPARE(dialog.FontBold, false);
        QCOMPARE(dialog.FontItalic, true);

        host.expectFont(std::nullopt);
        QVERIFY(!dialog.ShowFont());
        QCOMPARE(dialog.FontName, QStringLiteral("Noto Sans CJK JP"));
        QCOMPARE(dialog.FontSize, 12.0);
        QCOMPARE(dialog.FontItalic, true);
    }

    // PrintSelection decides whether the selection is preset, and PrintNoPageNums switches the
    // page range off. With flags 0 neither is set, so the range is offered and nothing is preset.
    void printerFlags_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("selectionPreset");
        QTest::addColumn<bool>("pageRange");
        QTest::newRow("264: all, no page range")
            << (cdl::PrintReturnDc | cdl::PrintNoPageNums) << false << false;
        QTest::newRow("265: selection, no page range")
            << (cdl::PrintReturnDc | cdl::PrintNoPageNums | cdl::PrintSelection) << true << false;
        QTest::newRow("0: all, page range") << 0 << false << true;
    }
    void printerFlags() {
        QFETCH(int, flags);
        QFETCH(bool, selectionPreset);
        QFETCH(bool, pageRange);
        QTemporaryDir dir;
        ScriptedDialogHost host;
        CommonDialog dialog(nullptr);
        dialog.DialogTitle = QStringLiteral("印刷");
        dialog.Flags = flags;
        // The path makes the scripted host direct the accepted printer to a PDF file, which is how
        // the checks below recognise the printer that hDC hands out.
        host.expectPrinter(true, dir.filePath(QStringLiteral("out.pdf")));
        QVERIFY(dialog.ShowPrinter());
        QCOMPARE(host.lastPrinter().title, QStringLiteral("印刷"));
        QCOMPARE(host.lastPrinter().selectionPreset, selectionPreset);
        QCOMPARE(host.lastPrinter().pageRange, pageRange);
        // Checked before the pointer is used: a failed QVERIFY leaves the test, so the lines after
        // it cannot dereference null.
        QVERIFY(dialog.hDC());
        QCOMPARE(dialog.hDC()->outputFormat(), QPrinter::PdfFormat);
        QCOMPARE(dialog.hDC()->outputFileName(), dir.filePath(QStringLiteral("out.pdf")));
    }

    // Once a dialog was accepted, a later cancelled one must leave the same printer object in
    // place, so a pointer taken from hDC in between stays good. The test paints nothing; the path
    // is merely a setting of the printer.
    void printerIsReused() {
        ScriptedDialogHost host;
        CommonDialog dialog(nullptr);
        host.expectPrinter(true, QStringLiteral("/tmp/one.pdf"));
        QVERIFY(dialog.ShowPrinter());
        QPrinter *first = dialog.hDC();
        host.expectPrinter(false);
        QVERIFY(!dialog.ShowPrinter());
        QCOMPARE(dialog.hDC(), first);
    }

    // --- The scripted host reports what the script did not expect ---

    void scriptedHostReportsUnexpectedDialogs() {
        ScriptedDialogHost host;
        // The expected failure is used up by the next check Qt Test sees, which must be the one
        // the host makes inside showMessage. If the host stayed silent, the surrounding QCOMPARE
        // would count as an unexpected pass and fail the test.
        QEXPECT_FAIL("", "nothing queued", Continue);
        QCOMPARE(showMessage(nullptr, QStringLiteral("x"), MessageButtons::YesNo),
                 MessageAnswer::No); // answered as Escape would be
        QCOMPARE(host.failures().size(), 1);

        // A message box arrives while a file dialog is next in the queue. The host reports the
        // mismatch, answers Cancel as Escape would, and leaves the queued file dialog where it is.
        host.expectFile(std::nullopt);
        QEXPECT_FAIL("", "a file dialog was queued", Continue);
        QCOMPARE(showMessage(nullptr, QStringLiteral("y"), MessageButtons::YesNoCancel),
                 MessageAnswer::Cancel);
        QCOMPARE(host.pending(), 1); // the file dialog is still expected
        QCOMPARE(host.messages().size(), 2);
        QCOMPARE(host.lastMessage().text, QStringLiteral("y"));

        // Queued behind the cancelled file dialog from above, so ShowOpen has to run first to take
        // that entry off. Only then does the Yes meet the OK box, where the host reports it and
        // answers Ok instead.
        host.expectMessage(MessageAnswer::Yes); // not a button of an OK box
        CommonDialog dialog(nullptr);
        QVERIFY(!dialog.ShowOpen());
        QEXPECT_FAIL("", "Yes is no button of an OK box", Continue);
        QCOMPARE(showMessage(nullptr, QStringLiteral("z")), MessageAnswer::Ok);

        // Forms are matched by object name. This one is frmRe while frmFind is queued, so the host
        // reports it and returns Rejected without running the queued script.
        QDialog form;
        form.setObjectName(QStringLiteral("frmRe"));
        host.expectForm(QStringLiteral("frmFind"),
                        [](QDialog &) { return int(QDialog::Accepted); });
        QEXPECT_FAIL("", "another form was queued", Continue);
        QCOMPARE(dialogHost().exec(form), int(QDialog::Rejected));
        QCOMPARE(host.forms(), QStringList{QStringLiteral("frmRe")});

        // The leftover frmFind is reported inside verifyDone, which uses up this expectation. The
        // result is kept in a variable and checked afterwards as an ordinary value.
        QEXPECT_FAIL("", "frmFind was never shown", Continue);
        const bool done = host.verifyDone();
        QVERIFY(!done);
        // verifyDone also empties the queue after reporting what was left in it.
        QCOMPARE(host.pending(), 0);
        // One each for the messages x, y and z, one for frmRe, and one for frmFind left in the
        // queue. The file dialog matched its entry and adds none.
        QCOMPARE(host.failures().size(), 5);
        // Unexpected dialogs are listed too, in the order they came up. The extra brackets around
        // the list keep the QCOMPARE macro from splitting it at its commas.
        QCOMPARE(host.shown(),
                 (QStringList{QStringLiteral("message: x"), QStringLiteral("message: y"),
                              QStringLiteral("file: open"), QStringLiteral("message: z"),
                              QStringLiteral("form: frmRe")}));
    }

    // The script stands in for the user: the host shows the form, runs the script on it, and
    // returns what the script returns. Widgets are found by object name, so they need their names
    // before exec.
    void scriptedFormRunsTheScript() {
        ScriptedDialogHost host;
        QDialog form;
        form.setObjectName(QStringLiteral("frmFind"));
        auto *text = new QLineEdit(&form);
        text->setObjectName(QStringLiteral("Text"));
        auto *ok = new QPushButton(QStringLiteral("次を検索(&N)"), &form);
        ok->setObjectName(QStringLiteral("Command1"));
        // click() calls accept directly, so by the time the script reads result() the form has
        // already been accepted and hidden.
        connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
        bool visibleWhileRun = false;
        host.expectForm(QStringLiteral("frmFind"), [&](QDialog &shown) {
            visibleWhileRun = shown.isVisible();
            shown.findChild<QLineEdit *>(QStringLiteral("Text"))->setText(QStringLiteral("abc"));
            shown.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
            return shown.result();
        });
        QCOMPARE(dialogHost().exec(form), int(QDialog::Accepted));
        QVERIFY(visibleWhileRun);
        QVERIFY(!form.isVisible());
        QCOMPARE(text->text(), QStringLiteral("abc"));

        // A form the script leaves open is closed with the script's result.
        host.expectForm(QStringLiteral("frmFind"),
                        [](QDialog &) { return int(QDialog::Rejected); });
        QCOMPARE(dialogHost().exec(form), int(QDialog::Rejected));
        QVERIFY(!form.isVisible());
        QVERIFY(host.verifyDone());
    }

    void scriptedHostInstallsItself() {
        // The address is compared, since what matters is that the very same host is back after the
        // inner scope ends, not merely another one of the same type.
        DialogHost *real = &dialogHost();
        {
            ScriptedDialogHost host;
            QCOMPARE(&dialogHost(), static_cast<DialogHost *>(&host));
        }
        QCOMPARE(&dialogHost(), real);
        QVERIFY(dynamic_cast<QtDialogHost *>(&dialogHost()));
    }

    // --- The real host ---

    void realMessageBox_data() {
        // Every row describes one request, the box it must produce, the button pressed on it and
        // the answer expected back.
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<MessageIcon>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttonTexts");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<int>("press"); // a standard button, or 0 for Escape
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("defaultButton"); // 0: the request names none
        const QStringList yesNoCancel{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)"),
                                      QStringLiteral("キャンセル")};
        QTest::newRow("close prompt, No")
            << MessageButtons::YesNoCancel << MessageIcon::Question << QString() << yesNoCancel
            << "Pagelark" << int(QMessageBox::No) << MessageAnswer::No << QString() << 0;
        // Escape means Cancel where there is a Cancel button. The next row has none, and there
        // Escape must count as No.
        QTest::newRow("close prompt, Escape")
            << MessageButtons::YesNoCancel << MessageIcon::Question << QString() << yesNoCancel
            << "Pagelark" << 0 << MessageAnswer::Cancel << QString() << 0;
        QTest::newRow("question, Escape")
            << MessageButtons::YesNo << MessageIcon::Question << QString()
            << QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")} << "Pagelark"
            << 0 << MessageAnswer::No << QString() << 0;
        // The default is No but Yes is pressed, so an answer taken from the default instead of the
        // click would fail.
        QTest::newRow("question, No by default")
            << MessageButtons::YesNo << MessageIcon::Question << QString()
            << QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")} << "Pagelark"
            << int(QMessageBox::Yes) << MessageAnswer::Yes << QString() << int(QMessageBox::No);
        QTest::newRow("notice with a title")
            << MessageButtons::Ok << MessageIcon::None << QStringLiteral("エラー")
            << QStringList{QStringLiteral("OK")} << "エラー" << int(QMessageBox::Ok)
            << MessageAnswer::Ok << QString() << 0;
        // Reached from the keyboard alone: each button has its key.
        QTest::newRow("changed elsewhere, with the path in the details")
            << MessageButtons::ReloadOverwriteCancel << MessageIcon::Question << QString()
            << QStringList{QStringLiteral("再読み込み(&R)"), QStringLiteral("上書き(&O)"),
                           QStringLiteral("キャンセル"), QStringLiteral("詳細を表示...")}
            << "Pagelark" << int(QMessageBox::Cancel) << MessageAnswer::Cancel
            << "/home/someone/site/index.html" << 0;
    }
    void realMessageBox() {
        QFETCH(MessageButtons, buttons);
        QFETCH(MessageIcon, icon);
        QFETCH(QString, title);
        QFETCH(QStringList, buttonTexts);
        QFETCH(QString, shownTitle);
        QFETCH(int, press);
        QFETCH(MessageAnswer, answer);
        QFETCH(QString, detail);
        QFETCH(int, defaultButton);
        // Contains a tag on purpose: a box that guessed the format would draw bold text instead of
        // the characters given here.
        const QString text = QStringLiteral("<b>保存</b>しますか？");
        bool seen = false;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            // The checks live in the callback, so a host that opened no box would skip them all;
            // this flag turns that case into a failure after the call.
            seen = true;
            QStringList texts;
            for (QAbstractButton *button : box->buttons())
                texts << button->text();
            texts.sort();
            // A sorted copy, because the order of the buttons is not part of this test.
            // buttonTexts itself stays unsorted, as its first entry names the default button
            // below.
            QStringList expected = buttonTexts;
            expected.sort();
            QCOMPARE(texts, expected);
            QCOMPARE(box->windowTitle(), shownTitle);
            QCOMPARE(box->text(), text);
            QCOMPARE(box->textFormat(), Qt::PlainText); // the markup is shown as written
            QCOMPARE(box->icon(),
                     icon == MessageIcon::Question ? QMessageBox::Question : QMessageBox::NoIcon);
            QCOMPARE(box->detailedText(), detail);
            if (buttons == MessageButtons::ReloadOverwriteCancel) {
                // For this set of buttons the default is compared by text: it must be the first
                // one listed, the reload button.
                QCOMPARE(box->defaultButton()->text(), buttonTexts.first());
            } else {
                // A default named by the row wins; otherwise an OK box starts on Ok and the others
                // on Yes. The row "question, No by default" therefore expects No, the plain
                // question Yes.
                const QMessageBox::StandardButton firstChoice =
                    defaultButton                   ? QMessageBox::StandardButton(defaultButton)
                    : buttons == MessageButtons::Ok ? QMessageBox::Ok
                                                    : QMessageBox::Yes;
                // defaultButton() returns a QPushButton pointer and button() a QAbstractButton
                // pointer, and QCOMPARE wants one type for both sides.
                QCOMPARE(static_cast<QAbstractButton *>(box->defaultButton()),
                         box->button(firstChoice));
            }
            if (press)
                box->button(QMessageBox::StandardButton(press))->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        QtDialogHost host;
        MessageRequest request;
        request.text = text;
        request.title = title;
        request.buttons = buttons;
        request.icon = icon;
        request.detail = detail;
        // No is the one default the rows name; with 0 the request keeps its own initial value and
        // the host chooses.
        if (defaultButton == QMessageBox::No)
            request.defaultAnswer = MessageAnswer::No;
        const MessageAnswer got = host.message(request);
        QVERIFY(seen);
        QCOMPARE(got, answer);
    }

    void realSaveDialog() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Has to exist before the second half of the test, where saving over it must raise the
        // question.
        QFile existing(dir.filePath(QStringLiteral("exists.html")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        FileRequest request;
        request.save = true;
        request.filters = CommonDialog::qtFilters(kPageFilter);
        request.initialName = dir.filePath(QStringLiteral("old.html"));
        request.defaultSuffix = QStringLiteral("html");
        QtDialogHost host;

        // The name is preset, Qt's own title shows, a name without an
        // extension gets the default one.
        bool seen = false;
        whenShown<QFileDialog>([&](QFileDialog *dialog) {
            seen = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("名前を付けて保存"));
            QCOMPARE(dialog->nameFilters(), request.filters);
            // Both sides are made canonical, since the temporary folder may be reached through a
            // symbolic link and the two spellings would then differ.
            QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
            // This is the name field of Qt's own widget dialog. Finding it also shows that the
            // host does not use a native dialog, which would have no such child.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            QCOMPARE(name->text(), QStringLiteral("old.html"));
            name->setText(QStringLiteral("page"));
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept is protected
        });
        const std::optional<QString> chosen = host.file(request);
        QVERIFY(seen);
        QVERIFY(chosen);
        QCOMPARE(QFileInfo(*chosen).fileName(), QStringLiteral("page.html"));

        // Replacing an existing file is confirmed first.
        bool asked = false;
        whenShown<QFileDialog>([&](QFileDialog *dialog) {
            // Armed before accept(), because accept() opens the question and waits in it. The
            // inner watcher is what answers No and lets accept() return.
            whenShown<QMessageBox>([&](QMessageBox *box) {
                asked = true;
                box->button(QMessageBox::No)->click();
            });
            // Typed without an extension: the default suffix makes it "exists.html", and only then
            // does it collide with the file created above.
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                ->setText(QStringLiteral("exists"));
            static_cast<QDialog *>(dialog)->accept(); // refused: the dialog stays open
            QVERIFY(dialog->isVisible());
            dialog->reject();
        });
        QVERIFY(!host.file(request));
        QVERIFY(asked);
    }

    // The start folder wins over the folder of the name last chosen; the name stays.
    void realDialogStartsInTheGivenFolder() {
        QTemporaryDir last;
        QTemporaryDir start;
        QVERIFY(last.isValid() && start.isValid());
        // Open and save are both tried, as the preset name and the start folder have to be
        // combined in each. The file old.html is not created, so its name must show even though it
        // exists in neither folder.
        for (bool save : {false, true}) {
            FileRequest request;
            request.save = save;
            request.initialName = last.filePath(QStringLiteral("old.html"));
            request.initialFolder = start.path();
            QtDialogHost host;
            bool seen = false;
            whenShown<QFileDialog>([&](QFileDialog *dialog) {
                seen = true;
                QCOMPARE(QDir(dialog->directory()).canonicalPath(),
                         QDir(start.path()).canonicalPath());
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                QCOMPARE(name->text(), QStringLiteral("old.html"));
                dialog->reject();
            });
            QVERIFY(!host.file(request));
            QVERIFY(seen);
        }
    }

    // What the dialog lists is shown whole: the size, type and date columns,
    // the places, and each file type once (its description names its patterns).
    void realOpenDialogShowsItsTextsWhole() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Qt keeps the column widths a file dialog was left with: none here.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QFile page(dir.filePath(
            QStringLiteral("a-page-with-the-rather-long-name-people-give-their-pages-2026.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        // 41500 bytes divided by 1024 is about 40.53, which gives a size text with two decimals.
        // Together with the long file name it puts the column widths under pressure.
        page.write(QByteArray(41500, 'x')); // "40.53 KiB"
        page.close();
        FileRequest request;
        request.filters = CommonDialog::qtFilters(kPageFilter);
        request.initialFolder = dir.path();
        request.initialName = page.fileName(); // as for the document open
        QtDialogHost host;
        bool seen = false;
        whenShown<QFileDialog>([&](QFileDialog *dialog) {
            seen = true;
            auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
            QVERIFY(view);
            // The file model fills in the background, so the row is not there at once. Measuring
            // an empty view would ask for no width and prove nothing.
            QVERIFY(
                QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 1; }));
            // Lets events already posted by the new row, such as layout and resizing, be handled
            // before the widths are read.
            QCoreApplication::processEvents();
            const QAbstractItemView *items = view; // its size hints are public there
            // Column 0, the file name, is left out: the check covers the columns after it, each of
            // which must be at least as wide as its contents ask for.
            for (int column = 1; column < view->header()->count(); ++column)
                QVERIFY2(view->header()->sectionSize(column) >= items->sizeHintForColumn(column),
                         qPrintable(view->model()->headerData(column, Qt::Horizontal).toString()));
            auto *places = dialog->findChild<QListView *>(QStringLiteral("sidebar"));
            QVERIFY(places);
            QVERIFY(places->viewport()->width() >= places->sizeHintForColumn(0));
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            QVERIFY(types);
            // The filter itself ends in " (*.html *.htm)". The box must show the description
            // without that tail, as the patterns are already written in it.
            QCOMPARE(types->itemText(0), QStringLiteral("HTMLファイル（*.html,*.htm）"));
            dialog->reject();
        });
        QVERIFY(!host.file(request));
        QVERIFY(seen);
    }

    void realOpenDialogTitle() {
        FileRequest request;
        // An explicit title replaces the one Qt supplies, which realSaveDialog checks with an
        // empty title.
        request.title = QStringLiteral("設定ファイルのインポート");
        QtDialogHost host;
        QString shownTitle;
        whenShown<QFileDialog>([&](QFileDialog *dialog) {
            shownTitle = dialog->windowTitle();
            dialog->reject();
        });
        QVERIFY(!host.file(request));
        QCOMPARE(shownTitle, QStringLiteral("設定ファイルのインポート"));
    }

    void realFolderDialog() {
        QTemporaryDir start;
        QVERIFY(start.isValid());
        FileRequest request;
        // Asks for a folder instead of a file; the checks see it as the dialog's Directory mode. A
        // cancel gives an empty optional here too.
        request.folder = true;
        request.initialFolder = start.path();
        QtDialogHost host;
        bool seen = false;
        whenShown<QFileDialog>([&](QFileDialog *dialog) {
            seen = true;
            QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
            QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(start.path()).canonicalPath());
            dialog->reject();
        });
        QVERIFY(!host.file(request));
        QVERIFY(seen);
    }

    // A page's dialog waits beside the window: no window is modal while it is up.
    void realPageDialog() {
        QWidget window;
        window.show();
        QtDialogHost host;
        PageDialogRequest request;
        request.owner = &window;
        request.kind = PageDialogKind::Prompt;
        request.text = QStringLiteral("<b>お名前</b>は？");
        request.value = QStringLiteral("なし");
        request.silence = QStringLiteral("このページのダイアログを表示しない");
        // Runs act on the page dialog once it is up, from the dialog's own wait.
        const auto whenPageDialog = [&window](std::function<void(QDialog *)> act) {
            // whenShown looks for the active modal window and would not find this dialog, so it is
            // searched for as a child of the window. The zero timer fires once the host waits in
            // its event loop, and act is copied because the timer outlives this call.
            QTimer::singleShot(0, &window, [&window, act] {
                QDialog *dialog = nullptr;
                // Keeps processing events until the dialog exists and is visible, or the macro's
                // time limit is reached. The name is matched exactly, as the window may have other
                // children.
                QTRY_VERIFY((dialog = window.findChild<QDialog *>(QStringLiteral("PageDialog"))) &&
                            dialog->isVisible());
                act(dialog);
            });
        };
        bool seen = false;
        whenPageDialog([&](QDialog *dialog) {
            seen = true;
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
            QCOMPARE(dialog->parentWidget(), &window);
            auto *text = dialog->findChild<QLabel *>();
            QVERIFY(text);
            QCOMPARE(text->text(), request.text);
            QCOMPARE(text->textFormat(), Qt::PlainText);
            auto *value = dialog->findChild<QLineEdit *>();
            QVERIFY(value);
            QCOMPARE(value->text(), QStringLiteral("なし"));
            value->setText(QStringLiteral("名無し"));
            auto *silence = dialog->findChild<QCheckBox *>();
            QVERIFY(silence);
            QCOMPARE(silence->text(), request.silence);
            silence->setChecked(true);
            dialog->accept();
        });
        PageDialogReply reply = host.pageDialog(request);
        QVERIFY(seen);
        QVERIFY(reply.accepted);
        QCOMPARE(reply.value, QStringLiteral("名無し"));
        QVERIFY(reply.silence);

        // Once its page is gone the dialog ends, unanswered; none is offered to silence.
        request.silence.clear();
        // Not owned by anything: the callback below deletes it while the dialog is up, which plays
        // the part of the page going away.
        auto *context = new QObject;
        request.context = context;
        seen = false;
        whenPageDialog([&](QDialog *dialog) {
            seen = true;
            QVERIFY(!dialog->findChild<QCheckBox *>());
            // The field is changed before the context goes, so the empty reply value checked at
            // the end shows that text typed into an unanswered dialog is dropped.
            dialog->findChild<QLineEdit *>()->setText(QStringLiteral("名無し"));
            delete context;
        });
        reply = host.pageDialog(request);
        QVERIFY(seen);
        QVERIFY(!reply.accepted);
        QCOMPARE(reply.value, QString());
    }

    void realColorDialog_data() {
        QTest::addColumn<bool>("customColors");
        QTest::newRow("custom colours hidden") << false;
        QTest::newRow("custom colours offered") << true;
    }
    // Accepting without touching anything must return the initial colour, which shows that the
    // host both presets the dialog and reads the choice back.
    void realColorDialog() {
        QFETCH(bool, customColors);
        ColorRequest request;
        request.initial = QColor(10, 20, 30);
        request.customColors = customColors;
        QtDialogHost host;
        bool addOffered = false;
        whenShown<QColorDialog>([&](QColorDialog *dialog) {
            // The button is found by its Japanese text, so this relies on the translations loaded
            // in initTestCase. A hidden button and an absent one both leave addOffered false.
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->text() == QStringLiteral("カスタムカラーに追加(&A)"))
                    addOffered = button->isVisible();
            }
            dialog->accept();
        });
        QCOMPARE(host.color(request), std::optional<QColor>(QColor(10, 20, 30)));
        QCOMPARE(addOffered, customColors);
    }

    void realFontDialog_data() {
        QTest::addColumn<bool>("bold");
        QTest::newRow("bold") << true;
        QTest::newRow("regular") << false;
    }
    void realFontDialog() {
        QFETCH(bool, bold);
        // A family the font database lists with a bold style.
        const QString family = QStringLiteral("Noto Sans CJK JP");
        // Without the family the dialog would settle on some substitute and the comparisons of
        // family and style would say nothing about the host, so the test is skipped.
        if (!QFontDatabase::families().contains(family))
            QSKIP("the Japanese font of the programs is not installed");
        FontRequest request;
        request.initial.name = family;
        request.initial.size = 14;
        request.initial.bold = bold;
        QtDialogHost host;
        QFont shown;
        whenShown<QFontDialog>([&](QFontDialog *dialog) {
            // Read before accept(), so the test can tell a wrong starting font from a choice that
            // was read back wrongly.
            shown = dialog->currentFont();
            dialog->accept();
        });
        const std::optional<FontChoice> chosen = host.font(request);
        // The dialog starts on the style given, with Qt's Japanese texts loaded.
        QCOMPARE(shown.family(), family);
        QCOMPARE(shown.pointSizeF(), 14.0);
        QCOMPARE(shown.bold(), bold);
        QVERIFY(!shown.italic());
        QVERIFY(chosen);
        QCOMPARE(chosen->name, family);
        QCOMPARE(chosen->size, 14.0);
        QCOMPARE(chosen->bold, bold);
        QCOMPARE(chosen->italic, false);
    }

    void realPrintDialog_data() {
        QTest::addColumn<bool>("selectionPreset");
        QTest::addColumn<bool>("pageRange");
        QTest::newRow("selection, no page range") << true << false;
        QTest::newRow("all, no page range") << false << false;
        QTest::newRow("all, page range") << false << true;
    }
    void realPrintDialog() {
        QFETCH(bool, selectionPreset);
        QFETCH(bool, pageRange);
        PrinterRequest request;
        request.title = QStringLiteral("印刷");
        request.selectionPreset = selectionPreset;
        request.pageRange = pageRange;
        // The caller owns the printer and passes it to the host along with the request; the dialog
        // here is rejected, so nothing is printed.
        QPrinter printer;
        QtDialogHost host;
        bool seen = false;
        whenShown<QPrintDialog>([&](QPrintDialog *dialog) {
            seen = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("印刷"));
            // The three buttons are found by the object names Qt gives them in its own print
            // dialog.
            auto *selection = dialog->findChild<QRadioButton *>(QStringLiteral("printSelection"));
            auto *all = dialog->findChild<QRadioButton *>(QStringLiteral("printAll"));
            auto *range = dialog->findChild<QRadioButton *>(QStringLiteral("printRange"));
            QVERIFY(selection && all && range);
            // The choice of printing the selection must be offered in every row, even when it is
            // not preset.
            QVERIFY(!selection->isHidden());
            QCOMPARE(selection->isChecked(), selectionPreset);
            QCOMPARE(all->isChecked(), !selectionPreset);
            // Without a page range the button stays in the dialog but is disabled, so it is the
            // enabled state that is compared and not the visibility.
            QCOMPARE(range->isEnabled(), pageRange);
            dialog->reject();
        });
        QVERIFY(!host.printer(request, printer));
        QVERIFY(seen);
    }
};

// Creates the application object that initTestCase casts to QApplication, then runs the slots. The
// class with Q_OBJECT is defined in a source file, so its moc output has to be included after the
// class.
QTEST_MAIN(TestCommonDialog)
#include "tst_common_dialog.moc"
