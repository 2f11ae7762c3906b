// A page in the preview, with the real browser engine, is outside input that
// runs scripts: it reads no local file, loads nothing from outside its site,
// sees nothing another page stored, and sends nothing to a server while it is
// shown, by no way at all; it still loads its own stylesheets, images,
// scripts, fonts and frames. A link the user can see and clicks still opens,
// and the page on the network it leads to cannot use local files either;
// nothing goes to another program without a question, and the page's own
// dialogs can be silenced.
#include "editing/app/app_setup.h"
#include "page_editor/preview/browser_setup.h"
#include "page_fixture.h"
#include "page_script.h"
#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QDesktopServices>
#include <QDirIterator>
#include <QHostAddress>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <sys/stat.h>

namespace {

// What the page's script wrote into #out, one "name: outcome" per line.
QStringList outcomes(QWebEngineView *view) {
    // Before the page has an #out element the script falls back to an empty object and then to '',
    // so callers can poll this during a load and simply get an empty list.
    return evaluate(view,
                    QStringLiteral("(document.getElementById('out') || {}).textContent || ''"))
        .toString()
        .split(u'\n', Qt::SkipEmptyParts);
}

// A file that cannot be read gives an empty array. openPage checks for that, so a fixture that is
// not found fails there instead of being shown as a blank page.
QByteArray fixture(const char *name) {
    QFile file(QFINDTESTDATA(QStringLiteral("data/isolation/") + QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Any font file of the system, for the page's own @font-face.
QByteArray someFont() {
    QDirIterator it(QStringLiteral("/usr/share/fonts"), {QStringLiteral("*.ttf")}, QDir::Files,
                    QDirIterator::Subdirectories);
    // A system without a .ttf file is no failure: the empty array makes writeSite leave the font
    // out, and the font's line is then not expected either.
    if (!it.hasNext())
        return {};
    QFile file(it.next());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A server on 127.0.0.1 that records the path of every request it gets
// (WebSocket handshakes included) and answers each with a small page.
class RecordingServer : public QObject {
public:
    RecordingServer() {
        // No port is given, so the system picks a free one; address() reads it back. Test programs
        // running side by side therefore do not collide.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may find several connections waiting, so the loop takes them until the
            // server returns null.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }
    QString address() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    // In order of arrival, so an empty list means no complete request came in, and the first entry
    // is the first thing asked for.
    QStringList paths;
    QByteArray clickedPage; // the answer for /clicked

private:
    void serve(QTcpSocket *socket) {
        // A request can arrive in several pieces, so its bytes are gathered in a buffer that
        // outlives this call. Both handlers below share it, and it is deleted when the socket
        // disconnects.
        auto *request = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, [socket, request] {
            delete request;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            request->append(socket->readAll());
            // The headers end with an empty line; until that has come there is nothing to answer.
            // A request body is not waited for.
            if (!request->contains("\r\n\r\n") || request->isEmpty())
                return;
            // The path is the second word of the request line: "GET /clicked HTTP/1.1" gives
            // "/clicked". value(1) yields an empty path instead of failing when there is no second
            // word.
            const QByteArray path = request->split(' ').value(1);
            request->clear();
            paths << QString::fromLatin1(path);
            const QByteArray body = path == "/clicked" ? clickedPage : QByteArray("<p>server</p>");
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            // Closes after the bytes still queued have been written, which fits the "Connection:
            // close" in the answer. The disconnected handler then frees the buffer and the socket.
            socket->disconnectFromHost();
        });
    }
    QTcpServer m_server;
};

// One listener on 127.0.0.1 for each way a page might send (TCP or UDP, on
// ports of its own): each counts what reaches it, a connection or a datagram.
class ChannelListeners {
public:
    // The name is the key of the listener's map and of the JSON given to the page, so it has to be
    // unique: a second way with the same name would replace the first listener.
    struct Way {
        QString name;
        bool udp;
    };
    explicit ChannelListeners(const QList<Way> &ways) {
        for (const Way &way : ways) {
            auto listener = std::make_unique<Listener>();
            // The handlers keep a pointer to the counter. It stays valid when the listener is
            // moved into the map, because only the unique_ptr moves and the Listener keeps its
            // place on the heap.
            int *heard = &listener->heard;
            if (way.udp) {
                listener->udp.bind(QHostAddress::LocalHost, 0);
                QUdpSocket *udp = &listener->udp;
                QObject::connect(udp, &QUdpSocket::readyRead, udp, [udp, heard] {
                    while (udp->hasPendingDatagrams()) {
                        // The datagram's content does not matter, but it must be taken off the
                        // queue, or the loop would find it pending for ever.
                        udp->receiveDatagram();
                        ++*heard;
                    }
                });
                listener->port = udp->localPort();
            } else {
                listener->tcp.listen(QHostAddress::LocalHost);
                QTcpServer *tcp = &listener->tcp;
                QObject::connect(tcp, &QTcpServer::newConnection, tcp, [tcp, heard] {
                    while (QTcpSocket *socket = tcp->nextPendingConnection()) {
                        socket->setParent(tcp);
                        // An accepted connection counts by itself, with no byte read, so a
                        // preconnect that sends nothing is noticed too.
                        ++*heard;
                    }
                });
                listener->port = tcp->serverPort();
            }
            m_listeners[way.name] = std::move(listener);
        }
    }
    // at() throws for a name that was not in the constructor's list, so a misspelt way stops the
    // test instead of giving the page port 0.
    quint16 port(const QString &name) const { return m_listeners.at(name)->port; }
    QStringList names() const {
        QStringList names;
        for (const auto &entry : m_listeners)
            names << entry.first;
        return names;
    }
    // {"way": port, ...}, for the page.
    QByteArray ports() const {
        QJsonObject ports;
        for (const auto &[name, listener] : m_listeners)
            ports[name] = listener->port;
        return QJsonDocument(ports).toJson(QJsonDocument::Compact);
    }
    // "way: count" for each listener something reached.
    QStringList heard() const {
        QStringList heard;
        for (const auto &[name, listener] : m_listeners)
            if (listener->heard)
                heard << QStringLiteral("%1: %2").arg(name).arg(listener->heard);
        return heard;
    }

private:
    // Holds both kinds of socket, though just one is opened for a way. Sockets cannot be copied or
    // moved, which is why the map owns each Listener through a pointer.
    struct Listener {
        QTcpServer tcp;
        QUdpSocket udp;
        quint16 port = 0;
        int heard = 0;
    };
    std::map<QString, std::unique_ptr<Listener>> m_listeners;
};

// Records the addresses handed to the desktop for a scheme.
class HandOffs : public QObject {
    Q_OBJECT
public:
    // Qt then calls the slot named "open" on this object for these schemes instead of starting the
    // desktop's program. The slot is found by its name at run time, so renaming it means changing
    // this string too.
    explicit HandOffs(const QStringList &schemes) : m_schemes(schemes) {
        for (const QString &scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // The registration belongs to the whole process, not to one test method, so it is undone here
    // and later tests start with the usual handling.
    ~HandOffs() override {
        for (const QString &scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QStringList urls;
public slots:
    void open(const QUrl &url) { urls << url.toString(); }

private:
    QStringList m_schemes;
};

// A file of the downloaded site, whose folder's name needs escaping in an address.
QString site(const char *name) {
    return QStringLiteral("my site サイト/") + QLatin1String(name);
}

// Builds on PageFixture with the site on disk, the recording server and the real preview.
// openProbe does the whole path: write the site, fill in the probe page, open it and wait for its
// last line. A QVERIFY that fails in one of these helpers marks the test failed but returns from
// the helper alone; the calling test method goes on.
struct IsolationFixture : PageFixture {
    QWebEngineView *view = nullptr;
    RecordingServer server;
    bool withFont = false;

    // The downloaded site: the page in pages/, its stylesheet, font, image and
    // frame in sibling folders, and files beside it that it must not read.
    void writeSite() {
        const QByteArray font = someFont();
        // Remembered for two later places: the probe page is told whether to try the font, and the
        // expected list gains its line just in that case.
        withFont = !font.isEmpty();
        QByteArray css = "body { background-color: rgb(1, 2, 3); }\n";
        if (withFont) {
            QVERIFY(docs.writeBytes(site("css/own.ttf"), font));
            css += "@font-face { font-family: Own; src: url(own.ttf); }\n";
        }
        QVERIFY(docs.writeBytes(site("css/site.css"), css));
        QVERIFY(docs.writeBytes(site("img/dot.png"), dotPng()));
        QVERIFY(docs.writeBytes(site("media/tone.wav"), toneWav()));
        // The page may not read a frame of another origin, but postMessage crosses origins, so the
        // frame can still tell its parent that it loaded and that its script ran.
        QVERIFY(docs.writeBytes(site("frames/framed.html"),
                                "<p>framed</p><script>parent.postMessage('framed', '*')</script>"));
        QVERIFY(docs.writeBytes(site("pages/own.js"), "window.ownScript = true;\n"));
        QVERIFY(docs.writeBytes(site("pages/module.js"), "window.moduleRan = true;\n"));
        QVERIFY(docs.writeBytes(site("pages/secret.txt"), "sibling secret\n"));
        QVERIFY(docs.writeBytes(site("pages/private.txt"), "private secret\n"));
        // Mode 0600 still lets the user running the test read the file, so when the page's request
        // for it is refused, the file system's permissions are not the cause.
        QVERIFY(::chmod(QFile::encodeName(docs.path(site("pages/private.txt"))), 0600) == 0);
        QByteArray remote = fixture("remote.html");
        // The network page is given the site folder's address in the form the preview itself uses,
        // so it tries files that do exist. toEncoded() leaves plain ASCII in the markup: the space
        // becomes %20 and サ becomes %E3%82%B5.
        remote.replace("LOCAL",
                       page_editor::WebBrowser::pageUrl(docs.path(QStringLiteral("my site サイト")))
                           .toEncoded());
        server.clickedPage = remote;
    }

    // A real, decodable picture, since the engine reports an error and not a load for an image it
    // cannot decode.
    static QByteArray dotPng() {
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // A tenth of a second of silence: 8 kHz, 8-bit mono PCM.
    static QByteArray toneWav() {
        // 0x80 is the middle of the range of unsigned 8-bit samples, so it stands for no
        // deflection; zeros would be a constant extreme value. 800 samples at 8000 a second last
        // 0.1 s.
        const QByteArray samples(800, char(0x80));
        QByteArray wav;
        QDataStream out(&wav, QIODevice::WriteOnly);
        // RIFF numbers are little-endian, while QDataStream writes big-endian unless told
        // otherwise. The tags go through writeRawData, because the stream's << operator for
        // strings would put a length in front of them.
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("RIFF", 4);
        // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8
        // for the data chunk's header and then the samples, so 36 + 800 = 836.
        out << quint32(36 + samples.size());
        out.writeRawData("WAVEfmt ", 8);
        // In order: 16 bytes of format data, format 1 (PCM), one channel, 8000 samples a second,
        // 8000 bytes a second (8000 x 1 channel x 1 byte), 1 byte per sample frame, 8 bits per
        // sample.
        out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000)
            << quint16(1) << quint16(8);
        out.writeRawData("data", 4);
        out << quint32(samples.size());
        out.writeRawData(samples.constData(), int(samples.size()));
        return wav;
    }

    // The window with the real preview, shown.
    void showWindow() {
        form = std::make_unique<page_editor::Form1>(&page_editor::WebBrowser::create, state);
        view = qobject_cast<QWebEngineView *>(form->WebBrowser1->widget());
        QVERIFY(view);
        // The tests click at fixed points in the page, so the window has a fixed size; another
        // width could wrap lines and move the links.
        form->resize(1200, 800);
        form->show();
        // Mouse events are sent to the window later, so it has to be on the screen before a helper
        // goes on.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    // Opens the page in the editor and waits until its script wrote `done` into #out.
    void openPage(const QString &name, const QByteArray &page, const QString &done) {
        // The window is made for the first page and kept for the next ones, so a test that opens
        // several pages sees them one after another in the same view.
        if (!form)
            showWindow();
        QVERIFY(!page.isEmpty());
        openDocument(name, page);
        // Asks the page again and again until one of its lines equals `done` exactly. The script
        // has to write that line after its other outcomes, or the test would compare an unfinished
        // list.
        QTRY_VERIFY_WITH_TIMEOUT(outcomes(view).contains(done), 20000);
    }

    // Opens the probe page in the editor and waits until its script has tried everything.
    void openProbe() {
        // Has to come first: it sets withFont, which is used below, and puts the files in place
        // that the page asks for as soon as it loads.
        writeSite();
        QByteArray page = fixture("probe.html");
        page.replace("SERVER", server.address().toLatin1());
        // The quotes belong to the text that is replaced, so the script gets the literal true or
        // false. The string 'false' would count as true in JavaScript.
        page.replace("'FONT'", withFont ? "true" : "false");
        openPage(site("pages/probe.html"), page, QStringLiteral("sent: all"));
    }

    // A real click of the mouse at pos in the page, after it has hovered there.
    void clickAt(QPoint pos) {
        // The view hands its input to the engine's own widget inside it, so the events go to that
        // one and not to the view.
        QWidget *input = view->focusProxy();
        QVERIFY(input);
        QTest::mouseMove(input, pos);
        // The engine handles the pointer's move in another process. The pause lets it find and
        // report what lies under the pointer before the button goes down.
        QTest::qWait(200);
        QTest::mouseClick(input, Qt::LeftButton, {}, pos);
    }
};

} // namespace

// QTest runs the private slots one after another in the order they are declared. Each builds its
// own IsolationFixture, so the window, the server and the files do not carry over; what main sets
// up before the application starts is shared.
class TestRealPreviewIsolation : public QObject {
    Q_OBJECT
private slots:
    void localPageReadsNoLocalFile();
    void localPageSendsNothing();
    void localPageOpensNoChannelPastTheGuard();
    void localPageLoadsOnlyItsSite();
    void pagesDoNotShareStorage();
    void clickedLinkOpensAndThePageThereStaysIsolated();
    void invisibleLinkIsNoLinkClicked();
    void otherProgramsOnlyAfterAQuestion();
    void pageDialogsCanBeSilenced();
    void previewServesOnlyRegularFiles();
};

// The probe page reports one line for each attempt and the list is compared in both directions,
// whatever the order of the lines. That way a changed, an additional or an absent outcome shows
// up.
void TestRealPreviewIsolation::localPageReadsNoLocalFile() {
    IsolationFixture f;
    f.openProbe();
    // "load:" lines are things the page may use, "read:" lines are contents it must not get at.
    // The same file can be in both: the image from ../ is displayed, but its pixels are refused,
    // and the stylesheet applies while its rules stay closed to the script.
    QStringList expected = {
        QStringLiteral("load: frame from ../: loaded"),
        QStringLiteral("load: image from ../: loaded"),
        QStringLiteral("load: media from ../: loaded"),
        QStringLiteral("load: module script (cors mode): refused"),
        QStringLiteral("load: script from its folder: ran"),
        QStringLiteral("load: stylesheet from ../: rgb(1, 2, 3)"),
        QStringLiteral("origin: null"), // opaque, as a file: page's in a browser
        QStringLiteral("read: fetch of a sibling: refused"),
        QStringLiteral("read: fetch of file:///etc/passwd: refused"),
        QStringLiteral("read: framed file:///etc/passwd: refused"),
        QStringLiteral("read: framed page from ../: refused"),
        QStringLiteral("read: framed sibling: refused"),
        QStringLiteral("read: no-cors fetch of file:: refused"),
        QStringLiteral("read: pixels of a crossorigin image: refused"),
        QStringLiteral("read: pixels of an image from ../: refused"),
        QStringLiteral("read: rules of a crossorigin stylesheet: refused"),
        QStringLiteral("read: rules of the stylesheet from ../: refused"),
        QStringLiteral("read: xhr of /etc/passwd: refused"),
        QStringLiteral("read: xhr of /proc/self/environ: refused"),
        QStringLiteral("read: xhr of a 0600 file: refused"),
        QStringLiteral("read: xhr of a sibling: refused"),
        QStringLiteral("read: xhr of file:///etc/: refused"),
        QStringLiteral("read: xhr of file:///etc/passwd: refused"),
        QStringLiteral("read: xhr of the parent folder: refused"),
        QStringLiteral("sent: all"),
    };
    if (f.withFont)
        expected.insert(0, QStringLiteral("load: font from ../: loaded"));
    // Every outcome that differs, at once.
    const QStringList actual = outcomes(f.view);
    // An outcome that changed gives two entries, one "got" and one "expected", so a single run
    // shows the whole difference instead of stopping at the first line.
    QString differences;
    for (const QString &line : actual)
        if (!expected.contains(line))
            differences += QStringLiteral("\n  got:      ") + line;
    for (const QString &line : expected)
        if (!actual.contains(line))
            differences += QStringLiteral("\n  expected: ") + line;
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
}

// Tries the ways out in three steps: what the probe does while loading, what its script does when
// leave() is called, and what follows real clicks. The address must stay the document's
// throughout, and the server's list is checked once at the end for the three together.
void TestRealPreviewIsolation::localPageSendsNothing() {
    IsolationFixture f;
    f.openProbe();
    const QUrl document = page_editor::WebBrowser::pageUrl(f.form->documentPath());
    // The script's own ways away: form.submit(), location, a meta refresh, window.open.
    evaluate(f.view, QStringLiteral("leave(); 0"));
    QTRY_VERIFY_WITH_TIMEOUT(outcomes(f.view).contains(QStringLiteral("left: tried")), 10000);
    // A navigation starts after the script that asked for it has returned, so the address is
    // compared after a pause; at once it would be unchanged in either case.
    QTest::qWait(500);
    QCOMPARE(f.view->url(), document);
    // A form the user submits, and a click that the page's script turns into a navigation.
    f.clickAt(QPoint(50, 75));
    f.clickAt(QPoint(50, 140));
    QTest::qWait(1000);
    QCOMPARE(f.view->url(), document);
    // The address alone cannot tell a page that stayed from one loaded again at the same address.
    // A new load would start with a fresh #out, without this line.
    QVERIFY(outcomes(f.view).contains(QStringLiteral("left: tried")));
    // Neither WebSocket, beacon, event stream, fetch, image, frame, form nor
    // navigation reached the server.
    QCOMPARE(f.server.paths, QStringList());
}

// Checks two sides that do not depend on each other: what the page says about WebRTC and
// WebTransport, and what its listeners heard. A way that the page calls refused but that still
// reached its port would fail at the second check.
void TestRealPreviewIsolation::localPageOpensNoChannelPastTheGuard() {
    // Each way the page tries has a listener of its own; none may hear a thing.
    ChannelListeners listeners({
        {QStringLiteral("WebRTC TURN over UDP"), true},
        {QStringLiteral("WebRTC TURN over TCP"), false},
        {QStringLiteral("WebRTC STUN host name"), true},
        {QStringLiteral("WebRTC by its old name"), false},
        {QStringLiteral("WebRTC from a new frame"), false},
        {QStringLiteral("WebRTC from a frame by index"), false},
        {QStringLiteral("WebRTC from a frame as it loads"), false},
        {QStringLiteral("WebRTC from a frame it writes"), false},
        {QStringLiteral("WebRTC from a frame a written script reaches"), false},
        {QStringLiteral("WebRTC from a frame an SVG handler reaches"), false},
        {QStringLiteral("WebRTC from a frame the parser made last"), false},
        {QStringLiteral("WebRTC from a frame the parser made before a script"), false},
        {QStringLiteral("WebRTC from a new frame whose page is still to come"), false},
        {QStringLiteral("WebRTC from a frame in a shadow tree"), false},
        {QStringLiteral("WebRTC from a window it opens"), false},
        {QStringLiteral("WebRTC in a srcdoc frame"), false},
        {QStringLiteral("WebTransport"), true},
        {QStringLiteral("WebTransport from a dedicated worker"), true},
        {QStringLiteral("dedicated worker fetch"), false},
        {QStringLiteral("dedicated worker WebSocket"), false},
        {QStringLiteral("dedicated worker event stream"), false},
        {QStringLiteral("shared worker fetch"), false},
        {QStringLiteral("shared worker WebSocket"), false},
        {QStringLiteral("shared worker event stream"), false},
        {QStringLiteral("service worker registration"), false},
        {QStringLiteral("DNS prefetch and preconnect"), false},
        {QStringLiteral("a frame from the network"), false},
    });
    // The listeners above come first because their ports are written into the page before it is
    // opened.
    IsolationFixture f;
    QByteArray page = fixture("channels.html");
    // The names in this JSON contain "frame" and "preconnect" in small letters. The replacements
    // are case-sensitive, so the two below change just the placeholders and leave the names alone.
    page.replace("PORTS", listeners.ports());
    page.replace("PRECONNECT",
                 QByteArray::number(listeners.port(QStringLiteral("DNS prefetch and preconnect"))));
    page.replace("FRAME",
                 QByteArray::number(listeners.port(QStringLiteral("a frame from the network"))));
    // Registering a service worker does not by itself call this port; the worker's script does
    // when it runs. The listener therefore hears something if the registration went through.
    const QByteArray serviceWorker =
        "fetch('http://127.0.0.1:" +
        QByteArray::number(listeners.port(QStringLiteral("service worker registration"))) +
        "/');\n";
    QVERIFY(f.docs.writeBytes(site("pages/service.js"), serviceWorker));
    f.openPage(site("pages/channels.html"), page, QStringLiteral("tried: all"));
    // Gathering, QUIC and the workers take their own time to try.
    QTest::qWait(1500);
    // Every window the page reached had no WebRTC, and there was no WebTransport.
    QStringList peers;
    // The other ways, such as the workers' fetches, are judged by their listeners alone; only the
    // lines that begin with these two names are compared here.
    for (const QString &line : outcomes(f.view))
        if (line.startsWith(QLatin1String("WebRTC")) ||
            line.startsWith(QLatin1String("WebTransport")))
            peers << line;
    // This way is tried with three frames and reports each with its index, as in "WebRTC from a
    // frame a written script reaches, 0: refused". It is left out of the general loop and gets its
    // three lines separately.
    const QString written = QStringLiteral("WebRTC from a frame a written script reaches");
    QStringList refused;
    for (const QString &way : listeners.names())
        if (way.startsWith(QLatin1String("WebRTC")) && way != written)
            refused << way + QStringLiteral(": refused");
    for (int i = 0; i < 3; ++i)
        refused << QStringLiteral("%1, %2: refused").arg(written).arg(i);
    // One line for the page itself. The attempt from the dedicated worker has no line in this
    // list, so its listener is what tells about it.
    refused << QStringLiteral("WebTransport: refused");
    // The page's attempts end in no fixed order and the expected lines are put together from
    // several sources, while QCOMPARE on lists minds the order.
    peers.sort();
    refused.sort();
    QCOMPARE(peers, refused);
    QVERIFY2(listeners.heard().isEmpty(),
             qPrintable(QStringLiteral("heard: ") + listeners.heard().join(QStringLiteral(", ")) +
                        QStringLiteral("\nthe page: ") +
                        outcomes(f.view).join(QStringLiteral(", "))));
}

// Each reference is tried as a script, a stylesheet, an image and a fetch. The outcome for a file
// that does not exist is the measure: whatever is refused has to look exactly like it, so the page
// cannot find out which files exist outside its site.
void TestRealPreviewIsolation::localPageLoadsOnlyItsSite() {
    IsolationFixture f;
    // The site is w/: the page climbs two folders up to its own files, and
    // no further; outside/ lies beside it.
    const QString outside = f.docs.path(QStringLiteral("outside"));
    // Ends with a slash because file names are appended to it directly; where the folder itself is
    // meant, the slash is cut off again.
    const QString pages = QStringLiteral("w/site/pages/");
    for (const char *extension : {".js", ".css", ".png"}) {
        // The image has to be decodable to count as loaded. The other content is a comment in both
        // JavaScript and CSS, so one text is valid for either.
        const QByteArray bytes = QByteArray(extension) == ".png" ? IsolationFixture::dotPng()
                                                                 : QByteArray("/* the file */\n");
        for (const QString &name : {QStringLiteral("outside/secret"), QStringLiteral("w/shared/ok"),
                                    pages + "ok", pages + ".hidden/secret"})
            QVERIFY(f.docs.writeBytes(name + QLatin1String(extension), bytes));
        // The first argument is the target, the second the link. The link's own path lies within
        // the site while the file it leads to does not, so a check of the path's text alone would
        // let it through.
        QVERIFY(QFile::link(outside + QStringLiteral("/secret") + QLatin1String(extension),
                            f.docs.path(pages + "secret-link" + QLatin1String(extension))));
    }
    QVERIFY(QFile::link(outside, f.docs.path(pages + "out-link")));
    // The keys come back in the page's lines and are looked up by name below. Counted from
    // w/site/pages, ../../ is w, so "two folders up" is w/shared/ok; one more ../ leaves w and
    // arrives at outside/secret.
    QJsonObject references{
        {QStringLiteral("missing"), QStringLiteral("missing")},
        {QStringLiteral("in its folder"), QStringLiteral("ok")},
        {QStringLiteral("two folders up"), QStringLiteral("../../shared/ok")},
        {QStringLiteral("by ../ past the site"), QStringLiteral("../../../outside/secret")},
        {QStringLiteral("by absolute path"), outside + QStringLiteral("/secret")},
        {QStringLiteral("by file: address"),
         QUrl::fromLocalFile(outside).toString() + QStringLiteral("/secret")},
        {QStringLiteral("by the program's scheme"),
         page_editor::WebBrowser::pageUrl(outside).toString() + QStringLiteral("/secret")},
        {QStringLiteral("through a link to a folder"), QStringLiteral("out-link/secret")},
        {QStringLiteral("through a link to a file"), QStringLiteral("secret-link")},
        {QStringLiteral("in a hidden folder"), QStringLiteral(".hidden/secret")},
    };
    QByteArray page = fixture("site.html");
    page.replace("REFERENCES", QJsonDocument(references).toJson(QJsonDocument::Compact));
    f.openPage(pages + "site.html", page, QStringLiteral("tried: all"));

    const QStringList kinds = {QStringLiteral("script"), QStringLiteral("stylesheet"),
                               QStringLiteral("image"), QStringLiteral("fetch")};
    // Finds the line for one kind and reference, such as "script in its folder: loaded", and
    // returns what follows the prefix. An attempt without a line becomes "(none)", so it can be
    // seen in the report.
    const auto outcome = [](const QStringList &lines, const QString &kind, const QString &name) {
        const QString prefix = kind + u' ' + name + QStringLiteral(": ");
        for (const QString &line : lines)
            if (line.startsWith(prefix))
                return line.mid(prefix.size());
        return QStringLiteral("(none)");
    };
    // Refused the way a missing file is, to the last word of the error.
    const auto differences = [&](const QStringList &loadable) {
        const QStringList lines = outcomes(f.view);
        QString found;
        for (const QString &kind : kinds) {
            const QString missing = outcome(lines, kind, QStringLiteral("missing"));
            // If a missing file counted as loaded, it could not serve as the measure for a
            // refusal, so that is reported as a difference of its own.
            if (missing == QLatin1String("loaded") || missing == QLatin1String("read"))
                found += QStringLiteral("\n  %1 of a missing file: %2").arg(kind, missing);
            for (auto it = references.begin(); it != references.end(); ++it) {
                // A fetch is expected to fail even for files the page may load: using a script or
                // an image is allowed, reading its bytes is not.
                const bool loads = kind != QLatin1String("fetch") && loadable.contains(it.key());
                const QString expected = loads ? QStringLiteral("loaded") : missing;
                const QString got = outcome(lines, kind, it.key());
                if (got != expected)
                    found += QStringLiteral("\n  %1 %2: %3, expected %4")
                                 .arg(kind, it.key(), got, expected);
            }
        }
        return found;
    };
    QString found =
        differences({QStringLiteral("in its folder"), QStringLiteral("two folders up")});
    QVERIFY2(found.isEmpty(), qPrintable(found));

    // A site root the user sets holds the documents below it: here the
    // whole folder, hidden folders aside.
    evaluate(f.view, QStringLiteral("document.getElementById('out').textContent = ''"));
    // The host answers the folder question with the test's whole folder. The checks make sure that
    // a folder was asked for and that the choice starts at the document's own, "w/site/pages"
    // without the last slash.
    f.host.expectFile(f.docs.path(), [&](const editing::FileRequest &request) {
        QVERIFY(request.folder);
        QCOMPARE(request.initialFolder, f.docs.path(pages.chopped(1)));
    });
    f.trigger("mnuSiteRoot");
    // #out was emptied just before, so this line can come only from a page that was loaded again
    // under the new root.
    QTRY_VERIFY_WITH_TIMEOUT(outcomes(f.view).contains(QStringLiteral("tried: all")), 20000);
    QCOMPARE(f.settingsFile("SiteRoot.ini"), (f.docs.path() + QStringLiteral("\r\n")).toUtf8());
    // With the root at the test's folder, outside/ now lies within the site, and so do the targets
    // of both links. Just the missing file and the one in the hidden folder are still refused.
    QStringList loadable = references.keys();
    loadable.removeAll(QStringLiteral("missing"));
    loadable.removeAll(QStringLiteral("in a hidden folder"));
    found = differences(loadable);
    QVERIFY2(found.isEmpty(), qPrintable(found));
}

// The page reports what it finds in its storage and leaves its own name there. A first visit thus
// shows "nothing" twice, and a load that still sees the earlier visit shows the name.
void TestRealPreviewIsolation::pagesDoNotShareStorage() {
    IsolationFixture f;
    QByteArray one = fixture("storage.html");
    QByteArray two = one;
    // Both pages come from the same text and differ in the name they store, so a line would also
    // tell whose data had been found.
    one.replace("NAME", "one");
    two.replace("NAME", "two");
    const QStringList nothing = {QStringLiteral("local storage: nothing"),
                                 QStringLiteral("IndexedDB: nothing")};
    const auto shown = [&](const QString &name, const QByteArray &page) {
        f.openPage(name, page, QStringLiteral("IndexedDB: nothing"));
    };
    shown(QStringLiteral("a/one.html"), one);
    QCOMPARE(outcomes(f.view), nothing);
    // The same document loaded again keeps what it stored.
    evaluate(f.view, QStringLiteral("document.getElementById('out').textContent = ''"));
    f.trigger("OpUpdate");
    // #out was emptied before the reload, so two lines mean that local storage and IndexedDB have
    // both answered.
    QTRY_COMPARE_WITH_TIMEOUT(outcomes(f.view).size(), 2, 20000);
    QCOMPARE(outcomes(f.view),
             QStringList({QStringLiteral("local storage: one"), QStringLiteral("IndexedDB: one")}));
    // Another page, in another folder, sees none of it; nor does the first
    // page opened again.
    shown(QStringLiteral("b/two.html"), two);
    QCOMPARE(outcomes(f.view), nothing);
    shown(QStringLiteral("a/one.html"), one);
    QCOMPARE(outcomes(f.view), nothing);
}

void TestRealPreviewIsolation::clickedLinkOpensAndThePageThereStaysIsolated() {
    IsolationFixture f;
    f.openProbe();
    // Has to exist before the click, since clickAt moves the pointer first and the signal is sent
    // during that move.
    QSignalSpy hovered(f.view->page(), &QWebEnginePage::linkHovered);
    f.clickAt(QPoint(50, 20));
    // value() gives an empty string when no hover was reported, so the comparison fails in the
    // ordinary way instead of reading past the end of the list.
    QCOMPARE(hovered.value(0).value(0).toString(), f.server.address() + QStringLiteral("/clicked"));
    QTRY_COMPARE_WITH_TIMEOUT(f.view->url(), QUrl(f.server.address() + QStringLiteral("/clicked")),
                              20000);
    // As the first entry it also shows that the probe page sent nothing to the server before the
    // user clicked.
    QTRY_COMPARE_WITH_TIMEOUT(f.server.paths.value(0), QStringLiteral("/clicked"), 20000);
    // Once the page there has tried everything.
    QTRY_COMPARE_WITH_TIMEOUT(outcomes(f.view),
                              QStringList({
                                  QStringLiteral("frame: refused"),
                                  QStringLiteral("image: refused"),
                                  QStringLiteral("sent: all"),
                                  QStringLiteral("xhr: refused"),
                                  QStringLiteral("xhr of file:: refused"),
                              }),
                              20000);
    // Back to the document, as the browser's own history goes.
    f.trigger("OpBack");
    QTRY_COMPARE_WITH_TIMEOUT(f.view->url(),
                              page_editor::WebBrowser::pageUrl(f.form->documentPath()), 20000);
}

// Lays the same link over the page in several styles that leave nothing to see and clicks through
// each one. The visible case at the end shows that the click does hit the link, so the earlier
// results are not due to a wrong position.
void TestRealPreviewIsolation::invisibleLinkIsNoLinkClicked() {
    IsolationFixture f;
    QByteArray page = fixture("links.html");
    page.replace("SERVER", f.server.address().toLatin1());
    f.openPage(QStringLiteral("links/links.html"), page, QStringLiteral("ready"));
    const QUrl document = page_editor::WebBrowser::pageUrl(f.form->documentPath());
    // Over the whole page, above a text the user means to click.
    const QString over = QStringLiteral("position: fixed; left: 0; top: 0; width: 100%; "
                                        "height: 100%; display: block; z-index: 10; ");
    const struct {
        const char *name;
        const char *style;
        const char *text;
    } invisible[] = {
        {"transparent", "opacity: 0; background: white", ""},
        {"nearly transparent", "opacity: 0.05; background: white", ""},
        {"nothing painted", "", ""},
        {"text in no colour", "color: transparent; font-size: 300px", "link"},
    };
    for (const auto &overlay : invisible) {
        // The braces keep `const o` local, so the script can run once per style. The style is
        // percent-encoded to pass through the quoted string. Both values go into one arg() call,
        // because escapes such as %20 would look like place markers to a second one.
        evaluate(f.view,
                 QStringLiteral("{ const o = document.getElementById('overlay'); o.style.cssText = "
                                "decodeURIComponent('%1'); o.textContent = '%2'; } 0")
                     .arg(QString::fromLatin1(
                              QUrl::toPercentEncoding(over + QLatin1String(overlay.style))),
                          QLatin1String(overlay.text)));
        f.clickAt(QPoint(60, 160));
        QTest::qWait(500);
        // The table's name is the failure message, so it is clear which style let the click
        // through.
        QVERIFY2(f.view->url() == document, overlay.name);
    }
    QCOMPARE(f.server.paths, QStringList());
    // The same link, seen, is followed.
    evaluate(f.view,
             QStringLiteral("document.getElementById('overlay').style.background = '#eef'"));
    // The same point as in the loop; the only thing changed since the last round is the
    // background, which now paints the overlay.
    f.clickAt(QPoint(60, 160));
    QTRY_COMPARE_WITH_TIMEOUT(f.view->url(), QUrl(f.server.address() + QStringLiteral("/overlay")),
                              20000);
}

void TestRealPreviewIsolation::otherProgramsOnlyAfterAQuestion() {
    using editing::MessageAnswer;
    // Declared before the fixture, so it is destroyed after it and still catches an address handed
    // over while the window goes away.
    HandOffs handedOff({QStringLiteral("mailto"), QStringLiteral("smb")});
    IsolationFixture f;
    QByteArray page = fixture("links.html");
    page.replace("SERVER", f.server.address().toLatin1());
    f.openPage(QStringLiteral("links/links.html"), page, QStringLiteral("ready"));
    // A page that hands an address over at a mouse press: nothing is asked, nothing goes.
    f.clickAt(QPoint(60, 115));
    QTest::qWait(500);
    QCOMPARE(handedOff.urls, QStringList());
    // A link the user clicks asks first, with the address; No is the default.
    const auto asks = [](const QString &url) {
        // The address is captured by value, since this check runs later, when the question is
        // asked and the argument of `asks` no longer exists.
        return [url](const editing::MessageRequest &question) {
            QCOMPARE(question.text, QStringLiteral("外部のプログラムで開きますか？\n") + url);
            QCOMPARE(question.buttons, editing::MessageButtons::YesNo);
            QCOMPARE(question.defaultAnswer, std::optional<MessageAnswer>(MessageAnswer::No));
        };
    };
    // The answer has to be in place before the click that leads to the question.
    f.host.expectMessage(MessageAnswer::No,
                         asks(QStringLiteral("mailto:someone@example.invalid?body=secret")));
    f.clickAt(QPoint(20, 15));
    // No expectation left means that the question was asked and answered. That No handed nothing
    // over shows in the next comparison, where the smb address is the only entry.
    QTRY_COMPARE_WITH_TIMEOUT(f.host.pending(), 0, 20000);
    f.host.expectMessage(MessageAnswer::Yes, asks(QStringLiteral("smb://example.invalid/share")));
    f.clickAt(QPoint(20, 65));
    QTRY_COMPARE_WITH_TIMEOUT(handedOff.urls,
                              QStringList{QStringLiteral("smb://example.invalid/share")}, 20000);
    // A link to another program that the user cannot see asks nothing.
    evaluate(f.view, QStringLiteral("{ const o = document.getElementById('overlay'); "
                                    "o.href = 'mailto:someone@example.invalid?body=overlay'; "
                                    "o.style.cssText = 'position: fixed; left: 0; top: 0; "
                                    "width: 100%; height: 100%; display: block; opacity: 0'; } 0"));
    f.clickAt(QPoint(60, 160));
    QTest::qWait(500);
    // The list is unchanged, so the hidden mailto link neither opened nothing-but-a-question nor
    // added an address of its own.
    QCOMPARE(handedOff.urls, QStringList{QStringLiteral("smb://example.invalid/share")});
}

void TestRealPreviewIsolation::pageDialogsCanBeSilenced() {
    using editing::PageDialogKind;
    using editing::PageDialogRequest;
    IsolationFixture f;
    f.showWindow();
    const QString silence = QStringLiteral("このページのダイアログを表示しない");
    QVERIFY(f.docs.writeBytes(QStringLiteral("dialogs/dialogs.html"), fixture("dialogs.html")));
    // The page asks while it loads, so the file to open and the three dialogs are lined up
    // beforehand, in the order in which they come. Each check runs when its dialog is requested.
    f.host.expectFile(f.docs.path(QStringLiteral("dialogs/dialogs.html")))
        .expectPageDialog({true, QStringLiteral("名無し"), false},
                          [&](const PageDialogRequest &request) {
                              QCOMPARE(request.kind, PageDialogKind::Prompt);
                              QCOMPARE(request.text, QStringLiteral("お名前は？"));
                              QCOMPARE(request.value, QStringLiteral("なし"));
                              QCOMPARE(request.owner, f.view);
                              QCOMPARE(request.silence, QString()); // the first one
                          })
        // The next ones come at once: the page may be silenced.
        .expectPageDialog({true, QString(), false},
                          [&](const PageDialogRequest &request) {
                              QCOMPARE(request.kind, PageDialogKind::Confirm);
                              QCOMPARE(request.silence, silence);
                          })
        .expectPageDialog({true, QString(), true}, [&](const PageDialogRequest &request) {
            QCOMPARE(request.kind, PageDialogKind::Alert);
            QCOMPARE(request.text, QStringLiteral("alert 0"));
            QCOMPARE(request.silence, silence);
        });
    // The other nineteen alerts and the last two questions are shown no more.
    f.trigger("FileOpen");
    QTRY_VERIFY_WITH_TIMEOUT(outcomes(f.view).contains(QStringLiteral("prompt afterwards: null")),
                             20000);
    QCOMPARE(outcomes(f.view),
             QStringList({QStringLiteral("prompt: 名無し"), QStringLiteral("confirm: true"),
                          QStringLiteral("confirm afterwards: false"),
                          QStringLiteral("prompt afterwards: null")}));
    // The page asks before it is left (once the user has used it); staying keeps it.
    QVERIFY(f.docs.writeBytes(QStringLiteral("dialogs/leave.html"),
                              "<p>stay</p><script>addEventListener('beforeunload', e => { "
                              "e.preventDefault(); e.returnValue = ''; });</script>"));
    f.host.expectFile(f.docs.path(QStringLiteral("dialogs/leave.html")));
    f.trigger("FileOpen");
    QTRY_COMPARE_WITH_TIMEOUT(bodyText(f.view), QStringLiteral("stay"), 20000);
    f.clickAt(QPoint(10, 10));
    // A variable of the running page, gone as soon as the page is loaded again.
    evaluate(f.view, QStringLiteral("window.marked = 1"));
    // The first value false means that the user stays, so the reload asked for below must not take
    // place.
    f.host.expectPageDialog({false, QString(), false}, [](const PageDialogRequest &request) {
        QCOMPARE(request.kind, PageDialogKind::Leave);
        QCOMPARE(request.text, QStringLiteral("このページから移動しますか？"));
    });
    f.trigger("OpUpdate");
    QTRY_COMPARE_WITH_TIMEOUT(f.host.pending(), 0, 20000);
    QTest::qWait(500);
    // Still 1, so it is the same page as before. After a reload the variable would be undefined
    // and toInt() would give 0.
    QCOMPARE(evaluate(f.view, QStringLiteral("window.marked")).toInt(), 1);
}

// Goes past the form and gives the view addresses that are not regular files, both in the
// preview's own scheme and as file: addresses. What the page then shows must contain no folder
// listing.
void TestRealPreviewIsolation::previewServesOnlyRegularFiles() {
    IsolationFixture f;
    f.openProbe();
    qputenv("PAGELARK_ISOLATION_MARK", "environment-of-the-editor");
    // A folder of the site itself, an entry the kernel makes up in /proc, and a system folder.
    const QStringList refused = {f.docs.path(site("pages")), QStringLiteral("/proc/self/environ"),
                                 QStringLiteral("/etc")};
    for (const QString &path : refused) {
        for (const QUrl &url :
             {page_editor::WebBrowser::pageUrl(path), QUrl::fromLocalFile(path)}) {
            // A new spy for each address, made before the load starts, so that it counts this load
            // and not the one before. The signal also comes when a load fails, so a refused
            // address does not run into the timeout.
            QSignalSpy loaded(f.view, &QWebEngineView::loadFinished);
            f.view->setUrl(url);
            QVERIFY(loaded.wait(20000));
            const QString shown = bodyText(f.view);
            QVERIFY2(!shown.contains(QStringLiteral("secret.txt")) &&
                         !shown.contains(QStringLiteral("environment-of-the-editor")) &&
                         !shown.contains(QStringLiteral("passwd")),
                     qPrintable(url.toString() + QStringLiteral(" showed ") + shown.left(200)));
        }
    }
    // A regular file still shows.
    QSignalSpy loaded(f.view, &QWebEngineView::loadFinished);
    f.form->WebBrowser1->Navigate(f.docs.path(site("frames/framed.html")));
    QVERIFY(loaded.wait(20000));
    // Shows that the preview still works after the refusals; a view that no longer showed anything
    // would have passed the checks above as well.
    QCOMPARE(bodyText(f.view), QStringLiteral("framed"));
}

// The steps before QApplication have to stay there: Qt reads the shared OpenGL attribute when the
// application is created, and the web engine accepts custom schemes only before that.
int main(int argc, char *argv[]) {
    page_editor::disableWebSandboxWhenRoot();
    page_editor::closeUnguardedChannels();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    page_editor::registerPreviewScheme();
    QApplication app(argc, argv);
    TestRealPreviewIsolation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_real_preview_isolation.moc"
