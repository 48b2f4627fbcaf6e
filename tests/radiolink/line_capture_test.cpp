// The recorder of a transfer's lines, the VCD text made of it and the capture files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "personality/radio_model.h"
#include "radiolink/capture_wires.h"
#include "radiolink/line_recorder.h"
#include "radiolink/transfer_capture.h"
#include "radiolink/vcd_text.h"
#include "tests/support/scratch_dir.h"

namespace {

using radiolink::LineChange;
using radiolink::LineRecorder;
using radiolink::LineSource;

const personality::RadioModel& model_m() {
  return personality::radio_model(personality::ImageModel::M);
}

LineRecorder eeprom_recorder(std::size_t most = radiolink::kMostLineChanges) {
  return LineRecorder(radiolink::wire_bits(radiolink::kEepromWires, LineSource::latch),
                      radiolink::wire_bits(radiolink::kEepromWires, LineSource::status), most);
}

// The VCD's lines after its definitions.
std::vector<std::string> changes_part(const std::string& text) {
  std::vector<std::string> lines;
  const std::size_t start = text.find("$enddefinitions $end\n");
  std::size_t at = start + 21;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LineRecorder, KeepsOnlyChangesOfTheRecordedLinesEachAtItsTime) {
  LineRecorder recorder = eeprom_recorder();
  recorder.latch_written(100, 0x00);
  recorder.latch_written(200, 0x08);  // cs
  recorder.latch_written(300, 0x88);  // D7 is no line of the link
  recorder.status_read(400, 0x10);    // do, read after the write at 300: kept at that write
  EXPECT_FALSE(recorder.status_changes(0x10));
  recorder.status_unchanged();
  EXPECT_TRUE(recorder.status_changes(0x00));
  recorder.status_read(600, 0x00);  // no write since the last read: kept at the read
  recorder.status_read(700, 0x08);  // nERROR is no line of the 'M' link
  const std::vector<LineChange> want{{100, LineSource::latch, 0x00},
                                     {200, LineSource::latch, 0x08},
                                     {300, LineSource::status, 0x10},
                                     {600, LineSource::status, 0x00}};
  ASSERT_EQ(recorder.changes().size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(recorder.changes()[i].ns, want[i].ns) << i;
    EXPECT_EQ(recorder.changes()[i].source, want[i].source) << i;
    EXPECT_EQ(recorder.changes()[i].lines, want[i].lines) << i;
  }
  EXPECT_FALSE(recorder.full());
}

TEST(LineRecorder, StopsAtItsBoundAndTheFileSaysWhere) {
  LineRecorder recorder = eeprom_recorder(3);
  for (std::uint64_t n = 0; n < 10; ++n) recorder.latch_written(1000 * n, (n % 2) ? 0x10 : 0x00);
  EXPECT_EQ(recorder.changes().size(), 3u);
  EXPECT_TRUE(recorder.full());
  const std::string text = radiolink::vcd_text(recorder, radiolink::kEepromWires, "test");
  EXPECT_NE(text.find("$comment the recording reached its bound of 3 changes and stops at #2 "
                      "$end"),
            std::string::npos)
      << text;
}

TEST(VcdText, OneWireALineByItsNameAndARecordOnlyWhereAWireChanged) {
  LineRecorder recorder = eeprom_recorder();
  recorder.latch_written(5000, 0x00);
  recorder.status_read(6000, 0x10);  // kept at the write at 5000
  recorder.latch_written(7000, 0x08);
  recorder.latch_written(8000, 0x18);
  recorder.latch_written(9000, 0x18);  // nothing changed
  recorder.latch_written(10000, 0x08);
  const std::string text = radiolink::vcd_text(recorder, radiolink::kEepromWires, "a $end test");
  EXPECT_TRUE(text.starts_with("$comment a  end test $end\n")) << text;
  EXPECT_NE(text.find("$timescale 1 us $end\n"), std::string::npos);
  for (const char* var : {"$var wire 1 a cs $end", "$var wire 1 b sk $end", "$var wire 1 c di $end",
                          "$var wire 1 d do $end", "$var wire 1 e pass $end"}) {
    EXPECT_NE(text.find(var), std::string::npos) << var;
  }
  EXPECT_EQ(changes_part(text),
            (std::vector<std::string>{"#0", "$dumpvars", "0a", "0b", "0c", "1d", "0e", "$end", "#2",
                                      "1a", "#3", "1b", "#5", "0b", "#6"}));
}

TEST(VcdText, TheCoarsestTimescaleThatKeepsEveryTimeExact) {
  const struct {
    std::uint64_t second_ns;
    const char* timescale;
    const char* second_time;
  } cases[] = {
      {3000, "1 us", "#3"},
      {1500, "100 ns", "#15"},
      {1010, "10 ns", "#101"},
      {1001, "1 ns", "#1001"},
  };
  for (const auto& c : cases) {
    LineRecorder recorder = eeprom_recorder();
    recorder.latch_written(1'000'000'000'000, 0x00);
    recorder.latch_written(1'000'000'000'000 + c.second_ns, 0x08);
    const std::string text = radiolink::vcd_text(recorder, radiolink::kEepromWires, "");
    EXPECT_NE(text.find(std::string("$timescale ") + c.timescale + " $end"), std::string::npos)
        << c.timescale;
    EXPECT_NE(text.find(std::string("\n") + c.second_time + "\n1a\n"), std::string::npos) << text;
  }
}

TEST(TransferCapture, NamedAsBackupsAreAndNeverOverAnotherFile) {
  test_support::ScratchDir dir;
  const std::time_t when = 1'798'720'502;  // local time, as the backups' names
  radiolink::TransferCapture first(true, model_m(), "COUNTY.vhx", "program", when);
  radiolink::TransferCapture second(true, model_m(), "COUNTY.vhx", "program", when);
  first.recorder()->latch_written(0, 0x08);
  second.recorder()->latch_written(0, 0x10);
  const radiolink::CaptureWritten one = first.write_into("captures");
  const radiolink::CaptureWritten two = second.write_into("captures");
  ASSERT_TRUE(one.path && two.path) << one.why << two.why;
  const std::string stem = "captures/COUNTY-M-" + [&] {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[20];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string(stamp);
  }();
  EXPECT_EQ(one.path->string(), stem + "-program.vcd");
  EXPECT_EQ(two.path->string(), stem + "-2-program.vcd");
  EXPECT_EQ(file_text(*one.path), first.text());
  EXPECT_EQ(file_text(*two.path), second.text());

  radiolink::TransferCapture off(false, model_m(), "COUNTY.vhx", "read", when);
  EXPECT_EQ(off.recorder(), nullptr);
  EXPECT_EQ(off.write_for_record(), "");
  EXPECT_FALSE(off.write_into("captures").path);
}

TEST(TransferCapture, SaysWhyTheFolderCannotTakeIt) {
  test_support::ScratchDir dir;
  radiolink::TransferCapture capture(true, model_m(), "COUNTY.vhx", "read");
  { std::ofstream("file") << "x"; }
  std::filesystem::create_directory("real");
  std::filesystem::create_directory_symlink("real", "link");
  EXPECT_EQ(capture.write_into("file").why, "file/ is not a folder");
  EXPECT_EQ(capture.write_into("link").why, "link/ is a link");
  EXPECT_TRUE(std::filesystem::is_empty("real"));
}

// test-port --capture FILE: a link at the name is replaced, what it pointed to stays.
TEST(TransferCapture, AtANamedPathNeverThroughALink) {
  test_support::ScratchDir dir;
  { std::ofstream("target") << "kept"; }
  std::filesystem::create_symlink("target", "x.vcd");
  radiolink::TransferCapture capture(true, model_m(), "TEST", "test");
  capture.recorder()->latch_written(0, 0x08);
  const radiolink::CaptureWritten written = capture.write_at("x.vcd");
  ASSERT_TRUE(written.path) << written.why;
  EXPECT_FALSE(std::filesystem::is_symlink("x.vcd"));
  EXPECT_EQ(file_text("x.vcd"), capture.text());
  EXPECT_EQ(file_text("target"), "kept");
  EXPECT_FALSE(capture.write_at("missing/x.vcd").path);
}

}  // namespace
