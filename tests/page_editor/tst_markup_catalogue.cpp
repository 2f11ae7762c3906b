// The three markup menus as the user meets them: their layout, captions and
// shortcuts, and what the commands write into the source.
#include "editing/text/rich_text_box.h"
#include "markup_fixture.h"
#include "page_editor/markup/insertion.h"
#include "page_editor/markup/markup_menus.h"
#include "page_editor/markup/markup_target.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using editing::RichTextBox;
using markup_fixture::asStored;
using markup_fixture::load;
using markup_fixture::marked;
using page_editor::MarkupTarget;

namespace {

// Builds the markup menus over two kinds of target and checks them from both sides. With this
// recording target the tests look at structure: menu order, captions, shortcuts, and how many
// target calls a command makes. With BoxTarget the same commands edit a real RichTextBox, and the
// result is compared as text in which [ ] marks the selection and | the caret. In both cases a
// triggered action reaches the editor only through the target's V() and s(), so the target has to
// outlive the actions built on it.
class RecordingTarget : public MarkupTarget {
public:
    // Each call adds one entry to both lists, so the size of either list is the number of calls
    // since it was last cleared.
    void V(const QString &opening, const QString &closing) override {
        calls.append("V(" + opening + "," + closing + ")");
        primitives.append("V");
    }
    void s(const QString &text) override {
        calls.append("s(" + text + ")");
        primitives.append("s");
    }
    // Calls with their arguments, as in "V(<B>,</B>)".
    QStringList calls;
    // The bare primitive names, which let a test sort commands by the primitive they use without
    // parsing arguments.
    QStringList primitives;
};

// Applies commands to a live box. V() puts text on both sides of the selection and leaves the
// caret after the opening part, as in "ab <B>|word</B> cd"; s() puts text in place of the
// selection and leaves the caret behind it, as in "ab <BR>| cd". Only a reference is held, so the
// box must outlive the target.
class BoxTarget : public MarkupTarget {
public:
    explicit BoxTarget(RichTextBox &box) : m_box(box) {}
    void V(const QString &opening, const QString &closing) override {
        page_editor::wrapSelection(m_box, opening, closing);
    }
    void s(const QString &text) override { page_editor::replaceSelection(m_box, text); }

private:
    RichTextBox &m_box;
};

// The menus built on a bar, their actions owned by a widget of their own.
struct Menus {
    // The bar and owner are declared further down but are already constructed when this body runs,
    // since members are initialised before it.
    explicit Menus(MarkupTarget &target) { page_editor::addMarkupMenus(&bar, target, &owner); }
    // Looks the action up by object name at any depth below the owner. It gives null for an
    // unknown name, so callers check the result before using it.
    QAction *action(const QString &name) const { return owner.findChild<QAction *>(name); }
    // Separators are actions of the owner too and have to be filtered out. The actions that open
    // submenus belong to their QMenu, which sits under the bar, so they do not turn up here and
    // each result is a command that can be triggered.
    QList<QAction *> commands() const {
        QList<QAction *> out;
        for (QAction *a : owner.findChildren<QAction *>())
            if (!a->isSeparator())
                out.append(a);
        return out;
    }
    // Members are destroyed in reverse order, so the owner goes first and deletes the actions; a
    // deleted QAction takes itself out of the menus that showed it.
    QMenuBar bar;
    QWidget owner;
};

// A menu's entries: ">name" a submenu, "-name" a separator, else a command.
QString entries(const QMenu *menu) {
    QStringList out;
    // Walks one level only. A submenu contributes just its name, and its contents are read by
    // another call on that submenu.
    for (const QAction *a : menu->actions()) {
        if (a->menu())
            out.append(">" + a->menu()->objectName());
        else if (a->isSeparator())
            out.append("-" + a->objectName());
        else
            out.append(a->objectName());
    }
    // Exactly one space separates the names, so an expected list split over several literals must
    // carry one space at each join.
    return out.join(' ');
}

// The commands that must call s(); every other command must call V(). The order is free, because
// the list is sorted before it is compared, but a command that moves from one primitive to the
// other has to be added or removed here.
const QStringList kReplaceCommands = {
    "mnuHina",     "fraLeftRight", "fraTopButtom", "cRed",    "cPink",    "cOrange",
    "cYellow",     "cLiteGreen",   "cGreen",       "cSky",    "cBlue",    "mnuPerple",
    "cCha",        "cBlack",       "cHairo",       "cWhite",  "BR",       "BH",
    "AutoJump",    "TagMusic",     "mnuFlash",     "back",    "forward",  "and",
    "dbquatation", "mnuC",         "mnuR",         "mnuTM",   "mnuSpace", "SetFavorite",
    "mnuStatue",   "TimeGo",       "mnuTime",      "mnuDate", "mnuWeek",  "LastUpdate"};

} // namespace

