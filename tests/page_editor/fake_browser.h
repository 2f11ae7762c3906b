#pragma once
// A recording stand-in for the preview browser: every call is logged in
// order ("Navigate /tmp/x/a.html", "GoBack", ...), and printing answers as
// the test says.
#include "page_editor/preview/web_browser.h"
#include <QStringList>
#include <QWidget>
#include <functional>

class FakeBrowser : public QWidget, public page_editor::Browser {
public:
    explicit FakeBrowser(QWidget *parent = nullptr) : QWidget(parent) {}
    static page_editor::Browser *create(QWidget *parent) { return new FakeBrowser(parent); }
    // The fake a window was made with.
    static FakeBrowser *of(page_editor::Browser *browser) {
        return dynamic_cast<FakeBrowser *>(browser);
    }

    QWidget *widget() override { return this; }
    void Navigate(const QString &path) override {
        calls << QStringLiteral("Navigate ") + path;
        navigations << path;
        encodings << encoding;
        shown = path;
    }
    void setTextEncoding(const QByteArray &name) override { encoding = name; }
    void GoBack() override { calls << QStringLiteral("GoBack"); }
    void GoForward() override { calls << QStringLiteral("GoForward"); }
    void Refresh() override { calls << QStringLiteral("Refresh"); }
    void Stop() override { calls << QStringLiteral("Stop"); }
    bool hasPage() const override { return !shown.isEmpty(); }
    void printPage(QPrinter *printer, std::function<void(bool)> done) override {
        calls << QStringLiteral("print");
        printedOn = printer;
        done(printSucceeds);
    }
    void SetFocus() override { calls << QStringLiteral("SetFocus"); }
    void setSiteRoot(const QString &folder) override { siteRoot = folder; }
    void showDocument(const QString &path, const QByteArray &bytes,
                      std::function<void(bool)> ended) override {
        Navigate(path);
        shownBytes = bytes;
        if (asyncLoads)
            pendingLoad = std::move(ended);
        else
            ended(true);
    }
    void applyDocument(const QString &, const QByteArray &bytes,
                       std::function<void(bool)> done) override {
        if (patches)
            applied << bytes;
        if (holdPatches)
            pendingPatch = std::move(done);
        else
            done(patches);
    }
    // Ends the patch holdPatches left running.
    void endPatch() {
        auto done = std::move(pendingPatch);
        pendingPatch = nullptr;
        if (done)
            done(patches);
    }
    // Ends the load asyncLoads left running.
    void endLoad(bool ok = true) {
        auto ended = std::move(pendingLoad);
        pendingLoad = nullptr;
        if (ended)
            ended(ok);
    }

    QStringList calls;
    QStringList navigations;
    QList<QByteArray> encodings; // the encoding in force at each navigation
    QByteArray encoding;
    QString siteRoot;
    QString shown;
    QPrinter *printedOn = nullptr;
    bool printSucceeds = true;
    // Loads end when the test calls endLoad, instead of at once.
    bool asyncLoads = false;
    std::function<void(bool)> pendingLoad;
    QByteArray shownBytes; // the bytes the last document shown was given with
    // Whether the page takes changes in place; the bytes of each one taken.
    bool patches = false;
    QList<QByteArray> applied;
    // Patches end when the test calls endPatch, instead of at once.
    bool holdPatches = false;
    std::function<void(bool)> pendingPatch;
};
