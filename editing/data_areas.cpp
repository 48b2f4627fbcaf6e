#include "editing/data_areas.h"

#include <cstddef>
#include <iterator>

#include "personality/personality.h"

namespace editing {
namespace {

using kit::Member;
using kit::MemberKind;
using personality::Channel;
using personality::PersonalityMain;
using personality::PowerSaveOptions;
using personality::ScanOptions;
using personality::ToneAB;

#define VARNHOLT_FIELD(Block, field, kind)                                 \
  Member {                                                                 \
#field, offsetof(Block, field), sizeof(Block::field), MemberKind::kind \
  }

// A member of each of the 16 channel records.
#define VARNHOLT_CHANNEL_FIELD(field, kind)                                                   \
  Member {                                                                                    \
    "channels[]." #field, offsetof(PersonalityMain, channels) + offsetof(Channel, field),     \
        sizeof(Channel::field), MemberKind::kind, personality::kChannelCount, sizeof(Channel) \
  }

constexpr Member kPersonalityMembers[] = {
    VARNHOLT_FIELD(PersonalityMain, file_name, display),
    VARNHOLT_FIELD(PersonalityMain, band_split, display),
    VARNHOLT_CHANNEL_FIELD(label, text),
    VARNHOLT_CHANNEL_FIELD(tx_freq, text),
    VARNHOLT_CHANNEL_FIELD(tx_vt, text),
    VARNHOLT_CHANNEL_FIELD(tx_i_flag, flag),
    VARNHOLT_CHANNEL_FIELD(rx_freq, text),
    VARNHOLT_CHANNEL_FIELD(rx_vt, text),
    VARNHOLT_CHANNEL_FIELD(rx_i_flag, flag),
    VARNHOLT_CHANNEL_FIELD(c_flag, flag),
    VARNHOLT_CHANNEL_FIELD(s_flag, flag),
    VARNHOLT_CHANNEL_FIELD(l_flag, flag),
    VARNHOLT_FIELD(PersonalityMain, cct, int16),
    VARNHOLT_FIELD(PersonalityMain, tx_hang, flag),
    VARNHOLT_FIELD(PersonalityMain, tx_lock, flag),
    VARNHOLT_FIELD(PersonalityMain, mk_idle, flag),
    VARNHOLT_FIELD(PersonalityMain, monitor_inhibit, flag),
    VARNHOLT_FIELD(PersonalityMain, beep_on, flag),
};

constexpr Member kScanOptionsMembers[] = {
    VARNHOLT_FIELD(ScanOptions, scan_wait, text),
    VARNHOLT_FIELD(ScanOptions, look_back, text),
    VARNHOLT_FIELD(ScanOptions, scan_enable_ch, text),
    VARNHOLT_FIELD(ScanOptions, scan_speed, text),
    VARNHOLT_FIELD(ScanOptions, priority_ch, text),
    VARNHOLT_FIELD(ScanOptions, scan_indicator, flag),
    VARNHOLT_FIELD(ScanOptions, scan_in_pri, flag),
    VARNHOLT_FIELD(ScanOptions, tx_on_pri, flag),
    VARNHOLT_FIELD(ScanOptions, scan_with_vt, flag),
};

constexpr Member kPowerOptionsMembers[] = {
    VARNHOLT_FIELD(PowerSaveOptions, power_save, flag),
    VARNHOLT_FIELD(PowerSaveOptions, rx_on_time, text),
    VARNHOLT_FIELD(PowerSaveOptions, rx_off_time, text),
    VARNHOLT_FIELD(PowerSaveOptions, ps_delay, text),
};

constexpr Member kTonesMembers[] = {
    VARNHOLT_FIELD(ToneAB, tone_a, text),
    VARNHOLT_FIELD(ToneAB, tone_b, text),
};

#undef VARNHOLT_CHANNEL_FIELD
#undef VARNHOLT_FIELD

}  // namespace

const kit::DataType kPersonalityData{"personality", kPersonalityMembers,
                                     std::size(kPersonalityMembers)};
const kit::DataType kScanOptionsData{"scan_options", kScanOptionsMembers,
                                     std::size(kScanOptionsMembers)};
const kit::DataType kPowerOptionsData{"power_options", kPowerOptionsMembers,
                                      std::size(kPowerOptionsMembers)};
const kit::DataType kTonesData{"tones", kTonesMembers, std::size(kTonesMembers)};

const kit::DataType* const kEditingDataTypes[] = {&kPersonalityData, &kScanOptionsData,
                                                  &kPowerOptionsData, &kTonesData, nullptr};

}  // namespace editing
