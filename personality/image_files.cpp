// The temp files around the codecs: TEMPRD.MAX after a read, TEMPWRT.MAX before a write.

#include "files/read_file.h"
#include "files/replace_file.h"
#include "personality/radio_image.h"
#include "personality/text_field.h"

namespace personality {

int decode_read_image(ImageModel model, const char* file_name, const ToneTable& tones,
                      Personality& p, const char* temp_path) {
  const auto file = files::read_file_start(temp_path, image_size(model), files::Links::refuse);
  const std::vector<std::uint8_t> none;
  decode_image(model, file ? file->bytes : none, tones, p);
  set_field(p.main.file_name, file_name ? file_name : "");
  return personality_save(p, file_name) ? 1 : 0;
}

int write_encoded_image(ImageModel model, const Personality& p, const ToneTable& tones,
                        const char* temp_path) {
  const std::vector<std::uint8_t> image = encode_image(model, p, tones);
  return files::replace_file(temp_path, image) ? 1 : 0;
}

}  // namespace personality
