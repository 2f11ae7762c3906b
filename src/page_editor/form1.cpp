#include "page_editor/form1.h"

#include "editing/common_dialog.h"
#include "editing/dialog_host.h"
#include "editing/editing_menus.h"
#include "editing/file_drop.h"
#include "editing/recent_files.h"
#include "editing/rich_text_box.h"
#include "editing/twips.h"
#include "page_editor/about_dialog.h"
#include "page_editor/editing_program.h"
#include "page_editor/layout.h"
#include "page_editor/layout_dialog.h"
#include "page_editor/markup_help/markup_help.h"
#include "page_editor/messages.h"
#include "page_editor/preview_controller.h"
#include "page_editor/preview_sync.h"
#include "page_editor/site_root_setting.h"
#include "page_editor/split_handle.h"
#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>

// The resources are compiled into the static library; a program linking it
// gets them only when something names them.
static void initPagelarkResources() {
    Q_INIT_RESOURCE(pagelark);
}

namespace page_editor {

namespace {

const char *const kEditorFont = "ＭＳ Ｐゴシック";
constexpr double kEditorFontSize = 9;
const char *const kFileFilter =
    "HTMLファイル（*.html,*.htm）|*.html;*.htm|すべてのファイル（*.*）|*.*";

// Design size of the window, in twips.
constexpr int kDesignWidth = 15240;
constexpr int kDesignHeight = 6135;

} // namespace

Form1::Form1(const BrowserFactory &makeBrowser, PageProgramState &state, QWidget *parent)
    : QMainWindow(parent), m_state(state) {
    initPagelarkResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kUntitledCaption));
    setWindowIcon(QIcon(QStringLiteral(":/pagelark/pagelark.png")));
    resize(editing::twipsToPixels(kDesignWidth), editing::twipsToPixels(kDesignHeight));
    createControls(makeBrowser);
    m_services = std::make_unique<editing::EditingServices>(*RichTextBox1, *CommonDialog1,
                                                            m_state.search, this, kEditingProgram);
    // The font and font colour commands give the preview the focus first.
    m_services->appearance.setBeforeCharacterFormat([this] { WebBrowser1->SetFocus(); });
    m_recent = new editing::RecentFiles(this);
    m_markupHelp = std::make_unique<MarkupHelp>(*RichTextBox1, m_services->view, m_client, this);
    connect(m_markupHelp.get(), &MarkupHelp::layoutChanged, this, &Form1::applyLayout);
    m_sync = std::make_unique<PreviewSync>(
        *RichTextBox1, WebBrowser1->widget(),
        [this] { return isUntitled() ? QString() : documentPath(); }, this);
    setUpFileSafety();
    editing::CommandActions commands(this);
    buildMenus(commands);
    buildToolbar(commands);
    m_siteRoot = std::make_unique<SiteRootSetting>();
    WebBrowser1->setSiteRoot(m_siteRoot->folder());
    m_preview = std::make_unique<PreviewController>(*WebBrowser1);
    connect(m_preview.get(), &PreviewController::changeWritten, this, &Form1::showPreviewWritten);
    guardPreviewWrites();
    connect(RichTextBox1, &editing::RichTextBox::Change, this, &Form1::refreshPreview);
    loadSettings();
    for (QWidget *pane : {static_cast<QWidget *>(RichTextBox1), WebBrowser1->widget()})
        editing::openDroppedFiles(pane, [this](const QString &path) { openFile(path); });
    m_client->installEventFilter(this);
}

Form1::~Form1() {
    // The pending preview write ends first, while the browser and the
    // window's handling of its result are still there.
    m_preview->finishWrites();
    m_preview.reset();
    m_sync.reset();
    // The browser goes first: a print it is running uses m_printer.
    delete WebBrowser1->widget();
}

