#pragma once
// Each change of the source makes buffers the size of the page (its bytes,
// for the file and the preview); their memory must go back to the system
// when they go.
namespace page_editor {

// Has the C library map buffers of a page's size apart and unmap them when
// freed. Left to itself it raises that threshold to the largest buffer freed
// so far, after which page-sized buffers come from the heap, which typing
// leaves fragmented: tens of megabytes stayed held once typing stopped.
// Before the application starts.
void returnPageBuffersToTheSystem();

} // namespace page_editor
