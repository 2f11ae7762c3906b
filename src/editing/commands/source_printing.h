#pragma once
// Printing the source: the selection when there is one, else the whole text,
// with its formatting, on the printer chosen in the common dialog.
namespace editing {

class CommonDialog;
class RichTextBox;

class SourcePrinting {
public:
    SourcePrinting(RichTextBox &box, CommonDialog &dialog);

    // What is printed depends only on whether text was selected when the
    // command started; the range chosen in the dialog is not read back.
    void Print();

private:
    RichTextBox &m_box;
    CommonDialog &m_dialog;
};

} // namespace editing
