// The Insert menu: each command puts one statement skeleton at the caret,
// replacing the selection. The blanks inside the skeletons are where the
// user types.
#include "editing/text/rich_text_box.h"
#include "script_editor/commands.h"
#include "script_editor/form1.h"

namespace script_editor {

namespace {

struct Snippet {
    const char *name;
    const char *caption;
    const char *text; // nullptr: a separator
};

const Snippet kSnippets[] = {
    {"InputJSBasic", "&Java Script 基本文 の再生成", kBasicScriptElement},
    {"InputBar0", nullptr, nullptr},
    {"Input1Comment", "1行コメント(&1)", "//"},
    {"InputComment", "複数行コメント(&2)", "/*\r\n\r\n*/"},
    {"InputBar1", nullptr, nullptr},
    {"InputVar", "変数の宣言(&V)", "var ;"},
    {"InputBar2", nullptr, nullptr},
    {"InputIf", "&if 文", "if( )\r\n{\r\n\r\n}"},
    {"InputIfElse", "if ～ &else 文", "if( ) {\r\n\r\n}\r\nelse {\r\n\r\n}"},
    {"InputElseIf", "if ～ else if ～ else 文(&3)",
     "if( ) {\r\n\r\n}\r\nelse if( ) {\r\n\r\n}\r\nelse {\r\n\r\n}"},
    {"InputBar3", nullptr, nullptr},
    {"InputFor", "&for 文", "for( ; ; ) {\r\n\r\n}"},
    {"InputForIn", "for ～ in 文(&4)", "for( in ) {\r\n\r\n}"},
    {"InputBar4", nullptr, nullptr},
    {"InputWhile", "&while 文", "while( ) {\r\n\r\n}"},
    {"InputBreak", "&break 文", "break;"},
    {"InputContinue", "&continue 文", "continue;"},
    {"InputBar5", nullptr, nullptr},
    {"InputKansu", "関数の定義(&F)", "function ( ) {\r\n\r\n}"},
    {"InputReturn", "&return 文", "return ;"},
    {"InputBar6", nullptr, nullptr},
    {"InputAlert", "アラートの表示(&A)", "alert( );"},
    // The captions of these two are as users know them: the dialog inserts
    // prompt, the prompt inserts confirm.
    {"InputDialog", "ダイアログボックスの表示(&S)", "prompt(\" \", \" \")"},
    {"InputPrompt", "プロンプトの表示(&P)", "confirm(\" \")"},
    {"InputDocWrite", "&document.write 文", "document.write( );"},
    {"InputBar7", nullptr, nullptr},
    {"InputTry", "例外処理(&T)", "try {\r\n\r\n}\r\ncatch( ) {\r\n\r\n}"},
};

} // namespace

editing::CommandTable statementSnippetRows(editing::RichTextBox &box) {
    editing::CommandTable rows;
    for (const Snippet &snippet : kSnippets) {
        const QString name = QString::fromLatin1(snippet.name);
        if (!snippet.text) {
            rows.push_back(editing::separatorRow(name));
            continue;
        }
        const QString text = QString::fromUtf8(snippet.text);
        rows.push_back(
            {name, QString::fromUtf8(snippet.caption), {}, [&box, text] { box.setSelText(text); }});
    }
    return rows;
}

} // namespace script_editor
