// Restore backup, and the Log window's Enter on a backup line, against lock-step simulated radios
// that keep their memory from one transfer to the next: the image goes back byte for byte.

#include "shell/restore_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "personality/personality.h"
#include "personality/radio_image.h"
#include "personality/radio_model.h"
#include "personality/text_field.h"
#include "platform/headless_console.h"
#include "platform/keys.h"
#include "radiolink/programming_log.h"
#include "shell/log_command.h"
#include "shell/resources.h"
#include "sim/eeprom_chip.h"
#include "sim/simulated_port.h"
#include "sim/simulated_radios.h"
#include "tests/support/lock_step_radios.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/shipped_program.h"

namespace {

namespace fs = std::filesystem;
namespace keys = platform::keys;
using personality::ImageModel;
using radiolink::StepPolicy;
using test_support::LockStepRadios;

// A key is a pair of PC keyboard scan code and character, and both are given, as a real key press
// would deliver them.
constexpr platform::Key kY{21, 'y'};
constexpr platform::Key kN{49, 'n'};
constexpr platform::Key kW{17, 'w'};

// A missing file reads as an empty vector, which can never equal one of the images used here, so a
// lost file fails a comparison instead of passing it.
std::vector<std::uint8_t> bytes_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The stream closes on return, so the bytes are on disk before the
// code under test opens the file.
void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Without a log file the result is empty, so callers check for that before they use front() or
// back().
std::vector<std::string> log_lines() {
  std::ifstream in(radiolink::kLogFile);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Bytes that no encoder makes: a decoded and encoded again image would differ from them.
std::vector<std::uint8_t> odd_image(std::size_t size, int seed) {
  std::vector<std::uint8_t> image(size);
  // Images of different seeds differ in every byte, because the multiplier is the same and only
  // the offset changes: byte 0 is 7 with seed 7 and 99 with seed 99. A radio that was only partly
  // written therefore matches neither image.
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 29 + seed);
  return image;
}

// The letter selects the memory file of the simulated radio, so it is taken from the model table
// that the program itself uses and not repeated here.
char sim_letter(ImageModel model) {
  return personality::radio_model(model).letter;
}

// Gives each test a scratch directory, a console, the shipped forms and radios whose memory lives
// in files of the working directory. The directory is declared first, so it is in place before the
// other members are built and goes away after them. Tests put a backup in with keep(), fill the
// radio with radio_holds(), run the command and read the radio back with radio_memory().
class Restore : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log object is shared by the whole process, so it is replaced to keep one test's state
    // out of the next.
    radiolink::programming_log() = radiolink::ProgrammingLog{};
    fs::create_directory("backups");
  }
  radiolink::RadioSetup setup(StepPolicy backup = StepPolicy::always,
                              StepPolicy verify = StepPolicy::always) {
    // The result points to the fixture's tone table, so it must not outlive the test. By default
    // every step is on, and each step switched off also takes away the keys that its windows would
    // need.
    return radiolink::RadioSetup{"STANDARD LPT1", &tones,
                                 radiolink::ProgrammingChoices{true, backup, verify}};
  }
  // A backup of `model` in backups/, and its name there.
  std::string keep(ImageModel model, const std::vector<std::uint8_t>& image,
                   const char* stamp = "20260101-101010") {
    // The name carries what the list later shows: with the default stamp a P backup is
    // COUNTY-P-20260101-101010.img, listed as model P of 2026-01-01 10:10:10. The size of the
    // image is not checked here, so a test can keep one that is too short.
    const std::string entry =
        std::string("COUNTY-") + personality::radio_model(model).name + "-" + stamp + ".img";
    write_file(fs::path("backups") / entry, image);
    return entry;
  }
  void radio_holds(char letter, const std::vector<std::uint8_t>& memory) {
    // The path is relative to the working directory at the time of the call, so inside a loop this
    // must come after the loop's own scratch directory has been made.
    write_file(sim::memory_file_of(".", letter), memory);
  }
  std::vector<std::uint8_t> radio_memory(char letter) {
    return bytes_of(sim::memory_file_of(".", letter));
  }

  test_support::ScratchDir dir;
  platform::HeadlessConsole console;
  test_support::ShippedProgramKit program_kit;
  LockStepRadios radios{LockStepRadios::KeptInWorkingDirectory{}};
  personality::ToneTable tones{shell::resource_path("VARNHOLT.COD")};
};

