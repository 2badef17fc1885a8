// plovera-cli: the window's campaign generation from the command line.

#include "cli/Generation.h"
#include "cli/Options.h"

int main(int argc, char** argv)
{
    using namespace plovera::cli;
    if (!makeStandardStreamsValid())
        return kExitWriteFailed;
    return runCommandLine(argc, argv);
}
