// Toolbar1: its 44 buttons, their pictures, and that each one runs its menu
// item's command.
#include "page_fixture.h"
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

// key serves twice: as the object name of the button's action and as the argument of
// Toolbar1_ButtonClick(). menuItem is the object name of the menu's action, which is what
// recordMenuItems() writes down.
struct Button {
    const char *key;
    const char *tooltip;
    const char *menuItem; // the item whose command the button runs
};

// As the window is designed, left to right.
const Button kDesigned[] = {
    {"new", "新規作成", "FileNew"},
    {"open", "既存のファイルを開く", "FileOpen"},
    {"save", "上書き保存", "mnuSave"},
    {"print", "ソースを印刷", "mnuPrint"},
    {"cut", "切り取り", "EditCut"},
    {"copy", "コピー", "EditCopy"},
    {"paste", "貼り付け", "EditPaste"},
    {"find", "検索", "mnuSearchFind"},
    {"replace", "置き換え", "mnuSearchReplace"},
    {"H1", "見出し1(最大)", "H1"},
    {"H2", "見出し2", "H2"},
    {"H3", "見出し3", "H3"},
    {"H4", "見出し4", "H4"},
    {"H5", "見出し5", "H5"},
    {"H6", "見出し6(最小)", "H6"},
    {"Bold", "太字", "fontB"},
    {"Italic", "斜体", "fontItalic"},
    {"UnderLine", "下線", "fontUnder"},
    {"TT", "等幅フォント", "TagTT"},
    {"Col", "部分的に文字色を変更", "mnuColor"},
    {"left", "左揃え", "Pl"},
    {"center", "中央揃え", "PC"},
    {"right", "右揃え", "Pr"},
    {"kajogaki", "箇条書き 数字[1. 2. 3.]", "KajoSuzi"},
    {"rubi", "ルビをふる", "TagRuby"},
    {"InLineFrame", "画面構成の設定...", "GamenKosei"},
    {"kai", "改行", "BR"},
    {"horizon", "水平線の挿入", "BH"},
    {"hyo", "表の挿入", "TagHyo"},
    {"1t", "1行テキストボックス", "mnuText1"},
    {"2t", "複数行テキストボックス", "mnuTextMulti"},
    {"pic", "画像を貼り付け", "TagPic"},
    {"link", "他のページへリンクを張る", "TagPage"},
    {"mail", "メールリンク", "TagMail"},
    {"moto", "特定の場所にジャンプ - リンク元を記述", "Href"},
    {"saki", "特定の場所にジャンプ - リンク先を記述", "Name"},
    {"flash", "フラッシュを貼り付け", "mnuFlash"},
    {"red", "赤の色コードを挿入", "cRed"},
    {"orange", "オレンジの色コードを挿入", "cOrange"},
    {"yellow", "黄色の色コードを挿入", "cYellow"},
    {"green", "緑の色コードを挿入", "cGreen"},
    {"blue", "青の色コードを挿入", "cBlue"},
    {"back", "ブラウザプレビュー操作[戻る]", "OpBack"},
    {"forward", "ブラウザプレビュー操作[進む]", "OpForward"},
};

// Gives null when the toolbar has no action of that name. buttonRunsItsMenuItem() relies on this
// to recognise keys that belong to no button.
QAction *button(const PageFixture &f, const QString &key) {
    return f.form->Toolbar1->findChild<QAction *>(key);
}

// Walks submenus recursively and keeps only the items that can run a command. The action that
// merely opens a submenu is left out, and so are separators.
void collectItems(const QList<QAction *> &actions, QList<QAction *> &items) {
    for (QAction *action : actions) {
        if (QMenu *menu = action->menu())
            collectItems(menu->actions(), items);
        else if (!action->isSeparator())
            items << action;
    }
}

// Every menu item records into fired that it fired, instead of running its command.
void recordMenuItems(const PageFixture &f, QStringList &fired) {
    QList<QAction *> items;
    collectItems(f.form->menuBar()->actions(), items);
    for (QAction *item : items) {
        // The real handlers have to go first, or a press would also run the command, with its
        // dialogs and changes to the text.
        QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
        // The form is the context object, so the connection ends with it. fired is held by
        // reference and must still exist whenever an item is triggered.
        QObject::connect(item, &QAction::triggered, f.form.get(),
                         [&fired, item] { fired << item->objectName(); });
    }
}

