// Member rows written from the record give the offsets, widths and strides counted by hand.

#include "kit/member_table.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/kit/test_record.h"

namespace {

using kit_test::TestRecord;
using kit_test::TestRow;

// The rows must follow the order of kit_test::kRecordType, because the test compares the two
// tables index by index. Members of the rows array name both the record and the row type.
constexpr kit::Member kFromTheRecord[] = {
    KIT_MEMBER(TestRecord, port_name, text),
    KIT_MEMBER(TestRecord, model, text),
    KIT_MEMBER(TestRecord, enabled, flag),
    KIT_MEMBER(TestRecord, cct, int16),
    KIT_ARRAY_MEMBER(TestRecord, rows, TestRow, name, text),
    KIT_ARRAY_MEMBER(TestRecord, rows, TestRow, freq, text),
    KIT_ARRAY_MEMBER(TestRecord, rows, TestRow, on, flag),
    KIT_MEMBER(TestRecord, note, text),
};

TEST(MemberTable, RowsWrittenFromTheRecordAreTheRowsCountedByHand) {
  const kit::DataType& by_hand = kit_test::kRecordType;
  // An ASSERT, since the loop takes its bound from one table and indexes both.
  ASSERT_EQ(std::size(kFromTheRecord), by_hand.count);
  for (std::size_t i = 0; i < by_hand.count; ++i) {
    const kit::Member& row = kFromTheRecord[i];
    const kit::Member& hand = by_hand.members[i];
    SCOPED_TRACE(hand.name);
    EXPECT_EQ(std::string(row.name), hand.name);
    EXPECT_EQ(row.offset, hand.offset);
    EXPECT_EQ(row.width, hand.width);
    EXPECT_EQ(row.kind, hand.kind);
    EXPECT_EQ(row.count, hand.count);
    EXPECT_EQ(row.stride, hand.stride);
  }
  // first_bytes narrows the member to its first 4 bytes and leaves the offset at 80, where note
  // begins.
  const kit::Member name = kit::first_bytes(KIT_MEMBER(TestRecord, note, text), 4);
  EXPECT_EQ(name.width, 4u);
  EXPECT_EQ(name.offset, 80u);
}

TEST(MemberTable, ADataTypeCountsItsRows) {
  constexpr kit::DataType type = kit::data_type("record", kFromTheRecord);
  EXPECT_EQ(type.count, std::size(kFromTheRecord));
  // Compares addresses: the type points at the rows and holds no copy, so the array has to outlive
  // it.
  EXPECT_EQ(type.members, kFromTheRecord);
}

}  // namespace