// Qt Test runs the private slots, except that a slot ending in _data fills the table for the slot
// it is named after, which then runs once per row. Each run builds its own target and menus, so no
// test depends on what another one did.
class TestMarkupCatalogue : public QObject {
    Q_OBJECT

private slots:
    void menusFollowTheBarsMenus();
    void layout_data();
    void layout();
    void captions_data();
    void captions();
    void shortcuts();
    void everyCommandCallsOnePrimitive();
    void toolbarCommandsAreNamedActions();
    void commands_data();
    void commands();
    void shortcutsWorkWhileTypingInTheSource_data();
    void shortcutsWorkWhileTypingInTheSource();
};

void TestMarkupCatalogue::menusFollowTheBarsMenus() {
    RecordingTarget target;
    QMenuBar bar;
    QWidget owner;
    // A menu that is already on the bar shows that the three markup menus are added behind it and
    // leave it in place.
    bar.addMenu("検索(&S)")->setObjectName("mnuSearch");
    page_editor::addMarkupMenus(&bar, target, &owner);

    QStringList names, titles;
    for (const QAction *a : bar.actions()) {
        // An entry without a menu would be dereferenced as null just below, so it has to end the
        // test here.
        QVERIFY(a->menu());
        names.append(a->menu()->objectName());
        titles.append(a->menu()->title());
    }
    QCOMPARE(names, QStringList({"mnuSearch", "mnuTag", "mnuSpeFont", "mnuJava"}));
    QCOMPARE(titles,
             QStringList({"検索(&S)", "タグ挿入(&T)", "特殊文字の挿入(&F)", "&JavaScript挿入"}));
}

// One row per menu, with its title and its direct entries in order. Every ">name" in these lists
// has a row of its own, so together the rows cover the whole tree; a new submenu needs both its
// mark in the parent's list and its own row.
void TestMarkupCatalogue::layout_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("entries");

    QTest::newRow("mnuTag") << "mnuTag"
                            << "タグ挿入(&T)"
                            << "mnuHina >TagFrame -Bar5 >TagFontSize >Place >TagKajoGaki "
                               "TagRuby >TagmoVe Pre >InputSent blink -Bar6 >TagColCod -Bar3 "
                               "BR BH -Bar2 TagHyo mnuText1 mnuTextMulti -Tag0 >Link TagPic "
                               "TagMusic mnuFlash -Bar7 mnuInLineFrame -Bar9 mnuComment";
    QTest::newRow("TagFrame") << "TagFrame"
                              << "フレーム分割の基本ひな型を生成する(&F)"
                              << "fraLeftRight fraTopButtom -Bar4 mnuNoFrames";
    QTest::newRow("TagFontSize") << "TagFontSize"
                                 << "文字サイズ or 文字装飾(&S)"
                                 << "mnuFontSet -TagBar0 H1 H2 H3 H4 H5 H6 -TagBar1 fontB "
                                    "fontItalic fontUnder TagTT FontNot -fontBar2 mnuColor";
    QTest::newRow("Place") << "Place"
                           << "配置(&A)"
                           << "Pl PC Pr -Bar1 TopSet BtmSet";
    QTest::newRow("TagKajoGaki")
        << "TagKajoGaki"
        << "箇条書き(&I)"
        << "KajoSuzi KajoAlfaOmoji KajoAlfaKomoji KanaRomaOmoji KanaRomaKomoji";
    QTest::newRow("TagmoVe") << "TagmoVe"
                             << "動く文字(&V)"
                             << "VLeft leftK VRight RightE Vturn";
    QTest::newRow("InputSent") << "InputSent"
                               << "引用文(&Q)"
                               << "Input1 Input2";
    QTest::newRow("TagColCod") << "TagColCod"
                               << "色コード(&C)"
                               << "cRed cPink cOrange cYellow cLiteGreen cGreen cSky cBlue "
                                  "mnuPerple cCha cBlack cHairo cWhite";
    // Links nest one level deeper than the other submenus: mnuTag holds Link, and Link holds Jamp,
    // whose entries are in the next row.
    QTest::newRow("Link") << "Link"
                          << "リンク(&L)"
                          << ">Jamp TagPage TagMail AutoJump";
    QTest::newRow("Jamp") << "Jamp"
                          << "特定の場所にジャンプ(&J)"
                          << "Href Name";
    QTest::newRow("mnuSpeFont") << "mnuSpeFont"
                                << "特殊文字の挿入(&F)"
                                << "back forward and dbquatation -mnuSpeBar0 mnuC mnuR mnuTM "
                                   "-mnuSpeBar1 mnuSpace";
    QTest::newRow("mnuJava") << "mnuJava"
                             << "&JavaScript挿入"
                             << "mnuJSBasic -mnuJavaBar0 SetFavorite mnuStatue TimeGo -Bar8 "
                                "mnuTime mnuDate mnuWeek LastUpdate";
}

