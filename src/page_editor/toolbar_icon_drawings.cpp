// The drawings of Pagelark's own toolbar pictures, 16 × 16 each.
#include "page_editor/toolbar_icon_drawings.h"

#include <QPainter>
#include <QPainterPath>

namespace page_editor {

namespace {

using editing::drawLetters;

const QColor kInk(40, 40, 40);
const QColor kBlueInk(25, 65, 160);
const QColor kOutline(90, 90, 90);
const QColor kTextLine(150, 150, 160);

// An arrowhead at tip, pointing along direction (a unit vector).
void drawArrowHead(QPainter &p, QPointF tip, QPointF direction, const QColor &color) {
    // For tip (15, 11) and direction (1, 0) the base lies at x = 11.5 and its corners at y = 13.5
    // and 8.5. A direction of another length would scale the head with it.
    const QPointF back = tip - direction * 3.5;
    const QPointF side(-direction.y() * 2.5, direction.x() * 2.5);
    // The caller's pen and brush come back afterwards, so a head can be drawn in the middle of
    // other work.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(QPolygonF{tip, back + side, back - side});
    p.restore();
}

void drawLens(QPainter &p, QPointF centre, qreal radius) {
    // The handle goes first, so that the lens painted over it covers its inner end.
    p.setPen(QPen(QColor(90, 60, 30), radius * 0.6, Qt::SolidLine, Qt::RoundCap));
    // 0.7 is about the cosine of 45 degrees, which starts the handle on the rim. With radius 4.5
    // around 6.5 it runs from 9.65 to 14.15 on both axes.
    const qreal reach = radius * 0.7;
    p.drawLine(centre + QPointF(reach, reach), centre + QPointF(radius * 1.7, radius * 1.7));
    p.setPen(QPen(QColor(60, 60, 70), 1.3));
    p.setBrush(QColor(190, 225, 250));
    p.drawEllipse(centre, radius, radius);
}

void drawFind(QPainter &p) {
    drawLens(p, QPointF(6.5, 6.5), 4.5);
}

// A lens over two opposite arrows: found, then exchanged.
void drawReplace(QPainter &p) {
    drawLens(p, QPointF(4.5, 4.5), 3.2);
    p.setPen(QPen(QColor(210, 110, 0), 1.5));
    // The shaft stops at 12, just inside the head, whose base is at 11.5; drawn on to the tip at
    // 15 it would blunt the point.
    p.drawLine(QPointF(5, 11), QPointF(12, 11));
    drawArrowHead(p, QPointF(15, 11), QPointF(1, 0), QColor(210, 110, 0));
    p.setPen(QPen(kBlueInk, 1.5));
    p.drawLine(QPointF(15, 14.5), QPointF(8, 14.5));
    drawArrowHead(p, QPointF(5, 14.5), QPointF(-1, 0), kBlueInk);
}

// The level is a template argument, so that each heading has a function of its own that takes
// nothing but the painter, as the other pictures do.
template <int Level> void drawHeading(QPainter &p) {
    drawLetters(p, QRectF(-1, 0, 12, 15), QStringLiteral("H"), 13, kBlueInk);
    drawLetters(p, QRectF(8.5, 5, 8, 11), QString::number(Level), 10, QColor(190, 30, 30));
}

void drawBold(QPainter &p) {
    drawLetters(p, QRectF(0, 0, 16, 16), QStringLiteral("B"), 15, kInk, true, false, QFont::Serif);
}

void drawItalic(QPainter &p) {
    drawLetters(p, QRectF(0, 0, 16, 16), QStringLiteral("I"), 15, kInk, false, true, QFont::Serif);
}

void drawUnderline(QPainter &p) {
    // The letter's box is moved up and ends at 13.5, which leaves room for the line at 14.5.
    drawLetters(p, QRectF(0, -1.5, 16, 15), QStringLiteral("U"), 13, kInk);
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(QPointF(3, 14.5), QPointF(13, 14.5));
}

void drawTeletype(QPainter &p) {
    // The box is wider than the picture, from -3 to 19, but still centred on 8, to give two
    // letters room.
    drawLetters(p, QRectF(-3, 0, 22, 16), QStringLiteral("TT"), 13, kInk, false, false,
                QFont::Monospace);
}

// A letter over a strip of colours: colour part of the text.
void drawTextColor(QPainter &p) {
    drawLetters(p, QRectF(0, -2, 16, 14), QStringLiteral("A"), 12, kInk);
    const QColor strip[] = {QColor(220, 30, 30), QColor(30, 160, 30), QColor(30, 60, 220)};
    // Three stripes of width 4 side by side fill x = 2 to 14, just under the letter's box, which
    // ends at 12.
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRectF(2 + 4 * i, 12.5, 4, 3), strip[i]);
}

// Draws four lines of text between x = 2 and 14. Any value of Align other than left and right
// centres them: the second line, 7 wide, starts at 2 for left, at 14 - 7 = 7 for right and at 8 -
// 3.5 = 4.5 for centre.
template <int Align> void drawAlignment(QPainter &p) {
    const qreal widths[] = {12, 7, 12, 9};
    p.setPen(QPen(kInk, 1.5));
    for (int i = 0; i < 4; ++i) {
        const qreal w = widths[i];
        const qreal left = Align == Qt::AlignLeft    ? 2
                           : Align == Qt::AlignRight ? 14 - w
                                                     : 8 - w / 2;
        const qreal y = 3 + 3.3 * i;
        p.drawLine(QPointF(left, y), QPointF(left + w, y));
    }
}

// 1, 2, 3, each before a line of text.
void drawNumberedList(QPainter &p) {
    for (int i = 0; i < 3; ++i) {
        // Rows are 5.3 apart, so the three lines fall at y = 2.8, 8.1 and 13.4 and share the
        // height evenly.
        const qreal top = 5.3 * i;
        drawLetters(p, QRectF(-0.5, top - 1, 7, 7.5), QString::number(i + 1), 7, kBlueInk);
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(QPointF(7, top + 2.8), QPointF(15, top + 2.8));
    }
}

// A character with its small reading above it.
void drawRuby(QPainter &p) {
    p.setPen(QPen(kInk, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3.5, 6.5, 9, 8));
    p.drawLine(QPointF(8, 6.5), QPointF(8, 14.5));
    p.drawLine(QPointF(3.5, 10.5), QPointF(12.5, 10.5));
    p.setPen(QPen(QColor(200, 30, 30), 1.2));
    for (int i = 0; i < 3; ++i) {
        // The marks start at 3.5, 6.7 and 9.9; the last ends at 12.1, within the width of the
        // square below.
        const qreal x = 3.5 + 3.2 * i;
        p.drawLine(QPointF(x, 3.5), QPointF(x + 2, 1.5));
        p.drawLine(QPointF(x + 0.5, 1.8), QPointF(x + 2.2, 3.8));
    }
}

// A window split in two: the layout of the source and the preview.
void drawLayout(QPainter &p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::white);
    // A pen of width 1 centred on a half coordinate covers one whole pixel, here 1 to 2, so the
    // lines stay sharp. The fills that follow start at 2 and 3 and end at 14 and 13, just inside
    // this frame.
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.fillRect(QRectF(2, 3, 12, 2.5), QColor(60, 100, 190));
    p.fillRect(QRectF(8, 5.5, 6, 7.5), QColor(200, 225, 250));
    p.setPen(QPen(kTextLine, 1));
    for (qreal y : {7.5, 9.5, 11.5})
        p.drawLine(QPointF(3, y), QPointF(6.5, y));
    p.setPen(QPen(kInk, 1));
    // The divider covers 7 to 8, and the preview's fill begins at 8.
    p.drawLine(QPointF(7.5, 5.5), QPointF(7.5, 13.5));
}

