// Opening a hostile RTF document, 10 MB of alternating font switches, in the
// text control, beside opening a text file of the same size: the reader's caps
// keep the time and the memory (peak_MiB, reset before each open) of the one
// within a small multiple of the other, as they are of the input's size.
#include "editing/text/rich_text_box.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Ten megabytes, like the other large cases: a larger freed block would make
// glibc serve the later cases' large blocks differently.
constexpr int kSwitches = 10 * 1000 * 1000 / 10; // "\f0 a\f1 b" is ten bytes

QTemporaryDir &folder() {
    static QTemporaryDir dir;
    return dir;
}

QString written(const QString &name, const QByteArray &bytes) {
    const QString path = folder().filePath(name);
    QFile f(path);
    if (!f.exists() && f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

QString hostileRtf() {
    QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0 Alpha;}{\\f1 Beta;}}";
    rtf.reserve(kSwitches * 10 + 64);
    for (int i = 0; i < kSwitches; ++i)
        rtf += "\\f0 a\\f1 b";
    return written(QStringLiteral("hostile.rtf"), rtf + "}");
}

QString sameSizeText() {
    return written(QStringLiteral("same.txt"), QByteArray(kSwitches * 10, 'a'));
}

// The process's peak resident memory since the last reset, in KiB.
void resetPeak() {
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(fd, "5", 1);
        ::close(fd);
    }
}
double peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

void open(benchmark::State &state, const QString &path, editing::RichTextBox::FileType type) {
    double peak = 0;
    for (auto _ : state) {
        resetPeak();
        {
            editing::RichTextBox box;
            if (!box.LoadFile(path, type))
                state.SkipWithError("the file did not open");
        }
        peak = std::max(peak, peakKiB());
    }
    state.counters["peak_MiB"] = peak / 1024;
}

void openHostileRtf(benchmark::State &state) {
    open(state, hostileRtf(), editing::RichTextBox::rtfRTF);
}
void openHostileRtfBaseline(benchmark::State &state) {
    open(state, sameSizeText(), editing::RichTextBox::rtfText);
}

const bool registered = [] {
    benchmark::RegisterBenchmark("rtf-hostile/10", openHostileRtf)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("rtf-hostile/baseline/10", openHostileRtfBaseline)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}();

} // namespace
