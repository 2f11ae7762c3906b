#include "editing/dialogs/qt_dialog_host.h"
#include "editing/messages/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>
#include <limits>

namespace editing {

namespace {

// Qt's colour dialog has no switch for its custom colours; hide the swatches,
// their label and the button that adds to them, found by their own texts.
void hideCustomColors(QColorDialog &dialog) {
    const QString label = QColorDialog::tr("&Custom colors");
    const QString add = QColorDialog::tr("&Add to Custom Colors");
    for (QLabel *child : dialog.findChildren<QLabel *>()) {
        if (child->text() != label)
            continue;
        child->hide();
        if (child->buddy())
            child->buddy()->hide();
    }
    for (QPushButton *child : dialog.findChildren<QPushButton *>()) {
        if (child->text() == add)
            child->hide();
    }
}

// The font dialog looks the initial style up by its translated name ("太字"
// with Qt's Japanese texts), which the font database does not list, and
// would start on the regular style. Its own name for the style is found here.
QString databaseStyle(const QString &family, bool bold, bool italic) {
    QString best;
    int bestScore = std::numeric_limits<int>::max();
    for (const QString &style : QFontDatabase::styles(family)) {
        const int score = (QFontDatabase::bold(family, style) != bold ? 2000 : 0) +
                          (QFontDatabase::italic(family, style) != italic ? 1000 : 0) +
                          qAbs(QFontDatabase::weight(family, style) - (bold ? 700 : 400));
        if (score < bestScore) {
            bestScore = score;
            best = style;
        }
    }
    return best;
}

// With CUPS, Qt offers a page range even when the option is off, and
// enables it again each time the dialog is shown; so it is turned off after.
class PrintDialog : public QPrintDialog {
public:
    PrintDialog(QPrinter *printer, QWidget *owner, bool pageRange)
        : QPrintDialog(printer, owner), m_pageRange(pageRange) {
        setOption(QAbstractPrintDialog::PrintPageRange, pageRange);
    }
    void setVisible(bool visible) override {
        QPrintDialog::setVisible(visible);
        if (!visible || m_pageRange)
            return;
        for (const char *name : {"printRange", "from", "to", "pagesRadioButton", "pagesLineEdit"}) {
            if (QWidget *child = findChild<QWidget *>(QLatin1String(name)))
                child->setEnabled(false);
        }
    }

private:
    bool m_pageRange;
};

// The details view's columns (size, type, date) take the width their text
// needs, and the name the rest, in a dialog large enough for both.
void fitColumns(QFileDialog &dialog) {
    dialog.resize(dialog.sizeHint().expandedTo(QSize(760, 460)));
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return; // the system's own dialog
    QHeaderView *header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // The places on the left show their whole names too.
    auto *places = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
    auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter"));
    if (places && splitter && splitter->count() == 2) {
        const int needed = places->sizeHintForColumn(0) + 2 * places->frameWidth() +
                           places->verticalScrollBar()->sizeHint().width();
        const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
        splitter->setSizes({needed, qMax(0, total - needed)});
    }
}

QMessageBox::StandardButtons standardButtons(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::ReloadOverwriteCancel:
        return QMessageBox::Cancel; // and the two buttons of our own
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton standardButton(MessageAnswer answer) {
    switch (answer) {
    case MessageAnswer::Yes:
        return QMessageBox::Yes;
    case MessageAnswer::No:
        return QMessageBox::No;
    case MessageAnswer::Cancel:
        return QMessageBox::Cancel;
    case MessageAnswer::Ok:
    case MessageAnswer::Reload:
    case MessageAnswer::Overwrite:
        break;
    }
    return QMessageBox::Ok;
}

} // namespace

MessageAnswer QtDialogHost::message(const MessageRequest &request) {
    QMessageBox box(request.owner);
    box.setWindowTitle(request.title.isEmpty() ? programTitle() : request.title);
    // The texts are shown as they are, even when they look like markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(request.text);
    if (!request.detail.isEmpty())
        box.setDetailedText(request.detail);
    box.setIcon(request.icon == MessageIcon::Question ? QMessageBox::Question
                                                      : QMessageBox::NoIcon);
    box.setStandardButtons(standardButtons(request.buttons));
    QPushButton *reload = nullptr, *overwrite = nullptr;
    if (request.buttons == MessageButtons::ReloadOverwriteCancel) {
        reload = box.addButton(translated(kReloadButton), QMessageBox::AcceptRole);
        overwrite = box.addButton(translated(kOverwriteButton), QMessageBox::DestructiveRole);
        box.setDefaultButton(request.defaultAnswer == MessageAnswer::Overwrite ? overwrite
                                                                               : reload);
    } else if (request.defaultAnswer) {
        box.setDefaultButton(standardButton(*request.defaultAnswer));
    } else {
        // The first button is the default, as on the boxes users know.
        box.setDefaultButton(request.buttons == MessageButtons::Ok ? QMessageBox::Ok
                                                                   : QMessageBox::Yes);
    }
    box.exec();
    if (reload && box.clickedButton() == reload)
        return MessageAnswer::Reload;
    if (overwrite && box.clickedButton() == overwrite)
        return MessageAnswer::Overwrite;
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default: // closed without a button
        break;
    }
    return escapeAnswer(request.buttons);
}

std::optional<QString> QtDialogHost::file(const FileRequest &request) {
    // An empty caption lets Qt show its own "Open" or "Save As" title.
    QFileDialog dialog(request.owner, request.title);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save     ? QFileDialog::AnyFile
                       : request.folder ? QFileDialog::Directory
                                        : QFileDialog::ExistingFile);
    if (request.folder)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!request.filters.isEmpty())
        dialog.setNameFilters(request.filters);
    // Each description names its patterns already.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    fitColumns(dialog);
    // Only when saving: an existing file without an extension must open as it is.
    if (request.save && !request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.initialFolder.isEmpty()) {
        dialog.setDirectory(request.initialFolder);
        if (!request.initialName.isEmpty())
            dialog.selectFile(
                QDir(request.initialFolder).filePath(QFileInfo(request.initialName).fileName()));
    } else if (!request.initialName.isEmpty()) {
        dialog.selectFile(request.initialName);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return chosen.first();
}

