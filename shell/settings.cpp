#include "shell/settings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <sys/stat.h>

#include <toml++/toml.h>

#include "files/read_file.h"
#include "files/replace_file.h"
#include "platform/ftdi_adapter.h"

namespace shell {
namespace {

// No settings file a person writes comes near this; a larger one is not read at all.
constexpr std::size_t kLargestSettingsFile = 64 * 1024;

constexpr std::array<std::pair<StepPolicy, std::string_view>, 3> kPolicyWords{{
    {StepPolicy::ask, "ask"},
    {StepPolicy::always, "always"},
    {StepPolicy::never, "never"},
}};

// "varnholt.toml:3: " for a node the parser placed, "varnholt.toml: " otherwise.
std::string where(const char* path, const toml::node* node) {
  std::string text = path;
  if (node != nullptr && node->source().begin.line != 0) {
    text += ':' + std::to_string(node->source().begin.line);
  }
  return text + ": ";
}

// Reads one setting that is present; returns the error text, or "" when it was taken.
std::string read_policy(const toml::table& root, const char* path, std::string_view key,
                        StepPolicy& target) {
  const toml::node* node = root.at_path(std::string("programming.") + std::string(key)).node();
  if (node == nullptr) return "";
  const std::optional<std::string_view> word = node->value<std::string_view>();
  const std::optional<StepPolicy> policy = word ? policy_of(*word) : std::nullopt;
  if (!policy) return where(path, node) + std::string(key) + " must be ask, always or never";
  target = *policy;
  return "";
}

// [port]: which USB adapter the setup's FT232H is.
std::string read_adapter(const toml::table& root, const char* path, Settings& settings) {
  if (const toml::node* node = root.at_path("port.adapter_serial").node()) {
    const std::optional<std::string> serial = node->value_exact<std::string>();
    if (!serial) return where(path, node) + "adapter_serial must be a text in quotes";
    settings.adapter_serial = *serial;
  }
  if (const toml::node* node = root.at_path("port.adapter_interface").node()) {
    const std::optional<std::string> letter = node->value_exact<std::string>();
    if (!letter || letter->size() != 1 || (*letter)[0] < 'A' || (*letter)[0] > 'D') {
      return where(path, node) + "adapter_interface must be \"A\", \"B\", \"C\" or \"D\"";
    }
    settings.adapter_interface = (*letter)[0];
  }
  return "";
}

std::string read_settings(const toml::table& root, const char* path, Settings& settings) {
  if (const toml::node* node = root.at_path("programming.check").node()) {
    const std::optional<bool> check = node->value_exact<bool>();
    if (!check) return where(path, node) + "check must be true or false";
    settings.check = *check;
  }
  if (std::string error = read_policy(root, path, "backup", settings.backup); !error.empty()) {
    return error;
  }
  if (std::string error = read_policy(root, path, "verify", settings.verify); !error.empty()) {
    return error;
  }
  if (const toml::node* node = root.at_path("printing.queue").node()) {
    const std::optional<std::string> queue = node->value_exact<std::string>();
    if (!queue) return where(path, node) + "queue must be a text in quotes";
    settings.queue = *queue;
  }
  if (const toml::node* node = root.at_path("diagnostics.capture").node()) {
    const std::optional<bool> capture = node->value_exact<bool>();
    if (!capture) return where(path, node) + "capture must be true or false";
    settings.capture = *capture;
  }
  return read_adapter(root, path, settings);
}

// A TOML basic string: quotes and backslashes escaped, control characters as \uXXXX.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out + '"';
}

}  // namespace

std::string_view word_of(StepPolicy policy) {
  for (const auto& [value, word] : kPolicyWords) {
    if (value == policy) return word;
  }
  return "ask";
}

std::optional<StepPolicy> policy_of(std::string_view word) {
  for (const auto& [value, known] : kPolicyWords) {
    if (known == word) return value;
  }
  return std::nullopt;
}

SettingsLoad settings_read(const char* path) {
  SettingsLoad load;
  const std::optional<files::FileStart> start =
      files::read_file_start(path, kLargestSettingsFile + 1, files::Links::refuse);
  if (!start) {
    struct stat status {};
    if (::stat(path, &status) == 0) load.error = std::string(path) + ": cannot be read";
    return load;
  }
  if (start->length > kLargestSettingsFile) {
    load.error = std::string(path) + ": too large for a settings file";
    return load;
  }
  const std::string_view text(reinterpret_cast<const char*>(start->bytes.data()),
                              start->bytes.size());
  toml::table root;
  try {
    root = toml::parse(text, std::string_view(path));
  } catch (const toml::parse_error& error) {
    const std::size_t line = error.source().begin.line;
    load.error = std::string(path) + (line != 0 ? ":" + std::to_string(line) : "") + ": " +
                 std::string(error.description());
    return load;
  }
  Settings settings;
  load.error = read_settings(root, path, settings);
  if (load.error.empty()) load.settings = settings;
  return load;
}

bool settings_write(const Settings& settings, const char* path) {
  std::string text;
  text += "# varnholt settings; the setup screen's form for them writes this file.\n";
  text += "[programming]\n";
  text += std::string("check  = ") + (settings.check ? "true " : "false") +
          "   # before programming, list what the radio cannot hold\n";
  text += "backup = " + quoted(word_of(settings.backup)) +
          "   # 'P'/'S': read the radio into backups/ first: \"ask\", \"always\", \"never\"\n";
  text += "verify = " + quoted(word_of(settings.verify)) +
          "   # 'P'/'S': read the radio back after programming: \"ask\", \"always\", \"never\"\n";
  text += "[printing]\n";
  text += "queue = " + quoted(settings.queue) +
          "   # the spooler queue for the printer choice CUPS; \"\" = the default queue\n";
  text += "[diagnostics]\n";
  text += std::string("capture = ") + (settings.capture ? "true " : "false") +
          "   # record every transfer's lines into captures/ as a VCD file\n";
  text += "[port]\n";
  text += "adapter_serial = " + quoted(settings.adapter_serial) +
          "   # the FT232H-class adapter to use; \"\" = the first one found\n";
  text += "adapter_interface = " + quoted(std::string(1, settings.adapter_interface)) +
          "   # FT2232H/FT4232H: which interface\n";
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  return files::replace_file(path, std::span<const std::uint8_t>(bytes, text.size()));
}

void use_port_settings(const Settings& settings) {
  platform::set_adapter_choice({settings.adapter_serial, settings.adapter_interface});
}

Settings& the_settings() {
  static Settings settings;
  return settings;
}

}  // namespace shell
