#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kit/kit.h"
#include "personality/radio_model.h"
#include "personality/tone_table.h"
#include "radiolink/programming_choices.h"

namespace radiolink {

// The data area of the form "mob_port": the model letter ('M', 'P' or 'S') and, for 'S', the
// variant letter 'W' or another; beside it what the transfer talks to, shown and not edited:
// the setup's port name, or the simulated radio that answers in its place.
struct LinkChoice {
  char model[3];
  char port_name[30];
};
static_assert(sizeof(LinkChoice) == 33);

// The name typed into "get_read_file": up to 8 characters, room for ".vhx" and the NUL.
struct ReadFileName {
  char name[16];
};

// The 2-byte area of the form "yes_or_no".
struct OverwriteAnswer {
  char answer[2];
};

// The program's one link choice, kept from one transfer to the next.
LinkChoice& link_choice();
// 1 after the user chose yes in "yes_or_no", 0 after no.
std::uint8_t& yes_no_answer();

// The port choice of the setup's port name, compared exactly: 1 to 4 for "STANDARD LPT1",
// "STANDARD LPT2", "ALTRNATE LPT1", "ALTRNATE LPT2", 5 to 8 for "PARPORT0" to "PARPORT3"; any
// other name is 1.
int port_choice_of(const char* port_name);

// Member descriptions of the three data areas, for the form library.
const kit::DataType& link_choice_type();
const kit::DataType& read_file_name_type();
const kit::DataType& overwrite_answer_type();

// What the radio commands take from the setup: the port name, the tone code table and the
// programming settings.
struct RadioSetup {
  RadioSetup(const char* port, const personality::ToneTable* table, ProgrammingChoices choices = {})
      : port_name(port), tones(table), programming(choices) {}
  const char* port_name;
  const personality::ToneTable* tones;
  ProgrammingChoices programming;
  // What "mob_port" shows as the port when no port of the machine is used (the simulated radio
  // of --simulate); null shows the port name.
  const char* port_shown = nullptr;
};

// Runs "mob_port" for the setup's port (shown as port_shown when that is given): the model
// chosen, or null when the user left the form or its letter names no model.
const personality::RadioModel* choose_model(const char* port_name,
                                            const char* port_shown = nullptr);

// A tone table too large to read would have every tone read or programmed as " NONE": false,
// after "ERROR: VARNHOLT.COD is too large", and the command starts nothing.
bool tone_table_usable(const RadioSetup& setup);

// Reads a radio into a new personality file. Returns -1.
int read_file(const RadioSetup& setup);
// Programs a radio from a personality file chosen in the file chooser. Returns 0.
int write_radio(const RadioSetup& setup);
// Programs a radio from the personality file `name`.
void program_file(const char* name, const RadioSetup& setup);
// Programs one personality file, chosen in the file chooser, into radio after radio. Returns 0.
int fleet_programming(const RadioSetup& setup);
// The personality the channel editor holds, for its Program Radio.
struct EditedFile {
  std::string path;             // the file's name on disk, as the editor opened it
  bool unsaved = false;         // the editor holds changes the file does not
  std::function<bool()> save;   // saves them as Done does; false after the error was shown
};

// Programs a radio from the personality being edited. With unsaved changes it asks first
// "Save NAME.vhx first? (Y/N)": Y saves and programs the file, N programs the unsaved edits and
// says so everywhere it names them, Esc sends nothing. Returns 32013.
int write_pers(const RadioSetup& setup, const EditedFile& edited);

// The key help line of the channel editor, which a clocked write clears from row 24.
inline constexpr char kEditorHelpLine[] =
    "   F1 = Help|F10 = Done|ESC = Exit|SPACE = Option ON/OFF|TAB = Go to options   ";

}  // namespace radiolink
