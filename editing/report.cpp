#include "editing/report.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "personality/field_table.h"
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

// Where each channel field's head starts on the heading line, in the channel table's order.
constexpr std::size_t kHeadColumns[] = {17, 0, 29, 39, 45, 48, 58, 64, 67, 70, 73};
static_assert(std::size(kHeadColumns) == std::size(personality::kChannelFields));

// "                 Channel     Tx Freq   Tx VT I  Rx Freq   Rx VT I  C  S  L"
void write_column_heads(PrinterText& out) {
  std::string line;
  for (std::size_t i = 0; i < std::size(kHeadColumns); ++i) {
    const char* head = personality::kChannelFields[i].report_label;
    if (head == nullptr) continue;
    line.resize(kHeadColumns[i], ' ');
    line += head;
  }
  out.write(line);
  out.write("\n");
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

// "               Scan Wait      : 4.0 sec": the report's words for the option, then its value
// as the record holds it (a switch ON for any byte but 0).
void write_option(PrinterText& out, const personality::Personality& p,
                  const personality::OptionGroup& group, const personality::FieldFacts& field) {
  const char* bytes =
      reinterpret_cast<const char*>(&p) + personality::field_offset(field, group.offset, 0);
  char head[64];
  std::snprintf(head, sizeof head, "               %-15s: ", field.report_label);
  out.write(head);
  switch (field.meaning) {
    case personality::Meaning::flag:
      out.write(bytes[0] != 0 ? "ON" : "OFF");
      break;
    case personality::Meaning::integer: {
      std::int16_t number = 0;
      std::memcpy(&number, bytes, sizeof number);
      out.write(std::to_string(number));
      break;
    }
    default:
      out.write(std::string_view(bytes, strnlen(bytes, field.width)));
      break;
  }
  if (*field.report_unit != '\0') {
    out.write(" ");
    out.write(field.report_unit);
  }
  out.write("\n");
}

// The options group by group, a blank line between two groups.
void write_options(PrinterText& out, const personality::Personality& p) {
  out.write("\n\n\n");
  out.write("               Options:\n");
  out.write("               --------\n");
  bool first = true;
  for (const personality::OptionGroup& group : personality::kOptionGroups) {
    if (!first) out.write("\n");
    first = false;
    for (const personality::FieldFacts& field : group.fields) {
      if (field.report_label != nullptr) write_option(out, p, group, field);
    }
  }
}

}  // namespace

std::string personality_report(const personality::Personality& p) {
  using personality::field_text;
  PrinterText out;
  write_banner(out);
  // The header's two texts are passed through write_text one at a time.
  out.write_text("             FILENAME: %.*s", field_text(p.main.file_name));
  out.write_text("             BANDSPLIT: %.*s\n\n", field_text(p.main.band_split));
  write_column_heads(out);
  out.write("               -------------------------------------------------------------\n");
  for (const personality::Channel& channel : p.main.channels) write_channel(out, channel);
  write_options(out, p);
  out.write("\f");
  return out.take();
}

}  // namespace editing
