#pragma once

#include <filesystem>

namespace radiolink {

// Where a transfer finds and leaves its image, and whether it draws its progress (the
// benchmarks measure the transfer without it).
struct TransferOptions {
  // Left by a read for the decoder.
  std::filesystem::path read_image = "TEMPRD.MAX";
  // Left by the encoder for a write; deleted as soon as it has been read.
  std::filesystem::path write_image = "TEMPWRT.MAX";
  bool show_progress = true;
};

}  // namespace radiolink
