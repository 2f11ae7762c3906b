#pragma once
// Open, Save and Save As as both programs run them: the file dialog starts in
// the document's folder, the caption is the document path (or the program's
// untitled caption), and a file read or written joins the recent files. What
// differs between the programs comes in as their own steps and texts.
#include <QString>
#include <functional>

class QWidget;

namespace editing {

class CommonDialog;
class RecentFiles;
class RichTextBox;

struct DocumentFiles {
    DocumentFiles(QWidget *window, RichTextBox *box, CommonDialog *dialog, RecentFiles *recent,
                  const QString &untitledCaption)
        : window(window), box(box), dialog(dialog), recent(recent),
          untitledCaption(untitledCaption) {}

    QWidget *window; // its title is the caption
    RichTextBox *box;
    CommonDialog *dialog;
    RecentFiles *recent;
    QString untitledCaption;
    QString readFailed; // shown when a file cannot be read
    // Writes the document to path, telling the user of any failure itself.
    std::function<bool(const QString &path)> write;
    // After a file has been loaded, before it joins the recent files, with
    // the bytes that were read from it.
    std::function<void(const QString &path, const QByteArray &bytes)> opened;
    // After Save As has written (or failed to write) under its new caption.
    std::function<void(const QString &path)> savedAs;
    // Whether the window holds text that is not on disk (none: always on disk).
    std::function<bool()> notOnDisk;

    bool untitled() const;
    QString dialogFolder() const;
    // Before the document is replaced (New, Open): text that is not on disk
    // and not blank is asked about as the close asks: Yes saves it, No lets it
    // go, Cancel keeps it. False when the command must leave everything as it is.
    bool mayReplace() const;
    void open() const;                        // mayReplace, the Open dialog, then the file
    bool openFile(const QString &path) const; // mayReplace, then the file
    bool save() const;                        // false when the document was not written
    bool saveAs() const; // the caption takes the new path even when the write fails

private:
    bool load(const QString &path) const;
};

} // namespace editing
