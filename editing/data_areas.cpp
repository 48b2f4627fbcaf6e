#include "editing/data_areas.h"

#include "kit/member_table.h"
#include "personality/personality.h"

namespace editing {
namespace {

using personality::Channel;
using personality::PersonalityMain;
using personality::PowerSaveOptions;
using personality::ScanOptions;
using personality::ToneAB;

// The channel editor's form reaches PersonalityMain; w_option has no field and is carried as it
// is.
constexpr kit::Member kPersonalityMembers[] = {
    KIT_MEMBER(PersonalityMain, file_name, display),
    KIT_MEMBER(PersonalityMain, band_split, display),
    KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, label, text),
    KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, tx_freq, text),
    KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, tx_vt, text),
    KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, tx_i_flag, flag),
    KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, rx_freq, text),
    KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, rx_vt, text),
    KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, rx_i_flag, flag),
    KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, c_flag, flag),
    KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, s_flag, flag),
    KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, l_flag, flag),
    KIT_MEMBER(PersonalityMain, cct, int16),
    KIT_MEMBER(PersonalityMain, tx_hang, flag),
    KIT_MEMBER(PersonalityMain, tx_lock, flag),
    KIT_MEMBER(PersonalityMain, mk_idle, flag),
    KIT_MEMBER(PersonalityMain, monitor_inhibit, flag),
    KIT_MEMBER(PersonalityMain, beep_on, flag),
};

constexpr kit::Member kScanOptionsMembers[] = {
    KIT_MEMBER(ScanOptions, scan_wait, text),      KIT_MEMBER(ScanOptions, look_back, text),
    KIT_MEMBER(ScanOptions, scan_enable_ch, text), KIT_MEMBER(ScanOptions, scan_speed, text),
    KIT_MEMBER(ScanOptions, priority_ch, text),    KIT_MEMBER(ScanOptions, scan_indicator, flag),
    KIT_MEMBER(ScanOptions, scan_in_pri, flag),    KIT_MEMBER(ScanOptions, tx_on_pri, flag),
    KIT_MEMBER(ScanOptions, scan_with_vt, flag),
};

constexpr kit::Member kPowerOptionsMembers[] = {
    KIT_MEMBER(PowerSaveOptions, power_save, flag),
    KIT_MEMBER(PowerSaveOptions, rx_on_time, text),
    KIT_MEMBER(PowerSaveOptions, rx_off_time, text),
    KIT_MEMBER(PowerSaveOptions, ps_delay, text),
};

constexpr kit::Member kTonesMembers[] = {
    KIT_MEMBER(ToneAB, tone_a, text),
    KIT_MEMBER(ToneAB, tone_b, text),
};

}  // namespace

const kit::DataType kPersonalityData = kit::data_type("personality", kPersonalityMembers);
const kit::DataType kScanOptionsData = kit::data_type("scan_options", kScanOptionsMembers);
const kit::DataType kPowerOptionsData = kit::data_type("power_options", kPowerOptionsMembers);
const kit::DataType kTonesData = kit::data_type("tones", kTonesMembers);

}  // namespace editing
