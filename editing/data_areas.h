#pragma once

// The descriptions of the personality blocks that the forms edit in place: which member of a
// block a form field names, where it lies, how wide it is and how the kit treats it. The option
// members are made from the personality's field tables; the channels' from the record.

#include "kit/kit.h"

namespace editing {

// "personality": PersonalityMain, the data of the channel editor's form "scan_edit".
extern const kit::DataType kPersonalityData;
// "scan_options": ScanOptions, the form "scan_opt".
extern const kit::DataType kScanOptionsData;
// "power_options": PowerSaveOptions, the form "power_opt".
extern const kit::DataType kPowerOptionsData;
// "tones": ToneAB, the form "vt_opt".
extern const kit::DataType kTonesData;

}  // namespace editing