// A return arrow.
void drawLineBreak(QPainter &p) {
    p.setPen(QPen(kBlueInk, 1.8));
    // drawPath would otherwise fill the open bend as if it were closed.
    p.setBrush(Qt::NoBrush);
    QPainterPath bend;
    bend.moveTo(13, 2.5);
    bend.lineTo(13, 9.5);
    // The line ends at 5, exactly the base of the head: its tip at 1.5 plus 3.5.
    bend.lineTo(5, 9.5);
    p.drawPath(bend);
    drawArrowHead(p, QPointF(1.5, 9.5), QPointF(-1, 0), kBlueInk);
}

// A raised rule between two lines of text.
void drawRule(QPainter &p) {
    p.setPen(QPen(kTextLine, 1.2));
    p.drawLine(QPointF(2, 2.5), QPointF(11, 2.5));
    p.drawLine(QPointF(2, 13.5), QPointF(9, 13.5));
    // A dark bar with a paler one directly beneath it, which reads as its shadow.
    p.fillRect(QRectF(0.5, 6, 15, 2.5), QColor(70, 70, 75));
    p.fillRect(QRectF(0.5, 8.5, 15, 1.5), QColor(185, 185, 190));
}

void drawTable(QPainter &p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    // The header is filled before the grid is drawn, so that the lines lie on top of it.
    p.fillRect(QRectF(2, 3, 12, 3), QColor(170, 200, 240));
    p.drawLine(QPointF(1.5, 6), QPointF(14.5, 6));
    // This line halves the space under the header: 6 to 9.75 and 9.75 to 13.5.
    p.drawLine(QPointF(1.5, 9.75), QPointF(14.5, 9.75));
    p.drawLine(QPointF(5.8, 2.5), QPointF(5.8, 13.5));
    p.drawLine(QPointF(10.2, 2.5), QPointF(10.2, 13.5));
}

