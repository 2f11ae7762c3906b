#pragma once
// Every modal thing the programs show goes through the dialog host: message
// boxes, the file, colour, font and printer dialogs, and our own forms.
// The real host shows Qt dialogs; the tests' host answers from a script.
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

class QDialog;
class QObject;
class QPrinter;
class QWidget;

namespace editing {

// ReloadOverwriteCancel: 再読み込み / 上書き / キャンセル, for a file changed elsewhere.
enum class MessageButtons { Ok, YesNo, YesNoCancel, ReloadOverwriteCancel };
enum class MessageIcon { None, Question };
enum class MessageAnswer { Ok, Yes, No, Cancel, Reload, Overwrite };

struct MessageRequest {
    QWidget *owner = nullptr;
    QString text;
    QString detail; // shown on request under the text (a full path); empty: none
    QString title;  // empty: the program's title
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    // The button Enter presses; none: the first (Yes, OK, 再読み込み).
    std::optional<MessageAnswer> defaultAnswer;
};

struct FileRequest {
    QWidget *owner = nullptr;
    bool save = false;
    QString title;       // empty: the system's own title
    QStringList filters; // Qt filter strings, "説明 (*.html *.htm)"
    QString initialName; // the name last chosen, or empty
    // The folder the dialog starts in, with initialName's file name in it;
    // empty: the folder of initialName.
    QString initialFolder;
    // Save only: added by the dialog to a name typed without an extension
    // (no dot), before it asks whether to replace an existing file.
    QString defaultSuffix;
    // Open only: an existing folder is chosen, not a file.
    bool folder = false;
};

struct ColorRequest {
    QWidget *owner = nullptr;
    QColor initial;
    bool customColors = true; // false: the custom-colour panel cannot be opened
};

struct FontChoice {
    QString name;
    double size = 9;
    bool bold = false;
    bool italic = false;
};

struct FontRequest {
    QWidget *owner = nullptr;
    FontChoice initial;
};

struct PrinterRequest {
    QWidget *owner = nullptr;
    QString title;
    bool selectionPreset = false; // the Selection choice starts selected
    bool pageRange = true;        // false: no page-range choice
};

// A page's own dialog in the preview: alert(), confirm(), prompt(), and the
// question a page asks before it is left (beforeunload).
enum class PageDialogKind { Alert, Confirm, Prompt, Leave };

struct PageDialogRequest {
    QWidget *owner = nullptr; // the preview
    PageDialogKind kind = PageDialogKind::Alert;
    QString text;
    QString value; // Prompt: the text offered
    // A check box that stops the page's next dialogs, with this text; empty: none.
    QString silence;
    // The dialog ends unanswered when this object is destroyed (the page is
    // left or replaced while it waits); null: it waits for the answer.
    QObject *context = nullptr;
};

struct PageDialogReply {
    bool accepted = false; // OK (for an alert, also a box closed without it)
    QString value;         // Prompt: the text entered
    bool silence = false;  // the check box was ticked
};

class DialogHost {
public:
    virtual ~DialogHost() = default;
    virtual MessageAnswer message(const MessageRequest &request) = 0;
    // The chosen full path; nothing on Cancel.
    virtual std::optional<QString> file(const FileRequest &request) = 0;
    virtual std::optional<QColor> color(const ColorRequest &request) = 0;
    virtual std::optional<FontChoice> font(const FontRequest &request) = 0;
    // Sets up printer for the choice; false on Cancel.
    virtual bool printer(const PrinterRequest &request, QPrinter &printer) = 0;
    // Runs one of our own modal forms; its QDialog result code.
    virtual int exec(QDialog &dialog) = 0;
    // Shows a page's dialog without blocking the window: the rest of the
    // window stays usable while it waits; returns once it is answered. A host
    // that shows none answers as Escape would.
    virtual PageDialogReply pageDialog(const PageDialogRequest &request);
};

// The host in use: the real one unless another was installed.
DialogHost &dialogHost();
// Installs a host (the tests' one); nullptr restores the real host.
void setDialogHost(DialogHost *host);

// The program's title, shown on message boxes that pass none.
void setProgramTitle(const QString &title);
QString programTitle();

// The answer of a box closed without a button (Escape): Cancel, No on a
// Yes/No box, OK on an OK box.
MessageAnswer escapeAnswer(MessageButtons buttons);

// Shorthand for the common boxes.
MessageAnswer showMessage(QWidget *owner, const QString &text,
                          MessageButtons buttons = MessageButtons::Ok,
                          MessageIcon icon = MessageIcon::None, const QString &title = QString());

} // namespace editing
