// The Insert menu: each command puts one statement skeleton at the caret,
// replacing the selection. The blanks inside the skeletons are where the
// user types.
#include "editing/text/rich_text_box.h"
#include "script_editor/commands.h"
#include "script_editor/form1.h"
#include "script_editor/messages.h"

namespace script_editor {

namespace {

struct Snippet {
    const char *name;
    const char *caption;
    const char *text; // nullptr: a separator
};

const Snippet kSnippets[] = {
    {"InputJSBasic", kInsertBasic, kBasicScriptElement},
    {"InputBar0", nullptr, nullptr},
    {"Input1Comment", kInsertLineComment, "//"},
    {"InputComment", kInsertComment, "/*\r\n\r\n*/"},
    {"InputBar1", nullptr, nullptr},
    {"InputVar", kInsertVar, "var ;"},
    {"InputBar2", nullptr, nullptr},
    {"InputIf", kInsertIf, "if( )\r\n{\r\n\r\n}"},
    {"InputIfElse", kInsertIfElse, "if( ) {\r\n\r\n}\r\nelse {\r\n\r\n}"},
    {"InputElseIf", kInsertElseIf, "if( ) {\r\n\r\n}\r\nelse if( ) {\r\n\r\n}\r\nelse {\r\n\r\n}"},
    {"InputBar3", nullptr, nullptr},
    {"InputFor", kInsertFor, "for( ; ; ) {\r\n\r\n}"},
    {"InputForIn", kInsertForIn, "for( in ) {\r\n\r\n}"},
    {"InputBar4", nullptr, nullptr},
    {"InputWhile", kInsertWhile, "while( ) {\r\n\r\n}"},
    {"InputBreak", kInsertBreak, "break;"},
    {"InputContinue", kInsertContinue, "continue;"},
    {"InputBar5", nullptr, nullptr},
    {"InputKansu", kInsertFunction, "function ( ) {\r\n\r\n}"},
    {"InputReturn", kInsertReturn, "return ;"},
    {"InputBar6", nullptr, nullptr},
    {"InputAlert", kInsertAlert, "alert( );"},
    // The captions of these two are as users know them: the dialog inserts
    // prompt, the prompt inserts confirm.
    {"InputDialog", kInsertDialog, "prompt(\" \", \" \")"},
    {"InputPrompt", kInsertPrompt, "confirm(\" \")"},
    {"InputDocWrite", kInsertDocWrite, "document.write( );"},
    {"InputBar7", nullptr, nullptr},
    {"InputTry", kInsertTry, "try {\r\n\r\n}\r\ncatch( ) {\r\n\r\n}"},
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
            {name, translated(snippet.caption), {}, [&box, text] { box.setSelText(text); }});
    }
    return rows;
}

} // namespace script_editor
