// The field tables and the models' image places name the same members: every member a model
// keeps in its image is a row of a table, at the row's offset and width.

#include "personality/field_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "personality/radio_model.h"

namespace personality {
namespace {

// The row of the option tables at `member`'s place, or nullptr.
const FieldFacts* row_of(const PersonalityMember& member) {
  for (const OptionGroup& group : kOptionGroups) {
    for (const FieldFacts& field : group.fields) {
      if (field_offset(field, group.offset, 0) == member.offset) return &field;
    }
  }
  return nullptr;
}

TEST(FieldTables, EveryMemberAModelKeepsIsARowOfItsTable) {
  for (const RadioModel& model : kRadioModels) {
    for (const auto fields : {model.options, model.variant_options}) {
      for (const OptionField& option : fields) {
        const PersonalityMember& member = option.member;
        if (member.name == nullptr) continue;  // a constant or a band mark: no member
        // The 'W' option is carried from a read and shown nowhere.
        if (std::string_view(member.name) == "w_option") continue;
        SCOPED_TRACE(std::string(model.name) + " " + member.name);
        const FieldFacts* row = row_of(member);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(std::string_view(row->member), member.name);
        EXPECT_EQ(row->width, member.width);
        const bool flag = member.type == MemberType::flag;
        const bool integer = member.type == MemberType::integer;
        EXPECT_EQ(row->meaning == Meaning::flag, flag);
        EXPECT_EQ(row->meaning == Meaning::integer, integer);
      }
    }
  }
}

}  // namespace
}  // namespace personality
