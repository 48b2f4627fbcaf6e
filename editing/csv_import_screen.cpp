// The channel editor's Import CSV (F7): a CHIRP channel list, or our own channel CSV, into the
// channels being edited. The file comes from a chooser over *.csv, the first location from a
// small form; what the rows would give is shown in a window first, and only Y puts the channels
// in, through the field checks as typing would. Esc anywhere leaves the personality as it was.

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editing/callbacks.h"
#include "editing/channel_csv.h"
#include "editing/chirp_csv.h"
#include "kit/kit.h"
#include "kit/list_view.h"
#include "kit/member_table.h"
#include "kit/memory_file.h"
#include "kit/program_handles.h"
#include "personality/personality.h"
#include "personality/text_field.h"
#include "platform/counted.h"
#include "screen/file_chooser.h"
#include "screen/toolkit.h"

namespace editing {
namespace {

using personality::Channel;
using personality::field_text;

// The area of the form "import_csv_from": the file chosen and the first location asked for.
struct ImportFrom {
  char file[41];
  char from[9];
};

constexpr kit::Member kImportFromMembers[] = {
    KIT_MEMBER(ImportFrom, file, display),
    KIT_MEMBER(ImportFrom, from, text),
};

void show_error(const std::string& message) {
  screen::message_box(message.c_str(), screen::kErrorAttr, true);
}

// The tone texts the editor's VT tone fields offer (the text file's list "tones").
std::vector<std::string> offered_tones() {
  std::vector<std::string> tones;
  const kit::MemoryFile* text_file = kit::program_handles().text_file;
  if (text_file == nullptr) return tones;
  if (const auto lines = kit::section_lines(*text_file, "tones")) {
    for (const kit::ChoiceItem& item : kit::parse_choice_items(*lines)) tones.push_back(item.value);
  }
  return tones;
}

// What the rows give, as the window and the form take it.
struct ImportPlan {
  std::array<Channel, kChannelCount> channels{};
  std::array<bool, kChannelCount> taken{};
  bool flags = false;              // our own CSV holds the flags too; a CHIRP list does not
  std::vector<std::string> lines;  // for the window
};

std::optional<ImportPlan> chirp_plan(const std::string& bytes, const char* file, const char* from,
                                     const std::vector<std::string>& tone_table) {
  const personality::Personality& p = personality::the_personality();
  ChirpRules rules{std::string(field_text(p.main.band_split)), false, tone_table, std::nullopt};
  if (from[0] != '\0') rules.from = std::string(personality::without_blanks_around(from));
  const ChirpChannels read = read_chirp_csv(bytes, rules, p.main.channels);
  if (read.problem) {
    show_error(read.problem->message);
    return std::nullopt;
  }
  ImportPlan plan{read.channels, read.taken, false, {}};
  int taken = 0;
  for (const bool t : read.taken) taken += t ? 1 : 0;
  plan.lines.push_back(platform::counted(taken, "row", "rows") + " taken into the channels, " +
                       std::to_string(read.refused) + " refused:");
  for (const ChirpRemark& remark : read.remarks) plan.lines.push_back(describe(remark.where, file));
  if (!read.beyond.empty()) plan.lines.push_back(read.beyond);
  if (!read.not_carried.empty()) plan.lines.push_back(read.not_carried);
  return plan;
}

std::optional<ImportPlan> own_plan(const std::string& bytes, const char* file) {
  const personality::Personality& p = personality::the_personality();
  const CsvChannels read = read_channels_csv(
      bytes, CsvRules{std::string(field_text(p.main.band_split)), offered_tones()});
  if (read.problem) {
    show_error(describe(*read.problem, file));
    return std::nullopt;
  }
  ImportPlan plan{read.channels, {}, true, {"All 16 channels of the file, as its rows hold them."}};
  plan.taken.fill(true);
  return plan;
}

// Puts the channels taken into the form: every field at once, or none.
void put_channels(kit::Form* form, const ImportPlan& plan) {
  std::vector<std::string> members;
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < kChannelCount; ++i) {
    if (!plan.taken[i]) continue;
    const Channel& ch = plan.channels[i];
    const std::string at = "channels[" + std::to_string(i) + "].";
    const auto flag = [](std::uint8_t value) { return std::string(value != 0 ? "1" : "0"); };
    const std::pair<const char*, std::string> fields[] = {
        {"label", std::string(field_text(ch.label))},
        {"tx_freq", std::string(field_text(ch.tx_freq))},
        {"tx_vt", std::string(field_text(ch.tx_vt))},
        {"rx_freq", std::string(field_text(ch.rx_freq))},
        {"rx_vt", std::string(field_text(ch.rx_vt))},
        {"tx_i_flag", flag(ch.tx_i_flag)},
        {"rx_i_flag", flag(ch.rx_i_flag)},
        {"c_flag", flag(ch.c_flag)},
        {"s_flag", flag(ch.s_flag)},
        {"l_flag", flag(ch.l_flag)},
    };
    const std::size_t count = plan.flags ? std::size(fields) : 5;  // the texts come first
    for (std::size_t f = 0; f < count; ++f) {
      members.push_back(at + fields[f].first);
      texts.push_back(fields[f].second);
    }
  }
  std::vector<kit::FieldText> fields;
  for (std::size_t i = 0; i < members.size(); ++i) {
    fields.push_back(kit::FieldText{members[i].c_str(), texts[i].c_str()});
  }
  if (!fields.empty()) kit::fm_put_fields(form, fields.data(), fields.size());
}

}  // namespace

const kit::DataType& import_from_type() {
  static const kit::DataType type = kit::data_type("import_from", kImportFromMembers);
  return type;
}

int import_csv(kit::CallContext& call, const std::vector<std::string>& tone_table) {
  char file[sizeof ImportFrom::file] = "";
  if (screen::choose_file("*.csv", file, sizeof file) != screen::kChooseChosen) return 0;
  const std::optional<std::string> bytes = kit::read_file_bytes(file, kLargestChirpCsv);
  if (!bytes) {
    show_error(std::string("ERROR: Cannot read ") + file + " (larger than 4 MB?)");
    return 0;
  }
  std::optional<ImportPlan> plan;
  if (is_chirp_csv(*bytes)) {
    ImportFrom area{};
    personality::set_field(area.file, file);
    if (kit::run_program_form("import_csv_from", kit::DataArea{&area, &import_from_type()},
                              nullptr) != kit::kAccepted) {
      return 0;
    }
    plan = chirp_plan(*bytes, file, area.from, tone_table);
  } else {
    plan = own_plan(*bytes, file);
  }
  if (!plan) return 0;

  kit::ListView view;
  view.title = std::string("Import ") + file;
  // A long refusal is broken into lines the window shows whole, rather than cut at its edge.
  for (const std::string& line : plan->lines) {
    for (std::string& part : kit::wrapped_list(line, static_cast<std::size_t>(view.most_width))) {
      view.lines.push_back(std::move(part));
    }
  }
  view.help_topic = "import_csv";
  view.answers = "YN";
  view.hint = "Y = Put them into the channels   N, ESC = Leave the channels as they were";
  if (kit::show_list(view) == 'Y') put_channels(call.form, *plan);
  return 0;
}

}  // namespace editing
