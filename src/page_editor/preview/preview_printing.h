#pragma once
// Printing the page the preview shows: the printer dialog, then the
// browser's own print, which runs asynchronously; one print at a time.
#include <memory>

class QPrinter;
class QWidget;

namespace page_editor {

class Browser;

class PreviewPrinting {
public:
    PreviewPrinting(Browser &browser, QWidget *owner);
    ~PreviewPrinting();
    PreviewPrinting(const PreviewPrinting &) = delete;
    PreviewPrinting &operator=(const PreviewPrinting &) = delete;

    void print();

private:
    Browser &m_browser;
    QWidget *m_owner;
    // The printer of the print that is running: it lives until the next print.
    std::unique_ptr<QPrinter> m_printer;
    bool m_printing = false;
};

} // namespace page_editor
