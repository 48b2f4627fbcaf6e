// SIGTERM, SIGINT or SIGHUP in the middle of a transfer: a child process reads or programs a
// lock-step simulated radio, with the program's signal handlers in place, and its port sends the
// signal to the child at a chosen register read of a chosen transfer. The transfer must stop
// there, its line must be in varnholt.log as abandoned (nothing after it), a cut write must say
// that the radio may hold part of the image, and the child must end by the signal itself.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "acceptance_support.h"
#include "personality/personality.h"
#include "personality/radio_image.h"
#include "personality/text_field.h"
#include "platform/terminal_signals.h"
#include "radiolink/programming_log.h"
#include "radiolink/programming_steps.h"
#include "radiolink/radio_commands.h"

namespace {

namespace fs = std::filesystem;
namespace keys = platform::keys;
using acceptance::file_bytes;
using acceptance::ScratchDir;
using personality::ImageModel;

// A radio's port that sends `signal` to this process at its `at`th register read.
class SignalAt final : public platform::PortIo {
 public:
  SignalAt(std::unique_ptr<platform::PortIo> port, int signal, long at)
      : port_(std::move(port)), signal_(signal), at_(at) {}
  std::uint8_t port_in(std::uint16_t address) override {
    if (++reads_ == at_) ::kill(::getpid(), signal_);
    return port_->port_in(address);
  }
  void port_out(std::uint16_t address, std::uint8_t value) override {
    port_->port_out(address, value);
  }
  void interrupts_off() override { port_->interrupts_off(); }
  void interrupts_on() override { port_->interrupts_on(); }
  std::uint32_t tick_count() override { return port_->tick_count(); }
  platform::MonotonicClock& clock() override { return port_->clock(); }
  bool radio_waits_for_pc() const override { return port_->radio_waits_for_pc(); }
  std::string fault() const override { return port_->fault(); }
  void release() override { port_->release(); }

