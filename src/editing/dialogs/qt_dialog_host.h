#pragma once
// The dialog host of the programs: real Qt dialogs, modal over their owner
// (a page's own dialogs aside, which leave the window usable).
#include "editing/dialogs/dialog_host.h"

namespace editing {

class QtDialogHost : public DialogHost {
public:
    MessageAnswer message(const MessageRequest &request) override;
    std::optional<QString> file(const FileRequest &request) override;
    std::optional<QColor> color(const ColorRequest &request) override;
    std::optional<FontChoice> font(const FontRequest &request) override;
    bool printer(const PrinterRequest &request, QPrinter &printer) override;
    int exec(QDialog &dialog) override;
    PageDialogReply pageDialog(const PageDialogRequest &request) override;
};

} // namespace editing