TEST_F(Restore, EveryModelGetsItsBackupBackByteForByteBackedUpVerifiedAndRecorded) {
  for (const personality::RadioModel& row : personality::kRadioModels) {  // every row of the table
    const ImageModel model = row.image_model;
    SCOPED_TRACE(row.name);
    // Every model starts in an empty directory, so the counts of backups and log lines below
    // belong to this model alone. SetUp made its folder in another directory, which is why backups
    // is created again.
    test_support::ScratchDir own;
    fs::create_directory("backups");
    const std::vector<std::uint8_t> image = odd_image(row.image_size, 7);
    ASSERT_NE(personality::encode_image(
                  model,
                  [&] {
                    personality::Personality p{};
                    personality::decode_image(model, image, tones, p);
                    return p;
                  }(),
                  tones),
              image)
        << "the image must not survive a decode and encode, or the test shows nothing";
    const std::string entry = keep(model, image);
    // Differs from the image in every byte, so it tells a radio that was left alone from one that
    // was written, and later identifies the backup made of it.
    const std::vector<std::uint8_t> before = odd_image(row.image_size, 99);
    radio_holds(sim_letter(model), before);

    // A console for each model keeps the pending keys and the screens seen by one pass out of the
    // checks of the next.
    platform::HeadlessConsole fresh;
    // The list, the model as preset, Y to the differences; then 'M': its start key and
    // " Verified"; 'P'/'S': the backup read, the write, " Routine complete", the verify read and
    // " Verified".
    fresh.push_keys({keys::kEnter, keys::kEnter, kY, keys::kEnter, keys::kEnter});
    // An M radio gets through with five keys; the others ask for a start key at each transfer and
    // so take eight. The check for pending keys below fails if a window is dropped from the
    // sequence.
    if (model != ImageModel::M) fresh.push_keys({keys::kEnter, keys::kEnter, keys::kEnter});
    EXPECT_EQ(shell::restore_backup(setup()), 0);
    EXPECT_EQ(fresh.pending(), 0u) << fresh.last_screen();
    EXPECT_EQ(radio_memory(sim_letter(model)), image);
    EXPECT_TRUE(fresh.showed(" Verified: the radio holds backups/" + entry));
    EXPECT_TRUE(fresh.showed("There is no COUNTY.vhx in the working directory."));
    EXPECT_FALSE(fs::exists("TEMPWRT.MAX"));

    // The radio's memory before the restore is itself a backup now.
    std::vector<fs::path> made;
    for (const fs::directory_entry& e : fs::directory_iterator("backups")) {
      // Leaves out the backup being restored, so that what remains is what the command itself
      // saved.
      if (e.path().filename() != entry && e.path().extension() == ".img") made.push_back(e.path());
    }
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(
        std::regex_match(made[0].filename().string(),
                         std::regex("COUNTY-" + std::string(row.name) + R"(-\d{8}-\d{6}\.img)")))
        << made[0];
    EXPECT_EQ(bytes_of(made[0]), before);

    const std::vector<std::string> lines = log_lines();
    ASSERT_FALSE(lines.empty());
    // The backup must be recorded ahead of the restore, as it is made before the radio is
    // overwritten.
    EXPECT_NE(lines.front().find(" backup model=" + std::string(row.name)), std::string::npos);
    // The digest is that of the restored image, while backup= names the file just made from the
    // old memory, so this one line gives both what went in and how to get back.
    EXPECT_NE(
        lines.back().find(" restore model=" + std::string(row.name) + " file=backups/" + entry +
                          " sha256=" + radiolink::sha256_hex(image) + " backup=backups/" +
                          made[0].filename().string() + " result=verified"),
        std::string::npos)
        << lines.back();
    int restores = 0;
    // Each comparison adds 0 or 1. The blanks around the word keep it from matching inside a file
    // name.
    for (const std::string& line : lines) restores += line.find(" restore ") != std::string::npos;
    EXPECT_EQ(restores, 1) << "one line restore";
  }
}

