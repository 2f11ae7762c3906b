#include "bench_engine_app.h"

#include "editing/settings_folder.h"
#include "page_editor/browser_setup.h"
#include "page_editor/page_buffers.h"
#include "page_editor/web_browser.h"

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
