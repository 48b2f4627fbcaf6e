import sigrokdecode as srd

# What each frame length has: head bits, lead-in clocks, and the bits of the
# head that count the frames (a short frame's head carries its number in its
# low 6 bits).
FORMATS = {
    'short': {'head_bits': 8, 'lead_in': 50, 'number_bits': 6},
    'long': {'head_bits': 10, 'lead_in': 55, 'number_bits': 10},
}
BODY_BITS = 16
HEADER_GAP_CLOCKS = 54

(ANN_LEAD_IN, ANN_FRAME, ANN_HEAD, ANN_BIT, ANN_WORD, ANN_IDLE,
 ANN_WARNING) = range(7)

CLOCK, RADIO_DATA, PC_DATA, GATE = range(4)

class Decoder(srd.Decoder):
    api_version = 3
    id = 'varnholt_clocked'
    name = 'Radio-clocked link'
    longname = "Programming link of the 'P' and 'S' radios"
    desc = 'Frames of a radio that clocks its programming link.'
    license = 'gplv2+'
    inputs = ['logic']
    outputs = []
    tags = ['Embedded/industrial']
    channels = (
        {'id': 'clock', 'name': 'Clock', 'desc': "The radio's clock"},
        {'id': 'radio_data', 'name': 'Radio data', 'desc': "The radio's data"},
        {'id': 'pc_data', 'name': 'PC data', 'desc': "The PC's data"},
        {'id': 'gate', 'name': 'Gate', 'desc': 'Frame gate, low while the PC sends'},
    )
    options = (
        {'id': 'frames', 'desc': "Frame length ('P': short, 'S': long)",
         'default': 'short', 'values': ('short', 'long')},
    )
    annotations = (
        ('lead-in', 'Lead-in'),
        ('frame', 'Frame'),
        ('head', 'Head'),
        ('bit', 'Bit'),
        ('word', 'Word'),
        ('idle', 'Idle clocks'),
        ('warning', 'Warning'),
    )
    annotation_rows = (
        ('frames', 'Frames', (ANN_LEAD_IN, ANN_FRAME, ANN_IDLE)),
        ('fields', 'Head and word', (ANN_HEAD, ANN_WORD)),
        ('bits', 'Bits', (ANN_BIT,)),
        ('warnings', 'Warnings', (ANN_WARNING,)),
    )

    def __init__(self):
        self.reset()

    def reset(self):
        pass

    def start(self):
        self.out_ann = self.register(srd.OUTPUT_ANN)
        self.format = FORMATS[self.options['frames']]

    def ann(self, ss, es, index, texts):
        self.put(ss, es, self.out_ann, [index, texts])

    # The next rising edge of the radio's clock: its sample and the data lines.
    def rise(self):
        clock, radio_data, pc_data, gate = self.wait({CLOCK: 'r'})
        return self.samplenum, radio_data, pc_data, gate

    def clocks(self, count):
        return [self.rise() for _ in range(count)]

    def decode(self):
        # As the PC counts them: from the clock's first low.
        self.wait({CLOCK: 'l'})
        lead_in = self.clocks(self.format['lead_in'])
        first_of_frames = self.rise()
        self.ann(lead_in[0][0], first_of_frames[0], ANN_LEAD_IN,
                 ['Lead-in: %d clocks' % len(lead_in), 'Lead-in', 'L'])
        number = 0
        expected = 0
        header_due = self.options['frames'] == 'long'
        start = first_of_frames
        while True:
            head_bits = self.format['head_bits']
            edges = [start] + self.clocks(head_bits + BODY_BITS + 1)
            end = edges[-1][0]
            head_edges = edges[1:1 + head_bits]
            body_edges = edges[1 + head_bits:1 + head_bits + BODY_BITS]
            # The body is the PC's when it held the gate low at its bits.
            pc_sends = all(e[3] == 0 for e in body_edges)
            direction = 'PC to radio' if pc_sends else 'radio to PC'
            head = 0
            for e in head_edges:
                head = head * 2 + e[1]
            word = 0
            for e in body_edges:
                word = word * 2 + (e[2] if pc_sends else e[1])
            counted = head & ((1 << self.format['number_bits']) - 1)
            header = header_due and pc_sends and number == 0
            name = 'Header' if header else 'Frame %d' % number
            self.ann(start[0], end, ANN_FRAME,
                     ['%s, %s' % (name, direction), name, 'F'])
            self.ann(head_edges[0][0], body_edges[0][0], ANN_HEAD,
                     ['Head 0x%03x' % head, '0x%03x' % head])
            for i, e in enumerate(body_edges):
                es = body_edges[i + 1][0] if i + 1 < BODY_BITS else end
                bit = e[2] if pc_sends else e[1]
                self.ann(e[0], es, ANN_BIT, ['%d' % bit])
            self.ann(body_edges[0][0], end, ANN_WORD,
                     ['%s 0x%04x %s' % ('Header' if header else 'Word', word, direction),
                      '0x%04x' % word])
            if counted != expected:
                self.ann(start[0], end, ANN_WARNING,
                         ['Head %d, expected %d: a clock edge lost?' % (counted, expected),
                          'Head out of step', '!'])
            expected = (counted + 1) & ((1 << self.format['number_bits']) - 1)
            number += 1
            start = self.rise()
            if header:
                # The radio clocks idle, then numbers its frames from 0 again.
                idle = [start] + self.clocks(HEADER_GAP_CLOCKS - 1)
                start = self.rise()
                self.ann(idle[0][0], start[0], ANN_IDLE,
                         ['Idle: %d clocks' % HEADER_GAP_CLOCKS, 'Idle', 'I'])
                header_due = False
                number = 0
                expected = 0
