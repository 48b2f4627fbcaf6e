#include "shell/compare_screen.h"

#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>

#include "kit/list_view.h"
#include "kit/member_table.h"
#include "kit/program_handles.h"
#include "personality/differences.h"
#include "personality/radio_model.h"
#include "personality/text_field.h"
#include "radiolink/radio_read.h"
#include "screen/file_chooser.h"
#include "screen/toolkit.h"
#include "shell/comparison.h"
#include "shell/setup_record.h"

namespace shell {
namespace {

using personality::Personality;

constexpr char kPattern[] = "*.vhx";
constexpr std::size_t kWindowWidth = 74;     // the text columns of the list window

constexpr kit::Member kCompareWithMembers[] = {
    KIT_MEMBER(CompareWith, first, display),
    KIT_MEMBER(CompareWith, with, text),
};

// A chosen file as the editor reads it; a file gone since it was listed says so.
std::optional<Personality> load_chosen(const char* path) {
  struct stat info {};
  if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) {
    screen::message_box("ERROR: Cannot open file", screen::kErrorAttr, true);
    return std::nullopt;
  }
  Personality p{};
  personality::personality_load(p, path, personality::LoadPreparation::editor,
                                the_setup().band_split);
  return p;
}

std::optional<Personality> choose_and_load(char (&path)[96]) {
  if (screen::choose_file(kPattern, path, sizeof path) != screen::kChooseChosen) {
    return std::nullopt;
  }
  return load_chosen(path);
}

void show_comparison(const std::string& title, const Comparison& comparison) {
  kit::ListView view;
  view.title = title;
  // A line too wide for the window goes on over the next lines, broken after a comma.
  for (const std::string& line : comparison.lines) {
    for (std::string& part : kit::wrapped_list(line, kWindowWidth)) view.lines.push_back(part);
  }
  view.most_width = static_cast<int>(kWindowWidth);
  view.attribute = screen::kWindowAttr;
  view.help_topic = "compare_window";
  kit::show_list(view);
}

}  // namespace

const kit::DataType& compare_with_type() {
  static const kit::DataType type = kit::data_type("compare_with", kCompareWithMembers);
  return type;
}

int compare_filename(const radiolink::RadioSetup& setup) {
  char first_path[96] = {};
  const std::optional<Personality> first = choose_and_load(first_path);
  if (!first) return 0;

  CompareWith with{};
  personality::set_field(with.first, first_path);
  personality::set_field(with.with, "F");
  if (kit::run_program_form("compare_with", kit::DataArea{&with, &compare_with_type()},
                            kit::program_handles().text_file) == kit::kAbandoned) {
    return 0;
  }

  const std::string first_name = std::string(" ") + first_path;
  if (with.with[0] == 'R') {
    const std::optional<radiolink::RadioPersonality> radio =
        radiolink::read_radio_personality(setup, std::string("Compare: ") + first_path);
    if (!radio) return 0;
    // What the model does not store would show as a difference on every field; it is left out.
    const personality::ModelView view = personality::model_view(radio->model, *first, *setup.tones);
    show_comparison(first_name + " -> radio " + personality::radio_model(radio->model).name + " ",
                    compare_personalities(*first, radio->personality, view.not_stored));
    return 0;
  }
  char second_path[96] = {};
  const std::optional<Personality> second = choose_and_load(second_path);
  if (!second) return 0;
  show_comparison(first_name + " -> " + second_path + " ", compare_personalities(*first, *second));
  return 0;
}

}  // namespace shell
