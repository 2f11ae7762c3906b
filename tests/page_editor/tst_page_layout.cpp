// The split layout, the layout dialog and the About box.
#include "editing/dialogs/twips.h"
#include "page_editor/about_dialog.h"
#include "page_editor/layout/layout.h"
#include "page_editor/layout/layout_dialog.h"
#include "page_editor/layout/split_handle.h"
#include "page_fixture.h"
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

using page_editor::computePageLayout;
using page_editor::Dialog;
using page_editor::PageLayout;

namespace {

// Lists the object names of the descriptions in show state, joined by commas, so two labels left
// on at once give "Label9,Label10" and fail a comparison with one name. It reads isHidden(), the
// label's own flag, because isVisible() is false for every child of a dialog that has not been
// shown, and dialogUpdate never shows its dialog.
QString visibleDescription(const Dialog &dialog) {
    QStringList shown;
    for (QLabel *label : dialog.descriptions)
        if (!label->isHidden())
            shown << label->objectName();
    return shown.join(u',');
}

// Searches all depths below parent and gives null when no label has that name;
// sliderMoveUpdatesDialog dereferences the result at once.
QLabel *labelOf(QWidget &parent, const char *name) {
    return parent.findChild<QLabel *>(QString::fromLatin1(name));
}

} // namespace

// Qt Test runs each private slot as a test and pairs name_data with name by spelling alone, so
// both must be renamed together. Tests that need a window build their own PageFixture, and so none
// depends on the order of the slots.
class TestPageLayout : public QObject {
    Q_OBJECT
private slots:
    void computedLayout_data();
    void computedLayout();
    void windowFollowsItsSize();
    void refusedHeightsSkippedAndRestored();
    void dialogUpdate_data();
    void dialogUpdate();
    void sliderMoveUpdatesDialog();
    void dialogOkStoresSplitAndLaysOut();
    void dialogCancelOrEscapeKeepsSplit_data();
    void dialogCancelOrEscapeKeepsSplit();
    void draggedSplitSnapsToTenths_data();
    void draggedSplitSnapsToTenths();
    void draggedSplitIsKeptAndShownInTheDialog();
    void aboutBox();
};

// Rows are in twips, 15 to a pixel. The heights are the window's less 590 for the source and less
// 600 for the preview, so 6000 gives 5410 and 5400. The second caption stands 15 twips right of
// the preview's left edge in each row.
void TestPageLayout::computedLayout_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("split");
    QTest::addColumn<int>("sourceHeight"); // -1: refused
    QTest::addColumn<int>("previewHeight");
    QTest::addColumn<int>("sourceWidth");
    QTest::addColumn<int>("previewLeft");
    QTest::addColumn<int>("previewWidth");
    QTest::addColumn<int>("label2Left");
    // The split counts tenths of the width: 15000 * 5 / 10 = 7500 for the source, and the same
    // remains for the preview.
    QTest::newRow("half of 15000")
        << 15000 << 6000 << 5 << 5410 << 5400 << 7500 << 7500 << 7500 << 7515;
    // Split 0: the preview fills the width; its caption sits over the source's.
    QTest::newRow("split 0") << 15000 << 6000 << 0 << 5410 << 5400 << 0 << 0 << 15000 << 15;
    // Split 10: the preview starts at the right edge, its caption out of view.
    QTest::newRow("split 10") << 15000 << 6000 << 10 << 5410 << 5400 << 15000 << 15000 << 0
                              << 15015;
    // The source pane keeps whole pixels: 4504.5 twips become 300 pixels.
    QTest::newRow("whole pixels") << 15015 << 6000 << 3 << 5410 << 5400 << 4504 << 4500 << 10510
                                  << 4515;
    // The panes are refused one by one: 595 - 590 = 5 still fits the source, while 595 - 600 = -5
    // is below zero for the preview.
    QTest::newRow("height between the two limits")
        << 15000 << 595 << 5 << 5 << -1 << 7500 << 7500 << 7500 << 7515;
    // Both heights are negative here, yet the widths and left edges come out as in the first row,
    // since they do not depend on the height.
    QTest::newRow("minimized") << 15000 << 0 << 5 << -1 << -1 << 7500 << 7500 << 7500 << 7515;
}

