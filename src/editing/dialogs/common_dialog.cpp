#include "editing/dialogs/common_dialog.h"

#include "editing/dialogs/dialog_host.h"
#include <QFileInfo>
#include <QPrinter>
#include <QWidget>

namespace editing {

namespace {

QString patternsForQt(const QString &patterns) {
    QStringList out;
    for (QString pattern : patterns.split(u';', Qt::SkipEmptyParts)) {
        pattern = pattern.trimmed();
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*"); // on Linux a name need not have a dot
        if (!pattern.isEmpty() && !out.contains(pattern))
            out << pattern;
    }
    return out.isEmpty() ? QStringLiteral("*") : out.join(u' ');
}

// Only the name counts: "/tmp/a.b/c" has no extension. A name with any dot
// ("c.", ".profile") is taken as the user wrote it.
bool hasExtension(const QString &path) {
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    return name.contains(u'.');
}

} // namespace

CommonDialog::CommonDialog(QWidget *owner) : QObject(owner), m_owner(owner) {}

CommonDialog::~CommonDialog() = default;

QStringList CommonDialog::qtFilters(const QString &filter) {
    QStringList filters;
    if (filter.isEmpty())
        return filters;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = patternsForQt(i + 1 < parts.size() ? parts[i + 1] : QString());
        filters << (description.isEmpty() ? patterns
                                          : description + QStringLiteral(" (") + patterns + u')');
    }
    return filters;
}

bool CommonDialog::showFile(bool save) {
    QString extension = DefaultExt.trimmed();
    while (extension.startsWith(u'.'))
        extension.remove(0, 1);

    FileRequest request;
    request.owner = m_owner;
    request.save = save;
    request.title = DialogTitle;
    request.filters = qtFilters(Filter);
    request.initialName = FileName;
    request.initialFolder = InitDir;
    request.defaultSuffix = extension;
    const std::optional<QString> chosen = dialogHost().file(request);
    if (!chosen || chosen->isEmpty())
        return false;

    QString path = *chosen;
    // Opening takes an existing file as it is named; only a name that is not
    // there gets the extension, as does every name saved without one.
    if (!extension.isEmpty() && !hasExtension(path) && (save || !QFileInfo::exists(path)))
        path += u'.' + extension;
    FileName = path;
    return true;
}

bool CommonDialog::ShowOpen() {
    return showFile(false);
}

bool CommonDialog::ShowSave() {
    return showFile(true);
}

bool CommonDialog::ShowColor() {
    ColorRequest request;
    request.owner = m_owner;
    request.initial = colorFromNumber(Color, m_owner ? m_owner->palette() : QPalette());
    request.customColors = !(Flags & cdl::ColorPreventFullOpen);
    const std::optional<QColor> chosen = dialogHost().color(request);
    if (!chosen || !chosen->isValid())
        return false;
    Color = numberFromColor(*chosen);
    return true;
}

bool CommonDialog::ShowFont() {
    FontRequest request;
    request.owner = m_owner;
    request.initial.name = FontName;
    request.initial.size = FontSize;
    request.initial.bold = FontBold;
    request.initial.italic = FontItalic;
    const std::optional<FontChoice> chosen = dialogHost().font(request);
    if (!chosen)
        return false;
    FontName = chosen->name;
    FontSize = chosen->size;
    FontBold = chosen->bold;
    FontItalic = chosen->italic;
    return true;
}

bool CommonDialog::ShowPrinter() {
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    PrinterRequest request;
    request.owner = m_owner;
    request.title = DialogTitle;
    request.selectionPreset = Flags & cdl::PrintSelection;
    request.pageRange = !(Flags & cdl::PrintNoPageNums);
    // The printer's title is for this dialog only: the open and save dialogs
    // that follow on the same control show their own titles again.
    DialogTitle.clear();
    return dialogHost().printer(request, *m_printer);
}

} // namespace editing