std::optional<QColor> QtDialogHost::color(const ColorRequest &request) {
    QColorDialog dialog(request.initial.isValid() ? request.initial : QColor(Qt::white),
                        request.owner);
    if (!request.customColors)
        hideCustomColors(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<FontChoice> QtDialogHost::font(const FontRequest &request) {
    QFont initial = QApplication::font();
    if (!request.initial.name.isEmpty())
        initial.setFamily(request.initial.name);
    if (request.initial.size > 0)
        initial.setPointSizeF(request.initial.size);
    initial.setBold(request.initial.bold);
    initial.setItalic(request.initial.italic);
    initial.setStyleName(
        databaseStyle(initial.family(), request.initial.bold, request.initial.italic));
    QFontDialog dialog(initial, request.owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont chosen = dialog.selectedFont();
    FontChoice choice;
    choice.name = chosen.family();
    choice.size = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : request.initial.size;
    choice.bold = chosen.bold();
    choice.italic = chosen.italic();
    return choice;
}

bool QtDialogHost::printer(const PrinterRequest &request, QPrinter &printer) {
    printer.setPrintRange(request.selectionPreset ? QPrinter::Selection : QPrinter::AllPages);
    // Names the print job and the PDF file proposed when printing to a file.
    if (printer.docName().isEmpty())
        printer.setDocName(programTitle());
    PrintDialog dialog(&printer, request.owner, request.pageRange);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
    dialog.setPrintRange(request.selectionPreset ? QAbstractPrintDialog::Selection
                                                 : QAbstractPrintDialog::AllPages);
    return dialog.exec() == QDialog::Accepted;
}

int QtDialogHost::exec(QDialog &dialog) {
    return dialog.exec();
}

PageDialogReply QtDialogHost::pageDialog(const PageDialogRequest &request) {
    // Beside the window rather than over it: the page waits for its answer,
    // the rest of the window does not.
    QPointer<QDialog> dialog = new QDialog(request.owner ? request.owner->window() : nullptr);
    dialog->setObjectName(QStringLiteral("PageDialog"));
    dialog->setWindowModality(Qt::NonModal);
    dialog->setWindowTitle(programTitle());
    auto *layout = new QVBoxLayout(dialog);
    auto *text = new QLabel(request.text, dialog);
    text->setTextFormat(Qt::PlainText); // a page's text is shown as it is
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);
    QLineEdit *value = nullptr;
    if (request.kind == PageDialogKind::Prompt) {
        value = new QLineEdit(request.value, dialog);
        layout->addWidget(value);
    }
    QCheckBox *silence = nullptr;
    if (!request.silence.isEmpty()) {
        silence = new QCheckBox(request.silence, dialog);
        layout->addWidget(silence);
    }
    auto *buttons = new QDialogButtonBox(request.kind == PageDialogKind::Alert
                                             ? QDialogButtonBox::Ok
                                             : QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);

    QEventLoop loop;
    QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    QPointer<QObject> context = request.context;
    if (context)
        QObject::connect(context, &QObject::destroyed, &loop, &QEventLoop::quit);
    dialog->adjustSize();
    if (request.owner) // over the page that asks
        dialog->move(request.owner->mapToGlobal(request.owner->rect().center()) -
                     dialog->rect().center());
    dialog->show();
    if (!request.context || context)
        loop.exec();

    PageDialogReply reply;
    if (!dialog)
        return reply; // gone with its window
    const bool answered = context || !request.context;
    reply.accepted = request.kind == PageDialogKind::Alert ||
                     (answered && dialog->result() == QDialog::Accepted);
    if (value && reply.accepted)
        reply.value = value->text();
    reply.silence = answered && silence && silence->isChecked();
    delete dialog;
    return reply;
}

} // namespace editing
