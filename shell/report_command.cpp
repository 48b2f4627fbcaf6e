#include "shell/report_command.h"

#include "editing/report.h"
#include "editing/report_text.h"
#include "shell/command_files.h"

namespace shell {

int report_command(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  const std::optional<CommandWords> words = split_words(args, {.flags = {"--text"}}, err);
  if (!words) return usage_error(kReportUsage, "", err);
  if (words->files.empty()) return usage_error(kReportUsage, "report takes personality files", err);
  const bool text = words->has("--text");
  // The printer's bytes stay exactly the printer's: each report ends in its form feed, so the
  // pages part by themselves. Only the text on paper gets a heading per file.
  const auto heading = text && words->files.size() > 1 ? file_heading : nullptr;
  return each_personality(words->files, out, err, heading,
                          [&](const std::string&, const personality::Personality& p) {
                            const std::string bytes = editing::personality_report(p);
                            out << (text ? editing::report_text(bytes) : bytes);
                            return kExitDone;
                          });
}

}  // namespace shell
