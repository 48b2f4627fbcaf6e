// TEMPRD.MAX and TEMPWRT.MAX, the images between the codecs and the transfers, missing, short,
// not files, or not writable. Every transfer then says "ERROR: Cannot open temp file" and gives
// 0 without clocking the radio; the read and write commands of the main menu leave the
// personality files as they were.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "acceptance_support.h"
#include "personality/personality.h"
#include "radiolink/clocked_transfer.h"
#include "radiolink/eeprom_transfer.h"
#include "radiolink/transfer_options.h"
#include "shell/main_program.h"
#include "shell/setup_record.h"
#include "sim/clocked_radio.h"
#include "sim/eeprom_chip.h"
#include "sim/simulated_port.h"

namespace {

using acceptance::check;
using acceptance::ScratchDir;
using platform::HeadlessConsole;
namespace keys = platform::keys;
namespace fs = std::filesystem;

constexpr char kNoTempFile[] = "ERROR: Cannot open temp file";
constexpr char kSkip[] = "skip: ";

std::vector<std::uint8_t> pattern(std::size_t size, unsigned seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + seed);
  return bytes;
}

std::string as_text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// One of the three transfers, with a lock-step radio of its own whose memory can be looked at.
struct Transfer {
  const char* name;
  std::size_t image_size;
  int (*read)(const radiolink::TransferOptions&);
  int (*write)(const radiolink::TransferOptions&);
};

// A radio of the transfer's kind holding `memory`, lent to every transfer.
class RadioOnThePort {
 public:
  RadioOnThePort(const Transfer& transfer, std::vector<std::uint8_t> memory) {
    if (std::string(transfer.name) == "M") {
      eeprom_ = std::make_unique<sim::EepromRadioPort>(sim::EepromChip(memory));
      port_ = eeprom_.get();
    } else {
      const auto frames = transfer.image_size == 160 ? sim::FrameLength::long_frames
                                                     : sim::FrameLength::short_frames;
      clocked_ = std::make_unique<sim::ClockedRadioPort>(sim::ClockedRadio(frames, memory));
      port_ = clocked_.get();
    }
    platform::set_port_provider([this](const platform::PortRequest&) {
      ++openings_;
      return platform::PortOpening{sim::lend(*port_), {}};
    });
  }
  ~RadioOnThePort() { platform::set_port_provider({}); }
  RadioOnThePort(const RadioOnThePort&) = delete;
  RadioOnThePort& operator=(const RadioOnThePort&) = delete;

  std::vector<std::uint8_t> memory(std::size_t size) const {
    return eeprom_ ? eeprom_->chip().image(size) : clocked_->radio().memory();
  }
  int openings() const { return openings_; }

 private:
  std::unique_ptr<sim::EepromRadioPort> eeprom_;
  std::unique_ptr<sim::ClockedRadioPort> clocked_;
  platform::PortIo* port_ = nullptr;
  int openings_ = 0;
};

const Transfer kTransfers[] = {
    {"S", 160,
     [](const radiolink::TransferOptions& o) {
       return radiolink::clocked_read(1, personality::radio_model(personality::ImageModel::S), o);
     },
     [](const radiolink::TransferOptions& o) {
       return radiolink::clocked_write(1, personality::radio_model(personality::ImageModel::S), o);
     }},
    {"P", 128,
     [](const radiolink::TransferOptions& o) {
       return radiolink::clocked_read(1, personality::radio_model(personality::ImageModel::P), o);
     },
     [](const radiolink::TransferOptions& o) {
       return radiolink::clocked_write(1, personality::radio_model(personality::ImageModel::P), o);
     }},
    {"M", 128,
     [](const radiolink::TransferOptions& o) {
       return radiolink::eeprom_read(1, personality::radio_model(personality::ImageModel::M), o);
     },
     [](const radiolink::TransferOptions& o) {
       return radiolink::eeprom_write(1, personality::radio_model(personality::ImageModel::M), o);
     }},
};

class RadioTempFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    options_.read_image = dir_.path() / "TEMPRD.MAX";
    options_.write_image = dir_.path() / "TEMPWRT.MAX";
  }
  void TearDown() override { shell::set_resource_fallback(true); }

  ScratchDir dir_;
  radiolink::TransferOptions options_;
};

// What the encoder left for a write, as a row finds it.
struct WriteImageCase {
  const char* name;
  std::optional<long> size_from_image;  // bytes more (+) or fewer (-) than the image; none: no file
  bool directory;
  int result;
};

