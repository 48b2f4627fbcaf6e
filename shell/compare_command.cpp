#include "shell/compare_command.h"

#include "personality/tone_table.h"
#include "shell/command_files.h"
#include "shell/comparison.h"
#include "shell/resources.h"

namespace shell {

int compare_command(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  const std::optional<ModelArgs> split = split_model_args(args, err);
  if (!split) return usage_error(kCompareUsage, "", err);
  if (split->files.size() != 2) {
    return usage_error(kCompareUsage, "compare takes two personality files", err);
  }
  std::optional<personality::Personality> a = load_personality_argument(split->files[0], err);
  if (!a) return kExitUsage;
  std::optional<personality::Personality> b = load_personality_argument(split->files[1], err);
  if (!b) return kExitUsage;

  std::vector<std::string> left_out;
  if (split->model) {
    const personality::ToneTable tones(resource_path("VARNHOLT.COD"),
                                       personality::ToneLookup::once);
    if (!tone_table_usable(tones, err)) return kExitUsage;
    personality::ModelView view_a = personality::model_view(*split->model, *a, tones);
    personality::ModelView view_b = personality::model_view(*split->model, *b, tones);
    *a = view_a.held;
    *b = view_b.held;
    left_out = std::move(view_a.not_stored);
  }
  const Comparison comparison = compare_personalities(*a, *b, left_out);
  for (const std::string& line : comparison.lines) out << line << '\n';
  return finish_output(out, err, comparison.same ? kExitDone : kExitDiffers);
}

}  // namespace shell
