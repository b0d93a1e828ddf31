/*
 * Rings the terminal bell, ignoring pitch and length; redirected stderr gets nothing.
 */
#include "platform/console_speaker.h"

#include <unistd.h>

namespace moltrane {

void ConsoleSpeaker::Start(int, int) {
  if (isatty(STDERR_FILENO) != 0) (void)!write(STDERR_FILENO, "\a", 1);
}

}  // namespace moltrane