const WriteImageCase kWriteImageCases[] = {
    {"missing", std::nullopt, false, 0},    {"empty", -100000, false, 0},
    {"one byte short", -1, false, 0},       {"half the image", -64, false, 0},
    {"a directory", std::nullopt, true, 0}, {"one byte long", 1, false, 1},
};

TEST_F(RadioTempFiles, WritesRefuseEveryImageThatIsNotWhole) {
  for (const Transfer& t : kTransfers) {
    for (const WriteImageCase& c : kWriteImageCases) {
      SCOPED_TRACE(std::string(t.name) + ", TEMPWRT.MAX " + c.name);
      fs::remove_all(options_.write_image);
      const std::vector<std::uint8_t> image = pattern(t.image_size + 1, 3);
      if (c.directory) fs::create_directory(options_.write_image);
      if (c.size_from_image) {
        const long size = std::max(0L, static_cast<long>(t.image_size) + *c.size_from_image);
        acceptance::write_bytes(options_.write_image,
                                as_text(image).substr(0, static_cast<std::size_t>(size)));
      }
      const std::vector<std::uint8_t> old_memory = pattern(t.image_size, 200);
      RadioOnThePort radio(t, old_memory);
      HeadlessConsole console;
      console.push_keys({keys::kEnter, keys::kEnter});  // the message, or the start and the end

      EXPECT_EQ(t.write(options_), c.result);
      if (c.result == 0) {
        EXPECT_TRUE(console.showed(kNoTempFile)) << console.last_screen();
        EXPECT_EQ(radio.openings(), 0) << "the port was opened";
        EXPECT_EQ(radio.memory(t.image_size), old_memory);
        EXPECT_EQ(console.pending(), 1u) << "one key for the message";
      } else {
        EXPECT_EQ(radio.memory(t.image_size),
                  std::vector<std::uint8_t>(image.begin(), image.begin() + t.image_size));
      }
      // A plain file is gone once read, whatever it held.
      if (!c.directory) {
        EXPECT_FALSE(fs::exists(options_.write_image));
      }
    }
  }
}

// Where the read's image cannot be stored: the read says so and gives 0.
TEST_F(RadioTempFiles, ReadsThatCannotStoreTheirImageSaySo) {
  struct Case {
    const char* name;
    std::function<void(radiolink::TransferOptions&)> arrange;
  };
  const Case cases[] = {
      {"a directory", [](radiolink::TransferOptions& o) { fs::create_directory(o.read_image); }},
      {"in a folder that is not there",
       [this](radiolink::TransferOptions& o) {
         o.read_image = dir_.path() / "GONE" / "TEMPRD.MAX";
       }},
  };
  for (const Transfer& t : kTransfers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(t.name) + ", TEMPRD.MAX " + c.name);
      radiolink::TransferOptions options = options_;
      fs::remove_all(options.read_image);
      c.arrange(options);
      RadioOnThePort radio(t, pattern(t.image_size, 9));
      HeadlessConsole console;
      console.push_keys({keys::kEnter, keys::kEnter});  // the start key, the message
      EXPECT_EQ(t.read(options), 0);
      EXPECT_TRUE(console.showed(kNoTempFile)) << console.last_screen();
      EXPECT_EQ(console.pending(), 0u);
    }
  }
}

