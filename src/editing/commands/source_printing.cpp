/*
 * Shows the printer dialog and, unless it is cancelled, has the text box print on the chosen
 * printer.
 */
#include "editing/commands/source_printing.h"

#include "editing/dialogs/common_dialog.h"
#include "editing/messages/messages.h"
#include "editing/text/rich_text_box.h"

namespace editing {

SourcePrinting::SourcePrinting(RichTextBox &box, CommonDialog &dialog)
    : m_box(box), m_dialog(dialog) {}

void SourcePrinting::Print() {
    m_dialog.DialogTitle = translated(kPrintTitle);
    m_dialog.CancelError = true;
    m_dialog.Flags = cdl::PrintReturnDc | cdl::PrintNoPageNums;
    // Flags was just assigned 0x108, so adding PrintSelection gives 0x109 without a carry.
    if (m_box.SelLength() != 0)
        m_dialog.Flags += cdl::PrintSelection;
    if (m_dialog.ShowPrinter())
        m_box.SelPrint(m_dialog.hDC());
}

} // namespace editing
