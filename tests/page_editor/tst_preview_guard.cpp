// What the preview's file handler serves: regular files only, never a
// folder, device, pipe or a file of the kernel's own file systems; and of
// them, only what lies in the page's site.
#include "page_editor/preview/isolation/served_files.h"
#include "page_editor/preview/isolation/site_root.h"
#include "support/temp_folders.h"

#include <QFile>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// Tests the two questions asked before a local file reaches the preview: is it a kind of file that
// may be served, and does it lie in the page's site. isServableFile() and openServedFile() answer
// the first, SiteRoot the second, using referenceClimb() as the measure of how far up the page's
// own references go. The site cases share one tree of folders and links that initTestCase() builds
// once, so a test that changes it has to put it back. The regular-file tests make a temporary
// folder of their own for each run.
class TestPreviewGuard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void referenceClimb_data();
    void referenceClimb();
    void siteRoot_data();
    void siteRoot();
    void siteRootFollowsThePageAsItChanges();
    void servesOnlyRegularFiles_data();
    void servesOnlyRegularFiles();
    void servesLargeFileWhole();

private:
    // The sites of the site root cases, with a home folder of their own.
    TempDocumentFolder m_sites;
};

// QTest calls this slot once before the first test; if a check in it fails, no test is run on a
// half-built tree.
void TestPreviewGuard::initTestCase() {
    QVERIFY(m_sites.isValid());
    // The home folder is looked up once.
    qputenv("HOME", QFile::encodeName(m_sites.path(QStringLiteral("home"))));
    // The page under test sits three folders deep in w/a/b, with a stylesheet at each level above
    // it. Names that start with a dot are the hidden folders. The files hold just "x", so no page
    // on disk refers to anything.
    for (const char *name :
         {"home/page.html", "home/other.css", "home/site/pages/page.html", "home/site/img/a.png",
          "home/site/.git/config", "home/site/pages/.cache/x.css", "home/hidden/.www/page.html",
          "home/hidden/.www/style.css", "w/a/b/page.html", "w/a/b/c.css", "w/a/b/sub/d.css",
          "w/a/x.css", "w/y.css", "w/.h/x.css", "z.css", "outside/s.css"})
        QVERIFY(m_sites.writeBytes(QLatin1String(name), "x"));
    // Each pair is the target, then the link. Two links lead out of w to a file and to a folder,
    // and one leads back to a file beside the page.
    for (const auto &[target, link] :
         {std::pair{"z.css", "w/a/b/link-out.css"}, std::pair{"w/a/b/c.css", "w/a/b/link-in.css"},
          std::pair{"outside", "w/a/b/folder-link"}})
        QVERIFY(
            QFile::link(m_sites.path(QLatin1String(target)), m_sites.path(QLatin1String(link))));
}

void TestPreviewGuard::referenceClimb_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("climb");
    // Each row gives a page and the number of folders its references go up. An empty page counts
    // as 0.
    QTest::newRow("no page") << QByteArray() << 0;
    QTest::newRow("own folder only") << QByteArray("<a href=\"b.html\"><img src=img/a.png>") << 0;
    QTest::newRow("one up") << QByteArray("<link href=\"../css/site.css\">") << 1;
    QTest::newRow("two up, in a stylesheet")
        << QByteArray("<style>p{background:url(../../a.png)}") << 2;
    // The count stops at two, which limits how far a page can widen its own site: "../../../"
    // gives 2, not 3.
    QTest::newRow("three up counts as two") << QByteArray("<img src='../../../a.png'>") << 2;
    // Only the second candidate climbs, so the search has to go on past the first address in the
    // list.
    QTest::newRow("in a srcset") << QByteArray("<img srcset=\"a.png 1x, ../b.png 2x\">") << 1;
    QTest::newRow("unquoted") << QByteArray("<img src=../a.png>") << 1;
    // Here "../" follows a letter, so it is not the start of a path; ordinary text must not widen
    // the site.
    QTest::newRow("inside a word") << QByteArray("<p>see foo../bar</p>") << 0;
}

void TestPreviewGuard::referenceClimb() {
    QFETCH(QByteArray, page);
    QFETCH(int, climb);
    QCOMPARE(page_editor::referenceClimb(page), climb);
}

