#include "shell/export_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "editing/channel_csv.h"
#include "editing/chirp_csv.h"
#include "files/replace_file.h"
#include "platform/shown_text.h"
#include "shell/command_files.h"

namespace shell {
namespace {

bool ends_in_vhx(std::string_view name) {
  if (name.size() < 4) return false;
  std::string end(name.substr(name.size() - 4));
  std::ranges::transform(end, end.begin(), [](unsigned char c) { return std::tolower(c); });
  return end == ".vhx";
}

// The name of FILE's CSV: its own name with .vhx (in any case) made .csv, or .csv added.
std::string csv_name_of(const std::string& file) {
  std::string name = std::filesystem::path(file).filename().string();
  if (ends_in_vhx(name)) name.resize(name.size() - 4);
  return name + ".csv";
}

std::string dir_fault(const std::string& dir) {
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0) {
    return errno == ENOENT ? "no such directory" : std::string("cannot be read (") +
                                                       std::strerror(errno) + ")";
  }
  if (!S_ISDIR(info.st_mode)) return "not a directory";
  return "";
}

// The CSV of one personality in the format asked for; what a CHIRP file cannot hold is said once
// on `err`, the file named.
std::string csv_of(const std::string& file, const personality::Personality& p, bool chirp,
                   std::ostream& err) {
  if (!chirp) return editing::channels_csv(p);
  editing::ChirpExport written = editing::chirp_csv(p);
  if (!written.not_held.empty()) {
    err << "varnholt: " << platform::shown_text(file) << ": " << written.not_held << '\n';
  }
  return std::move(written.csv);
}

// Every file's CSV into `dir`, each written whole (a temporary file renamed over the name) and
// never through a link that stands at the name; all made durable together.
int export_into(const std::vector<std::string>& files, const std::string& dir, bool chirp,
                std::ostream& out, std::ostream& err) {
  if (const std::string fault = dir_fault(dir); !fault.empty()) {
    err << "varnholt: " << platform::shown_text(dir) << ": " << fault << '\n';
    return kExitUsage;
  }
  std::vector<files::FileReplacement> csvs;
  std::set<std::string> names;
  int worst = each_personality(
      files, out, err, nullptr, [&](const std::string& file, const personality::Personality& p) {
        const std::string path = (std::filesystem::path(dir) / csv_name_of(file)).string();
        if (!names.insert(path).second) {
          err << "varnholt: " << platform::shown_text(file) << ": "
              << platform::shown_text(path) << " is written already from another file\n";
          return kExitUsage;
        }
        const std::string csv = csv_of(file, p, chirp, err);
        csvs.push_back({path, std::vector<std::uint8_t>(csv.begin(), csv.end())});
        return kExitDone;
      });
  files::replace_files(csvs);
  for (const files::FileReplacement& csv : csvs) {
    if (csv.replaced) continue;
    err << cannot_write(platform::shown_text(csv.path), csv.error) << '\n';
    worst = kExitUsage;
  }
  return worst;
}

}  // namespace

int export_command(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  const std::optional<CommandWords> words =
      split_words(args, {.valued = {{"--output-dir", "a directory"}, {"--format", "a format"}}}, err);
  if (!words) return usage_error(kExportUsage, "", err);
  const std::optional<std::string> format = words->value("--format");
  if (format && *format != "chirp") {
    return usage_error(kExportUsage, "--format takes chirp (without it: our own CSV)", err);
  }
  const bool chirp = format.has_value();
  if (words->files.empty()) return usage_error(kExportUsage, "export takes personality files", err);
  if (const std::optional<std::string> dir = words->value("--output-dir")) {
    return export_into(words->files, *dir, chirp, out, err);
  }
  if (words->files.size() > 1) {
    return usage_error(kExportUsage, "export of many files takes --output-dir DIR", err);
  }
  return each_personality(words->files, out, err, nullptr,
                          [&](const std::string& file, const personality::Personality& p) {
                            out << csv_of(file, p, chirp, err);
                            return kExitDone;
                          });
}

}  // namespace shell
