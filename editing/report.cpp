#include "editing/report.h"

#include <cstdio>
#include <string_view>

#include "personality/text_field.h"

namespace editing {
namespace {

// Collects the page as a DOS text-mode stream writes it: "\n" goes out as CR LF.
class PrinterText {
 public:
  void write(std::string_view text) {
    for (const char c : text) {
      if (c == '\n') bytes_ += '\r';
      bytes_ += c;
    }
  }

  // One formatted piece with a single text argument, e.g. "%8s  ". The argument is bounded by
  // its field, so a field without a NUL prints no more than its width.
  void write_text(const char* format, std::string_view argument) {
    char piece[160];
    std::snprintf(piece, sizeof piece, format, static_cast<int>(argument.size()), argument.data());
    write(piece);
  }

  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Option switches print ON for any byte but 0.
const char* on_off(std::uint8_t value) {
  return value != 0 ? "ON\n" : "OFF\n";
}
const char* on_off_last(std::uint8_t value) {
  return value != 0 ? "ON\n\n" : "OFF\n\n";
}

// Channel flags print X only for the value 1.
const char* mark(std::uint8_t value, const char* marked, const char* blank) {
  return value == 1 ? marked : blank;
}

void write_banner(PrinterText& out) {
  constexpr char kShade = static_cast<char>(176);  // light shade block of code page 437
  constexpr char kBackspace = '\b';
  out.write(std::string(80, kShade));
  // Back to column 32 (from 1), so the name is printed over the bar.
  out.write(std::string(49, kBackspace));
  out.write("Brennick Inc.");
  out.write("\n\n\n\n");
}

void write_channel(PrinterText& out, const personality::Channel& channel) {
  using personality::field_text;
  char number[32];
  std::snprintf(number, sizeof number, "               %2d ", channel.number);
  out.write(number);
  out.write_text("%8.*s  ", field_text(channel.label));
  out.write_text("%9.*s  ", field_text(channel.tx_freq));
  out.write_text("%5.*s ", field_text(channel.tx_vt));
  out.write(mark(channel.tx_i_flag, "X ", "  "));
  out.write_text("%9.*s  ", field_text(channel.rx_freq));
  out.write_text("%5.*s ", field_text(channel.rx_vt));
  out.write(mark(channel.rx_i_flag, "X  ", "   "));
  out.write(mark(channel.c_flag, "X  ", "   "));
  out.write(mark(channel.s_flag, "X  ", "   "));
  out.write(mark(channel.l_flag, "X", " "));
  out.write("\n");
}

void write_options(PrinterText& out, const personality::Personality& p) {
  using personality::field_text;
  out.write("\n\n\n");
  out.write("               Options:\n");
  out.write("               --------\n");

  char cct[64];
  std::snprintf(cct, sizeof cct, "               CCT            : %d sec\n", p.main.cct);
  out.write(cct);
  out.write("               Tx Hang        : ");
  out.write(on_off(p.main.tx_hang));
  out.write("               Tx Lock        : ");
  out.write(on_off(p.main.tx_lock));
  out.write("               Mk Idle        : ");
  out.write(on_off(p.main.mk_idle));
  out.write("               Monitor Inhibit: ");
  out.write(on_off(p.main.monitor_inhibit));
  out.write("               Beep On        : ");
  out.write(on_off_last(p.main.beep_on));

  out.write("               Power Save     : ");
  out.write(on_off(p.power.power_save));
  out.write_text("               Rx On Time     : %.*s msec\n", field_text(p.power.rx_on_time));
  out.write_text("               Rx Off Time    : %.*s msec\n", field_text(p.power.rx_off_time));
  out.write_text("               PS Delay Time  : %.*s sec\n\n", field_text(p.power.ps_delay));

  out.write_text("               Scan Wait      : %.*s sec\n", field_text(p.scan.scan_wait));
  out.write_text("               Look Back Time : %.*s sec\n", field_text(p.scan.look_back));
  out.write_text("               Scan Enable Ch.: %.*s\n", field_text(p.scan.scan_enable_ch));
  out.write_text("               Scan Speed     : %.*s msec\n", field_text(p.scan.scan_speed));
  out.write_text("               Priority Ch.   : %.*s\n", field_text(p.scan.priority_ch));
  out.write("               Scan Indicator : ");
  out.write(on_off(p.scan.scan_indicator));
  out.write("               Scan In Pri.   : ");
  out.write(on_off(p.scan.scan_in_pri));
  out.write("               Tx On Pri.     : ");
  out.write(on_off(p.scan.tx_on_pri));
  out.write("               Scan w / VT    : ");
  out.write(on_off_last(p.scan.scan_with_vt));

  out.write_text("               Tone A         : %.*s Hz.\n", field_text(p.tones.tone_a));
  out.write_text("               Tone B         : %.*s Hz.\n", field_text(p.tones.tone_b));
}

}  // namespace

std::string personality_report(const personality::Personality& p) {
  using personality::field_text;
  PrinterText out;
  write_banner(out);
  // The header's two texts are passed through write_text one at a time.
  out.write_text("             FILENAME: %.*s", field_text(p.main.file_name));
  out.write_text("             BANDSPLIT: %.*s\n\n", field_text(p.main.band_split));
  out.write("                 Channel     Tx Freq   Tx VT I  Rx Freq   Rx VT I  C  S  L\n");
  out.write("               -------------------------------------------------------------\n");
  for (const personality::Channel& channel : p.main.channels) write_channel(out, channel);
  write_options(out, p);
  out.write("\f");
  return out.take();
}

}  // namespace editing