 private:
  std::unique_ptr<platform::PortIo> port_;
  int signal_;
  long at_;
  long reads_ = 0;
};

// Lock-step radios that keep their memory in SIMRADIO.<model>, as --simulate's do; transfer
// number `cut_transfer` (from 0) gets the signal at its `at`th register read.
void radios_with_signal(int cut_transfer, int signal, long at) {
  auto transfers = std::make_shared<int>(0);
  platform::set_port_provider([=](const platform::PortRequest& request) {
    const int transfer = (*transfers)++;
    std::unique_ptr<platform::PortIo> port = sim::open_simulated_radio(
        ".", request.model, request.base_address, {}, sim::Pacing::lock_step);
    if (transfer != cut_transfer) return platform::PortOpening{std::move(port), {}};
    return platform::PortOpening{std::make_unique<SignalAt>(std::move(port), signal, at), {}};
  });
}

enum class Flow { program, read, restore };

struct Case {
  const char* name;
  Flow flow;
  ImageModel model;
  int cut_transfer;  // 0: the backup read (or the read, or 'M''s one transfer), 1: the write...
  long at;           // the register read of that transfer at which the signal comes
  int signal;
  std::vector<std::string> lines;  // the record: each line's action and result, in order
  bool says_write_cut;
};

const Case kCases[] = {
    {"BackupRead", Flow::program, ImageModel::P, 0, 1500, SIGTERM, {"backup abandoned"}, false},
    {"Write", Flow::program, ImageModel::P, 1, 1500, SIGINT,
     {"backup ok", "program abandoned"}, true},
    {"VerifyRead", Flow::program, ImageModel::S, 2, 1500, SIGHUP,
     {"backup ok", "program ok", "verify abandoned"}, false},
    {"EepromWrite", Flow::program, ImageModel::M, 0, 3000, SIGTERM,
     {"backup ok", "program abandoned"}, true},
    {"ReadRadio", Flow::read, ImageModel::P, 0, 1500, SIGTERM, {"read abandoned"}, false},
    // A restore's one line comes last, so a cut restore writes it before the end.
    {"RestoreWrite", Flow::restore, ImageModel::P, 1, 1500, SIGTERM,
     {"backup ok", "restore abandoned"}, true},
};

std::string action_and_result(const std::string& line) {
  const std::size_t action = line.find(' ') + 1;
  const std::string word = line.substr(action, line.find(' ', action) - action);
  const std::size_t result = line.find(" result=");
  if (result == std::string::npos) return word + " ?";
  const std::size_t end = line.find(' ', result + 8);
  return word + " " + line.substr(result + 8, end == std::string::npos ? end : end - result - 8);
}

std::vector<std::string> record_lines() {
  std::vector<std::string> lines;
  std::ifstream in(radiolink::kLogFile);
  for (std::string line; std::getline(in, line);) lines.push_back(action_and_result(line));
  return lines;
}

// A personality that every model holds as typed.
personality::Personality plain_personality() {
  personality::Personality p{};
  personality::personality_reset(p, "COUNTY.vhx", "136 - 174 Mhz");
  personality::set_field(p.main.channels[0].tx_freq, "151.6250");
  personality::set_field(p.main.channels[0].rx_freq, "156.8000");
  personality::set_field(p.scan.scan_speed, "250");
  personality::set_field(p.power.rx_on_time, "150");
  return p;
}

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class TransferUnderSignal : public ::testing::TestWithParam<Case> {
 protected:
  ScratchDir dir_;
  test_support::ShippedProgramKit kit_;
};

TEST_P(TransferUnderSignal, StopsIsRecordedAsAbandonedAndEndsByTheSignal) {
  const Case& c = GetParam();
  ASSERT_TRUE(kit_.ready()) << kit::last_error();
  const char model = personality::radio_model(c.model).letter;
  const std::vector<std::uint8_t> before(personality::image_size(c.model), 0x5A);
  acceptance::write_bytes(sim::memory_file_of(".", model).string(),
                          std::string(before.begin(), before.end()));
  const personality::ToneTable tones(shell::resource_path("VARNHOLT.COD"));
  const personality::Personality p = plain_personality();

  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int errors = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(errors, STDERR_FILENO);
    platform::terminal_signals::Handlers handlers;
    handlers.install();
    radios_with_signal(c.cut_transfer, c.signal, c.at);
    platform::HeadlessConsole console;
    console.answer_esc_when_done(20);  // whatever comes after the cut
    if (c.flow != Flow::read) {
      // The start keys and the notices of the backup, the write and the verify.
      console.push_keys({keys::kEnter, keys::kEnter, keys::kEnter, keys::kEnter, keys::kEnter});
      radiolink::ProgrammingJob job{
          &p,     "COUNTY.vhx",
          &personality::radio_model(c.model),
          1,      &tones,
          radiolink::ProgrammingChoices{false, radiolink::StepPolicy::always,
                                        radiolink::StepPolicy::always, true},
          0};
      const radiolink::RestoreImage image{
          std::vector<std::uint8_t>(personality::image_size(c.model), 0xA5), "COUNTY.vhx",
          "Restore COUNTY.vhx"};
      if (c.flow == Flow::restore) {
        job.file = "backups/COUNTY-P-20261231-091502.img";
        job.restore = &image;
      }
      radiolink::program_radio(job);
    } else {
      console.type("RADIO");
      console.push_key(keys::kEnter);
      console.type("p");
      console.push_keys({keys::kEnter, keys::kEnter, keys::kEnter});  // the model, the start key
      radiolink::read_file(radiolink::RadioSetup{
          "STANDARD LPT1", &tones, radiolink::ProgrammingChoices{true, {}, {}, true}});
    }
    std::fprintf(stderr, "not cut; the last screen:\n%s\n", console.last_screen().c_str());
    std::fflush(stderr);
    ::_exit(0);  // not cut: the parent says so
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status
                                   << "; record:\n"
                                   << file_bytes(radiolink::kLogFile) << file_bytes("stderr.txt");
  EXPECT_EQ(WTERMSIG(status), c.signal);
  EXPECT_EQ(record_lines(), c.lines) << file_bytes(radiolink::kLogFile);
  const std::string said = file_bytes("stderr.txt");
  EXPECT_EQ(said.find("the radio may hold part of the image") != std::string::npos,
            c.says_write_cut)
      << said;
  EXPECT_FALSE(fs::exists("TEMPWRT.MAX"));
  // The lines recorded up to the cut are kept, and the cut transfer's line names them.
  std::string last_line;
  {
    std::ifstream in(radiolink::kLogFile);
    for (std::string line; std::getline(in, line);) last_line = line;
  }
  const std::size_t capture = last_line.find(" capture=captures/");
  ASSERT_NE(capture, std::string::npos) << last_line;
  const std::string capture_file = last_line.substr(capture + 9);
  EXPECT_NE(file_bytes(capture_file).find("$enddefinitions $end"), std::string::npos)
      << capture_file;
  if (c.flow == Flow::read) {
    EXPECT_FALSE(fs::exists("RADIO.vhx")) << "a cut read writes no file";
  }
  if (c.lines.size() == 1) {
    EXPECT_EQ(file_bytes(sim::memory_file_of(".", model)), std::string(before.begin(), before.end()))
        << "nothing was sent";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTransfer, TransferUnderSignal, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