// The fixed format matters to the callers: images in different formats do not compare equal, and
// the alpha of each pixel is read from it.
QImage picture(const QAction *action) {
    return action->icon().pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestPageToolbar : public QObject {
    Q_OBJECT
private slots:
    void buttonsInOneRow();
    void liesOverTheTopOfTheClientArea();
    void picturesAreDistinct();
    void colourButtonsShowTheirColour_data();
    void colourButtonsShowTheirColour();
    void buttonRunsItsMenuItem_data();
    void buttonRunsItsMenuItem();
    void boldWrapsTheSelectedWord();
    void inLineFrameOpensTheLayoutDialog();
    void historyButtonsMoveThePreview_data();
    void historyButtonsMoveThePreview();
};

void TestPageToolbar::buttonsInOneRow() {
    PageFixture f;
    f.start();
    QCOMPARE(f.form->findChild<QToolBar *>(QStringLiteral("Toolbar1")), f.form->Toolbar1);
    QCOMPARE(f.form->Toolbar1->toolButtonStyle(), Qt::ToolButtonIconOnly); // no caption
    const QList<QAction *> buttons = f.form->Toolbar1->actions();
    // This check has to stand before the loop. QCOMPARE leaves the function when it fails, so the
    // index never runs past the 44 rows of kDesigned.
    QCOMPARE(buttons.size(), 44);
    for (int i = 0; i < buttons.size(); ++i) {
        QCOMPARE(buttons[i]->objectName(), QString::fromLatin1(kDesigned[i].key));
        QCOMPARE(buttons[i]->toolTip(), QString::fromUtf8(kDesigned[i].tooltip));
        QVERIFY(!buttons[i]->isSeparator());
        QVERIFY(!buttons[i]->isCheckable());
        QVERIFY2(!buttons[i]->icon().isNull(), kDesigned[i].key);
    }
    // Wide enough, every button shows, all on one line.
    f.showSized(1600, 700);
    // The first button's top edge is the measure for the others. A button that no longer fits the
    // row would be hidden by the toolbar, which is why visibility is checked together with the
    // position.
    const int top = f.form->Toolbar1->widgetForAction(buttons.first())->y();
    for (QAction *action : buttons) {
        QWidget *shown = f.form->Toolbar1->widgetForAction(action);
        QVERIFY2(shown && shown->isVisible(), qPrintable(action->objectName()));
        QCOMPARE(shown->y(), top);
    }
}

// The toolbar covers the top 390 twips; the controls below keep their places.
void TestPageToolbar::liesOverTheTopOfTheClientArea() {
    PageFixture f;
    f.start();
    f.showSized(1200, 700);
    QToolBar *bar = f.form->Toolbar1;
    QWidget *client = f.form->centralWidget();
    // The bar is a child of the central widget and not docked in the window's toolbar area. It
    // therefore covers the client area instead of pushing the controls down.
    QCOMPARE(bar->parentWidget(), client);
    // At 96 dots per inch a pixel is 15 twips, so 390 twips make the height of 26 pixels.
    QCOMPARE(bar->geometry(), QRect(0, 0, client->width(), 26));
    QCOMPARE(f.form->Label1->y(), 27);
    QCOMPARE(f.box().y(), 40);
    f.form->resize(900, 600);
    // The bar follows the window through events that may arrive later, so the width is polled
    // until it fits; the height must not change with it.
    QTRY_COMPARE(bar->width(), client->width());
    QCOMPARE(bar->height(), 26);
}

void TestPageToolbar::picturesAreDistinct() {
    PageFixture f;
    f.start();
    const QList<QAction *> buttons = f.form->Toolbar1->actions();
    QList<QImage> pictures;
    for (const QAction *action : buttons) {
        const QImage image = picture(action);
        QVERIFY2(image.size() == QSize(16, 16), qPrintable(action->objectName()));
        // Counts the pixels that are not fully transparent. More than 20 of the 256 have to be
        // painted, so an icon that exists but is blank does not pass.
        int painted = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                painted += qAlpha(image.pixel(x, y)) > 0;
        QVERIFY2(painted > 20, qPrintable(action->objectName()));
        // Compares the picture with each earlier one, so every pair is looked at once. Pictures
        // are added in button order, so the index also finds the name of the earlier button for
        // the message.
        for (int i = 0; i < pictures.size(); ++i)
            QVERIFY2(pictures[i] != image,
                     qPrintable(buttons[i]->objectName() + " = " + action->objectName()));
        pictures << image;
    }
}

void TestPageToolbar::colourButtonsShowTheirColour_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QColor>("color"); // the colour code the button inserts
    QTest::newRow("red") << "red" << QColor("#ff0000");
    QTest::newRow("orange") << "orange" << QColor("#ff8000");
    QTest::newRow("yellow") << "yellow" << QColor("#ffff00");
    QTest::newRow("green") << "green" << QColor("#008000");
    QTest::newRow("blue") << "blue" << QColor("#0000ff");
}

