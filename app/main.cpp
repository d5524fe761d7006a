// NV_Atrevo: prepares a spreadsheet analysis of one taxpayer's tax reports.
// The start-up and batch mode live in app/shell; until they are in, the
// program only tells its version.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    std::printf("NV_Atrevo 0.1.0\n");
    if (argc > 1 && std::strcmp(argv[1], "--version") != 0)
        std::printf("The analysis run is not built yet.\n");
    return 0;
}
