#pragma once
// What the Quillbeck tests share: a fresh settings folder and document
// folder, the scripted dialog host, and a record of immediate terminations.
#include "editing/app/termination.h"
#include "editing/dialogs/common_dialog.h"
#include "editing/text/rich_text_box.h"
#include "script_editor/form1.h"
#include "script_editor/settings/settings.h"
#include "support/scripted_dialog_host.h"
#include "support/short_recovery_delay.h"
#include "support/temp_folders.h"
#include "support/temp_settings.h"

#include <QAction>
#include <QFile>
#include <QTest>
#include <memory>

Q_DECLARE_METATYPE(editing::MessageAnswer)

// What New makes the document, and the question of every normal close.
const QString kBasic = QStringLiteral("<script type=\"text/javascript\">\r\n\r\n</script>");
const QString kClosePrompt =
    QStringLiteral("アプリケーションを終了する前に現在編集中のファイルを保存しますか？");

// Runs a menu item of the window by its name.
inline void trigger(script_editor::Form1 &form, const QString &name) {
    QAction *action = form.findChild<QAction *>(name);
    QVERIFY2(action, qPrintable(name));
    action->trigger();
}

// Texts are written as the program inserts them, with CR LF; the control
// holds one '\n' for each line break.
inline QString inPane(const QString &crlfText) {
    QString text = crlfText;
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The bytes of a file; a null array when it cannot be read.
inline QByteArray bytesOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Counts the program's immediate terminations instead of ending the test.
class TerminationRecorder {
public:
    TerminationRecorder() {
        editing::setTerminateFunction([this] { ++m_count; });
    }
    ~TerminationRecorder() { editing::setTerminateFunction({}); }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

// One test's world: settings and documents in temporary folders, every
// dialog scripted, termination recorded.
struct QuillFixture {
    ShortRecoveryDelay recoveryDelay;
    TempSettingsFolder settings;
    TempDocumentFolder docs;
    ScriptedDialogHost host;
    TerminationRecorder terminations;

    // The program as it starts: Load runs inside.
    std::unique_ptr<script_editor::Form1> start() {
        return std::make_unique<script_editor::Form1>();
    }
    QString fontFile() const { return settings.filePath(QStringLiteral("js.font")); }
    QString backFile() const { return settings.filePath(QStringLiteral("js.back")); }

    // A normal close answered No at the prompt: both settings files written.
    bool closeWithNo(script_editor::Form1 &form) {
        host.expectMessage(editing::MessageAnswer::No);
        return form.close();
    }
};

// The back colour in the pane's palette, as the user sees it.
inline QColor shownBackground(const editing::RichTextBox &box) {
    return box.palette().color(QPalette::Base);
}