void TestPageToolbar::colourButtonsShowTheirColour() {
    QFETCH(QString, key);
    QFETCH(QColor, color);
    PageFixture f;
    f.start();
    // The pixel just past the centre of the 16 by 16 picture must have exactly the inserted
    // colour, so no outline, shading or smoothing may reach it.
    QCOMPARE(picture(button(f, key)).pixelColor(8, 8), color);
}

void TestPageToolbar::buttonRunsItsMenuItem_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("fired");
    // One row per button, each expecting exactly one menu item to fire.
    for (const Button &b : kDesigned)
        QTest::newRow(b.key) << b.key << QStringList{b.menuItem};
    // Keys are compared exactly: a near miss runs nothing.
    QTest::newRow("bold in lower case") << "bold" << QStringList{};
    QTest::newRow("Back with a capital") << "Back" << QStringList{};
    // "fontB" is the item that the Bold button runs, but no button has it as its key, so passing
    // an item's name must not reach the item.
    QTest::newRow("a menu item's name") << "fontB" << QStringList{};
    QTest::newRow("empty key") << "" << QStringList{};
}

void TestPageToolbar::buttonRunsItsMenuItem() {
    QFETCH(QString, key);
    QFETCH(QStringList, fired);
    PageFixture f;
    f.start();
    QStringList recorded;
    recordMenuItems(f, recorded);
    // A key with a button is tested by pressing that button; any other key goes straight to the
    // handler. The empty key is kept away from button(), because a search by an empty name could
    // find an action that has no name.
    if (QAction *pressed = key.isEmpty() ? nullptr : button(f, key))
        pressed->trigger();
    else
        f.form->Toolbar1_ButtonClick(key);
    // The whole list is compared, so a command that fires twice, or a second command fired along
    // with it, fails as well.
    QCOMPARE(recorded, fired);
    QVERIFY(f.host.shown().isEmpty());
}

void TestPageToolbar::boldWrapsTheSelectedWord() {
    PageFixture f;
    f.start();
    f.box().setText(QStringLiteral("a word b"));
    // Position 2 and length 4 cover "word" in "a word b", so the tags must enclose the word
    // without the blanks around it.
    f.box().setSelStart(2);
    f.box().setSelLength(4);
    button(f, QStringLiteral("Bold"))->trigger();
    QCOMPARE(f.box().Text(), QStringLiteral("a <B>word</B> b"));
}

void TestPageToolbar::inLineFrameOpensTheLayoutDialog() {
    PageFixture f;
    f.start();
    f.box().setText(QStringLiteral("<p>x</p>"));
    // The dialog's script is queued before the button is pressed, because the dialog runs inside
    // trigger(). Clicking its own cancel button takes the same path as a user would.
    f.host.expectForm(QStringLiteral("Dialog"), [](QDialog &dialog) {
        dialog.findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
        return dialog.result();
    });
    button(f, QStringLiteral("InLineFrame"))->trigger();
    QVERIFY(f.host.verifyDone());
    // Cancelling must leave the page exactly as it was.
    QCOMPARE(f.box().Text(), QStringLiteral("<p>x</p>"));
}

void TestPageToolbar::historyButtonsMoveThePreview_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("call");
    QTest::newRow("back") << "back"
                          << "GoBack";
    QTest::newRow("forward") << "forward"
                             << "GoForward";
}

// The preview's history, not the special characters of the same names.
void TestPageToolbar::historyButtonsMoveThePreview() {
    QFETCH(QString, key);
    QFETCH(QString, call);
    PageFixture f;
    f.start();
    f.box().setText(QStringLiteral("<p>x</p>"));
    // Setting the text may itself reach the preview, so only the calls after this point are
    // compared. The list must then hold the one history call and nothing else.
    const int before = f.browser().calls.size();
    button(f, key)->trigger();
    QCOMPARE(f.browser().calls.mid(before), QStringList{call});
    // An unchanged text shows that no special character was inserted.
    QCOMPARE(f.box().Text(), QStringLiteral("<p>x</p>"));
}

QTEST_MAIN(TestPageToolbar)
#include "tst_page_toolbar.moc"
