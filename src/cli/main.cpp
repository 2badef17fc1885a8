// plovera-cli: the window's campaign generation from the command line.

#include "cli/Generation.h"
#include "cli/Options.h"

int main(int argc, char** argv)
{
    using namespace plovera::cli;
    ParsedCommandLine parsed = parseCommandLine(argc, argv);
    if (!parsed.options)
        return parsed.exitStatus;
    return generateLists(*parsed.options);
}
