#include "portfind/kernel_port_table.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace portfind {
namespace {

constexpr std::size_t kSerialSlots = 4;
constexpr std::size_t kPrinterSlots = 2;
constexpr std::size_t kFirstPrinterOffset = 2 * kSerialSlots;

// The first word of a small kernel file, or nothing when it cannot be read.
std::optional<std::string> first_word(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string word;
  if (!(in >> word)) return std::nullopt;
  return word;
}

std::optional<unsigned long> parse_number(std::string_view text, int base) {
  if (base == 16 && (text.starts_with("0x") || text.starts_with("0X"))) text.remove_prefix(2);
  unsigned long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<unsigned long> read_number(const std::filesystem::path& file, int base) {
  const std::optional<std::string> word = first_word(file);
  if (!word) return std::nullopt;
  return parse_number(*word, base);
}

// Entries of `root` named `prefix` followed by a number, sorted by that number (ttyS2 before
// ttyS10). A missing root has none.
std::vector<std::filesystem::path> numbered_entries(const std::filesystem::path& root,
                                                    std::string_view prefix) {
  std::vector<std::pair<unsigned long, std::filesystem::path>> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::optional<unsigned long> number =
        parse_number(std::string_view(name).substr(prefix.size()), 10);
    if (number) found.emplace_back(*number, entry.path());
  }
  std::sort(found.begin(), found.end());
  std::vector<std::filesystem::path> paths;
  for (auto& [number, path] : found) paths.push_back(std::move(path));
  return paths;
}

// An address the port table can hold: a nonzero 16-bit I/O port.
bool is_port_address(const std::optional<unsigned long>& address) {
  return address && *address != 0 && *address <= 0xFFFF;
}

std::vector<std::uint16_t> serial_ports(const std::filesystem::path& tty_root) {
  std::vector<std::uint16_t> ports;
  for (const auto& tty : numbered_entries(tty_root, "ttyS")) {
    const std::optional<unsigned long> uart_type = read_number(tty / "type", 10);
    if (!uart_type || *uart_type == 0) continue;
    const std::optional<unsigned long> address = read_number(tty / "port", 16);
    if (is_port_address(address)) ports.push_back(static_cast<std::uint16_t>(*address));
  }
  return ports;
}

std::vector<std::uint16_t> parallel_ports(const std::filesystem::path& parport_root) {
  std::vector<std::uint16_t> ports;
  for (const auto& parport : numbered_entries(parport_root, "parport")) {
    const std::optional<unsigned long> address = read_number(parport / "base-addr", 10);
    if (is_port_address(address)) ports.push_back(static_cast<std::uint16_t>(*address));
  }
  return ports;
}

void put_words(const std::vector<std::uint16_t>& ports, std::size_t first_offset, std::size_t slots,
               PortTable& table) {
  for (std::size_t slot = 0; slot < std::min(slots, ports.size()); ++slot) {
    const std::size_t offset = first_offset + 2 * slot;
    table[offset] = static_cast<std::uint8_t>(ports[slot] & 0xFF);
    table[offset + 1] = static_cast<std::uint8_t>(ports[slot] >> 8);
  }
}

}  // namespace

PortTable kernel_port_table(const std::filesystem::path& tty_root,
                            const std::filesystem::path& parport_root) {
  PortTable table{};
  put_words(serial_ports(tty_root), 0, kSerialSlots, table);
  put_words(parallel_ports(parport_root), kFirstPrinterOffset, kPrinterSlots, table);
  return table;
}

}  // namespace portfind
