#pragma once

#include <string>

#include "platform/mpsse_device.h"
#include "radiolink/clocked_frames.h"

namespace radiolink {

// The frames of a 'P' or 'S' transfer over an adapter's MPSSE engine: each frame one command
// stream that follows the radio's clock on GPIOL1 (wait low, wait high, read the pins or set the
// data line), sent well ahead in large writes while the answers are read as they come. The link
// port's latch follows the lines as the streams leave them; the lines at rest are set on it
// beforehand. `heads_checked`: a write whose heads carry the frame number, so that the chip is
// kept no further ahead of the PC than the check needs.
//
// `lost_edge` is set when the chip may have lost an edge of the radio's clock: its answers did
// not come complete and in order, or it ran out of commands while the radio clocked on (the PC
// was held up for longer than the commands it had queued lasted, less the USB round trip they
// take). Its answer buffer cannot fill:
// the PC never has more answers outstanding than it holds.
Clocking run_frames_on_adapter(platform::MpsseDevice& device, const ClockedFrames& frames,
                               const FrameHandler& handler, bool heads_checked, bool& lost_edge);

// Whether the chip's command buffer holds two frames' command streams, so that the engine has the
// next frame while the PC tops it up: not so on the FT2232D (128 bytes), which is refused for
// the radios that clock the link ("ERROR: The FT2232D adapter's buffers are too small for this
// radio").
bool adapter_holds_frames(const platform::MpsseChip& chip, const ClockedFrames& frames);
std::string adapter_too_small_message(const platform::MpsseChip& chip);

// For the connection test over an adapter: the radio's clock on GPIOL1 went low and then high
// within kClockBoundNs. The engine is reset when it did not, so that the wait ends. While the
// link port's lines are recorded, what the chip saw goes to the recorder.
bool adapter_clock_seen(platform::MpsseDevice& device);

}  // namespace radiolink
