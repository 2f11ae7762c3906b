// Reads any bytes as RTF; what was read must write as 7-bit RTF and read back the same,
// and the text read is never longer than the input.
#include "editing/rtf/rtf.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool sameRuns(const editing::RtfRuns &a, const editing::RtfRuns &b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].text != b[i].text || a[i].format != b[i].format)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const editing::RtfReadResult first = editing::readRtf(bytes);
    if (!first.ok)
        return 0;
    qsizetype length = 0;
    for (const editing::RtfRun &run : first.runs) {
        if (run.text.isEmpty())
            abort(); // runs are never empty
        length += run.text.size();
    }
    if (length > qsizetype(size))
        abort();
    const QByteArray written = editing::writeRtf(first.runs);
    for (const char c : written)
        if (static_cast<unsigned char>(c) >= 0x80)
            abort(); // what we write is 7-bit
    const editing::RtfReadResult second = editing::readRtf(written);
    if (!second.ok || !sameRuns(first.runs, second.runs))
        abort();
    return 0;
}
