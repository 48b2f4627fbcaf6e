// The forms of the option screens and the channel editor agree with the personality's field
// tables: every field item has its row, and each row's label, unit, help topic and rule are the
// ones the screen shows and calls.

#include "personality/field_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <span>
#include <string>
#include <string_view>

#include "editing/field_checks.h"
#include "kit/library.h"
#include "kit_session.h"
#include "tests/support/file_bytes.h"

namespace {

using personality::FieldFacts;

struct FormTable {
  const char* form;
  std::span<const FieldFacts> fields;
  bool channels;  // the items are the channel array's ("channels[3].tx_vt")
};

constexpr FormTable kFormTables[] = {
    {"scan_opt", personality::kScanFields, false},
    {"power_opt", personality::kPowerFields, false},
    {"vt_opt", personality::kToneFields, false},
    {"scan_edit", personality::kMainOptionFields, false},
    {"scan_edit", personality::kChannelFields, true},
};

// The member an item names, without the channel's index.
std::string member_of(const kit::ItemDef& item) {
  const std::string& member = item.member;
  if (!member.starts_with("channels[")) return member;
  return "channels[]." + member.substr(member.find("].") + 2);
}

std::string table_member(const FieldFacts& field, bool channels) {
  return channels ? std::string("channels[].") + field.member : field.member;
}

// The screen's line that the item stands on, as drawn from the form's first column.
std::string_view line_of(const kit::FormDef& form, const kit::ItemDef& item, int& first_col) {
  for (const kit::TextDef& text : form.panel.texts) {
    if (text.at.row != item.at.row) continue;
    first_col = text.at.col;
    return text.text;
  }
  return {};
}

std::string_view trimmed_end(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The label stands before the field and a colon: "Scan Wait (sec)      :" with its unit in
// brackets, or "CCT:      sec" with its unit after the field.
bool labelled(const kit::FormDef& form, const kit::BoundItem& bound, const FieldFacts& field) {
  int first_col = 0;
  const std::string_view line = line_of(form, bound.def, first_col);
  const auto at = static_cast<std::size_t>(bound.def.at.col - first_col);
  if (line.size() < at) return false;
  std::string_view before = trimmed_end(line.substr(0, at));
  if (!before.ends_with(':')) return false;
  before = trimmed_end(before.substr(0, before.size() - 1));
  const std::string label = field.label;
  const std::string unit = field.unit;
  if (unit.empty()) return before.ends_with(" " + label);
  if (before.ends_with(" " + label + " (" + unit + ")")) return true;
  if (!before.ends_with(" " + label)) return false;
  const std::size_t after = at + static_cast<std::size_t>(bound.def.width);
  const std::string_view rest = after < line.size() ? line.substr(after) : std::string_view{};
  return rest
      .substr(rest.find_first_not_of(' ') == std::string_view::npos ? rest.size()
                                                                    : rest.find_first_not_of(' '))
      .starts_with(unit);
}

TEST(FieldTables, EveryRowIsTheFieldItsFormShowsAndChecks) {
  editing_test::KitSession session;
  ASSERT_TRUE(session.ready()) << kit::last_error();
  const kit::Library& library = *kit::program_handles().form_library;
  for (const FormTable& table : kFormTables) {
    const kit::FormDef& form = library.forms.at(table.form);
    for (const FieldFacts& field : table.fields) {
      SCOPED_TRACE(std::string(table.form) + " " + field.member);
      int items = 0;
      for (const kit::BoundItem& bound : form.items) {
        if (member_of(bound.def) != table_member(field, table.channels)) continue;
        ++items;
        EXPECT_EQ(bound.def.help, field.help);
        EXPECT_TRUE(editing::carries(field.check, bound.def.check.c_str())) << bound.def.check;
        EXPECT_EQ(bound.def.kind == kit::ItemKind::display, field.shown_only);
        // The channel editor heads its columns in a line of their own.
        if (!table.channels && !field.shown_only) {
          EXPECT_TRUE(labelled(form, bound, field));
        }
      }
      // The channel number has no field: the screen numbers the rows.
      const bool shown = *field.help != '\0';
      EXPECT_EQ(items,
                shown ? (table.channels ? personality::PersonalityMain::kChannelCount : 1) : 0);
    }
  }
}

// Every field of the forms has its row: an option added to a screen is added to its table.
TEST(FieldTables, EveryFieldOfTheFormsHasItsRow) {
  editing_test::KitSession session;
  ASSERT_TRUE(session.ready()) << kit::last_error();
  const kit::Library& library = *kit::program_handles().form_library;
  for (const char* name : {"scan_opt", "power_opt", "vt_opt", "scan_edit"}) {
    for (const kit::BoundItem& bound : library.forms.at(name).items) {
      if (!bound.def.is_field() || bound.def.member == "file_name") continue;
      bool found = false;
      for (const FormTable& table : kFormTables) {
        if (std::string_view(table.form) != name) continue;
        for (const FieldFacts& field : table.fields) {
          found = found || member_of(bound.def) == table_member(field, table.channels);
        }
      }
      EXPECT_TRUE(found) << name << " " << bound.def.member;
    }
  }
}

// An option's help topic is titled with its label, as F1 on the field shows it.
TEST(FieldTables, EachOptionsHelpTopicIsTitledWithItsLabel) {
  const std::string help = test_support::file_bytes(VARNHOLT_RESOURCES "/varnholt.hlp");
  const auto same_letters = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  for (const personality::OptionGroup& group : personality::kOptionGroups) {
    for (const FieldFacts& field : group.fields) {
      SCOPED_TRACE(field.member);
      const std::string head = std::string("[") + field.help + "]";
      const std::size_t topic = help.find(head + "\n");
      ASSERT_NE(topic, std::string::npos);
      const std::size_t title = topic + head.size() + 1;
      const std::string_view line(help.data() + title, help.find('\n', title) - title);
      const std::string_view label(field.label);
      EXPECT_TRUE(line.size() >= label.size() &&
                  std::equal(label.begin(), label.end(), line.begin(), same_letters))
          << line;
    }
  }
}

}  // namespace
