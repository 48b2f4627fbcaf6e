#include "radiolink/radio_read.h"

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "kit/program_handles.h"
#include "personality/radio_model.h"
#include "personality/safe_file.h"
#include "personality/text_field.h"
#include "radiolink/clocked_transfer.h"
#include "radiolink/eeprom_transfer.h"
#include "radiolink/transfer_options.h"
#include "radiolink/transfer_steps.h"

namespace radiolink {
namespace {

namespace fs = std::filesystem;

// A directory of this process's own, removed with what it holds when the object goes.
class PrivateDir {
 public:
  PrivateDir() {
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "varnholt-read-XXXXXX").string();
    if (!error && ::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~PrivateDir() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  PrivateDir(const PrivateDir&) = delete;
  PrivateDir& operator=(const PrivateDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const personality::RadioModel* ask_model(const RadioSetup& setup) {
  LinkChoice& choice = link_choice();
  if (choice.model[0] == '\0') personality::set_field(choice.model, "P");
  personality::set_field(choice.port_name, setup.port_name);
  if (kit::run_program_form("mob_port", kit::DataArea{&choice, &link_choice_type()},
                            kit::program_handles().text_file) == kit::kAbandoned) {
    return nullptr;
  }
  return personality::radio_model_of(choice.model[0], choice.model[1]);
}

int read_into(const personality::RadioModel& model, int port_choice,
              const TransferOptions& options) {
  return model.transfer.kind == personality::TransferKind::radio_clocked
             ? clocked_read(port_choice, model, options)
             : eeprom_read(port_choice, model, options);
}

}  // namespace

std::optional<RadioPersonality> read_radio_personality(const RadioSetup& setup) {
  if (!tone_table_usable(setup)) return std::nullopt;
  const personality::RadioModel* model = ask_model(setup);
  if (model == nullptr) return std::nullopt;
  const PrivateDir dir;
  if (dir.path().empty()) {
    show_error(kNoTempFile);
    return std::nullopt;
  }
  TransferOptions options;
  options.read_image = dir.path() / "TEMPRD.MAX";

  kit::mouse_hide();
  kit::mouse_shutdown();
  const int read = read_into(*model, port_choice_of(setup.port_name), options);
  kit::mouse_restart();
  kit::mouse_show();
  if (read != 1) return std::nullopt;

  // Read back as every image file is: only a regular file of the image's size.
  const auto image = personality::read_file_start(options.read_image.c_str(), model->image_size);
  if (!image || image->bytes.size() != model->image_size) {
    show_error(kNoTempFile);
    return std::nullopt;
  }
  RadioPersonality radio{model->image_model, personality::Personality{}};
  personality::decode_image(model->image_model, image->bytes, *setup.tones, radio.personality);
  return radio;
}

}  // namespace radiolink
