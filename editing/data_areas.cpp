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

// A member of each of the 16 channel records, named "channels[].<field>".
constexpr Member channel_member(const char* name, std::size_t offset_in_channel, std::size_t width,
                                MemberKind kind) {
  return Member{name,
                offsetof(PersonalityMain, channels) + offset_in_channel,
                width,
                kind,
                personality::kChannelCount,
                sizeof(Channel)};
}

// The channel editor's form reaches PersonalityMain; w_option has no field and is carried as it
// is.
constexpr Member kPersonalityMembers[] = {
    {"file_name", offsetof(PersonalityMain, file_name), sizeof(PersonalityMain::file_name),
     MemberKind::display},
    {"band_split", offsetof(PersonalityMain, band_split), sizeof(PersonalityMain::band_split),
     MemberKind::display},
    channel_member("channels[].label", offsetof(Channel, label), sizeof(Channel::label),
                   MemberKind::text),
    channel_member("channels[].tx_freq", offsetof(Channel, tx_freq), sizeof(Channel::tx_freq),
                   MemberKind::text),
    channel_member("channels[].tx_vt", offsetof(Channel, tx_vt), sizeof(Channel::tx_vt),
                   MemberKind::text),
    channel_member("channels[].tx_i_flag", offsetof(Channel, tx_i_flag), sizeof(Channel::tx_i_flag),
                   MemberKind::flag),
    channel_member("channels[].rx_freq", offsetof(Channel, rx_freq), sizeof(Channel::rx_freq),
                   MemberKind::text),
    channel_member("channels[].rx_vt", offsetof(Channel, rx_vt), sizeof(Channel::rx_vt),
                   MemberKind::text),
    channel_member("channels[].rx_i_flag", offsetof(Channel, rx_i_flag), sizeof(Channel::rx_i_flag),
                   MemberKind::flag),
    channel_member("channels[].c_flag", offsetof(Channel, c_flag), sizeof(Channel::c_flag),
                   MemberKind::flag),
    channel_member("channels[].s_flag", offsetof(Channel, s_flag), sizeof(Channel::s_flag),
                   MemberKind::flag),
    channel_member("channels[].l_flag", offsetof(Channel, l_flag), sizeof(Channel::l_flag),
                   MemberKind::flag),
    {"cct", offsetof(PersonalityMain, cct), sizeof(PersonalityMain::cct), MemberKind::int16},
    {"tx_hang", offsetof(PersonalityMain, tx_hang), sizeof(PersonalityMain::tx_hang),
     MemberKind::flag},
    {"tx_lock", offsetof(PersonalityMain, tx_lock), sizeof(PersonalityMain::tx_lock),
     MemberKind::flag},
    {"mk_idle", offsetof(PersonalityMain, mk_idle), sizeof(PersonalityMain::mk_idle),
     MemberKind::flag},
    {"monitor_inhibit", offsetof(PersonalityMain, monitor_inhibit),
     sizeof(PersonalityMain::monitor_inhibit), MemberKind::flag},
    {"beep_on", offsetof(PersonalityMain, beep_on), sizeof(PersonalityMain::beep_on),
     MemberKind::flag},
};

constexpr Member kScanOptionsMembers[] = {
    {"scan_wait", offsetof(ScanOptions, scan_wait), sizeof(ScanOptions::scan_wait),
     MemberKind::text},
    {"look_back", offsetof(ScanOptions, look_back), sizeof(ScanOptions::look_back),
     MemberKind::text},
    {"scan_enable_ch", offsetof(ScanOptions, scan_enable_ch), sizeof(ScanOptions::scan_enable_ch),
     MemberKind::text},
    {"scan_speed", offsetof(ScanOptions, scan_speed), sizeof(ScanOptions::scan_speed),
     MemberKind::text},
    {"priority_ch", offsetof(ScanOptions, priority_ch), sizeof(ScanOptions::priority_ch),
     MemberKind::text},
    {"scan_indicator", offsetof(ScanOptions, scan_indicator), sizeof(ScanOptions::scan_indicator),
     MemberKind::flag},
    {"scan_in_pri", offsetof(ScanOptions, scan_in_pri), sizeof(ScanOptions::scan_in_pri),
     MemberKind::flag},
    {"tx_on_pri", offsetof(ScanOptions, tx_on_pri), sizeof(ScanOptions::tx_on_pri),
     MemberKind::flag},
    {"scan_with_vt", offsetof(ScanOptions, scan_with_vt), sizeof(ScanOptions::scan_with_vt),
     MemberKind::flag},
};

constexpr Member kPowerOptionsMembers[] = {
    {"power_save", offsetof(PowerSaveOptions, power_save), sizeof(PowerSaveOptions::power_save),
     MemberKind::flag},
    {"rx_on_time", offsetof(PowerSaveOptions, rx_on_time), sizeof(PowerSaveOptions::rx_on_time),
     MemberKind::text},
    {"rx_off_time", offsetof(PowerSaveOptions, rx_off_time), sizeof(PowerSaveOptions::rx_off_time),
     MemberKind::text},
    {"ps_delay", offsetof(PowerSaveOptions, ps_delay), sizeof(PowerSaveOptions::ps_delay),
     MemberKind::text},
};

constexpr Member kTonesMembers[] = {
    {"tone_a", offsetof(ToneAB, tone_a), sizeof(ToneAB::tone_a), MemberKind::text},
    {"tone_b", offsetof(ToneAB, tone_b), sizeof(ToneAB::tone_b), MemberKind::text},
};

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