// A sunken field, as a form's text box shows.
void drawField(QPainter &p, const QRectF &field) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(field);
    // Dark edges at the top and left with pale ones at the bottom and right make the field look
    // sunken; swapped, it would look raised.
    p.setPen(QPen(kInk, 1));
    p.drawLine(field.topLeft(), field.topRight());
    p.drawLine(field.topLeft(), field.bottomLeft());
    p.setPen(QPen(QColor(170, 170, 175), 1));
    p.drawLine(field.bottomLeft(), field.bottomRight());
    p.drawLine(field.topRight(), field.bottomRight());
}

void drawOneLineBox(QPainter &p) {
    drawField(p, QRectF(1.5, 4.5, 13, 7));
    p.setPen(QPen(kTextLine, 1.5));
    p.drawLine(QPointF(3.5, 8), QPointF(8, 8));
    p.setPen(QPen(kInk, 1));
    // The upright stroke is a text caret, a little after the text, which ends at 8.
    p.drawLine(QPointF(9.5, 6), QPointF(9.5, 10));
}

void drawMultiLineBox(QPainter &p) {
    drawField(p, QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(kTextLine, 1.2));
    for (qreal y : {4.5, 7.5, 10.5})
        p.drawLine(QPointF(3.5, y), QPointF(9.5, y));
    // A scroll bar with its darker thumb, kept inside the field's right edge at 14.5; the text
    // lines end at 9.5 to leave it free.
    p.fillRect(QRectF(11, 2, 3, 12), QColor(215, 215, 220));
    p.fillRect(QRectF(11, 3.5, 3, 4), QColor(140, 140, 150));
}

void drawImage(QPainter &p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(190, 225, 250));
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 200, 40));
    p.drawEllipse(QPointF(11, 5.8), 1.7, 1.7);
    p.setBrush(QColor(60, 150, 60));
    // Two peaks on one base line at 13, where the inner side of the frame begins.
    p.drawPolygon(
        QPolygonF{QPointF(2, 13), QPointF(6, 7), QPointF(9, 11), QPointF(11, 9), QPointF(14, 13)});
}

// Two links of a chain.
void drawLink(QPainter &p) {
    p.setPen(QPen(QColor(40, 90, 170), 1.8));
    p.setBrush(Qt::NoBrush);
    // The centres lie on the diagonal that rises to the right, about 7.6 apart. Each link is 8.4
    // long, so their ends overlap a little and look joined.
    for (QPointF centre : {QPointF(5.3, 10.7), QPointF(10.7, 5.3)}) {
        // Without save and restore the second link would be moved and turned on top of the first
        // one's transform.
        p.save();
        p.translate(centre);
        // The y axis points down, so a negative angle turns the link anticlockwise, along the
        // rising diagonal.
        p.rotate(-45);
        p.drawRoundedRect(QRectF(-4.2, -2.2, 8.4, 4.4), 2.2, 2.2);
        p.restore();
    }
}

void drawMail(QPainter &p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(255, 250, 225));
    p.drawRect(QRectF(1.5, 3.5, 13, 9));
    p.setBrush(Qt::NoBrush);
    // The flap: from both upper corners down to a point in the middle.
    p.drawPolyline(QPolygonF{QPointF(1.5, 3.5), QPointF(8, 9), QPointF(14.5, 3.5)});
}

