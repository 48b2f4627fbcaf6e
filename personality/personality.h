#pragma once

// The radio personality held in memory and its file on disk (*.vhx).
//
// Every value a form shows is held as that text (frequencies, times, tone texts); on/off options
// and per-channel flags are bytes 0 or 1; only the channel numbers and the CCT time are integers.
// The layout below is the file layout, byte for byte: the members fall on their offsets without
// padding, which the static_asserts check.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace personality {

static_assert(std::endian::native == std::endian::little,
              "the personality file's integers are little-endian and read in place");

inline constexpr char kBandSplitUhf[] = "400 - 520 Mhz";
inline constexpr char kBandSplitVhf[] = "136 - 174 Mhz";
inline constexpr char kToneNone[] = " NONE";
// The current file: the four blocks, then ToneAB once more.
inline constexpr std::size_t kPersonalityFileSize = 864;

struct Channel {
  std::int16_t number;  // 1 to 16
  char label[9];        // "CHAN %d"
  char tx_freq[10];     // MHz as "%8.4f" text, empty when not programmed
  char tx_vt[6];        // tone text of the tone code table, " NONE" for none
  std::uint8_t tx_i_flag;
  char rx_freq[10];
  char rx_vt[6];
  std::uint8_t rx_i_flag;
  std::uint8_t c_flag;
  std::uint8_t s_flag;
  std::uint8_t l_flag;
};

struct PersonalityMain {
  static constexpr int kChannelCount = 16;  // a personality always holds sixteen channels

  char file_name[13];   // 8.3 name with extension
  char band_split[14];  // kBandSplitUhf or kBandSplitVhf
  std::uint8_t reserved;
  Channel channels[kChannelCount];
  std::int16_t cct;  // seconds, 0 = off
  std::uint8_t tx_hang;
  std::uint8_t tx_lock;
  std::uint8_t mk_idle;
  std::uint8_t monitor_inhibit;
  std::uint8_t beep_on;
  std::uint8_t w_option;  // kept from an 'S'+'W' read; no encoder writes it back
};

struct ScanOptions {
  char scan_wait[4];       // sec
  char look_back[5];       // sec
  char scan_enable_ch[3];  // channel number, "0" = none
  char scan_speed[5];      // msec
  char priority_ch[3];     // channel number, "0" = none
  std::uint8_t scan_indicator;
  std::uint8_t scan_in_pri;
  std::uint8_t tx_on_pri;
  std::uint8_t scan_with_vt;
};

struct PowerSaveOptions {
  std::uint8_t power_save;
  char rx_on_time[4];   // msec
  char rx_off_time[5];  // msec
  char ps_delay[2];     // sec
};

struct ToneAB {
  char tone_a[6];  // Hz, e.g. "  0.0"
  char tone_b[6];
};

struct Personality {
  PersonalityMain main;
  ScanOptions scan;
  PowerSaveOptions power;
  ToneAB tones;
};

static_assert(sizeof(Channel) == 48);
static_assert(offsetof(Channel, number) == 0);
static_assert(offsetof(Channel, label) == 2);
static_assert(offsetof(Channel, tx_freq) == 11);
static_assert(offsetof(Channel, tx_vt) == 21);
static_assert(offsetof(Channel, tx_i_flag) == 27);
static_assert(offsetof(Channel, rx_freq) == 28);
static_assert(offsetof(Channel, rx_vt) == 38);
static_assert(offsetof(Channel, rx_i_flag) == 44);
static_assert(offsetof(Channel, c_flag) == 45);
static_assert(offsetof(Channel, s_flag) == 46);
static_assert(offsetof(Channel, l_flag) == 47);

