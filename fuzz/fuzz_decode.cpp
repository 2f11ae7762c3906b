// Text decoding of any bytes: never crashes, and encoding the decoded text
// gives back exactly the input, each line with its own end.
#include "editing/files/text_codec.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const editing::DecodedText decoded = editing::decodeText(bytes);
    const editing::EncodeResult back = editing::encodeText(decoded.text, decoded.encoding);
    if (!back.ok) {
        std::fprintf(stderr, "encoding as %s failed: %s\n", decoded.encoding.name.constData(),
                     back.error.toUtf8().constData());
        std::abort();
    }
    if (back.bytes != bytes) {
        std::fprintf(stderr, "read as %s, written back differently\n",
                     decoded.encoding.name.constData());
        std::abort();
    }
    return 0;
}