void TestPreviewGuard::siteRoot_data() {
    QTest::addColumn<QString>("document"); // all in the sites' folder
    QTest::addColumn<QByteArray>("page");  // the document's source
    QTest::addColumn<QString>("chosen");   // the root the user set; empty: none
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("served");
    // For this page a climb of 0 makes the root w/a/b, 1 makes it w/a and 2 makes it w.
    const QString page = QStringLiteral("w/a/b/page.html");
    const QByteArray none = "<p>a page</p>";
    const QByteArray oneUp = "<link href=\"../x.css\">";
    const QByteArray twoUp = "<img src=\"../../y.css\">";
    QTest::newRow("the document") << page << none << QString() << page << true;
    QTest::newRow("beside it") << page << none << QString() << "w/a/b/c.css" << true;
    QTest::newRow("below it") << page << none << QString() << "w/a/b/sub/d.css" << true;
    // The path lies within the site but nothing is there, and a missing file is refused.
    QTest::newRow("missing") << page << none << QString() << "w/a/b/none.css" << false;
    QTest::newRow("one up, where the page does not climb")
        << page << none << QString() << "w/a/x.css" << false;
    QTest::newRow("one up, where it climbs") << page << oneUp << QString() << "w/a/x.css" << true;
    QTest::newRow("two up, where it climbs one")
        << page << oneUp << QString() << "w/y.css" << false;
    QTest::newRow("two up, where it climbs two") << page << twoUp << QString() << "w/y.css" << true;
    // The climb of three counts as two, so the root is w; z.css lies one folder above w and stays
    // out.
    QTest::newRow("three up") << page << QByteArray("<img src=\"../../../z.css\">") << QString()
                              << "z.css" << false;
    // With a climb of two the root is w and w/.h lies inside it, so the refusal comes from the
    // hidden folder alone.
    QTest::newRow("in a hidden folder two up")
        << page << twoUp << QString() << "w/.h/x.css" << false;
    // The link itself stands beside the page, but it leads to z.css above the root w: the target
    // decides, not the place of the link.
    QTest::newRow("a link pointing out")
        << page << twoUp << QString() << "w/a/b/link-out.css" << false;
    QTest::newRow("a link pointing in") << page << none << QString() << "w/a/b/link-in.css" << true;
    QTest::newRow("through a folder link pointing out")
        << page << none << QString() << "w/a/b/folder-link/s.css" << false;
    const QString homePage = QStringLiteral("home/site/pages/page.html");
    QTest::newRow("in a hidden folder below the root")
        << homePage << QByteArray("<img src=../img/a.png>") << QString() << "home/site/.git/config"
        << false;
    // Hidden folders are refused even in the page's own folder, where no climb is needed.
    QTest::newRow("in a hidden folder beside the page")
        << homePage << none << QString() << "home/site/pages/.cache/x.css" << false;
    // Two up from home/site/pages would be the home folder. The root stops one short of it, at
    // home/site, so home/other.css is refused and the next row's home/site/img/a.png is served.
    QTest::newRow("not the home folder, however far the page climbs")
        << homePage << QByteArray("<img src=../../other.css>") << QString() << "home/other.css"
        << false;
    QTest::newRow("up to the folder in the home folder")
        << homePage << QByteArray("<img src=../../other.css>") << QString() << "home/site/img/a.png"
        << true;
    // For a page directly in the home folder its neighbours are refused too, or the whole home
    // folder would become the site.
    QTest::newRow("a page in the home folder itself")
        << "home/page.html" << none << QString() << "home/other.css" << false;
    QTest::newRow("a page in a hidden folder") << "home/hidden/.www/page.html" << none << QString()
                                               << "home/hidden/.www/style.css" << false;
    // The document itself is served even from a hidden folder, while the stylesheet beside it in
    // the row above is not.
    QTest::newRow("a page in a hidden folder, itself")
        << "home/hidden/.www/page.html" << none << QString() << "home/hidden/.www/page.html"
        << true;
    // The page climbs nowhere, so only the chosen root w can let w/y.css through.
    QTest::newRow("a chosen root above the page") << page << none << "w"
                                                  << "w/y.css" << true;
    QTest::newRow("a chosen root, a file outside it") << page << none << "w"
                                                      << "z.css" << false;
    QTest::newRow("a chosen root, a hidden folder in it") << page << none << "w"
                                                          << "w/.h/x.css" << false;
    // A chosen root counts only if the page lies in it; otherwise it opens nothing, and as the
    // next row shows, the page's own climb still applies.
    QTest::newRow("a chosen root elsewhere") << page << none << "outside"
                                             << "outside/s.css" << false;
    QTest::newRow("a chosen root elsewhere leaves the page's own site")
        << page << oneUp << "outside"
        << "w/a/x.css" << true;
}

void TestPreviewGuard::siteRoot() {
    QFETCH(QString, document);
    QFETCH(QByteArray, page);
    QFETCH(QString, chosen);
    QFETCH(QString, file);
    QFETCH(bool, served);
    // The rows hold paths relative to the shared tree. An empty choice is passed on empty, so that
    // it means no choice and isn't turned into a path in that tree.
    page_editor::SiteRoot site(m_sites.path(document),
                               chosen.isEmpty() ? QString() : m_sites.path(chosen));
    // Takes the place of the "x" on disk, so the climb comes from the row's page.
    site.setPageBytes(page);
    QCOMPARE(site.allows(m_sites.path(file)), served);
}