void Form1::createControls(const BrowserFactory &makeBrowser) {
    // The client area holds the controls at their twips places; a toolbar
    // takes its top 390 twips.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(m_client);

    RichTextBox1 = new editing::RichTextBox(m_client);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setFont(QFont(QString::fromUtf8(kEditorFont), int(kEditorFontSize)));
    // Designed content: one space in the editor font, so that what is typed
    // next takes that font.
    RichTextBox1->setText(QStringLiteral(" "));
    RichTextBox1->setSelStart(0);
    RichTextBox1->setSelLength(1);
    RichTextBox1->setSelFontName(QString::fromUtf8(kEditorFont));
    RichTextBox1->setSelFontSize(kEditorFontSize);
    RichTextBox1->setSelStart(0);
    placeTwips(RichTextBox1, 0, kSourceTop, 4095, 5175);

    WebBrowser1 = makeBrowser(m_client);
    WebBrowser1->widget()->setObjectName(QStringLiteral("WebBrowser1"));
    placeTwips(WebBrowser1->widget(), 4200, kPreviewTop, 4095, 5265);

    Label1 = new QLabel(QStringLiteral("ソース(&S)："), m_client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(RichTextBox1);
    placeTwips(Label1, 75, kLabelTop, 1455, 255);
    // Dragged, it sets the split value as the layout dialog does, in tenths.
    auto *handle = new SplitHandle(m_client);
    connect(handle, &SplitHandle::dragged, this, [this](int x) {
        const int split =
            splitAt(editing::pixelsToTwips(x), editing::pixelsToTwips(m_client->width()));
        if (split == m_state.splitValue)
            return;
        m_state.splitValue = qint16(split);
        applyLayout();
    });
    connect(handle, &SplitHandle::released, this, &Form1::settingsChanged);

    Label2 = new QLabel(QStringLiteral("ブラウザプレビュー(&P)："), m_client);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setBuddy(WebBrowser1->widget());
    placeTwips(Label2, 4200, kLabelTop, 2775, 255);

    CommonDialog1 = new editing::CommonDialog(this);
    CommonDialog1->setObjectName(QStringLiteral("CommonDialog1"));
    CommonDialog1->DefaultExt = QStringLiteral("html");
    CommonDialog1->Filter = QString::fromUtf8(kFileFilter);

    // Below the panes: a failed write of the preview file shows here,
    // without stopping the typing.
    m_statusLine = new QLabel(this);
    m_statusLine->setObjectName(QStringLiteral("PreviewStatus"));
    statusBar()->addWidget(m_statusLine, 1);
}

bool Form1::isUntitled() const {
    return windowTitle() == QString::fromUtf8(kUntitledCaption);
}

QString Form1::previewStatus() const {
    m_preview->finishWrites();
    return m_statusLine->text();
}

bool Form1::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_client && event->type() == QEvent::Resize) {
        Toolbar1->resize(m_client->width(), Toolbar1->height());
        applyLayout();
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::closeEvent(QCloseEvent *event) {
    using editing::MessageAnswer;
    finishPreviewWrites();
    const MessageAnswer answer =
        editing::showMessage(this, QString::fromUtf8(kClosePrompt),
                             editing::MessageButtons::YesNoCancel, editing::MessageIcon::Question);
    bool stay = answer != MessageAnswer::Yes && answer != MessageAnswer::No;
    // A document the user asked to keep and that was not written is not
    // thrown away by closing.
    if (answer == MessageAnswer::Yes && !saveDocument())
        stay = true;
    saveSettings();
    if (stay) {
        event->ignore();
    } else {
        fileClosedNormally();
        event->accept();
    }
}

void Form1::applyLayout() {
    using editing::twipsToPixels;
    // The checker's panel, when open, takes the bottom of the client area.
    const int height = m_client->height() - m_markupHelp->panelHeight();
    m_markupHelp->placePanel();
    const PageLayout layout = computePageLayout(editing::pixelsToTwips(m_client->width()),
                                                editing::pixelsToTwips(height), m_state.splitValue);
    // Each step stands alone: a size the control refuses is skipped.
    if (layout.sourceHeight)
        RichTextBox1->setHeight(*layout.sourceHeight);
    if (layout.sourceWidth)
        RichTextBox1->setWidth(*layout.sourceWidth);
    QWidget *preview = WebBrowser1->widget();
    if (layout.previewHeight)
        preview->resize(preview->width(), twipsToPixels(*layout.previewHeight));
    preview->move(twipsToPixels(layout.previewLeft), preview->y());
    if (layout.previewWidth)
        preview->resize(twipsToPixels(*layout.previewWidth), preview->height());
    Label2->move(twipsToPixels(layout.label2Left), Label2->y());
    if (auto *handle = m_client->findChild<SplitHandle *>(QString(), Qt::FindDirectChildrenOnly))
        handle->place(preview->x(), preview->y());
}

void Form1::showLayoutDialog() {
    Dialog dialog(m_state, this);
    editing::dialogHost().exec(dialog);
    applyLayout();
}

void Form1::showAbout() {
    dlgAbout about(this);
    editing::dialogHost().exec(about);
}

} // namespace page_editor
