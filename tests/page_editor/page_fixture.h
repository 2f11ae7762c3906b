#pragma once
// One Pagelark window for a test: its own settings folder, document folder,
// scripted dialogs and program state, and a recording browser.
#include "editing/dialogs/common_dialog.h"
#include "editing/text/rich_text_box.h"
#include "fake_browser.h"
#include "page_editor/form1.h"
#include "page_editor/preview/preview_controller.h"
#include "support/scripted_dialog_host.h"
#include "support/session_reader.h"
#include "support/short_recovery_delay.h"
#include "support/temp_folders.h"
#include "support/temp_settings.h"
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QtTest>
#include <functional>
#include <memory>

// The preview writes beside the GUI thread: what a test reads of the
// documents (and of the browser) is what the writes handed over so far left.
struct PageDocuments : TempDocumentFolder {
    std::function<void()> settle;
    QByteArray readBytes(const QString &name) const {
        if (settle)
            settle();
        return TempDocumentFolder::readBytes(name);
    }
};

struct PageFixture {
    PageFixture() {
        docs.settle = [this] {
            if (form)
                finishPreviewWrites();
        };
    }
    PageFixture(const PageFixture &) = delete;
    PageFixture &operator=(const PageFixture &) = delete;

    ShortRecoveryDelay recoveryDelay;
    TempSettingsFolder settings;
    PageDocuments docs;
    ScriptedDialogHost host;
    page_editor::PageProgramState state;
    std::unique_ptr<page_editor::Form1> form;

    // Runs the window's Load with the settings files as they are now.
    void start() { form = std::make_unique<page_editor::Form1>(&FakeBrowser::create, state); }

    // Shows the window at this size, so that the layout runs on it.
    void showSized(int width, int height) const {
        form->resize(width, height);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    // Waits until the preview writes handed over are done and reported.
    void finishPreviewWrites() const { form->preview().finishWrites(); }
    // The status line below the panes, once the writes handed over have ended.
    QString previewStatus() const {
        finishPreviewWrites();
        return form->findChild<QLabel *>(QStringLiteral("PreviewStatus"))->text();
    }
    bool loadGuard() const { return loadGuardOn(*form); }

    FakeBrowser &browser() const {
        finishPreviewWrites();
        return *FakeBrowser::of(form->WebBrowser1);
    }
    editing::RichTextBox &box() const { return *form->RichTextBox1; }
    // Types as a person does: each keystroke's write has ended before the next
    // (keystrokes faster than the writes are shown once, the newest).
    void typeSlowly(const QString &text) const {
        for (const QChar c : text) {
            QTest::keyClicks(form->RichTextBox1, QString(c));
            finishPreviewWrites();
        }
    }
    QAction *action(const char *name) const {
        return form->findChild<QAction *>(QString::fromLatin1(name));
    }
    // Runs a menu item, as a click on it does.
    void trigger(const char *name) const {
        QAction *item = action(name);
        QVERIFY2(item, name);
        item->trigger();
    }

    QByteArray settingsFile(const char *name) const {
        QFile file(settings.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool writeSettingsFile(const char *name, const QByteArray &bytes) const {
        QFile file(settings.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // Opens a document with these bytes through the File menu.
    void openDocument(const QString &name, const QByteArray &bytes) {
        QVERIFY(docs.writeBytes(name, bytes));
        host.expectFile(docs.path(name));
        trigger("FileOpen");
        QCOMPARE(form->documentPath(), docs.path(name));
    }
};
