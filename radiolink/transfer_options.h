#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "radiolink/clock_watch.h"
#include "radiolink/line_recorder.h"

namespace radiolink {

// Where a transfer finds and leaves its image, what its window names, and whether it draws its
// progress (the benchmarks measure the transfer without it).
struct TransferOptions {
  // Left by a read for the decoder.
  std::filesystem::path read_image = "TEMPRD.MAX";
  // Left by the encoder for a write; deleted as soon as it has been read.
  std::filesystem::path write_image = "TEMPWRT.MAX";
  bool show_progress = true;
  // Named in the top frame of the transfer window ("" names nothing).
  std::string title;
  // False: a read keeps its image for the caller only and leaves read_image as it was (the
  // backup and verify reads).
  bool store_read_image = true;
  // False: the caller says how a transfer that went through ended (no " Routine complete");
  // failures are still shown by the transfer.
  bool say_complete = true;
  // Takes every gap between the PC's looks at the radio's clock (benchmarks).
  GapRecorder* gaps = nullptr;
  // Takes every latch write and status read of the transfer (read_radio_image and
  // write_radio_image attach it to the link port); null records nothing.
  LineRecorder* recorder = nullptr;
  // 'M' only: called with the chip's contents, read after the start key and before the first
  // word is written; false abandons the write with nothing written (the backup).
  std::function<bool(std::span<const std::uint8_t>)> before_write;
};

// How a transfer ended.
enum class TransferEnd {
  done,       // the whole image went through
  abandoned,  // Esc at the start key: nothing moved; or an ending signal (cut_by_signal)
  failed,     // said to the user (no port, no window, radio silent, file, wrong frame)
  disturbed   // the PC was held up and may have lost a bit: said to the user
};

struct TransferReport {
  TransferEnd end = TransferEnd::failed;
  // A read: the image read. A write: the image sent.
  std::vector<std::uint8_t> image;
  // An 'M' write: what the verify pass read back.
  std::vector<std::uint8_t> read_back;
  // Abandoned by SIGINT, SIGTERM or SIGHUP after the start key, with words under way: a read
  // so cut holds nothing whole, and a write so cut may have left part of the image in the radio.
  bool cut_by_signal = false;
};

}  // namespace radiolink
