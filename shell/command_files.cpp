#include "shell/command_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "editing/channel_csv.h"
#include "files/read_file.h"
#include "kit/memory_file.h"
#include "personality/model_names.h"
#include "personality/radio_model.h"
#include "platform/counted.h"
#include "platform/fd_output.h"
#include "platform/shown_text.h"
#include "shell/resources.h"
#include "shell/setup_record.h"

namespace shell {
namespace {

// The lengths a personality file has: the four old layouts and the current one.
constexpr std::uint64_t kPersonalityLengths[] = {738, 754, 820, 832,
                                                 personality::kPersonalityFileSize};

std::string kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

// Why the file cannot be read as a regular file, or "" when it can. Opened without waiting, so
// a named pipe never holds the command up.
std::string regular_file_fault(const files::ReadableFile& file) {
  if (file.is_open()) return "";
  if (file.not_regular()) return kind_of(file.info().st_mode) + ", not a file";
  if (file.error() == ENOENT) return "no such file";
  return std::string("cannot be read (") + std::strerror(file.error()) + ")";
}

}  // namespace

std::optional<personality::Personality> load_personality_argument(const std::string& path,
                                                                  std::ostream& err) {
  return load_personality_argument(path, setup_band_split(), err);
}

std::optional<personality::Personality> load_personality_argument(const std::string& path,
                                                                  const std::string& band_split,
                                                                  std::ostream& err) {
  std::uint64_t length = 0;
  {
    const files::ReadableFile file(path.c_str());
    const std::string fault = regular_file_fault(file);
    if (!fault.empty()) {
      err << "varnholt: " << platform::shown_text(path) << ": " << fault << '\n';
      return std::nullopt;
    }
    length = file.length();
  }
  if (std::ranges::find(kPersonalityLengths, length) == std::end(kPersonalityLengths)) {
    err << "varnholt: " << platform::shown_text(path) << ": not a personality file ("
        << platform::counted(length, "byte", "bytes")
        << "; a personality file has 738, 754, 820, 832 or 864)\n";
    return std::nullopt;
  }
  personality::Personality p{};
  personality::personality_load(p, path.c_str(), personality::LoadPreparation::editor,
                                band_split.c_str());
  return p;
}

std::optional<std::string> read_csv_argument(const std::string& path, std::ostream& err,
                                             std::size_t largest) {
  const files::ReadableFile file(path.c_str());
  const std::string fault = regular_file_fault(file);
  if (!fault.empty()) {
    err << platform::shown_text(path) << ":1: ERROR: Cannot open file: " << fault << '\n';
    return std::nullopt;
  }
  std::optional<std::string> bytes = file.read(largest + 1);
  if (!bytes) {
    err << platform::shown_text(path) << ":1: ERROR: Cannot read file: " << std::strerror(errno)
        << '\n';
    return std::nullopt;
  }
  return bytes;
}

std::optional<personality::ImageModel> model_named(const std::string& word) {
  std::string letters = word;
  for (char& c : letters) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const personality::RadioModel& row : personality::kRadioModels) {
    if (letters == row.name) return row.image_model;
  }
  return std::nullopt;
}

bool CommandWords::has(std::string_view flag) const {
  return std::ranges::find(flags, flag) != flags.end();
}

std::optional<std::string> CommandWords::value(std::string_view option) const {
  std::optional<std::string> found;
  for (const auto& [name, word] : values) {
    if (name == option) found = word;
  }
  return found;
}

std::optional<CommandWords> split_words(const CommandArgs& args, const WordRules& rules,
                                        std::ostream& err) {
  CommandWords split;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    const bool last = i + 1 == args.size();
    if (rules.model && word == "--model") {
      if (last) {
        err << "varnholt: --model needs a model: " << personality::kModelWords.view() << '\n';
        return std::nullopt;
      }
      split.model = model_named(args[++i]);
      if (!split.model) {
        err << "varnholt: no radio model " << platform::shown_text(args[i]) << " ("
            << personality::kModelWords.view() << ")\n";
        return std::nullopt;
      }
    } else if (std::ranges::find(rules.flags, word) != rules.flags.end()) {
      split.flags.push_back(word);
    } else if (const auto valued = std::ranges::find(rules.valued, word, &ValuedOption::name);
               valued != rules.valued.end()) {
      if (last) {
        err << "varnholt: " << word << " needs " << valued->what << '\n';
        return std::nullopt;
      }
      split.values.emplace_back(word, args[++i]);
    } else if (word.starts_with("-") && word != "-") {
      err << "varnholt: unknown option " << platform::shown_text(word) << '\n';
      return std::nullopt;
    } else {
      split.files.push_back(word);
    }
  }
  return split;
}

bool tone_table_usable(const personality::ToneTable& tones, std::ostream& err) {
  if (!tones.too_large()) return true;
  err << "varnholt: VARNHOLT.COD is too large\n";
  return false;
}

std::optional<std::vector<std::string>> tone_list(std::ostream& err) {
  const std::string path = resource_path("varnholt.txt");
  const std::optional<std::string> bytes = kit::read_file_bytes(path.c_str());
  std::optional<std::vector<std::string>> lines;
  if (bytes) {
    kit::MemoryFile file;
    file.lines = kit::split_dos_lines(*bytes);
    lines = kit::section_lines(file, "tones");
  }
  if (!lines) {
    err << "varnholt: cannot load the list of tones from the text file varnholt.txt\n";
    return std::nullopt;
  }
  std::vector<std::string> tones;
  for (const kit::ChoiceItem& item : kit::parse_choice_items(*lines)) tones.push_back(item.value);
  return tones;
}

std::string setup_band_split() {
  SetupRecord setup{};
  setup_read(setup);
  return setup.band_split;
}

int usage_error(std::string_view usage, const std::string& message, std::ostream& err) {
  if (!message.empty()) err << "varnholt: " << message << '\n';
  err << "Usage: " << usage << '\n';
  return kExitUsage;
}

int each_personality(
    const std::vector<std::string>& files, std::ostream& out, std::ostream& err,
    const std::function<std::string(const std::string& file)>& heading,
    const std::function<int(const std::string& file, personality::Personality& p)>& one) {
  const std::string band_split = setup_band_split();
  int worst = kExitDone;
  bool first = true;
  for (const std::string& file : files) {
    std::optional<personality::Personality> p = load_personality_argument(file, band_split, err);
    if (!p) {
      worst = std::max(worst, kExitUsage);
      continue;
    }
    if (heading) {
      if (!first) out << '\n';
      out << heading(file) << '\n';
    }
    first = false;
    worst = std::max(worst, one(file, *p));
    if (!out) break;
  }
  return worst;
}

std::string file_heading(const std::string& file) {
  return "==> " + platform::shown_text(file) + " <==";
}

std::string cannot_write(std::string_view what, int error) {
  std::string message = "varnholt: cannot write " + std::string(what);
  if (error != 0) message += std::string(": ") + std::strerror(error);
  return message;
}

int finish_output(std::ostream& out, std::ostream& err, int status) {
  out.flush();
  if (out) return status;
  err << cannot_write("the output", platform::write_error(out)) << '\n';
  return kExitUsage;
}

}  // namespace shell
