/*
 * Turns a document into the bytes of a recovery file and back, and times the writing of that file.
 * The bytes are a version line, key=value lines, a blank line, then the text as UTF-8.
 * RecoveryKeeper starts a timer on a change and asks its snapshot for the document only when it
 * writes, so the newest text is kept; no document means the file is removed.
 */
#include "editing/files/recovery_files.h"

#include "editing/disk/file_io.h"

#include <QFile>
#include <QFileInfo>

namespace editing {

namespace {

// Version 2 keeps the path percent-encoded and the file's state; version 1
// (the path as a line of UTF-8) is still read.
const char kMagic[] = "recovery 2\n";
const char kMagicV1[] = "recovery 1\n";

// Indexed by the value of LineEndKind, so both must keep the same order. The names are stored in
// files, and endKind's loop bound is their count.
const char *const kEndNames[] = {"crlf", "lf", "cr", "ls", "ps"};

QByteArray endName(LineEndKind kind) {
    return kEndNames[int(kind)];
}

std::optional<LineEndKind> endKind(const QByteArray &name) {
    for (int i = 0; i < 5; ++i)
        if (name == kEndNames[i])
            return LineEndKind(i);
    return std::nullopt;
}

QByteArray diskLine(const DiskState &d) {
    return QByteArray::number(d.size) + ':' + QByteArray::number(d.mtimeNs) + ':' +
           QByteArray::number(d.device) + ':' + QByteArray::number(d.inode) + ':' +
           QByteArray::number(d.hash);
}

DiskState diskFromLine(const QByteArray &line) {
    const QList<QByteArray> parts = line.split(':');
    if (parts.size() != 5)
        return {};
    bool ok[5] = {};
    DiskState d;
    d.size = parts[0].toLongLong(&ok[0]);
    d.mtimeNs = parts[1].toLongLong(&ok[1]);
    d.device = parts[2].toULongLong(&ok[2]);
    d.inode = parts[3].toULongLong(&ok[3]);
    d.hash = parts[4].toULongLong(&ok[4]);
    // A size below 0 is refused, so the unmatched state from restoredDiskState, written as -1, is
    // read back as unknown and worked out anew.
    d.known = ok[0] && ok[1] && ok[2] && ok[3] && ok[4] && d.size >= 0;
    return d.known ? d : DiskState();
}

QString recoveryFolder() {
    return stateFolder(QStringLiteral("recovery"));
}

} // namespace

QByteArray recoveryBytes(const RecoveredDocument &d) {
    QByteArray out(kMagic);
    out += "path=" + pathForStateFile(QFile::encodeName(d.path)) + '\n';
    if (d.disk.known && !d.path.isEmpty())
        out += "disk=" + diskLine(d.disk) + '\n';
    out += "encoding=" + d.encoding.name + '\n';
    out += QByteArray("bom=") + (d.encoding.bom ? "1" : "0") + '\n';
    const LineEndKind main = d.encoding.lineEnd == LineEnd::Lf   ? LineEndKind::Lf
                             : d.encoding.lineEnd == LineEnd::Cr ? LineEndKind::Cr
                                                                 : LineEndKind::CrLf;
    out += "main=" + endName(main) + '\n';
    out += "ends=";
    for (const LineEnds::Exception &e : d.encoding.lineEnds.exceptions())
        out += QByteArray::number(e.breakIndex) + ':' + endName(e.kind) + ',';
    out += "\n\n";
    out += d.text.toUtf8();
    return out;
}

std::optional<RecoveredDocument> documentFromRecovery(const QByteArray &bytes) {
    const bool v1 = bytes.startsWith(kMagicV1);
    if (!v1 && !bytes.startsWith(kMagic))
        return std::nullopt;
    // The first blank line ends the header; blank lines in the text come after it and stay part of
    // the text.
    const qsizetype bodyAt = bytes.indexOf("\n\n");
    if (bodyAt < 0)
        return std::nullopt;
    RecoveredDocument d;
    // Both version lines are 11 bytes long, so one offset serves either; sizeof also counts the
    // closing NUL, hence the 1 taken off.
    const QList<QByteArray> lines =
        bytes.mid(qsizetype(sizeof kMagic) - 1, bodyAt - qsizetype(sizeof kMagic) + 1).split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq), value = line.mid(eq + 1);
        if (key == "path") {
            // A version 1 path is raw, so it is encoded first: a literal % becomes %25 and
            // survives the decoding.
            d.path = pathFromStateFile(v1 ? value.toPercentEncoding("/") : value);
        } else if (key == "disk") {
            d.disk = diskFromLine(value);
        } else if (key == "encoding") {
            d.encoding.name = value;
        } else if (key == "bom") {
            d.encoding.bom = value == "1";
        } else if (key == "main") {
            const auto kind = endKind(value);
            // A missing or unknown name, or a separator, falls back to CR LF.
            d.encoding.lineEnd = kind == LineEndKind::Lf   ? LineEnd::Lf
                                 : kind == LineEndKind::Cr ? LineEnd::Cr
                                                           : LineEnd::CrLf;
        } else if (key == "ends") {
            qsizetype last = -1;
            for (const QByteArray &item : value.split(',')) {
                const qsizetype colon = item.indexOf(':');
                bool ok = false;
                const qsizetype index = item.left(colon).toLongLong(&ok);
                const auto kind = endKind(item.mid(colon + 1));
                // Indexes must rise from 0: of "3:lf,3:cr,1:lf," only the first item is kept. The
                // empty item after the last comma has no colon and drops out too.
                if (colon > 0 && ok && kind && index > last) {
                    d.encoding.lineEnds.append(index, *kind);
                    last = index;
                }
            }
        }
    }
    if (d.path.isEmpty())
        d.disk = DiskState(); // an untitled document knows no file
    d.text = QString::fromUtf8(bytes.mid(bodyAt + 2));
    return d;
}