static_assert(sizeof(PersonalityMain) == 804);
static_assert(offsetof(PersonalityMain, file_name) == 0);
static_assert(offsetof(PersonalityMain, band_split) == 13);
static_assert(offsetof(PersonalityMain, reserved) == 27);
static_assert(offsetof(PersonalityMain, channels) == 28);
static_assert(offsetof(PersonalityMain, cct) == 796);
static_assert(offsetof(PersonalityMain, tx_hang) == 798);
static_assert(offsetof(PersonalityMain, tx_lock) == 799);
static_assert(offsetof(PersonalityMain, mk_idle) == 800);
static_assert(offsetof(PersonalityMain, monitor_inhibit) == 801);
static_assert(offsetof(PersonalityMain, beep_on) == 802);
static_assert(offsetof(PersonalityMain, w_option) == 803);

static_assert(sizeof(ScanOptions) == 24);
static_assert(offsetof(ScanOptions, scan_wait) == 0);
static_assert(offsetof(ScanOptions, look_back) == 4);
static_assert(offsetof(ScanOptions, scan_enable_ch) == 9);
static_assert(offsetof(ScanOptions, scan_speed) == 12);
static_assert(offsetof(ScanOptions, priority_ch) == 17);
static_assert(offsetof(ScanOptions, scan_indicator) == 20);
static_assert(offsetof(ScanOptions, scan_in_pri) == 21);
static_assert(offsetof(ScanOptions, tx_on_pri) == 22);
static_assert(offsetof(ScanOptions, scan_with_vt) == 23);

static_assert(sizeof(PowerSaveOptions) == 12);
static_assert(offsetof(PowerSaveOptions, power_save) == 0);
static_assert(offsetof(PowerSaveOptions, rx_on_time) == 1);
static_assert(offsetof(PowerSaveOptions, rx_off_time) == 5);
static_assert(offsetof(PowerSaveOptions, ps_delay) == 10);

static_assert(sizeof(ToneAB) == 12);
static_assert(offsetof(ToneAB, tone_a) == 0);
static_assert(offsetof(ToneAB, tone_b) == 6);

// The four blocks lie back to back, as in the file.
static_assert(sizeof(Personality) == 852);
static_assert(offsetof(Personality, scan) == 804);
static_assert(offsetof(Personality, power) == 828);
static_assert(offsetof(Personality, tones) == 840);

// The one program-wide personality (zero-filled at start). The forms bind to its fields by
// address, so it never moves.
Personality& the_personality();

// What each caller of personality_load prepares before the file is read; it matters only for
// what an old (version 10 or 20) file does not hold.
enum class LoadPreparation {
  editor,  // the full reset of a new personality, with the path as file name (also programming
           // from a file: an old layout's missing options are the defaults, not what memory held)
  report   // only the option defaults; channel fields keep what memory held
};

// Clears all four blocks and fills the defaults of a new personality. Both texts are cut to
// their fields.
void personality_reset(Personality& p, const char* file_name, const char* setup_band_split);

// The option defaults alone (general options, power save, scan, tones): each row's initial
// value in field_table.h.
void personality_set_option_defaults(Personality& p);

// Where a text field lies in the Personality, and its width.
struct TextFieldPlace {
  std::size_t offset;
  std::size_t width;
};

// Every text field of the personality, each channel's included (the file name and the text rows
// of field_table.h): the one list that the loaders, the codecs' checks and the fuzz targets walk.
std::span<const TextFieldPlace> personality_text_fields();

// Ends every text field that holds no NUL with one in its last byte; fields that hold one are
// left as they are. Every load does this, so no text read from a file runs past its field.
void personality_terminate_texts(Personality& p);

// Prepares the personality, then reads the file at `path` by its layout version when it exists.
// A missing file leaves the prepared personality.
void personality_load(Personality& p, const char* path, LoadPreparation preparation,
                      const char* setup_band_split);

// Writes the 864-byte file through a temporary file in the same directory and a rename, so the
// old file stays as it was when anything fails. Returns false on failure.
bool personality_save(const Personality& p, const char* path);
// The 864 bytes of the personality file.
std::vector<std::uint8_t> personality_file_bytes(const Personality& p);

// The layout version told by the file's length: 10 (738 bytes), 20 (754), 30 (820), 40 (832),
// 50 for any other length; 0 when the file cannot be opened.
int personality_file_version(const char* path);

}  // namespace personality
