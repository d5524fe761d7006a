/*
 * Keeps the program-wide column direction in one file-local flag, which is ascending until it is
 * set otherwise.
 */
#include "app/descriptor/SortDirection.h"

namespace nv {

namespace {
bool g_ascending = true;
}

bool AscendingColumns() {
    return g_ascending;
}

void SetAscendingColumns(bool ascending) {
    g_ascending = ascending;
}

}  // namespace nv
