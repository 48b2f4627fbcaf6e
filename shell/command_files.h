#pragma once

// What the commands without a screen share: the personality files and CSV files named on the
// command line, the radio model of --model, and the resources they judge by. Each failure has
// said why on `err` ("varnholt: ..." in the program's words) when nothing comes back.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editing/channel_csv.h"
#include "personality/personality.h"
#include "personality/radio_image.h"
#include "personality/tone_table.h"
#include "shell/command.h"

namespace shell {

// The personality file at `path`, read by its layout version as the editor reads it (an old
// version gets the defaults under it, with the setup's band split). Refused: a path that is
// missing, unreadable, not a regular file, or of a length no personality file has.
std::optional<personality::Personality> load_personality_argument(const std::string& path,
                                                                  std::ostream& err);
// The same with the band split of a new personality given (read once for many files).
std::optional<personality::Personality> load_personality_argument(const std::string& path,
                                                                  const std::string& band_split,
                                                                  std::ostream& err);

// The bytes of the CSV file at `path`, at most `largest` + 1 of them (so that a reader can tell
// a file too large); a file that is missing, unreadable or not a regular file (a directory, a
// named pipe) is refused with a "FILE:1: ..." message. Never waits on a pipe.
std::optional<std::string> read_csv_argument(const std::string& path, std::ostream& err,
                                             std::size_t largest = editing::kLargestCsv);

// The model that `--model` names: a name of the model table (M, P, S or SW), in either case.
std::optional<personality::ImageModel> model_named(const std::string& word);

// An option that takes the word after it: `--output-dir DIR`.
struct ValuedOption {
  std::string_view name;  // "--output-dir"
  std::string_view what;  // "a directory", for "varnholt: --output-dir needs a directory"
};

// What a command's words may hold besides its files; every command reads its words by these.
struct WordRules {
  bool model = false;                    // --model M|P|S|SW
  std::vector<std::string_view> flags = {};  // options alone: --text, --simulate
  std::vector<ValuedOption> valued = {};     // options with a word after them
};

// The words of a command split by its rules.
struct CommandWords {
  std::vector<std::string> files;  // every word that is not an option, in order ("-" is one)
  std::optional<personality::ImageModel> model;
  std::vector<std::string> flags;                            // the flags given
  std::vector<std::pair<std::string, std::string>> values;  // the valued options given

  bool has(std::string_view flag) const;
  // The word after `option`, the last one when it is given twice; nothing when not given.
  std::optional<std::string> value(std::string_view option) const;
};

// Nothing, after saying why on `err`, when a word is an option the rules do not name, or an
// option lacks its word, or --model names no model.
std::optional<CommandWords> split_words(const CommandArgs& args, const WordRules& rules,
                                        std::ostream& err);

// The band split of a new personality: the setup's (varnholt.cfg, or the defaults).
std::string setup_band_split();

// Loads each personality file of `files` in turn and hands it to `one`, which writes what it
// says of it on `out` and returns its status. With `heading`, each file's part of `out` starts
// with heading(file) on a line of its own, a blank line before every heading but the first. A
// file that cannot be read has said why on `err`, gets no heading and counts as kExitUsage;
// the rest go on. Stops early once `out` has failed. The worst status of all.
int each_personality(const std::vector<std::string>& files, std::ostream& out, std::ostream& err,
                     const std::function<std::string(const std::string& file)>& heading,
                     const std::function<int(const std::string& file,
                                             personality::Personality& p)>& one);

// The heading of a file's part when a command says something of many: "==> FILE <==".
std::string file_heading(const std::string& file);

// Whether the tone code table can be judged by: false, after "varnholt: VARNHOLT.COD is too
// large", when it is too large to read (every tone would be judged as " NONE").
bool tone_table_usable(const personality::ToneTable& tones, std::ostream& err);

// The tone texts the editor's VT tone field offers (varnholt.txt's list "tones").
std::optional<std::vector<std::string>> tone_list(std::ostream& err);

// "varnholt: <message>" (when there is one), then the command's usage line; kExitUsage.
int usage_error(std::string_view usage, const std::string& message, std::ostream& err);

// Flushes `out`; kExitUsage after "varnholt: cannot write the output: REASON" when it has
// failed (REASON the system's, "No space left on device"), else `status`.
int finish_output(std::ostream& out, std::ostream& err, int status);

// "varnholt: cannot write WHAT", with the reason of `error` (an errno) when there is one.
std::string cannot_write(std::string_view what, int error);

}  // namespace shell
