#pragma once
// Source and preview in step, without changing the page: the preview follows
// the caret (the element whose source holds it is brought into view when it
// is not, and marked), a double-click or the context menu in the preview puts
// the caret at the source of that place, and, when switched on, scrolling one
// pane scrolls the other. The work runs in the page's own script world after
// the preview has taken the change, for the newest caret only; typing never
// waits for it. Two check items of the Settings menu switch it, kept in
// FollowCaret.ini (on when missing) and ScrollSync.ini (off when missing).
#include "editing/commands/command_table.h"
#include "editing/view/switch_setting.h"
#include "page_editor/preview/sync/source_places.h"
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <functional>

class QAction;
class QVariant;

namespace editing {
class RichTextBox;
}

namespace page_editor {

class FadingMark;
class SyncView;

class PreviewSync : public QObject {
    Q_OBJECT
public:
    // preview: the preview's widget (a web view; any other widget has
    // nothing to follow). documentPath: the file the source is that of, or
    // empty. owner: the window of failure messages.
    PreviewSync(editing::RichTextBox &source, QWidget *preview,
                std::function<QString()> documentPath, QWidget *owner);
    ~PreviewSync() override;

    // The two check items after a separator, for the Settings menu.
    editing::CommandTable menuRows();
    bool followsCaret() const { return m_followCaret.isOn(); }
    bool syncsScroll() const { return m_syncScroll.isOn(); }

    // The context menu's command: the caret to the source of the place at
    // `at` (the preview's own coordinates), whatever is there.
    void goToSource(const QPoint &at);

signals:
    // The preview followed a caret move: the element of the caret's source
    // ("p#id", "top" for the top of the page, empty for none) and whether
    // the preview moved to show it.
    void caretFollowed(const QString &element, bool moved);
    // The caret was put at the source of a place in the preview.
    void sourceShown(const QString &element);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Driver { Source, Preview }; // the pane the user scrolls
    enum Work { Follow = 1, AlignPreview = 2, AlignSource = 4 };

    bool shown() const;
    void schedule(Work work);
    void runScheduled();
    void answered(Work work);
    void follow();
    void followed(const QVariantMap &answer);
    void alignPreview();
    void alignSource();
    void findSource(const QPoint &at, const QString &how);
    void showSource(const QVariantMap &answer);
    // Whether the page asked for its bytes (a page the patch script holds
    // none of) and was given them now, so that the call goes again.
    bool needsBytes(const QVariantMap &answer);

    editing::RichTextBox &m_source;
    std::function<QString()> m_documentPath;
    QWidget *m_owner;
    SyncView *m_view = nullptr; // none without a web view
    FadingMark *m_sourceMark = nullptr;
    QAction *m_goToSource = nullptr;
    editing::SwitchSetting m_followCaret; // on at first start
    editing::SwitchSetting m_syncScroll;  // off at first start

    // Asks again while the page does not show the caret's source yet, or draws a change.
    QTimer m_askAgain;
    // The work scheduled runs once the events of now are handled.
    bool m_kicked = false;
    int m_scheduled = 0;
    int m_running = 0; // the work whose answer is awaited
    int m_again = 0;   // work scheduled while it ran
    int m_staleTries = 0;
    int m_lostTries = 0; // calls in a row that gave no answer
    int m_drawTries = 0;
    int m_givenUpVersion = -1;     // the page's source last followed as it was
    bool m_movedSinceLoad = false; // the caret or the text, since the last load ended
    QUrl m_loadedUrl;              // the page the last load showed
    bool m_gaveBytes = false;      // to the page shown
    Driver m_driver = Driver::Source;
    QPoint m_menuAt;
};

} // namespace page_editor
