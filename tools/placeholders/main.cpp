/*
 * Passes runTool the arguments after the program name, returning its status.
 */
#include "tools/placeholders/PlaceholderTool.h"

int main(int argc, char** argv) {
    return placeholders::runTool({argv + 1, argv + argc});
}
