// The resource files that personality editing ships must agree with the tone code table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/library.h"
#include "kit_session.h"
#include "personality/personality.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace {

// Lines as DOS text mode reads them (CR LF or LF ends a line).
std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : bytes) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> section_of(const std::vector<std::string>& lines,
                                    const std::string& name) {
  std::vector<std::string> section;
  bool inside = false;
  for (const std::string& line : lines) {
    const bool header = !line.empty() && line.front() == '[' && line.back() == ']';
    if (header) {
      inside = line == "[" + name + "]";
      continue;
    }
    if (inside) section.push_back(line);
  }
  while (!section.empty() && section.back().empty()) section.pop_back();
  return section;
}

TEST(ToneChoices, AreTheLinesOfTheToneCodeTableInItsOrder) {
  const auto table = lines_of(test_support::file_bytes(VARNHOLT_RESOURCES "/VARNHOLT.COD"));
  const auto choices =
      section_of(lines_of(test_support::file_bytes(VARNHOLT_RESOURCES "/varnholt.txt")), "tones");
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(choices, table);
  // Code 0 is the fallback of every text the table lacks, so "no tone" must come first; every
  // text must fit the channel's VT field.
  ASSERT_FALSE(choices.empty());
  EXPECT_EQ(choices.front(), personality::kToneNone);
  for (const std::string& tone : choices) {
    EXPECT_LE(tone.size(), sizeof(personality::Channel::tx_vt) - 1) << '"' << tone << '"';
  }
}

}  // namespace

namespace {

// Every field and button of the editing forms has its help topic, and the forms stay clear of
// the bottom row, where the editor's help line stands.
TEST(EditingForms, EveryItemHasHelpAndTheFormsLeaveTheBottomRowFree) {
  editing_test::KitSession session;
  ASSERT_TRUE(session.ready()) << kit::last_error();
  const kit::Library& library = *kit::program_handles().form_library;
  for (const char* name : {"scan_edit", "scan_opt", "power_opt", "vt_opt"}) {
    SCOPED_TRACE(name);
    const auto form = library.forms.find(name);
    ASSERT_NE(form, library.forms.end());
    EXPECT_FALSE(form->second.panel.help.empty());
    EXPECT_LE(form->second.panel.extent.bottom, 23);
    for (const kit::BoundItem& bound : form->second.items) {
      const kit::ItemDef& item = bound.def;
      if (item.kind == kit::ItemKind::display) continue;
      EXPECT_FALSE(item.help.empty()) << "line " << item.line;
    }
  }
}

}  // namespace