// The sizes are optional values while the left edges are plain ones. An absent size is mapped to
// -1, which cannot be mistaken for an accepted size: a width of 0, as for the source at split 0,
// is still a value that gets applied.
void TestPageLayout::computedLayout() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, split);
    QFETCH(int, sourceHeight);
    QFETCH(int, previewHeight);
    QFETCH(int, sourceWidth);
    QFETCH(int, previewLeft);
    QFETCH(int, previewWidth);
    QFETCH(int, label2Left);
    const PageLayout layout = computePageLayout(width, height, split);
    QCOMPARE(layout.sourceHeight.value_or(-1), sourceHeight);
    QCOMPARE(layout.previewHeight.value_or(-1), previewHeight);
    QCOMPARE(layout.sourceWidth.value_or(-1), sourceWidth);
    QCOMPARE(layout.previewLeft, previewLeft);
    QCOMPARE(layout.previewWidth.value_or(-1), previewWidth);
    QCOMPARE(layout.label2Left, label2Left);
}

// The "whole pixels" row seen in a real window: 1001 pixels are 15015 twips, so split 3 gives a
// source of 4504 twips (300 pixels) and a preview from 4500 (pixel 300) with 10510 (700 pixels).
// The two widths add up to 1000, which leaves one pixel of the client area uncovered.
void TestPageLayout::windowFollowsItsSize() {
    PageFixture f;
    f.start();
    // Set before the window gets its size, so that the layout run for that size already uses three
    // tenths.
    f.state.splitValue = 3;
    f.showSized(1001, 600);
    QWidget *client = f.form->centralWidget();
    // The numbers below hold for this client width alone, so a platform that gives the window
    // another size fails here and not in the geometry.
    QCOMPARE(client->width(), 1001);
    QWidget *source = &f.box();
    QWidget *preview = f.browser().widget();
    // Heights of H - 590 and H - 600 twips, in whole pixels.
    QCOMPARE(source->geometry(), QRect(0, 40, 300, client->height() - 40));
    // A height less 590 twips and one less 600 end on the same pixel row: the client height less
    // 39.33 and less 40 pixels both become less 40.
    QCOMPARE(preview->geometry(), QRect(300, 40, 700, client->height() - 40));
    QCOMPARE(f.form->Label2->pos(), QPoint(301, 27));
    QCOMPARE(f.form->Label1->pos(), QPoint(5, 27));
}

void TestPageLayout::refusedHeightsSkippedAndRestored() {
    // As when the window is minimized: a client area lower than the panes'
    // tops. The heights are refused and skipped, the widths still follow;
    // on restore every step takes effect again.
    PageFixture f;
    f.start();
    f.showSized(800, 600);
    QWidget *client = f.form->centralWidget();
    const int sourceHeight = f.box().height();
    const int previewHeight = f.browser().widget()->height();
    // Without this, heights of 0 before and after the resize would pass as "unchanged".
    QVERIFY(sourceHeight > 0);
    // The central widget is resized by itself, to 20 pixels or 300 twips, which is less than the
    // 590 and 600 taken off for the panes. At the default split of 5 the 600 pixels of width still
    // divide into 300 and 300.
    client->resize(600, 20);
    QCOMPARE(f.box().height(), sourceHeight);
    QCOMPARE(f.browser().widget()->height(), previewHeight);
    QCOMPARE(f.box().width(), 300);
    QCOMPARE(f.browser().widget()->x(), 300);
    QCOMPARE(f.browser().widget()->width(), 300);
    // 700 pixels are 10500 twips; less 590 and less 600 that is 660 whole pixels for both panes.
    client->resize(1000, 700);
    QCOMPARE(f.box().width(), 500);
    QCOMPARE(f.box().height(), 660);
    QCOMPARE(f.browser().widget()->height(), 660);
}

