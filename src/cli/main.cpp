// plovera-cli: the window's campaign generation from the command line.

#include "cli/Generation.h"
#include "cli/Options.h"
#include "cli/SearchTermsCommand.h"
#include "core/text.h"

#include <string_view>

int main(int argc, char** argv)
{
    using namespace plovera::cli;
    if (!makeStandardStreamsValid())
        return kExitWriteFailed;
    if (argc > 1 && std::string_view(argv[1]) == plovera::text::kCliStCommand)
        return runSearchTerms(argc - 1, argv + 1);
    return runCommandLine(argc, argv);
}
