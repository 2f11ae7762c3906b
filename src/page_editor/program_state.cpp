/*
 * Hands out the one shared state, made on the first call.
 */
#include "page_editor/program_state.h"

namespace page_editor {

PageProgramState &pageProgramState() {
    static PageProgramState state;
    return state;
}

} // namespace page_editor