// A block is 480 twips for each tenth plus 15, so a share of 0 still shows one pixel. Split 3
// gives 3 * 480 + 15 = 1455 and 7 * 480 + 15 = 3375, and the second block starts at 240 + 1455 =
// 1695. The descriptions change between 0, 1 to 3, 4 to 6, 7 to 9 and 10, and the rows sit on the
// edges of these ranges.
void TestPageLayout::dialogUpdate_data() {
    QTest::addColumn<int>("split");
    QTest::addColumn<QString>("sourceShare");
    QTest::addColumn<QString>("previewShare");
    QTest::addColumn<int>("sourceBlock"); // twips
    QTest::addColumn<int>("previewBlock");
    QTest::addColumn<int>("previewBlockLeft");
    QTest::addColumn<QString>("description");
    QTest::newRow("0") << 0 << "0％"
                       << "100％" << 15 << 4815 << 255 << "Label11";
    QTest::newRow("1") << 1 << "10％"
                       << "90％" << 495 << 4335 << 735 << "Label10";
    QTest::newRow("3") << 3 << "30％"
                       << "70％" << 1455 << 3375 << 1695 << "Label10";
    QTest::newRow("4") << 4 << "40％"
                       << "60％" << 1935 << 2895 << 2175 << "Label9";
    QTest::newRow("6") << 6 << "60％"
                       << "40％" << 2895 << 1935 << 3135 << "Label9";
    QTest::newRow("7") << 7 << "70％"
                       << "30％" << 3375 << 1455 << 3615 << "Label8";
    QTest::newRow("9") << 9 << "90％"
                       << "10％" << 4335 << 495 << 4575 << "Label8";
    QTest::newRow("10") << 10 << "100％"
                        << "0％" << 4815 << 15 << 5055 << "Label7";
}

// The dialog is built but neither shown nor touched, so its constructor alone must bring slider,
// shares, blocks and description in line with the split it is given.
void TestPageLayout::dialogUpdate() {
    QFETCH(int, split);
    QFETCH(QString, sourceShare);
    QFETCH(QString, previewShare);
    QFETCH(int, sourceBlock);
    QFETCH(int, previewBlock);
    QFETCH(int, previewBlockLeft);
    QFETCH(QString, description);
    page_editor::PageProgramState state;
    state.splitValue = qint16(split);
    Dialog dialog(state.splitValue);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("画面構成"));
    QCOMPARE(dialog.Slider1->value(), split);
    QCOMPARE(dialog.Label3->text(), sourceShare);
    QCOMPARE(dialog.Label4->text(), previewShare);
    // The expected twips are multiples of 15, so turning the label's pixels back into twips loses
    // nothing.
    QCOMPARE(editing::pixelsToTwips(dialog.Label1->width()), sourceBlock);
    QCOMPARE(editing::pixelsToTwips(dialog.Label1->x()), 240);
    QCOMPARE(editing::pixelsToTwips(dialog.Label2->width()), previewBlock);
    QCOMPARE(editing::pixelsToTwips(dialog.Label2->x()), previewBlockLeft);
    QCOMPARE(visibleDescription(dialog), description);
}

// Goes from the default split 5 through the slider's keys and checks that the dialog follows each
// move while the program's state stays as it was.
void TestPageLayout::sliderMoveUpdatesDialog() {
    page_editor::PageProgramState state;
    Dialog dialog(state.splitValue);
    QCOMPARE(visibleDescription(dialog), QStringLiteral("Label9"));
    // Label7 is hidden at this point; its text is in place before the slider brings it up.
    QLabel *description = labelOf(dialog, "Label7");
    QCOMPARE(description->text(),
             QStringLiteral("[ソース100％、プレビュー0％]\nプレビューはまったく必要ないから"
                            "編集領域を多く使いたいというユーザーの方にお勧めです。"));
    // End jumps to the slider's maximum, which has to be 10 for the split to reach the full width.
    QTest::keyClick(dialog.Slider1, Qt::Key_End);
    QCOMPARE(dialog.Slider1->value(), 10);
    QCOMPARE(dialog.Label3->text(), QStringLiteral("100％"));
    QCOMPARE(visibleDescription(dialog), QStringLiteral("Label7"));
    QTest::keyClick(dialog.Slider1, Qt::Key_PageDown); // a large change is 5
    QCOMPARE(dialog.Slider1->value(), 5);
    QTest::keyClick(dialog.Slider1, Qt::Key_Left);
    QCOMPARE(dialog.Slider1->value(), 4);
    QCOMPARE(dialog.Label4->text(), QStringLiteral("60％"));
    QCOMPARE(state.splitValue, qint16(5)); // only OK stores it
}

