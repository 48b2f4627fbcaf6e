'''
Microwire as the 93xx EEPROMs read it: while CS is high the chip takes SI at
each rising edge of SK and ignores every 0 before the first 1, the start bit.
The bits after the start bit go up the stack as sigrok's own 'microwire'
decoder hands them on (the stock '93xx EEPROM' decoder stacks on this one
unchanged). With CS high and no start bit, SO tells the chip's status: low
while a write is under way (Busy), high when done (Ready).

sigrok's own 'microwire' decoder takes a command whose first clocked bit is 0
as such a status check, so commands sent with leading zeros (as the 'M'
radio's programming link sends every command) show only "Busy" or "Ready"
there.

Channels: CS (chip select, high active), SK (clock), SI (chip's data in),
SO (chip's data out).
'''

from .pd import Decoder
