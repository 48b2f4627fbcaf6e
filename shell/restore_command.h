#pragma once

// "Restore backup": an image that a radio held, kept in backups/ before it was programmed, put
// back into a radio of its model byte for byte, then verified and recorded as a programming is.

#include <string_view>

#include "radiolink/radio_commands.h"

namespace shell {

// The menu entry: the backups of backups/ in a list, newest first, each with its file name,
// model and local time (the ones that cannot be restored with the reason), then the restore of
// the one chosen. Returns 0.
int restore_backup(const radiolink::RadioSetup& setup);

// The restore of backups/ENTRY: the model question preset to the backup's model (another answer
// is refused), the differences against the personality file of its name, Y/N, then the backup,
// the write and the verify of every programming, and one line `restore` in the record.
void restore_backup_file(std::string_view entry, const radiolink::RadioSetup& setup);

}  // namespace shell
