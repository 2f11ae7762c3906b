// Keeping the user's script safe: a file changed by another program is not
// written over without an answer, and text not saved survives a crash.
#include "script_editor/form1.h"

#include "editing/files/text_codec.h"
#include "editing/session/external_changes.h"
#include "editing/session/recovery_offer.h"
#include "editing/text/rich_text_box.h"
#include "editing/text/text_place.h"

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
            const bool known = !untitled && m_external->path() == Caption();
            return editing::RecoveredDocument{untitled ? QString() : Caption(),
                                              RichTextBox1->Text(), RichTextBox1->encoding(),
                                              known ? m_external->known() : editing::DiskState()};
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
    // Undo brings the window's text back, each line with its own end.
    RichTextBox1->replaceAllText(decoded.text, decoded.encoding);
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
        // The file as the text last knew it: one changed since (or never
        // known) is not written over without the user's answer.
        const editing::DiskState known = editing::restoredDiskState(document);
        if (known.known)
            m_external->remember(document.path, known);
    }
    m_unsaved = true;
    m_recovery->writeNow();
}

void Form1::offerRecovery() {
    editing::RecoveryActions actions;
    actions.restore = [this](const editing::RecoveredDocument &d) { restoreDocument(d); };
    actions.open = [this](const QString &path) { return openFile(path); };
    editing::offerRecovery(this, actions);
}

} // namespace script_editor