// Every way a restore can end without the backup in the radio: the radio keeps what it held and
// the record says how it ended, never as done.
TEST_F(Restore, RefusedAbandonedDisturbedOrUnverifiedIsRecordedAsSuch) {
  // The size is that of the backup file, which may be wrong for the model. The keys stop at the
  // point where the case is meant to end, and restored says which of the two images the radio must
  // hold afterwards.
  struct Case {
    const char* what;
    ImageModel model;
    std::size_t size;                 // of the backup file
    std::vector<platform::Key> keys;  // after the list's Enter
    StepPolicy verify;
    const char* shown;  // on screen, or ""
    const char* result;
    bool restored;
  };
  // S and SW images are both 160 bytes long, so size cannot tell them apart; the model in the
  // backup's name has to decide, and it is tried both ways round. Only the last case writes the
  // radio, and with the verify step off its result must not claim more than that.
  const Case cases[] = {
      {"an S backup for an SW radio",
       ImageModel::S,
       160,
       {kW, keys::kEnter, keys::kEnter},
       StepPolicy::always,
       "ERROR: This backup is of an S radio, not of an SW radio",
       "failed",
       false},
      {"an SW backup for an S radio",
       ImageModel::SW,
       160,
       {platform::Key{31, 's'}, keys::kEnter, keys::kEnter},
       StepPolicy::always,
       "ERROR: This backup is of an SW radio, not of an S radio",
       "failed",
       false},
      {"a P backup too short",
       ImageModel::P,
       100,
       {keys::kEnter, keys::kEsc},
       StepPolicy::always,
       "holds 100 bytes; the image of a P radio is 128 bytes",
       "failed",
       false},
      {"Esc at the model",
       ImageModel::P,
       128,
       {keys::kEsc},
       StepPolicy::always,
       "",
       "abandoned",
       false},
      {"N at the differences",
       ImageModel::P,
       128,
       {keys::kEnter, kN},
       StepPolicy::always,
       "Into the P radio: backups/",
       "abandoned",
       false},
      {"Esc at the write's start key",
       ImageModel::M,
       128,
       {keys::kEnter, kY, keys::kEsc},
       StepPolicy::always,
       "",
       "abandoned",
       false},
      {"not verified",
       ImageModel::P,
       128,
       {keys::kEnter, kY, keys::kEnter, keys::kEnter},
       StepPolicy::never,
       "",
       "not-verified",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::ScratchDir own;
    fs::create_directory("backups");
    const personality::RadioModel& row = personality::radio_model(c.model);
    const std::vector<std::uint8_t> image = odd_image(c.size, 7);
    const std::string entry = keep(c.model, image);
    // Sized by the model and not by the backup, so that the radio is whole even where the backup
    // is 100 bytes instead of 128.
    const std::vector<std::uint8_t> before = odd_image(row.image_size, 99);
    radio_holds(sim_letter(c.model), before);
    platform::HeadlessConsole fresh;
    fresh.push_key(keys::kEnter);
    for (const platform::Key key : c.keys) fresh.push_key(key);
    // With the backup step off, a P restore goes from the Y straight to the start key of the
    // write, which is what the queued keys count on.
    shell::restore_backup(setup(StepPolicy::never, c.verify));
    EXPECT_EQ(fresh.pending(), 0u) << fresh.last_screen();
    if (*c.shown != '\0') {
      EXPECT_TRUE(fresh.showed(c.shown)) << fresh.last_screen();
    }
    // The whole memory is compared, so a restore that stopped after a few bytes would fail for the
    // refused and abandoned cases too.
    EXPECT_EQ(radio_memory(sim_letter(c.model)), c.restored ? image : before);
    const std::vector<std::string> lines = log_lines();
    ASSERT_FALSE(lines.empty());
    // Even a restore refused before any transfer must leave a line that names the model and the
    // file.
    EXPECT_NE(
        lines.back().find(" restore model=" + std::string(row.name) + " file=backups/" + entry),
        std::string::npos)
        << lines.back();
    EXPECT_NE(lines.back().find(std::string(" result=") + c.result), std::string::npos)
        << lines.back();
  }
}

// The model question shows the port the restore uses, or what answers in its place, as every
// transfer's does.
TEST_F(Restore, TheModelQuestionShowsWhatAnswersInThePortsPlace) {
  const std::string entry = keep(ImageModel::P, odd_image(128, 7));
  radiolink::RadioSetup simulated = setup();
  // Only the displayed text changes; the port name in the setup stays as it was, and the last
  // check makes sure that it is not shown.
  simulated.port_shown = "simulated radio (--simulate)";
  console.push_keys({keys::kEnter, keys::kEsc});  // the list, then Esc at the model
  shell::restore_backup(simulated);
  EXPECT_TRUE(console.showed("Port  : simulated radio (--simulate)")) << console.last_screen();
  EXPECT_FALSE(console.showed("STANDARD LPT1"));
}

TEST_F(Restore, AWriteDisturbedIsRecordedDisturbed) {
  const std::vector<std::uint8_t> image = odd_image(128, 7);
  keep(ImageModel::P, image);
  // Takes the place of the fixture's radios from here on: each opening gets a new P-sized radio of
  // 128 bytes whose port stalls during the write.
  platform::set_port_provider([](const platform::PortRequest& request) {
    auto port = std::make_unique<sim::ClockedRadioPort>(
        sim::ClockedRadio(sim::FrameLength::short_frames, std::vector<std::uint8_t>(128)),
        request.base_address);
    port->stall_at(700, 1);
    return platform::PortOpening{std::move(port), {}};
  });
  // The list, the model, Y, the write's start key, its error.
  console.push_keys({keys::kEnter, keys::kEnter, kY, keys::kEnter, keys::kEnter});
  shell::restore_backup(setup(StepPolicy::never, StepPolicy::always));
  EXPECT_TRUE(console.showed("ERROR: Write disturbed, program the radio again"));
  const std::vector<std::string> lines = log_lines();
  // The backup step is off, so no backup line comes before it, and the disturbed restore must be
  // the only entry. The verify step is on but must not add a line or turn the result into
  // something better.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(" restore model=P "), std::string::npos);
  EXPECT_NE(lines[0].find(" result=disturbed"), std::string::npos) << lines[0];
}

TEST_F(Restore, TheDifferencesAreAgainstThePersonalityFileOfThatName) {
  personality::Personality p{};
  personality::personality_reset(p, "COUNTY.vhx", "136 - 174 Mhz");
  personality::set_field(p.main.channels[0].tx_freq, "151.6250");
  personality::set_field(p.main.channels[0].rx_freq, "151.6250");
  // Encoded before the transmit frequency is changed, so the backup holds 151.6250 while the file
  // saved below holds 155.0000. The receive frequency is the same in both and must not be listed.
  const std::vector<std::uint8_t> image = personality::encode_image(ImageModel::P, p, tones);
  keep(ImageModel::P, image);
  // The file on disk (written as on DOS, in capitals) has moved channel 1 since.
  personality::set_field(p.main.channels[0].tx_freq, "155.0000");
  // The backup's name gives COUNTY, and the file has to be found although its extension is in
  // capitals here; the screen must show the name as it stands on disk.
  ASSERT_TRUE(personality::personality_save(p, "COUNTY.VHX"));
  console.push_keys({keys::kEnter, keys::kEnter, keys::kEsc});
  // The last queued key is Esc at the differences, so nothing is sent and only the screens are of
  // interest.
  shell::restore_backup(setup());
  EXPECT_TRUE(console.showed("COUNTY.VHX -> this backup:")) << console.last_screen();
  EXPECT_TRUE(console.showed("Ch 1   Tx Freq     155.0000 -> 151.6250")) << console.last_screen();
  EXPECT_FALSE(console.showed("Rx Freq")) << "only what differs";
  // What a P radio does not keep is one line, wrapped to the window, not a difference.
  EXPECT_TRUE(console.showed("Not stored by this radio: Label, Tx I, Rx I"))
      << console.last_screen();
  EXPECT_FALSE(console.showed("Ch 1   Label")) << console.last_screen();
}

TEST_F(Restore, TheListSaysWhyAnEntryCannotBeRestoredAndOffersTheRest) {
  const std::vector<std::uint8_t> image = odd_image(128, 7);
  keep(ImageModel::P, image, "20260101-101010");
  keep(ImageModel::P, odd_image(100, 7), "20260202-101010");
  write_file("outside.img", image);
  // The link leads to a complete 128-byte image, so size and name are both right and the link
  // itself is the only ground for refusal. Its target is relative to backups/, hence the two dots.
  fs::create_symlink("../outside.img", "backups/COUNTY-P-20260303-101010.img");
  radio_holds('P', odd_image(128, 99));
  // Down to the link (second newest), its error, then Down to the good one.
  console.push_keys({keys::kEnter, keys::kEnter, keys::kDown, keys::kDown, keys::kEnter,
                     keys::kEnter, kY, keys::kEnter, keys::kEnter, keys::kEnter, keys::kEnter,
                     keys::kEnter});
  shell::restore_backup(setup());
  EXPECT_EQ(console.pending(), 0u) << console.last_screen();
  ASSERT_FALSE(console.screens_at_waits().empty());
  // The first screen that waited for a key is the list as it opened, before an error box could
  // cover part of it.
  const std::string list = console.screens_at_waits().front().text();
  const std::size_t link = list.find("COUNTY-P-20260303-101010.img  a link: not read");
  const std::size_t shorter =
      list.find("COUNTY-P-20260202-101010.img  100 bytes, an image of P has 128");
  const std::size_t good = list.find("COUNTY-P-20260101-101010.img  P   2026-01-01 10:10:10");
  ASSERT_NE(link, std::string::npos) << list;
  ASSERT_NE(shorter, std::string::npos) << list;
  ASSERT_NE(good, std::string::npos) << list;
  // Position in the screen text stands for order in the list: newest first, with the entries that
  // cannot be restored in their place by date and not gathered at the end.
  EXPECT_LT(link, shorter);
  EXPECT_LT(shorter, good);
  EXPECT_TRUE(console.showed("ERROR: backups/COUNTY-P-20260303-101010.img: a link: not read"));
  // The refused link must not have been written through either.
  EXPECT_EQ(bytes_of("outside.img"), image);
  EXPECT_EQ(radio_memory('P'), image);
}

// A name from the disk shows its control characters escaped, as the chooser shows them.
TEST_F(Restore, TheListShowsControlCharactersInANameEscaped) {
  // An octal escape takes at most three digits, so the name is A, the escape character and B. The
  // screen must show a backslash and the digits 033 in its place.
  write_file(fs::path("backups") / "A\033B-P-20260101-101010.img", odd_image(128, 7));
  console.push_key(keys::kEsc);
  shell::restore_backup(setup());
  EXPECT_TRUE(console.showed("A\\033B-P-20260101-101010.img  P   2026-01-01 10:10:10"))
      << console.last_screen();
}

TEST_F(Restore, AFolderThatCannotBeListedIsSaid) {
  fs::remove("backups");
  struct Case {
    // A plain function pointer is enough because none of the lambdas captures anything.
    void (*make)();
    const char* shown;
  };
  const Case cases[] = {
      {[] {}, "ERROR: No backups: there is no folder backups/"},
      {[] { fs::create_directory("backups"); }, "ERROR: No backups in backups/"},
      {[] {
         // The link leads to a folder that exists, so the refusal cannot be mistaken for the
         // answer to a missing one.
         fs::create_directory("elsewhere");
         fs::create_directory_symlink("elsewhere", "backups");
       },
       "ERROR: backups is a link: no backup is read through it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    test_support::ScratchDir own;
    // Runs after the scratch directory is made, so each case builds its folder, or leaves it out,
    // in a directory of its own.
    c.make();
    platform::HeadlessConsole fresh;
    fresh.push_key(keys::kEnter);
    shell::restore_backup(setup());
    EXPECT_TRUE(fresh.showed(c.shown)) << fresh.last_screen();
    EXPECT_EQ(fresh.pending(), 0u);
  }
}

TEST_F(Restore, AnMRadioKeepsEveryWordOutsideTheImage) {
  // Two bytes for each word of the chip, so every word has a known value before the restore,
  // including those the image does not cover.
  std::vector<std::uint8_t> chip_memory = odd_image(2 * sim::EepromChip::kWords, 99);
  sim::EepromRadioPort port{sim::EepromChip(chip_memory)};
  platform::set_port_provider(sim::lending_provider(port));
  const std::vector<std::uint8_t> image = odd_image(128, 7);
  keep(ImageModel::M, image);
  console.push_keys({keys::kEnter, keys::kEnter, kY, keys::kEnter, keys::kEnter});
  shell::restore_backup(setup());
  EXPECT_EQ(port.chip().image(128), image);
  // The 128-byte image fills words 0 to 63, so the words from 64 on must be as before. The high
  // byte comes first: bytes 128 and 129 of this pattern are 227 and 0, so word 64 must still read
  // 227 * 256 + 0 = 58112.
  for (int address = 64; address < sim::EepromChip::kWords; ++address) {
    const auto byte = static_cast<std::size_t>(2 * address);
    ASSERT_EQ(port.chip().word(address), chip_memory[byte] * 256 + chip_memory[byte + 1])
        << "word " << address;
  }
}

TEST_F(Restore, EnterOnABackupLineOfTheLogOffersItsRestore) {
  const std::vector<std::uint8_t> image = odd_image(128, 7);
  const std::string entry = keep(ImageModel::P, image);
  radio_holds('P', odd_image(128, 99));
  {
    // The inner block closes the stream, so that all three lines are in the file when the log
    // window reads it. The second line names an existing backup but under another folder, and must
    // be refused for its path although the name is good.
    std::ofstream log(radiolink::kLogFile);
    log << "2026-01-01T10:10:09+01:00 backup model=P file=COUNTY.vhx sha256=- backup=- "
           "result=failed\n"
        << "2026-01-01T10:10:10+01:00 backup model=P file=COUNTY.vhx sha256=- backup=/etc/" + entry
        << " result=ok\n"
        << "2026-01-01T10:10:10+01:00 backup model=P file=COUNTY.vhx sha256="
        << radiolink::sha256_hex(image) << " backup=backups/" << entry << " result=ok\n";
  }
  // Enter on the two lines that name no backup in backups/, then on the last.
  console.push_keys({keys::kUp, keys::kUp, keys::kEnter, keys::kEnter});
  shell::view_log(setup());
  // The window opens on the last line, so one Up reaches the middle line, as two reached the
  // first. The second Enter closes the error.
  console.push_keys({keys::kUp, keys::kEnter, keys::kEnter});
  shell::view_log(setup());
  EXPECT_EQ(console.waits_showing("ERROR: This line names no backup in backups/"), 2);
  // The log line takes the place of the choice in the list, so the model question follows the
  // first Enter at once. After the Y come the five keys of a P radio: backup read, write, its
  // completion, verify read and its result.
  console.push_keys({keys::kEnter, keys::kEnter, kY, keys::kEnter, keys::kEnter, keys::kEnter,
                     keys::kEnter, keys::kEnter});
  shell::view_log(setup());
  EXPECT_EQ(console.pending(), 0u) << console.last_screen();
  EXPECT_TRUE(console.showed("Into the P radio: backups/" + entry));
  EXPECT_EQ(radio_memory('P'), image);
  // The restore started from the log window is recorded in that same log, after the lines it was
  // started from.
  EXPECT_NE(log_lines().back().find(" restore model=P file=backups/" + entry), std::string::npos);
}

TEST_F(Restore, TheLogShowsTimeActionModelFileResultAndRadioFirst) {
  // A SHA-256 digest is 64 hexadecimal digits, so the lines have their real length and the cut at
  // the window's edge is tested as well.
  const std::string digest(64, 'a');
  {
    std::ofstream log(radiolink::kLogFile);
    log << "2026-12-31T09:15:02+01:00 program model=SW file=COUNTY.vhx sha256=" << digest
        << " backup=backups/COUNTY-SW-20261231-091500.img result=ok radio=3\n"
        << "2026-12-31T09:16:02+01:00 restore model=P file=backups/COUNTY-P-20261231-091500.img"
        << " sha256=" << digest << " backup=- result=not-verified\n"
        << "2026-12-31T09:16:03+01:00 verify model=P file=backups/COUNTY-P-20261231-091500.img"
        << " sha256=" << digest << " backup=- result=verified\n";
  }
  console.push_key(keys::kEsc);
  shell::view_log(setup());
  // The T and the time zone are gone from the time, and radio=3 moves ahead of the digest, which
  // may run out of the window. Only the digest's first letters are asked for.
  EXPECT_TRUE(console.showed(
      "2026-12-31 09:15:02 program SW COUNTY.vhx    ok           radio=3 sha256=aaa"))
      << console.last_screen();
  // The folder is dropped from the image's name. The name is longer than the padded file column,
  // so the result follows after a single blank instead of lining up with the line above.
  EXPECT_TRUE(
      console.showed("2026-12-31 09:16:02 restore P  COUNTY-P-20261231-091500.img not-verified"))
      << console.last_screen();
  // The verify of a restore names the same image, and its result stands within the window too.
  EXPECT_TRUE(console.showed("2026-12-31 09:16:03 verify  P  COUNTY-P-20261231-091500.img verified"))
      << console.last_screen();
}

}  // namespace
