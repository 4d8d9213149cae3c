// Must not compile: a run-once callback is called as an lvalue, so it could be called again.
// Built only by the CTest test base_once_callback_lvalue_call_does_not_compile, which expects the
// compiler's complaint about the deleted call operator.
#include "base/once_callback.h"

int main() {
  base::OnceCallback<int()> answer = [] { return 42; };
  return answer() + answer();
}
