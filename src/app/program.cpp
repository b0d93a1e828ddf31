#include "app/program.h"

#include <cstdio>

#include "platform/console.h"
#include "report/reporter.h"

namespace moltrane {

int RunProgram(int, char**) {
  StreamConsole console(stdout);
  Reporter reporter(console);
  reporter.ReportLine("Moltrane 4.01   Build: 050312");
  return 0;
}

}  // namespace moltrane
