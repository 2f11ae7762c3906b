#include "page_editor/preview/page_buffers.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace page_editor {

void returnPageBuffersToTheSystem() {
#if defined(__GLIBC__)
    // A fixed threshold also keeps the heap's top trimmed as it was.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

} // namespace page_editor
