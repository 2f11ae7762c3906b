// Toolbar1: one row per button, by key. The print, cut, copy and paste
// buttons, with their separators, join with the commands they run.
#include "script_commands.h"
#include "script_form1.h"
#include "twips.h"

#include <QAction>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolBar>

namespace script_editor {

namespace {

using Drawing = void (*)(QPainter &); // paints in a 16 × 16 square

void drawNew(QPainter &p) {
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(9.5, 1.5);
    page.lineTo(13.5, 5.5);
    page.lineTo(13.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    QPainterPath corner;
    corner.moveTo(9.5, 1.5);
    corner.lineTo(9.5, 5.5);
    corner.lineTo(13.5, 5.5);
    p.setBrush(QColor(210, 210, 210));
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
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 50, 110));
    p.drawRect(QRectF(9.0, 2.5, 2, 3));
}

QIcon drawnIcon(Drawing draw) {
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 16.0, size / 16.0);
        draw(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

struct ButtonRow {
    const char *key;
    const char *tooltip; // nullptr: a separator
    const char *themeIcon;
    Drawing drawing; // when the theme has no such icon
    void (*run)(Form1 &);
};

const ButtonRow kButtons[] = {
    {"new", "新規作成", "document-new", drawNew, [](Form1 &f) { f.FileNew(); }},
    {"open", "開く", "document-open", drawOpen, [](Form1 &f) { f.FileOpen(); }},
    {"save", "保存", "document-save", drawSave, [](Form1 &f) { f.FileSave(); }},
};

} // namespace

void buildToolbar(Form1 &form) {
    QToolBar *bar = form.Toolbar1;
    bar->setIconSize(QSize(16, 16));
    for (const ButtonRow &row : kButtons) {
        QAction *action;
        if (!row.tooltip) {
            action = bar->addSeparator();
        } else {
            const QString tip = QString::fromUtf8(row.tooltip);
            action = bar->addAction(
                QIcon::fromTheme(QString::fromLatin1(row.themeIcon), drawnIcon(row.drawing)), tip);
            action->setToolTip(tip);
            const QString key = QString::fromLatin1(row.key);
            QObject::connect(action, &QAction::triggered, &form,
                             [&form, key] { form.Toolbar1_ButtonClick(key); });
        }
        action->setObjectName(QString::fromLatin1(row.key));
    }
}

// The first row whose key matches exactly runs; separators and unknown keys do nothing.
void runToolbarButton(Form1 &form, const QString &key) {
    for (const ButtonRow &row : kButtons) {
        if (row.run && key == QLatin1String(row.key)) {
            row.run(form);
            return;
        }
    }
}

} // namespace script_editor
