#include "editing/app/app_setup.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include "editing/dialogs/dialog_host.h"
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace editing {

namespace {

// The Windows Japanese font names the programs ask for (the editor font, and
// whatever a settings file names) stand for a Japanese font that is here, so
// that Latin and Japanese text come from one font instead of a Latin font
// with a fallback for every run of Japanese.
void substituteJapaneseFonts() {
    const QStringList installed = QFontDatabase::families(QFontDatabase::Japanese);
    auto first = [&](std::initializer_list<const char *> names) {
        for (const char *name : names) {
            if (installed.contains(QLatin1String(name)))
                return QString::fromLatin1(name);
        }
        return QString();
    };
    const QString gothic = first({"Noto Sans CJK JP", "IPAexGothic", "IPAPGothic", "IPAGothic",
                                  "TakaoPGothic", "VL PGothic", "Source Han Sans JP"});
    const QString mincho = first({"Noto Serif CJK JP", "IPAexMincho", "IPAPMincho", "IPAMincho",
                                  "TakaoPMincho", "Source Han Serif JP"});
    const struct {
        const char *family;
        const QString &substitute;
    } rows[] = {
        {"ＭＳ Ｐゴシック", gothic}, {"ＭＳ ゴシック", gothic}, {"MS PGothic", gothic},
        {"MS Gothic", gothic},       {"MS UI Gothic", gothic},  {"メイリオ", gothic},
        {"Meiryo", gothic},          {"ＭＳ Ｐ明朝", mincho},   {"ＭＳ 明朝", mincho},
        {"MS PMincho", mincho},      {"MS Mincho", mincho},
    };
    for (const auto &row : rows) {
        const QString family = QString::fromUtf8(row.family);
        if (!row.substitute.isEmpty() && !installed.contains(family))
            QFont::insertSubstitution(family, row.substitute);
    }
}

} // namespace

bool setUpApplication(QApplication &app, const QString &programName, const QString &title) {
    substituteJapaneseFonts();
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setOrganizationDomain(QString());
    QCoreApplication::setApplicationName(programName);
    setProgramTitle(title);

    // The interface is Japanese whatever the system's language.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace editing
