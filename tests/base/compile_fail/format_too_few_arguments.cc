// Must not compile: the composite names argument {2} of two. Built only by the CTest test
// format_too_few_arguments_does_not_compile, which expects the compiler to name the fault.
#include "base/format.h"

int main() { return static_cast<int>(base::Format("{0} {1} {2}", 1, 2).size()); }
