#pragma once

#include <cstddef>

namespace shell {

// The technician's standing setup, kept raw in varnholt.cfg: six texts, each NUL-terminated
// within its width.
struct SetupRecord {
  char model_name[11];
  char band_split[21];
  char free_text_1[33];
  char free_text_2[33];
  char port_name[14];
  char printer_device[5];
};
static_assert(sizeof(SetupRecord) == 117);
static_assert(offsetof(SetupRecord, model_name) == 0);
static_assert(offsetof(SetupRecord, band_split) == 11);
static_assert(offsetof(SetupRecord, free_text_1) == 32);
static_assert(offsetof(SetupRecord, free_text_2) == 65);
static_assert(offsetof(SetupRecord, port_name) == 98);
static_assert(offsetof(SetupRecord, printer_device) == 112);

inline constexpr char kSetupFile[] = "varnholt.cfg";

// The program's one setup record (zero-filled at start).
SetupRecord& the_setup();

// All zero, then the six default texts.
void setup_defaults(SetupRecord& setup);

// Reads the 117 bytes of the setup file. A missing, unreadable or short file gives the defaults,
// as does a link planted at the name (it is not followed).
// A field that lacks its closing NUL is cut to its width, so no text runs into the next field.
void setup_read(SetupRecord& setup, const char* path = kSetupFile);

// Writes the record through a temporary file, a rename and a sync of the folder; false when it could not be written
// (the old file is then as it was).
bool setup_write(const SetupRecord& setup, const char* path = kSetupFile);

}  // namespace shell
