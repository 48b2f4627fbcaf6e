#include "shell/check_command.h"

#include "personality/differences.h"
#include "personality/tone_table.h"
#include "shell/command_files.h"
#include "shell/resources.h"

namespace shell {

int check_command(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  const std::optional<ModelArgs> split = split_model_args(args, err);
  if (!split) return usage_error(kCheckUsage, "", err);
  if (split->files.size() != 1 || !split->model) {
    return usage_error(kCheckUsage, "check takes one personality file and --model", err);
  }
  const std::optional<personality::Personality> p = load_personality_argument(split->files[0], err);
  if (!p) return kExitUsage;

  const personality::ToneTable tones(resource_path("VARNHOLT.COD"),
                                     personality::ToneLookup::once);
  if (!tone_table_usable(tones, err)) return kExitUsage;
  const personality::ModelView view = personality::model_view(*split->model, *p, tones);
  for (const personality::Difference& change : view.changes) {
    out << personality::describe(change) << '\n';
  }
  if (view.changes.empty()) out << "The radio holds every value\n";
  if (const std::string line = personality::not_stored_line(view.not_stored); !line.empty()) {
    out << line << '\n';
  }
  return finish_output(out, err, view.changes.empty() ? kExitDone : kExitDiffers);
}

}  // namespace shell
