import sigrokdecode as srd
from collections import namedtuple

# One bit after the start bit: from its rising clock edge to the next one (or
# to CS falling), SI as the chip took it at the rising edge, SO as it stood at
# the falling edge. The same record as sigrok's own 'microwire' decoder hands up.
PyPacket = namedtuple('PyPacket', 'ss es si so')

# A change while CS was high: its sample, the lines after it, and what changed.
Change = namedtuple('Change', 'samplenum sk si so clock_edge')

ANN_START, ANN_SI, ANN_SO, ANN_READY, ANN_BUSY, ANN_WARNING, ANN_ZERO = range(7)

class Decoder(srd.Decoder):
    api_version = 3
    id = 'varnholt_microwire'
    name = 'Microwire (leading zeros)'
    longname = 'Microwire, leading zeros skipped'
    desc = 'Microwire as 93xx EEPROMs take it: zeros before the start bit ignored.'
    license = 'gplv2+'
    inputs = ['logic']
    outputs = ['microwire']
    tags = ['Embedded/industrial']
    channels = (
        {'id': 'cs', 'name': 'CS', 'desc': 'Chip select'},
        {'id': 'sk', 'name': 'SK', 'desc': 'Clock'},
        {'id': 'si', 'name': 'SI', 'desc': 'Slave in'},
        {'id': 'so', 'name': 'SO', 'desc': 'Slave out'},
    )
    annotations = (
        ('start-bit', 'Start bit'),
        ('si-bit', 'SI bit'),
        ('so-bit', 'SO bit'),
        ('status-check-ready', 'Status check ready'),
        ('status-check-busy', 'Status check busy'),
        ('warning', 'Warning'),
        ('leading-zero', 'Leading zero'),
    )
    annotation_rows = (
        ('si-bits', 'SI bits', (ANN_ZERO, ANN_START, ANN_SI)),
        ('so-bits', 'SO bits', (ANN_SO,)),
        ('status', 'Status', (ANN_READY, ANN_BUSY)),
        ('warnings', 'Warnings', (ANN_WARNING,)),
    )

    def __init__(self):
        self.reset()

    def reset(self):
        pass

    def start(self):
        self.out_python = self.register(srd.OUTPUT_PYTHON)
        self.out_ann = self.register(srd.OUTPUT_ANN)

    def ann(self, ss, es, index, texts):
        self.put(ss, es, self.out_ann, [index, texts])

    def decode(self):
        while True:
            cs, sk, si, so = self.wait({0: 'r'})
            first = Change(self.samplenum, sk, si, so, False)
            if sk:
                self.ann(self.samplenum, self.samplenum, ANN_WARNING,
                         ['Clock high at chip select', 'SK high'])
            changes = [first]
            while True:
                cs, sk, si, so = self.wait([{0: 'f'}, {1: 'e'}, {3: 'e'}])
                if self.matched[0]:
                    break
                changes.append(Change(self.samplenum, sk, si, so, self.matched[1]))
            self.selection(changes, self.samplenum, so)

    def selection(self, changes, end, so_at_end):
        rises = [c for c in changes if c.clock_edge and c.sk]
        start = next((i for i, c in enumerate(rises) if c.si), None)
        if start is None:
            self.status_check(changes, end)
            return
        for i in range(start):
            self.ann(rises[i].samplenum, rises[i + 1].samplenum, ANN_ZERO,
                     ['Leading zero', 'Zero', '0'])
        edges = [r.samplenum for r in rises[start:]] + [end]
        self.ann(edges[0], edges[1], ANN_START, ['Start bit', 'S'])
        bits = []
        for n in range(1, len(edges) - 1):
            ss, es = edges[n], edges[n + 1]
            si = rises[start + n].si
            # SO as it stood after the falling edge within the bit.
            so = next((c.so for c in changes
                       if c.clock_edge and not c.sk and ss < c.samplenum <= es),
                      so_at_end)
            self.ann(ss, es, ANN_SI, ['SI bit: %d' % si, 'SI: %d' % si, '%d' % si])
            self.ann(ss, es, ANN_SO, ['SO bit: %d' % so, 'SO: %d' % so, '%d' % so])
            bits.append(PyPacket(ss, es, si, so))
        self.put(changes[0].samplenum, end, self.out_python, bits)

    # CS high without a start bit: SO low is Busy, high is Ready, shown as it changes.
    def status_check(self, changes, end):
        ss = changes[0].samplenum
        so = changes[0].so
        for c in changes[1:]:
            if c.so != so:
                self.status(ss, c.samplenum, so)
                ss, so = c.samplenum, c.so
        self.status(ss, end, so)

    def status(self, ss, es, so):
        if so:
            self.ann(ss, es, ANN_READY, ['Ready', 'R'])
        else:
            self.ann(ss, es, ANN_BUSY, ['Busy', 'B'])
