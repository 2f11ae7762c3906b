#include "page_editor/preview/browser_setup.h"

#include <QByteArray>
#include <QList>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace page_editor {

namespace {

const char *const kFlagsVariable = "QTWEBENGINE_CHROMIUM_FLAGS";
const QByteArray kBlinkFeaturesOff = "--disable-blink-features=";
// Blink features that open connections the request guard never sees.
const QByteArray kUnguardedFeatures[] = {"WebTransport", "SharedWorker"};
// WebRTC sends over UDP only through a proxy, which the preview has none of.
const QByteArray kWebRtcPolicy = "--force-webrtc-ip-handling-policy=";
const QByteArray kNoUdp = "disable_non_proxied_udp";

} // namespace

void disableWebSandboxWhenRoot() {
#ifdef Q_OS_UNIX
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
}

void closeUnguardedChannels() {
    // The engine splits the variable at blanks and takes the last of a
    // switch given twice: ours are merged into the switches there.
    QList<QByteArray> flags = qgetenv(kFlagsVariable).split(' ');
    flags.removeAll(QByteArray());
    QByteArray *features = nullptr;
    for (QByteArray &flag : flags) {
        if (flag.startsWith(kBlinkFeaturesOff))
            features = &flag;
        else if (flag.startsWith(kWebRtcPolicy))
            flag = kWebRtcPolicy + kNoUdp;
    }
    if (!features) {
        flags << kBlinkFeaturesOff;
        features = &flags.last();
    }
    for (const QByteArray &feature : kUnguardedFeatures) {
        const QList<QByteArray> listed = features->mid(kBlinkFeaturesOff.size()).split(',');
        if (listed.contains(feature))
            continue;
        if (features->size() > kBlinkFeaturesOff.size())
            *features += ',';
        *features += feature;
    }
    if (!flags.contains(kWebRtcPolicy + kNoUdp))
        flags << kWebRtcPolicy + kNoUdp;
    qputenv(kFlagsVariable, flags.join(' '));
}

} // namespace page_editor