void TestMarkupCatalogue::layout() {
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QString, entries);

    RecordingTarget target;
    Menus menus(target);
    // The search goes through all levels below the bar, so nested menus such as Jamp are found as
    // directly as the top ones.
    const QMenu *found = menus.bar.findChild<QMenu *>(menu);
    QVERIFY(found);
    QCOMPARE(found->title(), title);
    // The fetched variable has the same name as the helper function and hides it, so the function
    // is reached through the global scope.
    QCOMPARE(::entries(found), entries);
}

void TestMarkupCatalogue::captions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");

    // Ideographic spaces, ASCII spaces, doubled ampersands and other traps.
    QTest::newRow("H1") << "H1"
                        << "見出し&1\u3000大";
    QTest::newRow("H3") << "H3"
                        << "見出し&3";
    QTest::newRow("H6") << "H6"
                        << "見出し&6\u3000小";
    QTest::newRow("PC") << "PC"
                        << "\u3000\u3000\u3000\u3000中央揃え(&M)";
    // Ten ideographic spaces stand before this caption, against four for PC. The padding is part
    // of the text and is compared character by character.
    QTest::newRow("Pr") << "Pr"
                        << "\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000"
                           "右揃え(&R)";
    QTest::newRow("KanaRomaOmoji") << "KanaRomaOmoji"
                                   << "ローマ数字大文字[Ⅰ. Ⅱ. Ⅲ.](&I)";
    // These three leading blanks are ASCII spaces, unlike the ideographic ones in the alignment
    // captions.
    QTest::newRow("VLeft") << "VLeft"
                           << "   ←右から左に動く(&L)";
    QTest::newRow("Vturn") << "Vturn"
                           << "←\u3000\u3000左右をいつまでも往復する(&T)\u3000\u3000→";
    QTest::newRow("Pre") << "Pre"
                         << "入力したとおりに表示する(&P) "
                            "\u30fb\u30fb\u30fb\u30fb\u30fb AAに推奨";
    QTest::newRow("blink") << "blink"
                           << "文字の点滅(&N) \u30fb\u30fb\u30fb\u30fb\u30fb Netscapeのみ";
    QTest::newRow("mnuPerple") << "mnuPerple"
                               << "紫(&R)";
    QTest::newRow("mnuHina") << "mnuHina"
                             << "[推奨]基本ひな型を生成する(&K)";
    QTest::newRow("back") << "back"
                          << "<\u3000(&1)";
    // In a menu text a doubled ampersand shows as one literal "&", while the single one before 3
    // marks the access key. With only one at the front, the character itself would not be
    // displayed.
    QTest::newRow("and") << "and"
                         << "&&\u3000(&3)";
    QTest::newRow("dbquatation") << "dbquatation"
                                 << "\"\u3000(&4)";
    // The access key is T alone; the M after it is plain text.
    QTest::newRow("mnuTM") << "mnuTM"
                           << "登録商標(&TM)";
    QTest::newRow("mnuJSBasic") << "mnuJSBasic"
                                << "JavaScript基本ひな形を挿入(&B)";
}

void TestMarkupCatalogue::captions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);

    RecordingTarget target;
    Menus menus(target);
    QAction *action = menus.action(name);
    QVERIFY(action);
    // text() returns the raw caption with its ampersands, so the access keys are checked along
    // with the wording.
    QCOMPARE(action->text(), caption);
}

