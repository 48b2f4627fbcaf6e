#pragma once

#include "radiolink/transfer_options.h"

namespace radiolink {

// 'S' radios clock long frames, 'P' radios short ones.
enum class FrameVariant { long_frames, short_frames };

// Reads the radio's memory over the link that the radio clocks, into TEMPRD.MAX. 1 when the file
// holds a new image, 0 otherwise (abandoned at the start key, no port, no window memory, the
// radio not answering, the file not written); every outcome is shown to the user.
int clocked_read(int port_choice, FrameVariant variant);
int clocked_read(int port_choice, FrameVariant variant, const TransferOptions& options);

// Sends the image in TEMPWRT.MAX (deleted once read) to the radio. 1 when it was sent or the
// user abandoned at the start key, 0 on any failure.
int clocked_write(int port_choice, FrameVariant variant);
int clocked_write(int port_choice, FrameVariant variant, const TransferOptions& options);

// The same transfers, telling how they ended and with the image. A read or write during which
// the PC was held up for more than half a clock period ends disturbed: "ERROR: Read disturbed,
// read the radio again" (no file is written) or "ERROR: Write disturbed, program the radio
// again" (in place of " Routine complete").
TransferReport clocked_read_image(int port_choice, FrameVariant variant,
                                  const TransferOptions& options);
TransferReport clocked_write_image(int port_choice, FrameVariant variant,
                                   const TransferOptions& options);

}  // namespace radiolink
