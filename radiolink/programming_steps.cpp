#include "radiolink/programming_steps.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "files/replace_file.h"
#include "kit/kit.h"
#include "kit/list_view.h"
#include "personality/differences.h"
#include "radiolink/backup.h"
#include "radiolink/eeprom_transfer.h"
#include "radiolink/link_port.h"
#include "radiolink/programming_log.h"
#include "radiolink/transfer_capture.h"
#include "radiolink/transfer_signal.h"
#include "radiolink/transfer_steps.h"
#include "screen/toolkit.h"

namespace radiolink {
namespace {

using personality::ImageModel;

constexpr std::size_t kWrapWidth = 70;

constexpr char kWriteCut[] =
    "ERROR: Write cut off, the radio may hold part of the image: program it again";

// Y, N, or Esc, in a window of the lines ("@" between them).
Answer ask(const std::string& text, std::uint8_t attribute, const char* help_topic) {
  kit::ListView view;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find('@', start);
    view.lines.push_back(text.substr(start, at == std::string::npos ? at : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  view.attribute = attribute;
  view.answers = "YN";
  view.hint = "Y = Yes   N = No   ESC = Stop";
  view.help_topic = help_topic;
  switch (show_list(view)) {
    case 'Y':
      return Answer::yes;
    case 'N':
      return Answer::no;
    default:
      return Answer::stop;
  }
}

// ask: the question decides; always and never as they say.
Answer by_policy(StepPolicy policy, const std::string& question, const char* help_topic) {
  switch (policy) {
    case StepPolicy::always:
      return Answer::yes;
    case StepPolicy::never:
      return Answer::no;
    case StepPolicy::ask:
      break;
  }
  return ask(question, screen::kWindowAttr, help_topic);
}

// The image bytes that differ, where the personality shows no difference.
std::vector<std::string> byte_differences(const std::vector<std::uint8_t>& sent,
                                          const std::vector<std::uint8_t>& read_back) {
  std::vector<std::string> lines;
  for (std::size_t byte = 0; byte < sent.size() && byte < read_back.size(); ++byte) {
    if (sent[byte] == read_back[byte]) continue;
    char line[48];
    std::snprintf(line, sizeof line, "Byte %3zu   %02X -> %02X", byte, sent[byte], read_back[byte]);
    lines.emplace_back(line);
  }
  return lines;
}

// What the radio gave back, against what was sent, in words.
void show_verify_differences(const ProgrammingJob& job, const std::vector<std::uint8_t>& sent,
                             const std::vector<std::uint8_t>& read_back) {
  personality::Personality meant{};
  personality::Personality held{};
  personality::decode_image(job.model->image_model, sent, *job.tones, meant);
  personality::decode_image(job.model->image_model, read_back, *job.tones, held);
  kit::ListView view;
  view.title = " Radio Failed Verify ";
  view.attribute = screen::kErrorAttr;
  view.help_topic = "verify";
  view.lines.push_back("ERROR: The radio does not hold " + spoken_name(job) + ":");
  view.lines.emplace_back();
  for (const personality::Difference& d : personality::differences(meant, held)) {
    view.lines.push_back(personality::describe(d));
  }
  if (view.lines.size() == 2) {
    for (std::string& line : byte_differences(sent, read_back)) view.lines.push_back(line);
  }
  kit::show_list(view);
}

// The mouse pointer hidden while this lives, then as it was.
class PointerHidden {
 public:
  PointerHidden() : was_shown_(kit::mouse_shown()) { kit::mouse_hide(); }
  ~PointerHidden() {
    if (was_shown_) kit::mouse_show();
  }
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;

 private:
  bool was_shown_;
};

void show_notice(const std::string& text) {
  screen::message_box(text.c_str(), screen::kNoticeAttr, true);
}

// The steps of one radio, with what they share.
class RadioRun {
 public:
  explicit RadioRun(const ProgrammingJob& job) : job_(job) {}
  RadioOutcome run();

 private:
  // A line of the record, naming the capture of the transfer it tells of.
  void record(const char* action, std::span<const std::uint8_t> image, const char* result,
              const std::string& capture = {}) {
    programming_log().add(LogEntry{action, job_.model->name, job_.file, image, backup_file_, result,
                                   job_.radio, job_.unsaved_edits, capture});
  }
  // A read for the backup or the verify: the image stays here, TEMPRD.MAX as it was. Its lines
  // go to captures/ when the settings say so; `capture` gets the record's field.
  TransferReport side_read(const std::string& title, const char* action, std::string& capture) {
    TransferCapture lines(job_.choices.capture, *job_.model, backup_name(), action);
    TransferOptions options;
    options.title = title;
    options.store_read_image = false;
    options.say_complete = false;
    options.recorder = lines.recorder();
    TransferReport report;
    {
      PointerHidden hidden;
      report = read_radio_image(*job_.model, job_.port_choice, options);
    }
    capture = lines.write_for_record();
    return report;
  }
  // The backup files of `image`; false when the user then chose to stop.
  bool keep(std::span<const std::uint8_t> image);
  // The backup step; the outcome when the programming stops there.
  std::optional<RadioOutcome> backup_first();
  // The verify step after the write that `written` tells of.
  RadioOutcome verify(const TransferReport& written);
  // What the backups are named after, and what the transfer windows name.
  const std::string& backup_name() const {
    return job_.restore ? job_.restore->personality_file : job_.file;
  }
  // A signal ends the program here, after the record says so; a restore's one line is written
  // first, since the program does not come back to write it.
  void end_on_signal(const std::string& warning = {}) {
    if (!stopped_by_signal()) return;
    if (job_.restore) record("restore", job_.restore->bytes, "abandoned", write_capture_);
    end_if_signalled(warning);
  }
  // The image for the write, in options.write_image; false after saying that it cannot be made.
  bool make_write_image(const TransferOptions& options);
  // A restore's one line, with how it ended (and the capture of its write); the outcome passed
  // on.
  RadioOutcome restore_ended(RadioOutcome outcome, const char* result) {
    if (job_.restore) record("restore", job_.restore->bytes, result, write_capture_);
    return outcome;
  }
  RadioOutcome steps();

  const ProgrammingJob& job_;
  std::string backup_file_;
  bool backup_ = false;
  std::string failed_word_ = "failed";  // a restore's result when it failed: failed or disturbed
  // The record's capture field of the write. An 'M' write's capture holds its backup and verify
  // passes too; the verify line names it, the backup line (written during the transfer) cannot.
  std::string write_capture_;
  // The same of the backup read, for the backup's line after it was kept.
  std::string backup_capture_;
};

bool RadioRun::keep(std::span<const std::uint8_t> image) {
  const std::optional<std::filesystem::path> kept = keep_backup(
      kBackupDir, backup_name(), job_.model->image_model, image, *job_.tones, std::time(nullptr));
  if (!kept) {
    record("backup", image, "failed", backup_capture_);
    return ask("ERROR: Cannot write the backup in backups/@Program without a backup (Y/N)?",
               screen::kErrorAttr, "backup") == Answer::yes;
  }
  backup_file_ = kept->string();
  record("backup", image, "ok", backup_capture_);
  return true;
}

RadioOutcome RadioRun::verify(const TransferReport& written) {
  const std::vector<std::uint8_t>& sent = written.image;
  std::vector<std::uint8_t> read_back;
  std::string capture;
  if (radio_clocked(*job_.model)) {
    const Answer wanted = by_policy(job_.choices.verify,
                                    "Read the radio back to verify " + spoken_name(job_) +
                                        " (Y/N)?@(one more power-up of the radio)",
                                    "verify");
    if (wanted != Answer::yes) return RadioOutcome::programmed;
    TransferReport report = side_read("Verify: " + frame_name(job_), "verify", capture);
    if (report.end != TransferEnd::done) {
      // A signal ends the program here: the radio was programmed, and nobody knows how well.
      record("verify", report.image, stopped_by_signal() ? "abandoned" : "not-verified", capture);
      end_on_signal();
      return RadioOutcome::programmed;
    }
    read_back = std::move(report.image);
  } else {
    read_back = written.read_back;  // 'M': its own verify pass, in the write's capture
    capture = write_capture_;
  }
  if (read_back == sent) {
    record("verify", read_back, "verified", capture);
    show_notice(" Verified: the radio holds " + spoken_name(job_));
    return RadioOutcome::verified;
  }
  record("verify", read_back, "differs", capture);
  show_verify_differences(job_, sent, read_back);
  return RadioOutcome::differs;
}

std::optional<RadioOutcome> RadioRun::backup_first() {
  // 'M': the PC clocks the chip, so its backup costs no power-up and is always made.
  backup_ = !radio_clocked(*job_.model);
  if (radio_clocked(*job_.model)) {
    const Answer wanted = by_policy(job_.choices.backup,
                                    "Read the radio into backups/ before programming (Y/N)?@"
                                    "(one more power-up of the radio)",
                                    "backup");
    if (wanted == Answer::stop) return RadioOutcome::abandoned;
    backup_ = wanted == Answer::yes;
  }
  if (backup_ && !backup_dir_ready(kBackupDir)) {
    if (ask("ERROR: Cannot make or write backups/@Program without a backup (Y/N)?",
            screen::kErrorAttr, "backup") != Answer::yes) {
      return RadioOutcome::abandoned;
    }
    backup_ = false;
  }
  if (!backup_ || !radio_clocked(*job_.model)) return std::nullopt;

  const TransferReport report = side_read("Backup: " + frame_name(job_), "backup", backup_capture_);
  if (report.end != TransferEnd::done) {
    record("backup", report.image, result_word(report.end), backup_capture_);
    return report.end == TransferEnd::abandoned ? RadioOutcome::abandoned : RadioOutcome::failed;
  }
  if (!keep(report.image)) return RadioOutcome::abandoned;
  return std::nullopt;
}

bool RadioRun::make_write_image(const TransferOptions& options) {
  if (job_.restore) {
    // Byte for byte as the radio gave it: never decoded and encoded again.
    if (files::replace_file(options.write_image.c_str(), job_.restore->bytes)) return true;
  } else if (personality::write_encoded_image(job_.model->image_model, *job_.personality,
                                              *job_.tones, options.write_image.c_str()) != 0) {
    return true;
  }
  return false;
}

RadioOutcome RadioRun::run() {
  if (!job_.restore) return steps();
  const RadioOutcome outcome = steps();
  switch (outcome) {
    case RadioOutcome::verified:
      return restore_ended(outcome, "verified");
    case RadioOutcome::differs:
      return restore_ended(outcome, "differs");
    case RadioOutcome::programmed:
      return restore_ended(outcome, "not-verified");
    case RadioOutcome::abandoned:
      return restore_ended(outcome, "abandoned");
    case RadioOutcome::failed:
      break;
  }
  return restore_ended(outcome, failed_word_.c_str());
}

RadioOutcome RadioRun::steps() {
  ProgrammingLog& log = programming_log();
  if (!log.writable() && !log.unwritable_accepted()) {
    if (ask("ERROR: Cannot write " + log.path().filename().string() +
                "@Program without a record (Y/N)?",
            screen::kErrorAttr, "log") != Answer::yes) {
      return RadioOutcome::abandoned;
    }
    log.accept_unwritable();
  }

  // The image is made first, so that a file that cannot be made costs no power-up.
  TransferOptions options;
  if (!make_write_image(options)) {
    // Only the 'M' command hides the pointer while its message shows.
    std::optional<PointerHidden> hidden;
    if (!radio_clocked(*job_.model)) hidden.emplace();
    show_error("ERROR: Could not create binary file");
    if (!job_.restore) record("program", {}, "failed");
    return RadioOutcome::failed;
  }
  if (const std::optional<RadioOutcome> stopped = backup_first()) {
    std::error_code error;
    std::filesystem::remove(options.write_image, error);  // nothing is sent
    end_on_signal();
    return *stopped;
  }

  options.title = frame_name(job_);
  // 'P' and 'S' say " Routine complete" as ever; 'M' says what its verify pass found.
  options.say_complete = radio_clocked(*job_.model);
  if (backup_ && !radio_clocked(*job_.model)) {
    options.before_write = [this](std::span<const std::uint8_t> before) { return keep(before); };
  }
  TransferCapture lines(job_.choices.capture, *job_.model, backup_name(),
                        job_.restore ? "restore" : "program");
  options.recorder = lines.recorder();
  TransferReport report;
  {
    PointerHidden hidden;
    report = write_radio_image(*job_.model, job_.port_choice, options);
  }
  write_capture_ = lines.write_for_record();
  if (!job_.restore) record("program", report.image, result_word(report.end), write_capture_);
  failed_word_ = result_word(report.end);
  end_on_signal(report.cut_by_signal ? kWriteCut : "");
  if (report.end == TransferEnd::abandoned) return RadioOutcome::abandoned;
  if (report.end != TransferEnd::done) return RadioOutcome::failed;
  return verify(report);
}

}  // namespace

const char* result_word(TransferEnd end) {
  switch (end) {
    case TransferEnd::done:
      return "ok";
    case TransferEnd::abandoned:
      return "abandoned";
    case TransferEnd::disturbed:
      return "disturbed";
    case TransferEnd::failed:
      return "failed";
  }
  return "failed";
}

bool radio_clocked(const personality::RadioModel& model) {
  return model.transfer.kind == personality::TransferKind::radio_clocked;
}

TransferReport read_radio_image(const personality::RadioModel& model, int port_choice,
                                const TransferOptions& options) {
  SignalHold hold;
  const LinesRecorded recorded(options.recorder);
  return radio_clocked(model) ? clocked_read_image(port_choice, model, options)
                              : eeprom_read_image(port_choice, model, options);
}

TransferReport write_radio_image(const personality::RadioModel& model, int port_choice,
                                 const TransferOptions& options) {
  SignalHold hold;
  const LinesRecorded recorded(options.recorder);
  return radio_clocked(model) ? clocked_write_image(port_choice, model, options)
                              : eeprom_write_image(port_choice, model, options);
}

bool check_before_programming(ImageModel model, const personality::Personality& p,
                              const personality::ToneTable& tones, std::string_view file) {
  const personality::ModelView held = personality::model_view(model, p, tones);
  if (held.changes.empty()) return true;
  kit::ListView view;
  view.title = " Check before programming ";
  view.attribute = screen::kWindowAttr;
  view.help_topic = "check";
  view.answers = "YN";
  view.hint = "Y = Program anyway   N = Stop";
  view.lines.push_back("The " + std::string(personality::radio_model(model).name) +
                       " radio would change these values of " + std::string(file) + ":");
  view.lines.emplace_back();
  for (const personality::Difference& d : held.changes) {
    view.lines.push_back(personality::describe(d));
  }
  const std::string not_stored = personality::not_stored_line(held.not_stored);
  if (!not_stored.empty()) {
    view.lines.emplace_back();
    // Broken after a comma, so that no field name is split over two lines.
    for (std::string& line : kit::wrapped_list(not_stored, kWrapWidth)) view.lines.push_back(line);
  }
  return kit::show_list(view) == 'Y';
}

Answer ask_yes_no(const std::string& question, const char* help_topic) {
  return ask(question, screen::kWindowAttr, help_topic);
}

std::string spoken_name(const ProgrammingJob& job) {
  return job.unsaved_edits ? "the unsaved edits of " + job.file : job.file;
}

std::string frame_name(const ProgrammingJob& job) {
  if (job.restore) return job.restore->title;
  return job.unsaved_edits ? job.file + " (unsaved)" : job.file;
}

RadioOutcome program_radio(const ProgrammingJob& job) {
  RadioRun run(job);
  return run.run();
}

}  // namespace radiolink
