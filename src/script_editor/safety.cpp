// Keeping the user's script safe: a file changed by another program is not
// written over without an answer, and text not saved survives a crash.
#include "script_editor/form1.h"

#include "editing/external_changes.h"
#include "editing/recovery_files.h"
#include "editing/rich_text_box.h"
#include "editing/text_file.h"
#include "editing/text_place.h"

namespace script_editor {

void Form1::setUpFileSafety() {
    editing::ExternalChangeActions actions;
    actions.reload = [this] { reloadFromDisk(); };
    actions.overwrite = [this] { writeDocument(Caption(), true); };
    // キャンセル keeps both: nothing is written until the next Save.
    m_external = new editing::ExternalChanges(this, actions);
    m_recovery = new editing::RecoveryKeeper(
        [this]() -> std::optional<editing::RecoveredDocument> {
            if (!m_unsaved)
                return std::nullopt;
            const bool untitled = Caption() == QLatin1String(kUntitledCaption);
            return editing::RecoveredDocument{untitled ? QString() : Caption(),
                                              RichTextBox1->Text(), RichTextBox1->encoding()};
        },
        this);
    connect(RichTextBox1, &editing::RichTextBox::Change, this, [this] {
        m_unsaved = true;
        m_recovery->changed();
    });
}

void Form1::documentOnDisk() {
    m_unsaved = false;
    m_recovery->discard();
}

void Form1::checkFileOnDisk() {
    m_external->check();
}

void Form1::reloadFromDisk() {
    const QString path = Caption();
    const editing::ReadResult read = editing::readFileBytes(path);
    if (!read.ok)
        return;
    const editing::DecodedText decoded = editing::decodeText(read.bytes);
    const editing::LinePlace place = editing::linePlace(*RichTextBox1);
    RichTextBox1->replaceAllText(decoded.text); // undo brings the window's text back
    RichTextBox1->setEncoding(decoded.encoding);
    editing::restoreLinePlace(*RichTextBox1, place);
    documentOnDisk();
    m_external->remember(path, read.disk);
}

void Form1::restoreDocument(const editing::RecoveredDocument &document) {
    RichTextBox1->setText(document.text);
    RichTextBox1->setEncoding(document.encoding);
    setCaption(document.path.isEmpty() ? QString::fromUtf8(kUntitledCaption) : document.path);
    m_external->forget();
    if (!document.path.isEmpty()) {
        const editing::ReadResult now = editing::readFileBytes(document.path);
        if (now.ok)
            m_external->remember(document.path, now.disk);
    }
    m_unsaved = true;
    m_recovery->writeNow();
}

void Form1::offerRecovery() {
    editing::offerRecovery(this,
                           [this](const editing::RecoveredDocument &d) { restoreDocument(d); });
}

} // namespace script_editor
