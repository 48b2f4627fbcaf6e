#include "shell/export_command.h"

#include "editing/channel_csv.h"
#include "shell/command_files.h"

namespace shell {

int export_command(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return usage_error(kExportUsage, "export takes one personality file", err);
  const std::optional<personality::Personality> p = load_personality_argument(args[0], err);
  if (!p) return kExitUsage;
  out << editing::channels_csv(*p);
  return finish_output(out, err, kExitDone);
}

}  // namespace shell
