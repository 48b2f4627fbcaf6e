#include "radiolink/radio_read.h"

#include "kit/kit.h"
#include "radiolink/programming_steps.h"
#include "radiolink/transfer_options.h"
#include "radiolink/transfer_signal.h"

namespace radiolink {

std::optional<RadioPersonality> read_radio_personality(const RadioSetup& setup,
                                                       const std::string& title) {
  if (!tone_table_usable(setup)) return std::nullopt;
  const personality::RadioModel* model = choose_model(setup.port_name, setup.port_shown);
  if (model == nullptr) return std::nullopt;
  // The image stays in memory: TEMPRD.MAX is left as it was.
  TransferOptions options;
  options.title = title;
  options.store_read_image = false;

  kit::mouse_hide();
  kit::mouse_shutdown();
  const TransferReport report = read_radio_image(*model, port_choice_of(setup.port_name), options);
  end_if_signalled();  // nothing is recorded of a read for comparing
  kit::mouse_restart();
  kit::mouse_show();
  if (report.end != TransferEnd::done) return std::nullopt;

  RadioPersonality radio{model->image_model, personality::Personality{}};
  personality::decode_image(model->image_model, report.image, *setup.tones, radio.personality);
  return radio;
}

}  // namespace radiolink
