// Fuzzes the reading of a promotion list answer (what a list server sends) into the stored record.
// Besides the sanitizers: a list that reads is written back and reads again to the same entries, and
// every picture address gives a plain cache file name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "crosspromo/promo_data.h"
#include "crosspromo/promo_pictures.h"
#include "engine/json_fields.h"
#include "engine/log.h"

namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::LogCapture capture;
  vantrel::CrossPromoPersisterData list;
  std::string error;
  if (!engine::FromJson(text, list, error)) return 0;
  const std::string again = engine::ToJson(list);
  vantrel::CrossPromoPersisterData reread;
  Check(engine::FromJson(again, reread, error));
  Check(reread.banners == list.banners && reread.popups == list.popups);
  for (const auto* icons : {&list.banners, &list.popups})
    for (const vantrel::IconData& icon : *icons) {
      const std::string name = vantrel::PromoPictureFileName(icon.img);
      Check(name.size() == 20 && name.find('/') == std::string::npos && name.find("..") == std::string::npos);
    }
  return 0;
}
