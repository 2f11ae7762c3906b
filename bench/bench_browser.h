#pragma once
// The preview pane without an engine: a measured path ends where the
// navigation is asked for.
#include "page_editor/preview/web_browser.h"

#include <QWidget>

namespace bench {

class CountingBrowser : public QWidget, public page_editor::Browser {
public:
    explicit CountingBrowser(QWidget *parent) : QWidget(parent) {}
    static page_editor::Browser *create(QWidget *parent) { return new CountingBrowser(parent); }
    QWidget *widget() override { return this; }
    void Navigate(const QString &) override { ++navigations; }
    void setTextEncoding(const QByteArray &) override {}
    void GoBack() override {}
    void GoForward() override {}
    void Refresh() override {}
    void Stop() override {}
    bool hasPage() const override { return navigations > 0; }
    void printPage(QPrinter *, std::function<void(bool)> done) override { done(false); }
    void SetFocus() override {}
    int navigations = 0;
};

} // namespace bench
