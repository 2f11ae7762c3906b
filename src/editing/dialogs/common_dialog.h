#pragma once
// The common dialog control: open, save, colour, font and printer dialogs,
// with the properties the callers set before and read after each one.
// Cancel is the result false (the callers act on it as on error 32755).
#include "editing/files/colors.h"
#include <QObject>
#include <QString>
#include <memory>

class QPrinter;
class QWidget;

namespace editing {

namespace cdl {
constexpr int PrintSelection = 0x1; // with ShowPrinter: the Selection choice preset
constexpr int FontsPrinter = 0x2;   // with ShowFont: list the printer's fonts
constexpr int ColorRgbInit = 0x1;   // with ShowColor: start on Color
constexpr int ColorPreventFullOpen = 0x4;
constexpr int PrintNoPageNums = 0x8;
constexpr int PrintReturnDc = 0x100;
} // namespace cdl

class CommonDialog : public QObject {
    Q_OBJECT
public:
    explicit CommonDialog(QWidget *owner);
    ~CommonDialog() override;

    // Design-time settings of the open and save dialogs.
    QString DefaultExt;
    QString Filter;      // "description|patterns|description|patterns"
    QString DialogTitle; // open, save and printer dialogs; ShowPrinter uses it up
    QString InitDir;     // the folder the open and save dialogs start in; empty: FileName's
    int Flags = 0;
    bool CancelError = false;

    QString FileName; // the full path last chosen; presets the name field
    ColorNumber Color = 0;
    QString FontName;
    double FontSize = 9;
    bool FontBold = false;
    bool FontItalic = false;

    bool ShowOpen();
    bool ShowSave();
    bool ShowColor();
    bool ShowFont();
    bool ShowPrinter();

    // The printer chosen by the last ShowPrinter (one printer, reused).
    QPrinter *hDC() const { return m_printer.get(); }

    // The Filter string as Qt name filters.
    static QStringList qtFilters(const QString &filter);

private:
    bool showFile(bool save);
    QWidget *m_owner;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace editing