DiskState restoredDiskState(const RecoveredDocument &document) {
    if (document.path.isEmpty())
        return {};
    if (document.disk.known)
        return document.disk;
    // With no file at the path this stays unknown, as there is nothing to write over.
    DiskState unmatched;
    if (QFileInfo::exists(document.path)) {
        unmatched.known = true;
        unmatched.size = -1; // no file has this size
    }
    return unmatched;
}

namespace {
int keeperDelayMs = RecoveryKeeper::kDelayMs;
} // namespace

void RecoveryKeeper::setDelay(int ms) {
    keeperDelayMs = ms;
}

RecoveryKeeper::RecoveryKeeper(Snapshot snapshot, QObject *parent)
    : QObject(parent), m_snapshot(std::move(snapshot)) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(keeperDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
}

// Leaves the recovery file on disk and drops a pending write; removing the file takes a call to
// discard() beforehand.
RecoveryKeeper::~RecoveryKeeper() = default;

void RecoveryKeeper::changed() {
    // A running timer is not restarted, or steady typing would keep putting the write off: changes
    // at 0 s and 1.9 s are both written at 2 s.
    if (!m_timer.isActive())
        m_timer.start();
}

void RecoveryKeeper::writeNow() {
    // A direct call also covers the pending change, so the timer need not fire for it again.
    m_timer.stop();
    const std::optional<RecoveredDocument> document = m_snapshot();
    if (!document) {
        discard();
        return;
    }
    const QString folder = recoveryFolder();
    if (folder.isEmpty())
        return;
    m_file = folder + u'/' + stateOwner() + QStringLiteral(".recovery");
    // A copy of the page: never more readable than the page.
    writeFileBytes(m_file, recoveryBytes(*document), Durability::Cached, FileAccess::Private);
}

void RecoveryKeeper::discard() {
    m_timer.stop();
    // Empty until writeNow has chosen a name, so before that there is nothing to remove.
    if (!m_file.isEmpty())
        QFile::remove(m_file);
    m_file.clear();
}

} // namespace editing