// "#": a jump to a place in the page.
void drawJumpFrom(QPainter &p) {
    drawLetters(p, QRectF(0, 0, 8, 9), QStringLiteral("#"), 9, kBlueInk);
    p.setPen(QPen(QColor(210, 110, 0), 1.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath jump;
    jump.moveTo(7.5, 4.5);
    // The control point is straight above the end point, so the curve arrives heading down, the
    // way the arrowhead points.
    jump.quadTo(12.5, 4.5, 12.5, 11);
    p.drawPath(jump);
    drawArrowHead(p, QPointF(12.5, 15), QPointF(0, 1), QColor(210, 110, 0));
}

// A flag: the place jumped to.
void drawJumpTo(QPainter &p) {
    p.setPen(QPen(kInk, 1.3));
    p.drawLine(QPointF(4, 1.5), QPointF(4, 14.5));
    p.drawLine(QPointF(2, 14.5), QPointF(7, 14.5));
    p.setPen(QPen(QColor(150, 20, 20), 1));
    p.setBrush(QColor(220, 40, 40));
    // The cloth starts at 4.5, beside the middle of the pole at 4.
    p.drawPolygon(QPolygonF{QPointF(4.5, 1.5), QPointF(13.5, 4.5), QPointF(4.5, 7.5)});
}

void drawFlash(QPainter &p) {
    p.setPen(QPen(QColor(200, 100, 0), 1));
    p.setBrush(QColor(255, 210, 40));
    // The points follow the bolt's outline in order, and drawPolygon joins the last to the first.
    p.drawPolygon(QPolygonF{QPointF(10, 0.5), QPointF(3, 9), QPointF(7.5, 9), QPointF(5.5, 15.5),
                            QPointF(13, 6), QPointF(8.5, 6), QPointF(11.5, 0.5)});
}

template <bool Forward> void drawHistoryArrow(QPainter &p) {
    // The outline points left, with its tip at 1.5, and is symmetrical about y = 8.
    QPolygonF arrow{QPointF(1.5, 8),     QPointF(7.5, 2),    QPointF(7.5, 5.5), QPointF(14.5, 5.5),
                    QPointF(14.5, 10.5), QPointF(7.5, 10.5), QPointF(7.5, 14)};
    if (Forward) {
        for (QPointF &point : arrow)
            point.setX(16 - point.x());
    }
    p.setPen(QPen(QColor(30, 100, 30), 1));
    p.setBrush(QColor(70, 170, 70));
    p.drawPolygon(arrow);
}

void drawColorSwatch(QPainter &p, const QColor &color) {
    // The border is a darker shade of the same colour, which keeps a pale swatch visible on a
    // light toolbar.
    p.setPen(QPen(color.darker(160), 1));
    p.setBrush(color);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
}

} // namespace

// Each picture pairs an icon name, or null where it has none, with the function that draws it.
const editing::ToolbarPicture kFindPicture{"edit-find", drawFind};
const editing::ToolbarPicture kReplacePicture{"edit-find-replace", drawReplace};
// Indexed by heading level minus one: H1 is at 0 and H6 at 5.
const editing::ToolbarPicture kHeadingPictures[6]{
    {nullptr, drawHeading<1>}, {nullptr, drawHeading<2>}, {nullptr, drawHeading<3>},
    {nullptr, drawHeading<4>}, {nullptr, drawHeading<5>}, {nullptr, drawHeading<6>},
};
const editing::ToolbarPicture kBoldPicture{"format-text-bold", drawBold};
const editing::ToolbarPicture kItalicPicture{"format-text-italic", drawItalic};
const editing::ToolbarPicture kUnderlinePicture{"format-text-underline", drawUnderline};
const editing::ToolbarPicture kTeletypePicture{nullptr, drawTeletype};
const editing::ToolbarPicture kTextColorPicture{nullptr, drawTextColor};
const editing::ToolbarPicture kAlignLeftPicture{"format-justify-left",
                                                drawAlignment<Qt::AlignLeft>};
const editing::ToolbarPicture kAlignCenterPicture{"format-justify-center",
                                                  drawAlignment<Qt::AlignHCenter>};
const editing::ToolbarPicture kAlignRightPicture{"format-justify-right",
                                                 drawAlignment<Qt::AlignRight>};
const editing::ToolbarPicture kNumberedListPicture{"format-list-ordered", drawNumberedList};
const editing::ToolbarPicture kRubyPicture{nullptr, drawRuby};
const editing::ToolbarPicture kLayoutPicture{nullptr, drawLayout};
const editing::ToolbarPicture kLineBreakPicture{nullptr, drawLineBreak};
const editing::ToolbarPicture kRulePicture{nullptr, drawRule};
const editing::ToolbarPicture kTablePicture{nullptr, drawTable};
const editing::ToolbarPicture kOneLineBoxPicture{nullptr, drawOneLineBox};
const editing::ToolbarPicture kMultiLineBoxPicture{nullptr, drawMultiLineBox};
const editing::ToolbarPicture kImagePicture{"insert-image", drawImage};
const editing::ToolbarPicture kLinkPicture{"insert-link", drawLink};
const editing::ToolbarPicture kMailPicture{nullptr, drawMail};
const editing::ToolbarPicture kJumpFromPicture{nullptr, drawJumpFrom};
const editing::ToolbarPicture kJumpToPicture{nullptr, drawJumpTo};
const editing::ToolbarPicture kFlashPicture{nullptr, drawFlash};
const editing::ToolbarPicture kBackPicture{"go-previous", drawHistoryArrow<false>};
const editing::ToolbarPicture kForwardPicture{"go-next", drawHistoryArrow<true>};

QIcon colorSwatchIcon(const QColor &color) {
    // The colour is captured by value, so the drawing function does not depend on the caller's
    // object living on.
    return editing::drawnIcon([color](QPainter &p) { drawColorSwatch(p, color); });
}

} // namespace page_editor
