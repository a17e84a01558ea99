/*
 * Hands out the version text the build supplies as a macro.
 */
#include "platform/version.h"

namespace zv {

const char* ProgramVersion() {
    return ZODIVEX_PROGRAM_VERSION;
}

}  // namespace zv