// Collects the shortcuts of all commands and compares the complete map, so a command that gains a
// shortcut fails the test just as one that loses it does.
void TestMarkupCatalogue::shortcuts() {
    const QMap<QString, QKeySequence> expected = {
        {"fontB", QKeySequence("Ctrl+B")},
        {"fontItalic", QKeySequence("Ctrl+I")},
        {"fontUnder", QKeySequence("Ctrl+U")},
        {"Pl", QKeySequence("Ctrl+L")},
        {"PC", QKeySequence("Ctrl+M")},
        {"Pr", QKeySequence("Ctrl+R")},
        {"BR", QKeySequence("F6")},
        {"BH", QKeySequence("F7")},
        {"TagPage", QKeySequence("F8")},
        {"TagMail", QKeySequence("F9")},
        {"TagPic", QKeySequence("F11")},
        {"mnuFlash", QKeySequence("F12")},
    };
    RecordingTarget target;
    Menus menus(target);
    QMap<QString, QKeySequence> actual;
    QSet<QString> distinct;
    for (QAction *a : menus.commands()) {
        // shortcut() returns only the first key of an action. A second one would go unnoticed in
        // the comparison, so it is ruled out here.
        QVERIFY2(a->shortcuts().size() <= 1, qPrintable(a->objectName()));
        if (!a->shortcut().isEmpty()) {
            actual.insert(a->objectName(), a->shortcut());
            distinct.insert(a->shortcut().toString());
        }
    }
    QCOMPARE(actual, expected);
    // The map is keyed by command and would accept one key listed for two of them. Counting the
    // different key texts rules that out: 12 commands need 12 keys. Qt runs neither action when
    // two enabled ones claim the same key in the same window.
    QCOMPARE(distinct.size(), expected.size());
}

// Triggers each command once and splits the commands by primitive. The count must be exactly one:
// none would mean a command that is not connected, and two would mean an edit made in two steps.
void TestMarkupCatalogue::everyCommandCallsOnePrimitive() {
    RecordingTarget target;
    Menus menus(target);
    QStringList replacing;
    for (QAction *a : menus.commands()) {
        // A disabled action ignores trigger(), and a checkable one would also change its own state
        // when triggered.
        QVERIFY2(a->isEnabled() && !a->isCheckable(), qPrintable(a->objectName()));
        // Cleared for each command so that the count below belongs to this one alone.
        target.primitives.clear();
        a->trigger();
        QCOMPARE(target.primitives.size(), 1);
        if (target.primitives.first() == "s")
            replacing.append(a->objectName());
    }
    // A copy, because the shared list is const and sorting works in place. Both sides are sorted
    // since the actions come in the order they were created, not in the order of the list.
    QStringList expected = kReplaceCommands;
    expected.sort();
    replacing.sort();
    QCOMPARE(replacing, expected);
}

// Looks up a fixed set of names. A loop over the existing actions could not notice that one of
// these has been renamed or removed; here the lookup gives null and the failure message is the
// name.
void TestMarkupCatalogue::toolbarCommandsAreNamedActions() {
    RecordingTarget target;
    Menus menus(target);
    for (const char *name :
         {"H1",         "H2",        "H3",      "H4",       "H5",     "H6",       "fontB",
          "fontItalic", "fontUnder", "TagTT",   "mnuColor", "Pl",     "PC",       "Pr",
          "KajoSuzi",   "TagRuby",   "BR",      "BH",       "TagHyo", "mnuText1", "mnuTextMulti",
          "TagPic",     "TagPage",   "TagMail", "Href",     "Name",   "mnuFlash", "cRed",
          "cOrange",    "cYellow",   "cGreen",  "cBlue"}) {
        QAction *action = menus.action(name);
        QVERIFY2(action, name);
        target.calls.clear();
        action->trigger();
        QCOMPARE(target.calls.size(), 1);
    }
}

