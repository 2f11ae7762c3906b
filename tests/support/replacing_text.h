#pragma once
// What the tests of both programs share about commands that replace the
// window's text: the question asked first, the table of those commands and
// answers, and the recovery file a killed run leaves for the next start.
#include "editing/dialogs/dialog_host.h"
#include "editing/disk/disk_state.h"
#include "editing/disk/state_folder.h"
#include "editing/files/recovery_files.h"
#include "support/scripted_dialog_host.h"
#include <QDir>
#include <QFile>
#include <QtTest>

inline const QString kUnsavedQuestion = QStringLiteral("現在編集中のファイルを保存しますか？");

inline void expectUnsavedQuestion(ScriptedDialogHost &host, editing::MessageAnswer answer) {
    host.expectMessage(answer, [](const editing::MessageRequest &r) {
        QCOMPARE(r.text, kUnsavedQuestion);
        QCOMPARE(r.buttons, editing::MessageButtons::YesNoCancel);
        QCOMPARE(r.icon, editing::MessageIcon::Question);
    });
}

// Columns "path" (new, open, drop, recent, command line after recovery) and
// "answerName" (save, discard, cancel: the buttons of the question).
inline void addReplacingCommandRows() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("answerName");
    for (const char *path : {"new", "open", "drop", "recent", "command line after recovery"}) {
        for (const char *answer : {"save", "discard", "cancel"})
            QTest::addRow("%s, %s", path, answer)
                << QString::fromLatin1(path) << QString::fromLatin1(answer);
    }
}

inline editing::MessageAnswer replacingAnswer(const QString &answer) {
    if (answer == QLatin1String("save"))
        return editing::MessageAnswer::Yes;
    return answer == QLatin1String("discard") ? editing::MessageAnswer::No
                                              : editing::MessageAnswer::Cancel;
}

// The recovery file of a run that was killed (path empty: untitled), typed
// over the file as it is now.
inline void leaveRecovery(const QString &path, const QString &text) {
    QFile out(QDir(editing::stateFolder(QStringLiteral("recovery")))
                  .filePath(QStringLiteral("1-deadbeef.recovery")));
    QVERIFY(out.open(QIODevice::WriteOnly));
    editing::DiskState disk;
    if (!path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            disk = editing::diskStateOf(path, file.readAll());
    }
    out.write(editing::recoveryBytes({path, text, editing::TextEncoding(), disk}));
}
