#pragma once
// Toolbar pictures: the icon theme's where the system has one, else our own
// drawing, painted at run time so that a button always shows a picture (a
// bare virtual display has no icon theme). The buttons both programs have
// share one set.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <functional>

class QPainter;
class QRectF;

namespace editing {

using IconDrawing = void (*)(QPainter &painter); // paints in a 16 × 16 square

struct ToolbarPicture {
    const char *themeName; // the theme's standard icon for it; nullptr: none fits
    IconDrawing draw;
};

// The button's icon: the theme's, or the drawing where the theme has none.
QIcon toolbarIcon(const ToolbarPicture &picture);
// The drawing alone, at 16 and 32 pixels.
QIcon drawnIcon(const std::function<void(QPainter &)> &draw);

// The common buttons' drawings.
void drawNew(QPainter &p);
void drawOpen(QPainter &p);
void drawSave(QPainter &p);
void drawPrint(QPainter &p);
void drawCut(QPainter &p);
void drawCopy(QPainter &p);
void drawPaste(QPainter &p);

inline constexpr ToolbarPicture kNewPicture{"document-new", &drawNew};
inline constexpr ToolbarPicture kOpenPicture{"document-open", &drawOpen};
inline constexpr ToolbarPicture kSavePicture{"document-save", &drawSave};
inline constexpr ToolbarPicture kPrintPicture{"document-print", &drawPrint};
inline constexpr ToolbarPicture kCutPicture{"edit-cut", &drawCut};
inline constexpr ToolbarPicture kCopyPicture{"edit-copy", &drawCopy};
inline constexpr ToolbarPicture kPastePicture{"edit-paste", &drawPaste};

// Pieces for drawings of letters and pages.
// Text in a box of the 16 × 16 square, centred, at a pixel size.
void drawLetters(QPainter &p, const QRectF &box, const QString &text, int pixelSize,
                 const QColor &color, bool bold = true, bool italic = false,
                 QFont::StyleHint style = QFont::SansSerif);
// A white sheet with grey lines of text on it.
void drawSheet(QPainter &p, const QRectF &sheet, int lines);

} // namespace editing
