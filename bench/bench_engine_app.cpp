/*
 * Sets up the application in the order Qt needs: m_before is declared ahead of app, so its
 * attributes and scheme are set first, and the settings folder follows once app exists.
 */
#include "bench_engine_app.h"

#include "editing/disk/settings_folder.h"
#include "page_editor/preview/browser_setup.h"
#include "page_editor/preview/page_buffers.h"
#include "page_editor/preview/web_browser.h"

namespace bench {

EngineApplication::BeforeApplication::BeforeApplication() {
    page_editor::returnPageBuffersToTheSystem(); // as Pagelark runs
    page_editor::disableWebSandboxWhenRoot();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    page_editor::registerPreviewScheme();
}

EngineApplication::EngineApplication() {
    editing::setSettingsFolder(m_settings.path());
}

} // namespace bench
