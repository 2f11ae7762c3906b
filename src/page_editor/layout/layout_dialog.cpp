/*
 * Lets the user pick the split value on a slider while two coloured blocks, two percentages and a
 * description follow along. The constructor builds the controls from positions in twips, and each
 * slider change runs updateModel(), which redraws the model from the slider's value alone. The
 * caller's variable is held by reference and written only on OK, so it must outlive the dialog and
 * keeps its value on cancel.
 */
#include "page_editor/layout/layout_dialog.h"

#include "editing/dialogs/twips.h"
#include "page_editor/layout/layout.h"
#include "page_editor/messages/messages.h"
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace page_editor {

namespace {

// The rows' slider ranges cover 0 to 10 without gap or overlap, so exactly one description shows
// at a time. The dialog's descriptions array uses the same indexes and must have as many entries
// as there are rows.
struct DescriptionRow {
    const char *name;
    int top;
    int width;
    int lowest; // slider values it is shown for
    int highest;
    const char *caption; // "\r\n" between its two lines
};

// clang-format off
const DescriptionRow kDescriptions[] = {
    {"Label7", 960, 3615, 10, 10, kAllSource},
    {"Label8", 1560, 3615, 7, 9, kMostlySource},
    {"Label9", 2160, 3615, 4, 6, kEvenSplit},
    {"Label10", 2760, 3615, 1, 3, kMostlyPreview},
    {"Label11", 3360, 3735, 0, 0, kAllPreview},
};
// clang-format on

constexpr int kModelLeft = 240;
constexpr int kModelTop = 1200;
constexpr int kModelHeight = 2775;
// Ten tenths make 4800 twips. Each block adds 15, so the two together span 4830 at any split.
constexpr int kTwipsPerTenth = 480;
constexpr int kFrameInnerBottom = 4095 - 60;

QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top, int width,
              int height) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    placeTwips(l, left, top, width, height);
    return l;
}

QLabel *modelBlock(QWidget *parent, const char *name, const char *caption, int left,
                   const QColor &back) {
    // The width of 2415 is that of an even split (5 * 480 + 15) and only provisional:
    // updateModel() sets the real one. Top and height stay.
    QLabel *block = label(parent, name, translated(caption), left, kModelTop, 2415, kModelHeight);
    block->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    block->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border: 1px solid black; }")
                             .arg(back.name()));
    return block;
}

} // namespace

Dialog::Dialog(qint16 &splitValue, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_splitValue(splitValue) {
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(translated(kLayoutTitle));
    setFixedSize(editing::twipsToPixels(9240), editing::twipsToPixels(4800));
    move(editing::twipsToPixels(2760), editing::twipsToPixels(3750));

    Frame1 = new QGroupBox(translated(kLayoutFrame), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 120, 120, 9015, 4095);

    Slider1 = new QSlider(Qt::Horizontal, Frame1);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    // The range also bounds the starting value: setValue() moves one outside 0 to 10 to the nearer
    // end.
    Slider1->setRange(kMinSplit, kMaxSplit);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(5);
    Slider1->setTickInterval(1);
    Slider1->setTickPosition(QSlider::TicksBelow);
    placeTwips(Slider1, 120, 360, 5055, 255);

    label(Frame1, "Label6", translated(kSourceArea), 240, 720, 855, 255);
    label(Frame1, "Label5", translated(kPreviewArea), 3840, 720, 1215, 255)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Filled in by updateModel().
    Label3 = label(Frame1, "Label3", QString(), 240, 960, 495, 255);
    Label4 = label(Frame1, "Label4", QString(), 4560, 960, 495, 255);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1 = modelBlock(Frame1, "Label1", kSourceArea, kModelLeft, QColor(255, 192, 192));
    Label2 = modelBlock(Frame1, "Label2", kPreviewArea, 2640, QColor(192, 255, 255));

    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        const DescriptionRow &row = kDescriptions[i];
        // The line breaks are changed after the look-up, so translated() is given the caption just
        // as the table has it.
        QLabel *description =
            label(Frame1, row.name,
                  translated(row.caption).replace(QLatin1String("\r\n"), QLatin1String("\n")), 5280,
                  row.top, row.width, 615);
        // Wrapping must be on before heightForWidth() is asked below, so that it measures the
        // wrapped text.
        description->setWordWrap(true);
        description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The designed height cuts the wrapped text short. Only one shows at a
        // time, so each takes the height its text needs, moved up where it
        // would leave the frame.
        const int height =
            qMax(description->height(), description->heightForWidth(description->width()));
        // The last row starts at 3360 and the inner bottom is 4035, so it moves up only when its
        // text needs more than about 675 twips.
        const int bottom = editing::twipsToPixels(kFrameInnerBottom);
        description->setGeometry(description->x(), qMin(description->y(), bottom - height),
                                 description->width(), height);
        descriptions[i] = description;
    }

    OKButton = new QPushButton(translated(kOk), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    placeTwips(OKButton, 6120, 4320, 1455, 375);
    CancelButton = new QPushButton(translated(kCancel), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    placeTwips(CancelButton, 7680, 4320, 1455, 375);

    connect(Slider1, &QSlider::valueChanged, this, &Dialog::updateModel);
    connect(OKButton, &QPushButton::clicked, this, [this] {
        // The slider's range of 0 to 10 always fits a qint16.
        m_splitValue = qint16(Slider1->value());
        accept();
    });
    // Esc and the title bar's close box reject as well.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // setValue() signals only a change, and the slider already stands at 0, so a split of 0 would
    // leave the model unfilled without the direct call after it. Both come last because
    // updateModel() uses all the labels.
    Slider1->setValue(m_splitValue);
    updateModel();
}

void Dialog::updateModel() {
    // At 7, for example, the blocks become 3375 and 1455 twips wide, the shares read 70 and 30,
    // and the row for 7 to 9 shows.
    const int b = Slider1->value();
    Label1->resize(editing::twipsToPixels(b * kTwipsPerTenth + 15), Label1->height());
    Label2->resize(editing::twipsToPixels((10 - b) * kTwipsPerTenth + 15), Label2->height());
    // Placed by the first block's width in pixels, after its resize, so that rounding leaves no
    // gap between the two.
    Label2->move(Label1->x() + Label1->width(), Label2->y());
    Label3->setText(QString::number(b * 10) + translated(kPercentSign));
    Label4->setText(QString::number((10 - b) * 10) + translated(kPercentSign));
    for (std::size_t i = 0; i < descriptions.size(); ++i)
        descriptions[i]->setVisible(kDescriptions[i].lowest <= b && b <= kDescriptions[i].highest);
}

} // namespace page_editor
