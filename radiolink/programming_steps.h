#pragma once

// The steps of every programming (Write radio, the editor's Program Radio, the fleet): the
// check of what the radio cannot hold, the backup, the transfer, the verify, and a line in the
// programming record for each. Each can be abandoned with Esc; abandoning sends nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "personality/personality.h"
#include "personality/radio_image.h"
#include "personality/radio_model.h"
#include "personality/tone_table.h"
#include "radiolink/clocked_transfer.h"
#include "radiolink/programming_choices.h"
#include "radiolink/transfer_options.h"

namespace radiolink {

// True where the radio clocks the link ('P', 'S'); the PC clocks the 'M' radio's EEPROM.
bool radio_clocked(const personality::RadioModel& model);

// The read or write of the model's transfer kind.
TransferReport read_radio_image(const personality::RadioModel& model, int port_choice,
                                const TransferOptions& options);
TransferReport write_radio_image(const personality::RadioModel& model, int port_choice,
                                 const TransferOptions& options);

// The record's word for how a transfer ended: ok, abandoned, disturbed, failed.
const char* result_word(TransferEnd end);

enum class Answer { yes, no, stop };

// Y, N or Esc, in the programming steps' window of the question's lines ("@" between them).
Answer ask_yes_no(const std::string& question, const char* help_topic);

// The check before programming: what a radio of the model would change of `p`, in words, in a
// window where Y programs anyway and N or Esc stops. Nothing is shown when it would keep every
// value it stores (fields it does not store at all are said only in that window). True to go on.
bool check_before_programming(personality::ImageModel model, const personality::Personality& p,
                              const personality::ToneTable& tones, std::string_view file);

// A backup put back into a radio: its image written byte for byte, never decoded and encoded
// again.
struct RestoreImage {
  std::vector<std::uint8_t> bytes;  // exactly the model's image
  std::string personality_file;     // "COUNTY.vhx": the backup made first is named after it
  std::string title;                // the transfer windows' name for it
};

// One radio to program.
struct ProgrammingJob {
  const personality::Personality* personality;
  std::string file;  // "COUNTY.vhx": named in the windows, the backup and the record
  const personality::RadioModel* model = nullptr;
  int port_choice = 1;
  const personality::ToneTable* tones = nullptr;
  ProgrammingChoices choices;
  int radio = 0;  // a fleet run's radio number; 0 outside a fleet
  // A restore: the image written in place of the personality's (which is then not used), with
  // `file` naming it (backups/NAME.img) and one line `restore` in the record, written last, whose
  // result says how the whole restore ended. Null for a programming.
  const RestoreImage* restore = nullptr;
  // The channel editor's changes that `file` on disk does not hold: the windows, the notices
  // and the record say so ("the unsaved edits of COUNTY.vhx", file=COUNTY.vhx*).
  bool unsaved_edits = false;
};

// What is programmed, as the questions and notices say it: "COUNTY.vhx", or "the unsaved edits
// of COUNTY.vhx".
std::string spoken_name(const ProgrammingJob& job);
// The same in a transfer window's top frame: "COUNTY.vhx", "COUNTY.vhx (unsaved)", or a
// restore's title.
std::string frame_name(const ProgrammingJob& job);

enum class RadioOutcome {
  abandoned,   // the user stopped: nothing was sent
  failed,      // said to the user; the radio may hold anything
  programmed,  // sent, not verified
  verified,    // sent and read back equal
  differs      // sent, but the radio read back holds something else: a failure
};

// Backup, program and verify one radio (the check is the caller's, once for a fleet), each step
// in the record.
RadioOutcome program_radio(const ProgrammingJob& job);

}  // namespace radiolink
