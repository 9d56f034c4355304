#include "print_object/print_run.h"

namespace quenda::print_object {

TPrintRun& PrintRun() {
  static TPrintRun run;
  return run;
}

}  // namespace quenda::print_object
