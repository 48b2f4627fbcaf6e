'''
The programming link of the 'P' and 'S' radios, which the radio clocks.

Once the monitor button is pressed the radio clocks a lead-in (50 clocks for
short frames, 55 for long ones) and then frames: a start clock, the head (8
bits in a short frame, 10 in a long one) that carries the frame's number, 16
body bits and an end clock. The radio puts its bits out while its clock is
low; both ends take a bit at the rising edge. While the PC holds the frame
gate low through a body, the body is the PC's (a write); otherwise it is the
radio's (a read). A long-frame write sends a header in its first frame, then
the radio clocks 54 idle clocks and numbers its frames from 0 again.

Annotations: the lead-in, each frame with its number and direction, its head,
its bits and its 16-bit word, and a warning for every frame whose head does
not count up from the one before (a clock edge lost on the way shifts every
bit after it).

Channels: clock (the radio's clock), radio_data, pc_data, gate (the frame
gate, low while the PC sends).
'''

from .pd import Decoder
