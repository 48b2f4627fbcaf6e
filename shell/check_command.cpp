#include "shell/check_command.h"

#include "personality/differences.h"
#include "personality/tone_table.h"
#include "shell/command_files.h"
#include "shell/resources.h"

namespace shell {
namespace {

// What the check says of one personality; kExitDiffers when the radio would not hold it.
int check_one(const personality::Personality& p, personality::ImageModel model,
              const personality::ToneTable& tones, std::ostream& out) {
  const personality::ModelView view = personality::model_view(model, p, tones);
  for (const personality::Difference& change : view.changes) {
    out << personality::describe(change) << '\n';
  }
  if (view.changes.empty()) out << "The radio holds every value\n";
  if (const std::string line = personality::not_stored_line(view.not_stored); !line.empty()) {
    out << line << '\n';
  }
  return view.changes.empty() ? kExitDone : kExitDiffers;
}

}  // namespace

int check_command(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  const std::optional<CommandWords> words = split_words(args, {.model = true}, err);
  if (!words) return usage_error(kCheckUsage, "", err);
  if (words->files.empty() || !words->model) {
    return usage_error(kCheckUsage, "check takes personality files and --model", err);
  }
  const personality::ToneTable tones(resource_path("VARNHOLT.COD"),
                                     personality::ToneLookup::once);
  if (!tone_table_usable(tones, err)) return kExitUsage;
  const personality::ImageModel model = *words->model;
  const auto heading = words->files.size() > 1 ? file_heading : nullptr;
  return each_personality(words->files, out, err, heading,
                          [&](const std::string&, const personality::Personality& p) {
                            return check_one(p, model, tones, out);
                          });
}

}  // namespace shell
