#pragma once
// Answers the dialogs a measured command shows, without showing them.
#include "editing/dialogs/dialog_host.h"
#include <QDialog>
#include <QStringList>

class QWidget;

namespace bench {

class BenchDialogHost : public editing::DialogHost {
public:
    BenchDialogHost() { editing::setDialogHost(this); }
    ~BenchDialogHost() override { editing::setDialogHost(nullptr); }

    QString nextFile; // the answer of the next file dialog
    QString nextFind; // the search text the find and replace dialogs take
    QString nextReplace;
    bool matchCase = false;

    editing::MessageAnswer message(const editing::MessageRequest &r) override {
        return r.buttons == editing::MessageButtons::Ok ? editing::MessageAnswer::Ok
                                                        : editing::MessageAnswer::No;
    }
    std::optional<QString> file(const editing::FileRequest &) override { return nextFile; }
    std::optional<QColor> color(const editing::ColorRequest &) override { return {}; }
    std::optional<editing::FontChoice> font(const editing::FontRequest &) override { return {}; }
    bool printer(const editing::PrinterRequest &, QPrinter &) override { return false; }
    int exec(QDialog &dialog) override;
};

// Runs a menu item of the window by its name, as a click on it does.
void runItem(QWidget &window, const char *name);

} // namespace bench
