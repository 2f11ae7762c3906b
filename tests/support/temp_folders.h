#pragma once
// A fresh temporary document folder for one test, removed with everything in
// it when the object goes away:
//
//     TempDocumentFolder docs;
//     QVERIFY(docs.isValid());
//     QVERIFY(docs.writeBytes("page.html", "<p>x</p>"));
//     ... open docs.path("page.html") ...
//     QCOMPARE(docs.readBytes("page.html"), QByteArray("<p>y</p>"));
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempDocumentFolder {
public:
    TempDocumentFolder() = default;
    TempDocumentFolder(const TempDocumentFolder &) = delete;
    TempDocumentFolder &operator=(const TempDocumentFolder &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    // The absolute path of name (which may contain subfolders) inside the folder.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Writes bytes to name, creating missing subfolders; false if that fails.
    bool writeBytes(const QString &name, const QByteArray &bytes) const;
    // The bytes of name, or a null QByteArray if it cannot be read.
    QByteArray readBytes(const QString &name) const;

private:
    QTemporaryDir m_dir;
};
