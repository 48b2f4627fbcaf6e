#include "shell/report_command.h"

#include "editing/report.h"
#include "editing/report_text.h"
#include "shell/command_files.h"

namespace shell {

int report_command(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> files;
  bool text = false;
  for (const std::string& word : args) {
    if (word == "--text") {
      text = true;
    } else if (word.starts_with("-") && word != "-") {
      return usage_error(kReportUsage, "unknown option " + word, err);
    } else {
      files.push_back(word);
    }
  }
  if (files.size() != 1) return usage_error(kReportUsage, "report takes one personality file", err);
  const std::optional<personality::Personality> p = load_personality_argument(files[0], err);
  if (!p) return kExitUsage;
  const std::string bytes = editing::personality_report(*p);
  out << (text ? editing::report_text(bytes) : bytes);
  return finish_output(out, err, kExitDone);
}

}  // namespace shell
