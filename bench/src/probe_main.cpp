// Entry point of the configure-time check that a library mode compiles and links.
#include "harness.hpp"

int main()
{
    return bench::modeRegistry().empty() && bench::reportRegistry().empty() ? 1 : 0;
}
