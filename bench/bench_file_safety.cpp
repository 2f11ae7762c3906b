// What keeping files safe adds to a write of the page: the look for changes
// made by another program with the state remembered after the write, the
// backup of an in-place write, and per-line line ends in the encoder.
#include "bench_documents.h"
#include "editing/disk/disk_state.h"
#include "editing/files/text_codec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct Page {
    explicit Page(int megabytes) {
        text = bench::makePage(megabytes * 1024 * 1024);
        bytes = editing::encodeText(text, editing::TextEncoding()).bytes;
        path = dir.filePath(QStringLiteral("page.html"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QTemporaryDir dir;
    QString text;
    QByteArray bytes;
    QString path;
};

void writeAllAt(int fd, const QByteArray &bytes) {
    benchmark::DoNotOptimize(::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0));
}

// Look, write, remember: what every preview write does now.
void checkedWrite(benchmark::State &state) {
    Page page(int(state.range(0)));
    editing::DiskState known = editing::readFileBytes(page.path).disk;
    for (auto _ : state) {
        if (editing::changedOnDisk(page.path, known))
            state.SkipWithError("our own write taken for another program's");
        known = editing::writeFileBytes(page.path, page.bytes, editing::Durability::Cached).disk;
    }
}

// The atomic replace alone: temporary file, one write, rename.
void atomicReplace(const Page &page, benchmark::State &state) {
    const QByteArray target = QFile::encodeName(page.path);
    const QByteArray temp = target + ".bench.tmp";
    for (auto _ : state) {
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        writeAllAt(fd, page.bytes);
        ::close(fd);
        ::rename(temp.constData(), target.constData());
    }
}

void checkedWriteBaseline(benchmark::State &state) {
    atomicReplace(Page(int(state.range(0))), state);
}

// A hard-linked page: its old bytes kept aside until the new ones are in.
void inPlaceWrite(benchmark::State &state) {
    Page page(int(state.range(0)));
    ::link(QFile::encodeName(page.path).constData(),
           QFile::encodeName(page.dir.filePath(QStringLiteral("hard.html"))).constData());
    QByteArray other = page.bytes;
    other[0] = 'X';
    int i = 0;
    for (auto _ : state)
        editing::writeFileBytes(page.path, ++i % 2 ? other : page.bytes,
                                editing::Durability::Cached);
}

// What typing in an ordinary page costs: the in-place path, taken only for
// hard-linked pages and locked folders, must not make typing slower than that.
// (Overwriting in place with no backup at all takes about a tenth.)
void inPlaceWriteBaseline(benchmark::State &state) {
    atomicReplace(Page(int(state.range(0))), state);
}

// Every tenth line ending otherwise than the rest.
void mixedEncode(benchmark::State &state) {
    Page page(int(state.range(0)));
    editing::TextEncoding encoding;
    const qsizetype lines = page.text.count(u'\n');
    for (qsizetype i = 0; i < lines; i += 10)
        encoding.lineEnds.append(i, editing::LineEndKind::Lf);
    for (auto _ : state)
        benchmark::DoNotOptimize(editing::encodeText(page.text, encoding).bytes.size());
}

void mixedEncodeBaseline(benchmark::State &state) {
    Page page(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            editing::encodeText(page.text, editing::TextEncoding()).bytes.size());
}

} // namespace

BENCHMARK(checkedWrite)
    ->Name("checked-write")
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(checkedWriteBaseline)
    ->Name("checked-write/baseline")
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(inPlaceWrite)
    ->Name("in-place-write")
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(inPlaceWriteBaseline)
    ->Name("in-place-write/baseline")
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(mixedEncode)
    ->Name("mixed-line-ends")
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(mixedEncodeBaseline)
    ->Name("mixed-line-ends/baseline")
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