// The handler given to expectForm stands in for the user: it runs when the command opens the
// dialog, and the result it returns is what the command sees.
void TestPageLayout::dialogOkStoresSplitAndLaysOut() {
    PageFixture f;
    f.start();
    f.showSized(1000, 600);
    QCOMPARE(f.box().width(), 500);
    // Recorded inside the handler and checked after it, because QVERIFY leaves its function with a
    // bare return, which a lambda returning a result cannot contain.
    bool okIsDefault = false;
    f.host.expectForm(QStringLiteral("Dialog"), [&](QDialog &form) {
        // The cast is unchecked, so the command triggered below has to be one that opens this very
        // class.
        auto &dialog = static_cast<Dialog &>(form);
        dialog.Slider1->setValue(8);
        okIsDefault = dialog.OKButton->isDefault();
        dialog.OKButton->click();
        return dialog.result();
    });
    f.trigger("GamenKosei");
    QVERIFY(f.host.verifyDone());
    QVERIFY(okIsDefault);
    QCOMPARE(f.state.splitValue, qint16(8));
    // The new split takes effect without a resize: 1000 * 8 / 10 = 800 pixels for the source and
    // 200 for the preview.
    QCOMPARE(f.box().width(), 800);
    QCOMPARE(f.browser().widget()->x(), 800);
    QCOMPARE(f.browser().widget()->width(), 200);
}

void TestPageLayout::dialogCancelOrEscapeKeepsSplit_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("cancel button") << false;
    QTest::newRow("escape") << true;
}

void TestPageLayout::dialogCancelOrEscapeKeepsSplit() {
    QFETCH(bool, escape);
    PageFixture f;
    f.start();
    f.showSized(1000, 600);
    // Something else moved the source pane; the layout after the dialog puts it back.
    f.box().setWidth(3000);
    // The slider is moved to 9 first, so a dialog that stored its value in spite of Cancel or
    // Escape would show up as split 9 and a source 900 pixels wide.
    f.host.expectForm(QStringLiteral("Dialog"), [escape](QDialog &form) {
        auto &dialog = static_cast<Dialog &>(form);
        dialog.Slider1->setValue(9);
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.CancelButton->click();
        return dialog.result();
    });
    f.trigger("GamenKosei");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(f.state.splitValue, qint16(5));
    QCOMPARE(f.box().width(), 500);
    // One blank is the source's content at start; neither the keys nor the layout may have touched
    // it.
    QCOMPARE(f.box().Text(), QStringLiteral(" "));
}

// Drags the handle so that the source pane would end at x (client pixels),
// through the points between, as a mouse does.
void dragSplitTo(page_editor::Form1 &form, int x) {
    // A failed QVERIFY leaves this helper and not its caller, which then fails on the split it
    // expected.
    auto *handle = form.findChild<page_editor::SplitHandle *>();
    QVERIFY(handle);
    // Half the handle's width, so that the press lands on the handle itself.
    const QPoint grab(page_editor::SplitHandle::kWidth / 2, 100);
    const int from = handle->x();
    QTest::mousePress(handle, Qt::LeftButton, {}, grab);
    // Mouse positions are relative to the handle, which may move under the drag, so the way it has
    // gone is taken off. Dragging from 500 to 700, step 2 wants 100 pixels in all; with the handle
    // already at 550 the local offset is 100 - 50 = 50.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(handle, grab + QPoint((x - from) * step / 4 - (handle->x() - from), 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grab + QPoint(x - handle->x(), 0));
}

// The nearest tenth wins: 330 of 1000 is 3.3 and becomes 3, 360 is 3.6 and becomes 4. Points
// outside the client area are held to 0 and 10.
void TestPageLayout::draggedSplitSnapsToTenths_data() {
    QTest::addColumn<int>("x"); // of a client area 1000 pixels wide
    QTest::addColumn<int>("split");
    QTest::newRow("just past three tenths") << 330 << 3;
    QTest::newRow("nearer four tenths") << 360 << 4;
    QTest::newRow("to the left edge") << -40 << 0;
    QTest::newRow("past the right edge") << 1200 << 10;
}

