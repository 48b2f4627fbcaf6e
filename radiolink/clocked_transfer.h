#pragma once

#include "personality/radio_model.h"
#include "radiolink/transfer_options.h"

namespace radiolink {

// The transfers of the models whose radio clocks the link ('P' short frames, 'S' long ones): the
// frame layout, the image size and the letter of the port request all come from `model`.

// Reads the radio's memory over the link that the radio clocks, into TEMPRD.MAX. 1 when the file
// holds a new image, 0 otherwise (abandoned at the start key, no port, no window memory, the
// radio not answering, the file not written); every outcome is shown to the user.
int clocked_read(int port_choice, const personality::RadioModel& model);
int clocked_read(int port_choice, const personality::RadioModel& model,
                 const TransferOptions& options);

// Sends the image in TEMPWRT.MAX (deleted once read) to the radio. 1 when it was sent or the
// user abandoned at the start key, 0 on any failure.
int clocked_write(int port_choice, const personality::RadioModel& model);
int clocked_write(int port_choice, const personality::RadioModel& model,
                  const TransferOptions& options);

// The same transfers, telling how they ended and with the image. A read or write during which
// the PC was held up for more than half a clock period ends disturbed: "ERROR: Read disturbed,
// read the radio again" (no file is written) or "ERROR: Write disturbed, program the radio
// again" (in place of " Routine complete").
TransferReport clocked_read_image(int port_choice, const personality::RadioModel& model,
                                  const TransferOptions& options);
TransferReport clocked_write_image(int port_choice, const personality::RadioModel& model,
                                   const TransferOptions& options);

// The lines of the clocked link at rest, as before the lead-in: all low except the frame gate,
// which is high between frames. Written to the port of the link as it stands.
void clocked_lines_to_rest();

}  // namespace radiolink
