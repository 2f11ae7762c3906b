#include "page_editor/form1.h"

#include "editing/app/file_drop.h"
#include "editing/commands/command_table.h"
#include "editing/commands/editing_menus.h"
#include "editing/commands/toolbar_buttons.h"
#include "editing/dialogs/common_dialog.h"
#include "editing/dialogs/dialog_host.h"
#include "editing/dialogs/twips.h"
#include "editing/session/document_session.h"
#include "editing/text/rich_text_box.h"
#include "page_editor/commands.h"
#include "page_editor/editing_program.h"
#include "page_editor/layout/layout.h"
#include "page_editor/layout/split_handle.h"
#include "page_editor/markup/insertion.h"
#include "page_editor/markup_help/markup_help.h"
#include "page_editor/messages/messages.h"
#include "page_editor/page_settings.h"
#include "page_editor/preview/isolation/site_root_setting.h"
#include "page_editor/preview/live_preview.h"
#include "page_editor/preview/preview_printing.h"
#include "page_editor/preview/preview_status.h"
#include "page_editor/preview/sync/preview_sync.h"
#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QLabel>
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

// Design size of the window, in twips.
constexpr int kDesignWidth = 15240;
constexpr int kDesignHeight = 6135;
constexpr int kToolbarHeight = 390; // the top of the client area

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
    m_markupHelp = std::make_unique<MarkupHelp>(*RichTextBox1, m_services->view, m_client, this);
    connect(m_markupHelp.get(), &MarkupHelp::layoutChanged, this, &Form1::applyLayout);
    m_session = new editing::DocumentSession(this, *RichTextBox1, *CommonDialog1, kDocumentProgram);
    connect(m_session, &editing::DocumentSession::statusChanged, m_status, &PreviewStatus::report);
    m_preview = std::make_unique<LivePreview>(*RichTextBox1, *WebBrowser1, *m_session);
    m_printing = std::make_unique<PreviewPrinting>(*WebBrowser1, this);
    m_settings = std::make_unique<PageSettings>(*RichTextBox1, *m_preview, m_state, this);
    m_sync = std::make_unique<PreviewSync>(
        *RichTextBox1, WebBrowser1->widget(),
        [this] { return m_session->isUntitled() ? QString() : m_session->path(); }, this);
    m_siteRoot = std::make_unique<SiteRootSetting>();
    WebBrowser1->setSiteRoot(m_siteRoot->folder());
    editing::CommandActions commands(this);
    const WindowParts parts{*this,         *m_session,  *m_services, *m_preview,  *m_printing,
                            *m_markupHelp, *m_settings, *m_sync,     *m_siteRoot, m_state};
    buildMenus(parts, commands);
    buildToolbar(Toolbar1, commands);
    m_settings->load();
    for (QWidget *pane : {static_cast<QWidget *>(RichTextBox1), WebBrowser1->widget()})
        editing::openDroppedFiles(pane, [this](const QString &path) { openFile(path); });
    m_client->installEventFilter(this);
}

Form1::~Form1() {
    // The pending preview write ends first, while the browser and the
    // session that takes its result are still there.
    m_preview.reset();
    m_sync.reset();
    // The browser goes first: a print it is running uses the printer.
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

    Label1 = new QLabel(translated(kSourceLabel), m_client);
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
    connect(handle, &SplitHandle::released, this, [this] { m_settings->changed(); });

    Label2 = new QLabel(translated(kPreviewLabel), m_client);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setBuddy(WebBrowser1->widget());
    placeTwips(Label2, 4200, kLabelTop, 2775, 255);

    CommonDialog1 = new editing::CommonDialog(this);
    CommonDialog1->setObjectName(QStringLiteral("CommonDialog1"));
    CommonDialog1->DefaultExt = QStringLiteral("html");
    CommonDialog1->Filter = translated(kFileFilter);

    // Below the panes: a failed write of the preview file shows here,
    // without stopping the typing.
    m_status = new PreviewStatus(this);
    statusBar()->addWidget(m_status, 1);

    // A child of the client area over its top edge, not a docked toolbar,
    // so that the controls below keep their places.
    Toolbar1 = new QToolBar(m_client);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setGeometry(0, 0, m_client->width(), editing::twipsToPixels(kToolbarHeight));
    Toolbar1->setFixedHeight(editing::twipsToPixels(kToolbarHeight));
}

bool Form1::isUntitled() const {
    return m_session->isUntitled();
}

bool Form1::autoRefreshOff() const {
    return m_preview->autoRefreshOff();
}

void Form1::setAutoRefreshOff(bool off) {
    m_preview->setAutoRefreshOff(off);
}

PreviewController &Form1::preview() {
    return m_preview->controller();
}

bool Form1::openFile(const QString &path) {
    return m_session->openFile(path);
}

void Form1::offerRecovery() {
    m_session->offerRecovery();
}

void Form1::checkFileOnDisk() {
    m_session->checkFileOnDisk();
}

void Form1::Toolbar1_ButtonClick(const QString &key) {
    editing::runToolbarButton(Toolbar1, key);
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
    m_preview->finishWrites();
    const MessageAnswer answer =
        editing::showMessage(this, editing::translated(editing::kClosePrompt),
                             editing::MessageButtons::YesNoCancel, editing::MessageIcon::Question);
    bool stay = answer != MessageAnswer::Yes && answer != MessageAnswer::No;
    // A document the user asked to keep and that was not written is not
    // thrown away by closing.
    if (answer == MessageAnswer::Yes && !m_session->save())
        stay = true;
    m_settings->save();
    if (stay) {
        event->ignore();
    } else {
        m_session->closedNormally();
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
        handle->place(preview->x(), preview->y(), height);
}

void Form1::V(const QString &opening, const QString &closing) {
    wrapSelection(*RichTextBox1, opening, closing);
}

void Form1::s(const QString &text) {
    replaceSelection(*RichTextBox1, text);
}

} // namespace page_editor