void TestPreviewGuard::siteRootFollowsThePageAsItChanges() {
    // What the page was opened with, then what the editor gives it, then
    // the file when the editor gives nothing.
    const QString page = m_sites.path(QStringLiteral("w/a/b/page.html"));
    const QString oneUp = m_sites.path(QStringLiteral("w/a/x.css"));
    // Written before the SiteRoot is made, since until the editor gives it a source the climb has
    // to come from the file.
    QVERIFY(m_sites.writeBytes(QStringLiteral("w/a/b/page.html"), "<img src=\"../x.css\">"));
    page_editor::SiteRoot site(page);
    QVERIFY(site.allows(oneUp));
    QCOMPARE(site.folder(), m_sites.path(QStringLiteral("w/a")));
    // The site shrinks as well as grows: without a climb the root falls back from w/a to w/a/b.
    site.setPageBytes("<p>no climb</p>");
    QVERIFY(!site.allows(oneUp));
    QCOMPARE(site.folder(), m_sites.path(QStringLiteral("w/a/b")));
    // Empty bytes stand for no source from the editor, so the file counts again, and it still
    // holds the "../x.css" reference.
    site.setPageBytes(QByteArray());
    QVERIFY(site.allows(oneUp));
    // Puts back the content from initTestCase(), because the tree is shared between the tests.
    QVERIFY(m_sites.writeBytes(QStringLiteral("w/a/b/page.html"), "x"));
}

void TestPreviewGuard::servesOnlyRegularFiles_data() {
    QTest::addColumn<QString>("name"); // in the document folder, or an absolute path
    QTest::addColumn<bool>("served");
    QTest::newRow("page") << "page.html" << true;
    // An empty file is a valid one: opening it must give a device that reads no bytes, not null.
    QTest::newRow("empty file") << "empty.txt" << true;
    QTest::newRow("link to the page") << "link.html" << true;
    QTest::newRow("missing file") << "missing.html" << false;
    QTest::newRow("folder") << "sub" << false;
    QTest::newRow("link to a folder") << "folder-link" << false;
    QTest::newRow("named pipe") << "pipe" << false;
    QTest::newRow("root folder") << "/" << false;
    QTest::newRow("device") << "/dev/null" << false;
    // Linux reports entries like this one as regular files, so a check of the file type alone
    // would let them through; the file system they lie on has to count too.
    QTest::newRow("process environment") << "/proc/self/environ" << false;
    QTest::newRow("process memory map") << "/proc/self/maps" << false;
    QTest::newRow("kernel setting") << "/proc/sys/kernel/hostname" << false;
    QTest::newRow("system device file") << "/sys/kernel/uevent_seqnum" << false;
}

void TestPreviewGuard::servesOnlyRegularFiles() {
    QFETCH(QString, name);
    QFETCH(bool, served);
    TempDocumentFolder docs;
    QVERIFY(docs.writeBytes(QStringLiteral("page.html"), "<p>page</p>"));
    QVERIFY(docs.writeBytes(QStringLiteral("empty.txt"), ""));
    QVERIFY(docs.writeBytes(QStringLiteral("sub/inner.html"), "<p>inner</p>"));
    QVERIFY(QFile::link(docs.path(QStringLiteral("page.html")),
                        docs.path(QStringLiteral("link.html"))));
    QVERIFY(
        QFile::link(docs.path(QStringLiteral("sub")), docs.path(QStringLiteral("folder-link"))));
    // Qt has no call for making a named pipe, so the POSIX one is used; 0 means success.
    QCOMPARE(::mkfifo(QFile::encodeName(docs.path(QStringLiteral("pipe"))).constData(), 0600), 0);
    const QString path = name.startsWith(u'/') ? name : docs.path(name);
    // Only absolute paths may be skipped, since they depend on the system. The "missing file" row
    // also names nothing that exists, but has to run.
    if (name.startsWith(u'/') && !QFile::exists(path))
        QSKIP("not on this system");

    QCOMPARE(page_editor::isServableFile(path), served);
    // Declared before the device on purpose: locals are destroyed in reverse order, so the device
    // goes first and leaves its parent, and is not deleted a second time by it.
    QObject owner;
    // A pipe without a writer must not hold the opening up.
    std::unique_ptr<QIODevice> file(page_editor::openServedFile(path, &owner));
    // A refused path gives null, and opening has to agree with isServableFile() in every row.
    QCOMPARE(bool(file), served);
    if (file) {
        QCOMPARE(file->parent(), &owner);
        // The served rows are all names in the document folder, so readBytes() can take them as
        // they are; for the link both sides read the page behind it.
        QCOMPARE(file->readAll(), docs.readBytes(name));
    }
}

void TestPreviewGuard::servesLargeFileWhole() {
    TempDocumentFolder docs;
    QByteArray bytes(8 * 1024 * 1024, 'x');
    // Six bytes replace six, so the size stays at 8 * 1024 * 1024 = 8388608 bytes.
    bytes.replace(0, 6, "<html>");
    QVERIFY(docs.writeBytes(QStringLiteral("large.html"), bytes));
    QObject owner;
    std::unique_ptr<QIODevice> file(
        page_editor::openServedFile(docs.path(QStringLiteral("large.html")), &owner));
    QVERIFY(file);
    QVERIFY(!file->isSequential()); // the engine reads it in pieces, and may seek
    QCOMPARE(file->size(), qint64(bytes.size()));
    QCOMPARE(file->readAll(), bytes);
}

// The guiless variant starts a QCoreApplication only, which is enough here as no widget is made,
// and needs no display.
QTEST_GUILESS_MAIN(TestPreviewGuard)
#include "tst_preview_guard.moc"
