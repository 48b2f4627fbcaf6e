#pragma once

// What the commands without a screen share: the personality files and CSV files named on the
// command line, the radio model of --model, and the resources they judge by. Each failure has
// said why on `err` ("varnholt: ..." in the program's words) when nothing comes back.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "personality/personality.h"
#include "personality/radio_image.h"
#include "personality/tone_table.h"
#include "shell/command_line.h"

namespace shell {

// The personality file at `path`, read by its layout version as the editor reads it (an old
// version gets the defaults under it, with the setup's band split). Refused: a path that is
// missing, unreadable, not a regular file, or of a length no personality file has.
std::optional<personality::Personality> load_personality_argument(const std::string& path,
                                                                  std::ostream& err);

// The bytes of the CSV file at `path`, at most editing::kLargestCsv of them; a file that is
// missing, unreadable or not a regular file (a directory, a named pipe) is refused with a
// "FILE:1: ..." message. Never waits on a pipe.
std::optional<std::string> read_csv_argument(const std::string& path, std::ostream& err);

// The model that `--model` names: M, P, S or SW, in either case.
std::optional<personality::ImageModel> model_named(const std::string& word);

// The words of a command split into its file arguments and its --model, when it has one.
struct ModelArgs {
  std::vector<std::string> files;
  std::optional<personality::ImageModel> model;
};
// Nothing, after saying why, when a word is an unknown option or --model lacks its model.
std::optional<ModelArgs> split_model_args(const CommandArgs& args, std::ostream& err);

// Whether the tone code table can be judged by: false, after "varnholt: VARNHOLT.COD is too
// large", when it is too large to read (every tone would be judged as " NONE").
bool tone_table_usable(const personality::ToneTable& tones, std::ostream& err);

// The tone texts the editor's VT tone field offers (varnholt.txt's list "tones").
std::optional<std::vector<std::string>> tone_list(std::ostream& err);

// The band split of a new personality: the setup's (varnholt.cfg, or the defaults).
std::string setup_band_split();

// "varnholt: <message>" (when there is one), then the command's usage line; kExitUsage.
int usage_error(std::string_view usage, const std::string& message, std::ostream& err);

// kExitUsage after "varnholt: cannot write the output" when `out` has failed; else `status`.
int finish_output(std::ostream& out, std::ostream& err, int status);

}  // namespace shell
