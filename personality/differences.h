#pragma once

// Two personalities compared field by field, by what each field means to the radio, and each
// difference said in words. The check before programming, the compare and the verify after
// programming all say them the same way.

#include <string>
#include <vector>

#include "personality/personality.h"
#include "personality/radio_image.h"
#include "personality/tone_table.h"

namespace personality {

// One field whose meaning differs.
struct Difference {
  int channel = 0;     // 1..16 for a channel field, 0 for an option
  std::string group;   // "Ch 7", "Scan", "Power", "Tones", "Radio"
  std::string field;   // the field's label in field_table.h: "Tx VT", "Scan Wait"
  std::string before;  // as shown: "100.0", "ON", "NONE", "(blank)"
  std::string after;
  std::string unit;    // "sec", "msec", "Hz" or ""
  std::string note;    // why the radio changes it (the check), or ""
};

// Every field whose meaning differs between `a` and `b`: frequencies and numbers by value,
// tones by value with NONE, blank and 0 alike, flags as zero or not, texts with trailing blanks
// dropped. Channel fields come first, channel by channel in the report's column order (Channel,
// Label, Tx Freq, Tx VT, Tx I, Rx Freq, Rx VT, Rx I, C, S, L), then the options in the report's
// order: the radio's (Band Split, CCT ... Beep On), power save, scan, tones. The stored file
// name is not compared.
std::vector<Difference> differences(const Personality& a, const Personality& b);

// "Ch 7   Tx VT       100.0 -> 123.0", "Scan   Scan Wait   4 -> 1.0 sec", followed by
// "  (note)" when the difference has a note.
std::string describe(const Difference& difference);

// What a radio of `model` would hold of `p`, found by encoding `p` and decoding the image again.
// No radio keeps the channel numbers: `held` has them as a read gives them (1 to 16 by place),
// and "Channel" is named first among the fields not stored when a number of `p` is not its place.
struct ModelView {
  Personality held;                     // what the radio would give back (on top of `p`)
  std::vector<Difference> changes;      // fields it keeps, whose value it would change
  std::vector<std::string> not_stored;  // names of the fields it does not keep at all
};
ModelView model_view(ImageModel model, const Personality& p, const ToneTable& tones);

// "Not stored by this radio: Label, Tone A" for the fields a model does not keep; "" for none.
std::string not_stored_line(const std::vector<std::string>& not_stored);

}  // namespace personality