void TestPageLayout::draggedSplitSnapsToTenths() {
    QFETCH(int, x);
    QFETCH(int, split);
    PageFixture f;
    f.start();
    f.showSized(1000, 600);
    // With exactly 1000 pixels a tenth is 100 pixels, which the comparisons below rely on.
    QCOMPARE(f.form->centralWidget()->width(), 1000);
    dragSplitTo(*f.form, x);
    QCOMPARE(f.state.splitValue, qint16(split));
    // The panes as the layout gives them for that split, the handle between them.
    QCOMPARE(f.box().width(), split * 100);
    QCOMPARE(f.browser().widget()->x(), split * 100);
    QCOMPARE(f.browser().widget()->width(), 1000 - split * 100);
    auto *handle = f.form->findChild<page_editor::SplitHandle *>();
    // At split 10 the boundary is x = 1000, outside the client area, so the handle stops its own
    // width short of the edge and can still be grabbed.
    QCOMPARE(handle->x(), qMin(split * 100, 1000 - page_editor::SplitHandle::kWidth));
    QVERIFY(handle->isVisible());
}

// Drag, then the split value, the settings file, the layout dialog and the next start.
void TestPageLayout::draggedSplitIsKeptAndShownInTheDialog() {
    PageFixture f;
    f.start();
    f.showSized(1000, 600);
    dragSplitTo(*f.form, 700);
    QCOMPARE(f.state.splitValue, qint16(7));
    // The file is checked while the window is still open, so the split has to be stored by the
    // drag and not at close.
    QCOMPARE(f.settingsFile("SourceParcent.ini"), QByteArray(" 7 \r\n"));
    // No slider position is -1, so a handler that never ran cannot pass for a value read.
    int shown = -1;
    QString share;
    f.host.expectForm(QStringLiteral("Dialog"), [&](QDialog &form) {
        auto &dialog = static_cast<Dialog &>(form);
        shown = dialog.Slider1->value();
        share = dialog.Label3->text();
        dialog.CancelButton->click();
        return dialog.result();
    });
    f.trigger("GamenKosei");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(shown, 7);
    QCOMPARE(share, QStringLiteral("70％"));

    // A fresh state starts at 5, so the 7 expected here can only come from the stored setting,
    // which the window's constructor reads.
    page_editor::PageProgramState next;
    page_editor::Form1 started(&FakeBrowser::create, next);
    QCOMPARE(next.splitValue, qint16(7));
}

void TestPageLayout::aboutBox() {
    PageFixture f;
    f.start();
    // The texts are copied out while the box exists, and the comparisons follow once its command
    // has returned.
    QString title, name, version, notice;
    bool bold = false, hasIcon = false, okIsDefault = false;
    f.host.expectForm(QStringLiteral("dlgAbout"), [&](QDialog &form) {
        auto &about = static_cast<page_editor::dlgAbout &>(form);
        title = about.windowTitle();
        name = about.Label1->text();
        bold = about.Label1->font().bold();
        version = about.Label2->text();
        notice = about.Label3->text();
        hasIcon = !about.Image1->pixmap().isNull();
        okIsDefault = about.OKButton->isDefault();
        about.OKButton->click();
        return about.result();
    });
    f.trigger("hlpAbout");
    QVERIFY(f.host.verifyDone());
    QCOMPARE(title, QStringLiteral("Pagelark のバージョン情報"));
    QCOMPARE(name, QStringLiteral("Pagelark"));
    QVERIFY(bold);
    QCOMPARE(version, QStringLiteral("バージョン　2.3"));
    QVERIFY(!notice.isEmpty());
    QVERIFY(hasIcon);
    QVERIFY(okIsDefault);
}

// The class carries Q_OBJECT in a source file, so its moc output has to be included here, after
// the class is complete.
QTEST_MAIN(TestPageLayout)
#include "tst_page_layout.moc"