// Each row gives a command, the text before it with the selection or caret marked, and the text
// expected afterwards, marked in the same way. The caret is therefore checked in every row, not
// just the wording.
void TestMarkupCatalogue::commands_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // A blank follows the selection here but not the caret below, so results end in " cd" for this
    // start and in "cd" for the other.
    const QString word = "ab [word] cd";
    const QString caret = "ab |cd";

    // Text styles
    QTest::newRow("fontB word") << "fontB" << word << "ab <B>|word</B> cd";
    QTest::newRow("fontB caret") << "fontB" << caret << "ab <B>|</B>cd";
    // The opening tag carries placeholder text for its attributes, yet the caret goes behind the
    // whole tag, in front of the wrapped word.
    QTest::newRow("mnuFontSet word") << "mnuFontSet" << word
                                     << "ab <FONT size=\"サイズ(1\uff5e7 or -2\uff5e+0\uff5e+4)\" "
                                        "face=\"フォント名\">|word</FONT> cd";
    QTest::newRow("H6 word") << "H6" << word << "ab <H6>|word</H6> cd";
    QTest::newRow("FontNot word") << "FontNot" << word << "ab <s>|word</s> cd";
    QTest::newRow("mnuColor caret")
        << "mnuColor" << caret << "ab <FONT color=\"ここに色コードを入力\uff01\">|</FONT>cd";
    QTest::newRow("PC word") << "PC" << word << "ab <DIV align=\"center\">|word</DIV> cd";
    QTest::newRow("BtmSet caret") << "BtmSet" << caret << "ab <SUB>|</SUB>cd";

    // Lists, ruby, moving text, quotations
    QTest::newRow("KajoSuzi caret")
        << "KajoSuzi" << caret
        << "ab <OL TYPE=\"1\">\r\n<LI>|項目1 </LI>\r\n<LI>項目2 </LI>\r\n</OL>cd";
    // The closing part starts with the sample text of the first item. A selected word therefore
    // ends up in front of that sample, inside the first item, and does not replace it.
    QTest::newRow("KanaRomaOmoji word")
        << "KanaRomaOmoji" << word
        << "ab <OL TYPE=\"I\">\r\n<LI>|word項目1 </LI>\r\n<LI>項目2 </LI>\r\n</OL> cd";
    QTest::newRow("KajoAlfaKomoji caret")
        << "KajoAlfaKomoji" << caret
        << "ab <OL TYPE=\"a\">\r\n<LI>|項目1 </LI>\r\n<LI>項目2 </LI>\r\n</OL>cd";
    // The selection becomes the base text, and the reading placeholder with its fallback brackets
    // follows as part of the closing text.
    QTest::newRow("TagRuby word") << "TagRuby" << word
                                  << "ab <RUBY>|word<RP>(<RT>読み方<RP>)</RUBY> cd";
    QTest::newRow("leftK word")
        << "leftK" << word
        << "ab <MARQUEE behavior = \"slide\" direction = \"left\">|word</MARQUEE> cd";
    QTest::newRow("Vturn caret") << "Vturn" << caret
                                 << "ab <MARQUEE BEHAVIOR=\"alternate\">|</MARQUEE>cd";
    QTest::newRow("Pre word") << "Pre" << word << "ab <Pre>|word</Pre> cd";
    QTest::newRow("Input2 word") << "Input2" << word << "ab <blockquote>|word</blockquote> cd";
    QTest::newRow("blink caret") << "blink" << caret << "ab <blink>|</blink>cd";

    // Colour codes, breaks, table, forms
    QTest::newRow("cWhite over the colour placeholder")
        << "cWhite"
        << "<FONT color=\"[ここに色コードを入力\uff01]\">"
        << "<FONT color=\"#FFFFFF|\">";
    // At a bare caret a colour code is simply inserted. In the next row the selected word is gone,
    // because s() replaces what is selected.
    QTest::newRow("cRed caret") << "cRed" << caret << "ab #ff0000|cd";
    QTest::newRow("mnuPerple word") << "mnuPerple" << word << "ab #800080| cd";
    QTest::newRow("BR word") << "BR" << word << "ab <BR>| cd";
    QTest::newRow("BH caret") << "BH" << caret << "ab <HR>|cd";
    // The wrapping breaks inside the first cell: the rows and cell before it are opening text, and
    // the sample content with all end tags is closing text.
    QTest::newRow("TagHyo word")
        << "TagHyo" << word
        << "ab <TABLE border=\"1←枠の幅\">\r\n"
           "  <TBODY>\r\n"
           "    <TR>\r\n"
           "      <TD>|word内容(TRは行です。好きなだけコピーして作れます。TDはマスで、"
           "これもコピーして好きなだけ作れます。行(TR)に同じ数だけ必要です。)</TD>\r\n"
           "    </TR>\r\n"
           "  </TBODY>\r\n"
           "</TABLE> cd";
    // The opening part ends inside the quotes of the value attribute, so the selected word becomes
    // the initial content of the input field.
    QTest::newRow("mnuText1 word")
        << "mnuText1" << word
        << "ab <FORM><INPUT size=\"横幅\" type=\"text\" value=\"|word\"></FORM> cd";
    QTest::newRow("mnuTextMulti caret")
        << "mnuTextMulti" << caret
        << "ab <FORM><TEXTAREA rows=\"行数\" cols=\"横幅\">|</TEXTAREA></FORM>cd";

    // Links and objects
    QTest::newRow("Href word") << "Href" << word << "ab <a href=\"#キーワード\">|word</a> cd";
    QTest::newRow("Name caret") << "Name" << caret << "ab <a name=\"キーワード\">|</a>cd";
    QTest::newRow("TagPage word") << "TagPage" << word
                                  << "ab <A href=\"リンク先のHTMLファイル\">|word</A> cd";
    QTest::newRow("TagMail caret")
        << "TagMail" << caret << "ab <A href=\"mailto:メールアドレス\">|</A>cd";
    QTest::newRow("AutoJump word")
        << "AutoJump" << word
        << "ab <meta http-equiv=\"refresh\"\r\ncontent=\"5←時間待ち秒数;url=ジャンプ先アドレス\">| "
           "cd";
    // The break between opening and closing text lies just before the final ">", so the caret
    // stays inside the tag, directly after the file name placeholder. The next row shows a
    // selected word landing in the same place.
    QTest::newRow("TagPic caret") << "TagPic" << caret << "ab <IMG SRC=画像ファイル|>cd";
    QTest::newRow("TagPic word") << "TagPic" << word << "ab <IMG SRC=画像ファイル|word> cd";
    QTest::newRow("TagMusic word")
        << "TagMusic" << word
        << "ab <FORM><EMBED src=\"BGMファイル(mid,wav,au,aif,snd)\" "
           "autostart=\"ページ表示後すぐに再生するかどうか(ture or false)\" hidden = \"true\" "
           "loop=\"繰り返すかどうか(ture or false)\"></FORM>| cd";
    // The two blanks before ALIGN belong to the inserted text, and the comparison is exact, so
    // they must be kept.
    QTest::newRow("mnuFlash caret")
        << "mnuFlash" << caret
        << "ab <EMBED src=\"swfファイル名\" WIDTH=\"横幅\" HEIGHT=\"高さ\"  ALIGN=\"位置\" "
           "PLUGINSPAGE=\"http://www.macromedia.com/go/getflashplayer\"></EMBED>|cd";
    QTest::newRow("mnuInLineFrame word")
        << "mnuInLineFrame" << word
        << "ab <iframe src=\"HTMLファイル名\" width=\"横幅(ピクセル数値or%)\" "
           "height=\"縦幅(ピクセル数値or%)\">|word</iframe> cd";
    QTest::newRow("mnuComment word") << "mnuComment" << word << "ab <!--|word--> cd";

    // Templates
    const QString basic = "<HTML>\r\n"
                          "<HEAD>\r\n"
                          "<TITLE>\u3000ここにページのタイトルを入力！\u3000</TITLE>\r\n"
                          "</HEAD>\r\n"
                          "<BODY bgcolor=\"#FFFFFF\"←背景色 text=\"文字色\" link=\"リンク色\" "
                          "vlink=\"訪問済みリンク色\" alink=\"アクティブリンク色\" "
                          "background=\"背景画像\">\r\n"
                          "\r\n"
                          "ここに本文を入力します！\r\n"
                          "\r\n"
                          "</BODY>\r\n"
                          "</HTML>";
    // The template ends without a line break, so the caret stands directly after the closing HTML
    // tag.
    QTest::newRow("mnuHina empty document") << "mnuHina"
                                            << "|" << basic + "|";
    // A template takes the place of the selection only. The text on both sides stays, so the
    // command does not clear the document first.
    QTest::newRow("mnuHina over a selection, text kept around")
        << "mnuHina" << word << "ab " + basic + "| cd";
    QTest::newRow("fraLeftRight empty document")
        << "fraLeftRight"
        << "|"
        << "<HTML>\r\n<HEAD>\r\n<TITLE>\u3000ここにページのタイトルを入力！\u3000</TITLE>\r\n"
           "</HEAD>\r\n<FRAMESET COLS=\"フレーム幅,*\">\r\n"
           "<FRAME SRC=\"左のフレームに表示されるHTMLファイル名\">\r\n"
           "<FRAME SRC=\"右のフレームに表示されるHTMLファイル名\">\r\n\r\n</FRAMESET>\r\n</HTML>|";
    QTest::newRow("fraTopButtom caret")
        << "fraTopButtom" << caret
        << "ab <HTML>\r\n<HEAD>\r\n<TITLE>\u3000ここにページのタイトルを入力！\u3000</TITLE>\r\n"
           "</HEAD>\r\n<FRAMESET ROWS=\"フレーム幅,*\">\r\n"
           "<FRAME SRC=\"上のフレームに表示されるHTMLファイル名\">\r\n"
           "<FRAME SRC=\"下のフレームに表示されるHTMLファイル名\">\r\n\r\n</FRAMESET>\r\n"
           "</HTML>|cd";
    // The selection stops before the line break. The end tag therefore stays on the first line,
    // and the second line is left as it was.
    QTest::newRow("mnuNoFrames paragraph") << "mnuNoFrames"
                                           << "[第一段落です。]\n次"
                                           << "<NOFRAMES>|第一段落です。</NOFRAMES>\n次";

    // Special characters
    QTest::newRow("back over <") << "back"
                                 << "a [<] b"
                                 << "a &lt;| b";
    QTest::newRow("forward caret") << "forward" << caret << "ab &gt;|cd";
    // With the character itself selected, the entity takes its place; at a bare caret, as in the
    // rows for forward and dbquatation, it is inserted.
    QTest::newRow("and over &") << "and"
                                << "a [&] b"
                                << "a &amp;| b";
    QTest::newRow("dbquatation caret") << "dbquatation" << caret << "ab &quot;|cd";
    QTest::newRow("mnuTM word") << "mnuTM" << word << "ab &trade;| cd";
    QTest::newRow("mnuSpace caret") << "mnuSpace" << caret << "ab &nbsp;|cd";

    // Scripts
    QTest::newRow("mnuJSBasic caret")
        << "mnuJSBasic" << caret
        << "ab <script language=\"JavaScript\" type=\"text/javascript\">\r\n|\r\n</script>cd";
    // The opening text ends in a line break and the closing text begins with one, so the selected
    // lines stand between the tags on lines of their own. The break inside the selection is
    // preserved.
    QTest::newRow("mnuJSBasic two lines")
        << "mnuJSBasic"
        << "[one();\ntwo();]"
        << "<script language=\"JavaScript\" type=\"text/javascript\">\r\n|one();\ntwo();\r\n"
           "</script>";
    // Unlike mnuJSBasic, this script is complete in itself and goes through s(), so the selected
    // word is dropped and the caret ends up behind the form.
    QTest::newRow("SetFavorite word")
        << "SetFavorite" << word
        << "ab <script language=\"JavaScript\">\r\n"
           "<!--\r\n"
           "function FavoriteAdd(){\r\n"
           "    external.AddFavorite('ホームページのURL','タイトル');\r\n"
           "}\r\n"
           "//-->\r\n"
           "</script>\r\n"
           "<form>\r\n"
           "<INPUT TYPE=\"BUTTON\" ONCLICK=\"FavoriteAdd()\" value=\"お気に入りに登録\">\r\n"
           "</form>| cd";
    QTest::newRow("mnuStatue caret")
        << "mnuStatue" << caret
        << "ab <script language=\"JavaScript\"><!--\r\n"
           "    window.status = 'ここにメッセージを書いてください！';\r\n"
           "//-->\r\n"
           "</script>|cd";
    // setTimeout() counts in milliseconds, which is why the placeholder asks for the seconds
    // multiplied by 1000: a wait of 5 seconds is entered as 5000.
    QTest::newRow("TimeGo word")
        << "TimeGo" << word
        << "ab <script language=\"JavaScript\">\r\n"
           "<!--\r\n"
           "setTimeout(\"link()\", ここに時間待ちをしたい秒(t)を1000倍したものを入力！);\r\n"
           "document.write('t秒後に移動します。');\r\n"
           "    function link(){\r\n"
           "    location.href='ここに移動先のファイルを相対パスで入力！';\r\n"
           "}\r\n"
           "//-->\r\n"
           "</script>| cd";
    QTest::newRow("mnuTime word")
        << "mnuTime" << word
        << "ab <script language=\"JavaScript\">\r\n"
           "<!--\r\n"
           "h = new Date().getHours();\r\n"
           "m = new Date().getMinutes();\r\n"
           "c = new Date().getSeconds();\r\n"
           "document.write(\"現在の時刻は\"+ h + \"時\" + m + \"分\" + c + \"秒です<BR><BR>\");\r\n"
           "//-->\r\n"
           "</script>| cd";
    // getMonth() counts from 0, so the script adds 1: January comes back as 0 and is written as 1.
    // The day of the month already starts at 1.
    QTest::newRow("mnuDate caret")
        << "mnuDate" << caret
        << "ab <script language=\"JavaScript\">\r\n"
           "<!--\r\n"
           "var y = new Date().getFullYear();\r\n"
           "var m = new Date().getMonth()+1;\r\n"
           "var d = new Date().getDate();\r\n"
           "document.write('今日は' + y + '年' + m + '月' + d + '日です');\r\n"
           "//-->\r\n"
           "</script>|cd";
    // getDay() returns 0 for Sunday, so the array has to begin with 日; a Wednesday gives 3 and
    // picks 水.
    QTest::newRow("mnuWeek word")
        << "mnuWeek" << word
        << "ab <script language=\"JavaScript\">\r\n"
           "<!--\r\n"
           "var week = new Array(\"日\",\"月\",\"火\",\"水\",\"木\",\"金\",\"土\");\r\n"
           "week = week[new Date().getDay()];\r\n"
           "document.write('今日は' + week + '曜日です。');\r\n"
           "//-->\r\n"
           "</script>| cd";
    QTest::newRow("LastUpdate caret")
        << "LastUpdate" << caret
        << "ab <script language=\"JavaScript\"><!--\r\n"
           "document.write('Last updated: ', document.lastModified);\r\n"
           "//-->\r\n"
           "</script>|cd";
}

