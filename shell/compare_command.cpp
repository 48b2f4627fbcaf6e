#include "shell/compare_command.h"

#include "personality/tone_table.h"
#include "platform/shown_text.h"
#include "shell/command_files.h"
#include "shell/comparison.h"
#include "shell/resources.h"

namespace shell {

int compare_command(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  const std::optional<CommandWords> words = split_words(args, {.model = true}, err);
  if (!words) return usage_error(kCompareUsage, "", err);
  if (words->files.size() < 2) {
    return usage_error(kCompareUsage, "compare takes two or more personality files", err);
  }
  std::optional<personality::Personality> a = load_personality_argument(words->files[0], err);
  if (!a) return kExitUsage;

  std::optional<personality::ToneTable> tones;
  std::vector<std::string> left_out;
  if (words->model) {
    tones.emplace(resource_path("VARNHOLT.COD"), personality::ToneLookup::once);
    if (!tone_table_usable(*tones, err)) return kExitUsage;
    personality::ModelView view_a = personality::model_view(*words->model, *a, *tones);
    *a = view_a.held;
    left_out = std::move(view_a.not_stored);
  }

  const std::vector<std::string> others(words->files.begin() + 1, words->files.end());
  const std::string a_shown = platform::shown_text(words->files[0]);
  const auto heading = [&a_shown](const std::string& b) {
    return "==> " + a_shown + " -> " + platform::shown_text(b) + " <==";
  };
  return each_personality(
      others, out, err, others.size() > 1 ? heading : std::function<std::string(const std::string&)>{},
      [&](const std::string&, personality::Personality& b) {
        if (words->model) b = personality::model_view(*words->model, b, *tones).held;
        const Comparison comparison = compare_personalities(*a, b, left_out);
        for (const std::string& line : comparison.lines) out << line << '\n';
        return comparison.same ? kExitDone : kExitDiffers;
      });
}

}  // namespace shell
