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

// The commands of one program's window that replace its text, each a row's
// own step: it makes ready what the command needs (the recent file, the
// dialogs it shows when the text is replaced) and runs it on `other`.
template <typename Command> struct ReplacingCommands {
    Command newDocument, open, drop, recent, commandLine;
};

// Columns "command", "restored" (the text was restored at start, before the
// command line's file opens), "untitledAfter" (the command leaves a new
// untitled document) and "answerName" (save, discard, cancel: the buttons of
// the question): each command under each answer.
template <typename Command>
void addReplacingCommandRows(const ReplacingCommands<Command> &commands) {
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<bool>("untitledAfter");
    QTest::addColumn<QString>("answerName");
    const struct {
        const char *name;
        const Command &command;
        bool restored, untitledAfter;
    } rows[] = {
        {"new", commands.newDocument, false, true},
        {"open", commands.open, false, false},
        {"drop", commands.drop, false, false},
        {"recent", commands.recent, false, false},
        {"command line after recovery", commands.commandLine, true, false},
    };
    for (const auto &row : rows) {
        for (const char *answer : {"save", "discard", "cancel"})
            QTest::addRow("%s, %s", row.name, answer)
                << row.command << row.restored << row.untitledAfter << QString::fromLatin1(answer);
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
