/*
 * Prints the page the preview holds: the dialog sets up a printer, the browser prints to it, and a
 * callback frees the way for the next print.
 */
#include "page_editor/preview/preview_printing.h"

#include "editing/dialogs/dialog_host.h"
#include "page_editor/messages/messages.h"
#include "page_editor/preview/web_browser.h"
#include <QPrinter>

namespace page_editor {

PreviewPrinting::PreviewPrinting(Browser &browser, QWidget *owner)
    : m_browser(browser), m_owner(owner) {}

// Defined here, where QPrinter is a complete type, as unique_ptr needs to delete it.
PreviewPrinting::~PreviewPrinting() = default;

void PreviewPrinting::print() {
    if (m_printing)
        return; // the browser prints one page at a time; the running print ends first
    if (!m_browser.hasPage()) {
        editing::showMessage(m_owner, translated(kNothingToPrint));
        return;
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    editing::PrinterRequest request;
    request.owner = m_owner;
    if (!editing::dialogHost().printer(request, *printer))
        return;
    // Replaces the last print's printer, which the m_printing check above has shown to be finished
    // with.
    m_printer = std::move(printer);
    m_printing = true;
    m_browser.printPage(m_printer.get(), [this](bool ok) {
        m_printing = false;
        if (!ok)
            editing::showMessage(m_owner, translated(kPrintFailed));
    });
}

} // namespace page_editor
