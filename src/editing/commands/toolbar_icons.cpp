/*
 * Paints toolbar icons in a square of 16 by 16 units and returns them as QIcons. toolbarIcon asks
 * the icon theme first when a theme name is given, with the drawing as fallback; drawnIcon runs
 * the drawing once per pixmap size on a scaled painter. The two helpers, drawLetters and
 * drawSheet, restore the painter's state, while the button drawings leave their last pen and brush
 * set, which is harmless because each pixmap gets a fresh painter.
 */
#include "editing/commands/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace editing {

namespace {

const QColor kOutline(90, 90, 90);
const QColor kTextLine(150, 150, 160);

} // namespace

QIcon drawnIcon(const std::function<void(QPainter &)> &draw) {
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        // A new pixmap's contents are undefined, so it is cleared before anything is painted.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The factor is 1 or 2, so the point (9.5, 1.5) lands on (19, 3) in the larger pixmap.
        painter.scale(size / 16.0, size / 16.0);
        draw(painter);
        // Painting has to end before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon toolbarIcon(const ToolbarPicture &picture) {
    if (!picture.themeName)
        return drawnIcon(picture.draw);
    // The fallback is painted even when the theme has the icon, since arguments are evaluated
    // before the call; draw must therefore be set in both cases.
    return QIcon::fromTheme(QString::fromLatin1(picture.themeName), drawnIcon(picture.draw));
}

void drawLetters(QPainter &p, const QRectF &box, const QString &text, int pixelSize,
                 const QColor &color, bool bold, bool italic, QFont::StyleHint style) {
    QFont font;
    font.setStyleHint(style);
    font.setFamily(style == QFont::Monospace ? QStringLiteral("monospace")
                   : style == QFont::Serif   ? QStringLiteral("serif")
                                             : QStringLiteral("sans-serif"));
    // Counted in units of the square: the painter's scale doubles it in the 32-pixel pixmap.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    p.save();
    p.setFont(font);
    p.setPen(color);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

void drawSheet(QPainter &p, const QRectF &sheet, int lines) {
    p.save();
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    p.setPen(QPen(kTextLine, 1));
    const qreal left = sheet.left() + 2;
    const qreal right = sheet.right() - 2;
    for (int i = 0; i < lines; ++i) {
        const qreal y = sheet.top() + 2.5 + 2 * i;
        // Lines too close to the bottom edge are dropped. In drawCopy's first sheet they fall at
        // 4, 6, 8 and 10, all under 10.5, and the last stops halfway, at x 5.5. In drawPrint's
        // sheet the second would fall at 14, which is not under 14, so only one full line shows.
        if (y < sheet.bottom() - 1)
            p.drawLine(QPointF(left, y), QPointF(i == lines - 1 ? (left + right) / 2 : right, y));
    }
    p.restore();
}

void drawNew(QPainter &p) {
    QPainterPath page;
    // Half-unit coordinates keep a 1-unit pen on whole pixels at size 16: an edge at x 3.5 covers
    // 3 to 4.
    page.moveTo(3.5, 1.5);
    page.lineTo(9.5, 1.5);
    page.lineTo(13.5, 5.5);
    page.lineTo(13.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    QPainterPath corner;
    corner.moveTo(9.5, 1.5);
    corner.lineTo(9.5, 5.5);
    corner.lineTo(13.5, 5.5);
    p.setBrush(QColor(210, 210, 210));
    // The path stays open: filling closes it, but the pen adds no diagonal, which the page outline
    // has already drawn.
    p.drawPath(corner);
    // A spark: this page is new.
    p.setPen(QPen(QColor(230, 160, 0), 1.4));
    p.drawLine(QPointF(6.5, 8), QPointF(6.5, 12));
    p.drawLine(QPointF(4.5, 10), QPointF(8.5, 10));
}

void drawOpen(QPainter &p) {
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(QRectF(1.5, 4.5, 12, 9));
    p.drawRect(QRectF(1.5, 3.0, 5, 2));
    QPainterPath flap;
    flap.moveTo(3.5, 7.5);
    flap.lineTo(15.0, 7.5);
    flap.lineTo(13.5, 13.5);
    flap.lineTo(1.5, 13.5);
    flap.closeSubpath();
    p.setBrush(QColor(250, 225, 130));
    // Painted last so that it covers the lower part of the folder's back.
    p.drawPath(flap);
}

void drawSave(QPainter &p) {
    p.setPen(QPen(QColor(30, 50, 110), 1));
    p.setBrush(QColor(60, 100, 190));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.0, 1.5, 8, 5));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(4.0, 9.5, 8, 5));
    // Without a pen the block keeps its exact 2 by 3 units.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 50, 110));
    p.drawRect(QRectF(9.0, 2.5, 2, 3));
}

void drawPrint(QPainter &p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5)); // the sheet going in
    p.setBrush(QColor(175, 175, 185));
    p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 180, 60));
    p.drawEllipse(QRectF(11.5, 7, 1.8, 1.8));  // the power light
    drawSheet(p, QRectF(4.5, 9.5, 7, 5.5), 2); // the printed sheet
}

void drawCut(QPainter &p) {
    // Two blades crossing above two ring handles.
    p.setPen(QPen(QColor(70, 70, 80), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5.5, 10), QPointF(11, 1.5));
    p.drawLine(QPointF(10.5, 10), QPointF(5, 1.5));
    p.setPen(QPen(QColor(200, 40, 40), 1.6));
    p.setBrush(Qt::NoBrush);
    // The first blade's end at (5.5, 10) is about 2.42 from this centre, so it meets the ring of
    // radius 2.4.
    p.drawEllipse(QPointF(4.5, 12.2), 2.4, 2.4);
    p.drawEllipse(QPointF(11.5, 12.2), 2.4, 2.4);
}

void drawCopy(QPainter &p) {
    drawSheet(p, QRectF(1.5, 1.5, 8, 10), 4);
    // The second sheet's white fill hides the overlapped corner of the first, so the order
    // matters.
    drawSheet(p, QRectF(6.5, 4.5, 8, 10), 4);
}

void drawPaste(QPainter &p) {
    p.setPen(QPen(QColor(110, 70, 20), 1));
    p.setBrush(QColor(190, 130, 60));
    p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(4, 1, 5, 3)); // the clip
    drawSheet(p, QRectF(6.5, 5.5, 8, 9.5), 4);
}

} // namespace editing
