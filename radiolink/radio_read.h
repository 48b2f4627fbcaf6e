#pragma once

#include <optional>
#include <string>

#include "personality/personality.h"
#include "personality/radio_image.h"
#include "radiolink/radio_commands.h"

namespace radiolink {

// What a radio holds, read for a look and kept in memory only.
struct RadioPersonality {
  personality::ImageModel model;
  personality::Personality personality;  // decoded on top of an all-zero personality
};

// Asks for the model in "mob_port", runs the model's usual read transfer (window with the title
// in its top frame, start key, progress, its messages) and decodes the image. Nothing is written:
// no TEMPRD.MAX, no personality file; the image never leaves memory. Nothing when the user abandons
// or the read fails (the transfer has said why), and, before anything is asked, when the tone table
// is too large to read (said as the radio commands say it).
std::optional<RadioPersonality> read_radio_personality(const RadioSetup& setup,
                                                       const std::string& title);

}  // namespace radiolink
