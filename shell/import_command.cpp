#include "shell/import_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "editing/channel_csv.h"
#include "editing/chirp_csv.h"
#include "personality/text_field.h"
#include "platform/shown_text.h"
#include "shell/command_files.h"
#include "shell/file_commands.h"
#include "shell/resources.h"

namespace shell {
namespace {

constexpr std::string_view kExtension = ".vhx";
constexpr std::size_t kLongestName = 8;  // what the file name forms take

// Exactly ".vhx", as the forms add it: the file list shows no other, so a COUNTY.VHX beside
// COUNTY.vhx would be a personality nobody sees.
bool has_extension(std::string_view name) {
  return name.ends_with(kExtension);
}

// Why NAME.vhx is refused, in the words the file name forms use; "" when it is taken.
std::string name_fault(std::string_view name) {
  if (!has_extension(name)) return "a personality file's name ends in .vhx";
  const std::string stem(name.substr(0, name.size() - kExtension.size()));
  if (const char* refusal = file_name_refusal(stem.c_str())) return refusal;
  if (stem.empty() || stem.size() > kLongestName) {
    return "ERROR: A file name is 1 to 8 of A to Z, 0 to 9 and _";
  }
  return "";
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 || errno != ENOENT;
}

bool save_import(const personality::Personality& p, const std::string& name, std::ostream& err) {
  if (personality::personality_save(p, name.c_str())) return true;
  err << "varnholt: " << name << ": ERROR: Cannot write file: " << std::strerror(errno)
      << " (it is as it was)\n";
  return false;
}

// Our own CSV: all sixteen rows or nothing.
int import_own_csv(const std::string& csv_path, const std::string& name, personality::Personality& p,
                   const std::string& bytes, std::ostream& out, std::ostream& err) {
  std::optional<std::vector<std::string>> tones = tone_list(err);
  if (!tones) return kExitUsage;
  const editing::CsvChannels read =
      editing::read_channels_csv(bytes, editing::CsvRules{p.main.band_split, std::move(*tones)});
  const std::string shown = platform::shown_text(csv_path);
  if (read.problem) {
    err << editing::describe(*read.problem, shown) << '\n';
    return kExitUsage;
  }

  // The rows are the record's order and a radio numbers its channels by place, so rows sorted by
  // another column move frequencies to other radio channels. Said once; the import is still done
  // as the rows say.
  const std::optional<std::size_t> out_of_order = editing::first_out_of_order(read.channels);
  const bool target_in_order = !editing::first_out_of_order(p.main.channels);
  std::ranges::copy(read.channels, p.main.channels);
  if (!save_import(p, name, err)) return kExitUsage;
  if (out_of_order && target_in_order) {
    const std::size_t row = *out_of_order;
    err << "varnholt: " << shown << ':' << read.lines[row] << ": warning: Channel "
        << read.channels[row].number << " comes after Channel " << read.channels[row - 1].number
        << "; the rows are kept in their order, so this row is the radio's channel " << row + 1
        << '\n';
  }
  return finish_output(out, err, kExitDone);
}

// A CHIRP list: the rows taken are written even when others are refused (exit 1 then).
int import_chirp_csv(const std::string& csv_path, const std::string& name, bool new_file,
                     const std::optional<std::string>& from, personality::Personality& p,
                     const std::string& bytes, std::ostream& out, std::ostream& err) {
  const personality::ToneTable table(resource_path("VARNHOLT.COD"), personality::ToneLookup::once);
  if (!tone_table_usable(table, err)) return kExitUsage;
  const editing::ChirpRules rules{p.main.band_split, new_file, editing::tone_texts(table), from};
  const editing::ChirpChannels read = editing::read_chirp_csv(bytes, rules, p.main.channels);
  const std::string shown = platform::shown_text(csv_path);
  if (read.problem) {
    err << editing::describe(*read.problem, shown) << '\n';
    return kExitUsage;
  }
  personality::set_field(p.main.band_split, read.band_split);
  std::ranges::copy(read.channels, p.main.channels);
  if (!save_import(p, name, err)) return kExitUsage;
  for (const editing::ChirpRemark& remark : read.remarks) {
    err << platform::shown_text(editing::describe(remark.where, shown)) << '\n';
  }
  if (!read.beyond.empty()) err << "varnholt: " << shown << ": " << read.beyond << '\n';
  if (!read.not_carried.empty()) err << "varnholt: " << shown << ": " << read.not_carried << '\n';
  return finish_output(out, err, read.refused > 0 ? kExitDiffers : kExitDone);
}

}  // namespace

int import_command(const CommandArgs& args, std::ostream& out, std::ostream& err) {
  const std::optional<CommandWords> words =
      split_words(args, {.valued = {{"--from", "a location"}}}, err);
  if (!words) return usage_error(kImportUsage, "", err);
  if (words->files.size() != 2) {
    return usage_error(kImportUsage, "import takes a CSV file and a personality file", err);
  }
  const std::string& csv_path = words->files[0];
  const std::string& name = words->files[1];
  if (const std::string fault = name_fault(name); !fault.empty()) {
    err << "varnholt: " << platform::shown_text(name) << ": " << fault << '\n';
    return kExitUsage;
  }

  personality::Personality p{};
  const bool new_file = !exists(name);
  if (!new_file) {
    std::optional<personality::Personality> loaded = load_personality_argument(name, err);
    if (!loaded) return kExitUsage;
    p = *loaded;
  } else {
    personality::personality_reset(p, name.c_str(), setup_band_split().c_str());
  }

  const std::optional<std::string> bytes =
      read_csv_argument(csv_path, err, editing::kLargestChirpCsv);
  if (!bytes) return kExitUsage;
  const std::optional<std::string> from = words->value("--from");
  if (editing::is_chirp_csv(*bytes)) {
    return import_chirp_csv(csv_path, name, new_file, from, p, *bytes, out, err);
  }
  if (from) {
    return usage_error(kImportUsage, "--from is for a CHIRP list; our own CSV holds 16 rows",
                       err);
  }
  return import_own_csv(csv_path, name, p, *bytes, out, err);
}

}  // namespace shell