// Loads the marked text, triggers the action directly and reads the text back with its caret. No
// window is shown, since trigger() needs neither focus nor an active window.
void TestMarkupCatalogue::commands() {
    QFETCH(QString, name);
    QFETCH(QString, before);
    QFETCH(QString, after);

    RichTextBox box;
    // The target refers to the box and the menu actions call the target, so this declaration order
    // makes them go away in the reverse order, users first.
    BoxTarget target(box);
    Menus menus(target);
    load(box, before);
    QAction *action = menus.action(name);
    QVERIFY(action);
    action->trigger();
    // Expected texts contain CR LF, so they pass through asStored() before they are compared with
    // what the box gives back.
    QCOMPARE(marked(box), asStored(after));
}

// Has one row for each of the 12 keys listed in shortcuts(). All rows start from the same selected
// word, so they differ only in what the command makes of it.
void TestMarkupCatalogue::shortcutsWorkWhileTypingInTheSource_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("after");

    QTest::newRow("Ctrl+B") << QKeySequence("Ctrl+B") << "ab <B>|word</B> cd";
    QTest::newRow("Ctrl+I") << QKeySequence("Ctrl+I") << "ab <I>|word</I> cd";
    QTest::newRow("Ctrl+U") << QKeySequence("Ctrl+U") << "ab <U>|word</U> cd";
    QTest::newRow("Ctrl+L") << QKeySequence("Ctrl+L") << "ab <DIV align=\"left\">|word</DIV> cd";
    QTest::newRow("Ctrl+M") << QKeySequence("Ctrl+M") << "ab <DIV align=\"center\">|word</DIV> cd";
    QTest::newRow("Ctrl+R") << QKeySequence("Ctrl+R") << "ab <DIV align=\"right\">|word</DIV> cd";
    QTest::newRow("F6") << QKeySequence("F6") << "ab <BR>| cd";
    QTest::newRow("F7") << QKeySequence("F7") << "ab <HR>| cd";
    QTest::newRow("F8") << QKeySequence("F8")
                        << "ab <A href=\"リンク先のHTMLファイル\">|word</A> cd";
    QTest::newRow("F9") << QKeySequence("F9")
                        << "ab <A href=\"mailto:メールアドレス\">|word</A> cd";
    QTest::newRow("F11") << QKeySequence("F11") << "ab <IMG SRC=画像ファイル|word> cd";
    QTest::newRow("F12") << QKeySequence("F12")
                         << "ab <EMBED src=\"swfファイル名\" WIDTH=\"横幅\" HEIGHT=\"高さ\"  "
                            "ALIGN=\"位置\" PLUGINSPAGE=\"http://www.macromedia.com/go/"
                            "getflashplayer\"></EMBED>| cd";
}

// Presses real keys in a focused editor. Qt first offers a shortcut key to the focused widget,
// which may claim it as ordinary input, and reading the shortcut property of an action cannot show
// that.
void TestMarkupCatalogue::shortcutsWorkWhileTypingInTheSource() {
    QFETCH(QKeySequence, keys);
    QFETCH(QString, after);

    QMainWindow window;
    auto *box = new RichTextBox(&window);
    window.setCentralWidget(box);
    BoxTarget target(*box);
    // The window owns the actions here and its own menu bar shows them, which ties the shortcuts
    // to the window that contains the box.
    page_editor::addMarkupMenus(window.menuBar(), target, &window);
    window.show();
    // Shortcuts of this kind fire only in the active window, so the keys must not be sent before
    // activation has arrived.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The keys are meant to arrive while the editor has the focus, as they do during typing.
    box->setFocus();
    load(*box, "ab [word] cd");

    QTest::keySequence(box, keys);
    // None of these expected texts contains a line break, so they are compared without asStored().
    QCOMPARE(marked(*box), after);
}

QTEST_MAIN(TestMarkupCatalogue)
#include "tst_markup_catalogue.moc"