// A TEMPRD.MAX that may not be written (read-only to a user that is not root; root runs the row
// as nobody) or that would pass the file size limit: the read says so; a read-only old file
// keeps what it held.
TEST_F(RadioTempFiles, ReadsIntoAnUnwritableFileSaySo) {
  for (const Transfer& t : kTransfers) {
    for (const char* how : {"read-only", "past the file size limit"}) {
      SCOPED_TRACE(std::string(t.name) + ", TEMPRD.MAX " + how);
      const bool read_only = std::string(how) == "read-only";
      acceptance::write_bytes(options_.read_image, "OLD IMAGE");
      ::chmod(options_.read_image.c_str(), read_only ? 0444 : 0644);
      ::chmod(dir_.path().c_str(), 0777);
      const Transfer* transfer = &t;
      const radiolink::TransferOptions options = options_;
      const acceptance::ChildOutcome outcome = acceptance::run_in_child([&] {
        if (read_only && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
          return std::string(kSkip) + "cannot become nobody: " + std::strerror(errno);
        if (!read_only) {
          std::signal(SIGXFSZ, SIG_IGN);
          const rlimit limit{64, 64};
          if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string(kSkip) + "no limit";
        }
        RadioOnThePort radio(*transfer, pattern(transfer->image_size, 9));
        HeadlessConsole console;
        console.push_keys({keys::kEnter, keys::kEnter});
        const int result = transfer->read(options);
        std::string failed;
        failed += check(result == 0, "the read gave " + std::to_string(result));
        failed += check(console.showed(kNoTempFile), "no message:\n" + console.last_screen());
        if (read_only)
          failed += check(acceptance::file_bytes(options.read_image) == "OLD IMAGE",
                          "the read-only file changed");
        return failed;
      });
      ::chmod(dir_.path().c_str(), 0700);
      ASSERT_TRUE(outcome.exited) << outcome.report;
      if (outcome.report.rfind(kSkip, 0) == 0) {
        ADD_FAILURE() << outcome.report;  // both ways work as root and as any user
        continue;
      }
      EXPECT_EQ(outcome.report, "");
      EXPECT_EQ(outcome.status, 0) << "the child failed on its own (a sanitizer report?)";
    }
  }
}

// The main menu's Read radio into an existing name, answered yes, when TEMPRD.MAX cannot be
// made: the message, and the old personality file is left as it was.
TEST_F(RadioTempFiles, ReadRadioLeavesTheOldFileWhenTheImageCannotBeStored) {
  personality::Personality old{};
  personality::personality_reset(old, "RADIO.vhx", personality::kBandSplitVhf);
  std::strcpy(old.main.channels[0].label, "OLDLABEL");
  ASSERT_TRUE(personality::personality_save(old, "RADIO.vhx"));
  const std::string before = acceptance::file_bytes("RADIO.vhx");
  fs::create_directory("TEMPRD.MAX");
  shell::the_setup() = shell::SetupRecord{};
  test_support::LockStepRadios radios(pattern(160, 5));

  for (const char* model : {"m", "p", "s", "w"}) {
    SCOPED_TRACE(model);
    HeadlessConsole console;
    console.push_keys({keys::kEnter, platform::Key{19, 'r'}});
    console.type("RADIO");
    console.push_keys({keys::kEnter, platform::Key{21, 'y'}});  // the name; yes, overwrite it
    console.type(model);
    console.push_keys({keys::kEnter,  // the model
                       keys::kEnter,  // the start key
                       keys::kEnter,  // the message
                       platform::Key{45, 'x'}});
    ASSERT_EQ(shell::run_program(console), 0);
    EXPECT_EQ(console.pending(), 0u);
    EXPECT_TRUE(console.showed(kNoTempFile)) << console.last_screen();
    EXPECT_EQ(acceptance::file_bytes("RADIO.vhx"), before);
  }
}

// The main menu's Write radio when the encoder cannot leave TEMPWRT.MAX: "ERROR: Could not
// create binary file" and no transfer.
TEST_F(RadioTempFiles, WriteRadioWithoutAnImageFileStartsNoTransfer) {
  personality::Personality p{};
  personality::personality_reset(p, "RADIO.vhx", personality::kBandSplitVhf);
  ASSERT_TRUE(personality::personality_save(p, "RADIO.vhx"));
  fs::create_directory("TEMPWRT.MAX");
  shell::the_setup() = shell::SetupRecord{};
  test_support::LockStepRadios radios(pattern(160, 5));
  // Without the check, whose window a default personality opens for an 'M' radio.
  {
    std::ofstream settings("varnholt.toml");
    settings << "[programming]\ncheck = false\n";
  }

  for (const char* model : {"m", "p", "s", "w"}) {
    SCOPED_TRACE(model);
    HeadlessConsole console;
    console.push_keys(
        {keys::kEnter, platform::Key{17, 'w'}, keys::kEnter});  // Write radio, the file
    console.type(model);
    console.push_keys({keys::kEnter, keys::kEnter, platform::Key{45, 'x'}});  // the model, message
    ASSERT_EQ(shell::run_program(console), 0);
    EXPECT_EQ(console.pending(), 0u);
    EXPECT_TRUE(console.showed("ERROR: Could not create binary file")) << console.last_screen();
    EXPECT_TRUE(fs::is_directory("TEMPWRT.MAX"));
  }
  EXPECT_EQ(radios.models(), "") << "a radio was programmed";
}

}  // namespace
