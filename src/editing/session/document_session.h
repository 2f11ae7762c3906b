#pragma once
// The document's life on disk, as both programs live it: its path (the
// window's caption, or the program's untitled caption), whether the window
// holds text its file does not, changes made by other programs, the recovery
// file of text not on disk, New, Open, Save and Save As with the recent
// files, reload and restore, the page as opened (for revert, where the
// program has it) and the one write path. What differs between the programs
// comes in as their DocumentProgram; what a window shows of the file's state
// (a status line, a preview) hears the signals.
#include "editing/disk/file_io.h"
#include "editing/files/background_writer.h"
#include "editing/messages/messages.h"
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace editing {

class CommonDialog;
class ExternalChanges;
class RecentFiles;
class RecoveryKeeper;
class RichTextBox;
struct DiskState;
struct RecoveredDocument;

// One program's texts and choices for its documents.
struct DocumentProgram {
    const char *untitledCaption; // the caption while no file belongs to the text
    const char *readFailed;      // shown when Open cannot read a file
    // The message of a write the user asked for that failed, in the
    // program's own wording around the path and the reason.
    QString (*writeFailed)(const QString &path, const QString &reason);
    // The page as opened (or last saved) is kept, for File → revert.
    bool keepsOriginal;
    // The translation context of the program's catalogue, for the two texts.
    const char *textContext;
};

// How the file stands against the window's text, for a status line.
enum class DiskStatus {
    InStep,      // just written or read again: the file holds the window's text
    WriteFailed, // a write failed (the reason comes along)
    ReadFailed,  // the file could not be read again (the reason comes along)
    KeptBoth,    // キャンセル: both kept; nothing written on its own until a save or a reload
    Deleted,     // deleted by another program; the next change writes it again
};

class DocumentSession : public QObject {
    Q_OBJECT
public:
    DocumentSession(QWidget *window, RichTextBox &box, CommonDialog &dialog,
                    const DocumentProgram &program);
    ~DocumentSession() override;

    // The document path, or the untitled caption.
    QString path() const;
    bool isUntitled() const;

    // While one lives the session fills the text itself (a file, a template):
    // what listens to the text's changes leaves them alone. Nests.
    class Loading {
    public:
        explicit Loading(DocumentSession &session);
        ~Loading();
        Loading(const Loading &) = delete;
        Loading &operator=(const Loading &) = delete;

    private:
        DocumentSession &m_session;
        bool m_before;
    };
    bool loading() const { return m_loading; }

    // Writes made elsewhere on the session's behalf (the preview's) end
    // before the session writes or tells whether the text is on disk.
    void setPendingWrites(std::function<void()> finish);

    // The text changed, and nothing writes it: it is kept for recovery
    // (outside a Loading).
    void textChanged();
    // The window holds text its file does not.
    void noteNotOnDisk();

    // New: unsaved text is asked about first; then the document is untitled,
    // UTF-8 with CR LF, holding text. False when the user kept the old one.
    bool newDocument(const QString &text);
    void open();                        // mayReplace, the Open dialog, then the file
    bool openFile(const QString &path); // mayReplace, then the file
    bool save();                        // false when the document was not written
    bool saveAs();                      // the caption takes the new path even when the write fails
    // Before the document is replaced (New, Open): text that is not on disk
    // and not blank is asked about as the close asks: Yes saves it, No lets it
    // go, Cancel keeps it. False when the command must leave everything as it is.
    bool mayReplace();
    // Back to the bytes the page had when opened or last saved, after a
    // question, keeping the caret's line and the view; undo brings the edits back.
    void revert();
    bool canRevert() const;

    // The one way the text reaches a file. A file changed by another program
    // is not written over without an answer: a command asks at once, an
    // automatic write writes nothing; force writes without looking (上書き).
    WriteResult write(const QString &path, Durability durability, bool command, bool force = false);

    // Before an automatic write of the text (the preview's, at a change):
    // false when it must not be written now (untitled, both kept, changed
    // elsewhere); the text is then kept for recovery.
    bool mayWriteAutomatically();
    // The guard of automatic writes beside the GUI thread: they look for
    // changes elsewhere just before they write.
    BackgroundWriter::WriteGuard writeGuard() const;
    // The result of an automatic write; settled: no newer one is on its way.
    void automaticallyWritten(const QString &path, const WriteResult &result, bool settled);

    // A change of the document's file by another program is looked for now.
    void checkFileOnDisk();
    // At start: what a run that ended without closing left behind is offered back.
    void offerRecovery();
    // The window closes normally: no recovery file or copy of the page stays.
    void closedNormally();

    RecentFiles &recentFiles() { return *m_recent; }

signals:
    // What the window shows is now the file at path (Open, reload, revert,
    // restore, Save As); bytes: what it holds, when just read (else null).
    void fileShown(const QString &path, const QByteArray &bytes);
    void statusChanged(editing::DiskStatus status, const QString &path, const QString &reason);
    void revertAvailable(bool available);

private:
    void setPath(const QString &path);
    bool unsaved();
    void onDisk();
    bool load(const QString &path);
    bool writeDocument(const QString &path, bool force = false);
    bool mayWrite(const QString &path, bool command);
    void failed(DiskStatus status, const QString &path, const QString &reason);
    void reload();
    void restore(const RecoveredDocument &document);
    void replaceText(const QByteArray &bytes);
    void rememberFile(const QString &path, const DiskState &state);
    void keepOriginal(const QString &path);
    void forgetFile();
    void forgetOriginal();

    QWidget *m_window; // its title is the caption
    RichTextBox &m_box;
    CommonDialog &m_dialog;
    const DocumentProgram &m_program;
    RecentFiles *m_recent;
    ExternalChanges *m_external;
    RecoveryKeeper *m_recovery;
    std::function<void()> m_finishPending;
    bool m_unsaved = false; // the text holds what its file does not
    bool m_loading = false;
    // The page's bytes as opened or last saved, in the state folder.
    QString m_originalFile;
    bool m_originalPending = false; // still the file itself
};

} // namespace editing

Q_DECLARE_METATYPE(editing::DiskStatus)
