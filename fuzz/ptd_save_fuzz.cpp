// Fuzzes the saved pretend-play file, "ptddata.txt": arbitrary bytes are read into the game's own
// record (settings, achievements, every scene's object records). A record read whole or in part
// writes text that reads back whole, to the same text, so a damaged file's readable part survives
// the next save unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/json_data_serializer.h"
#include "engine/json.h"
#include "engine/log.h"
#include "pretend/core/ptd_persister.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

vantrel::JsonDataSerializer::ReadResult ReadText(std::string_view text,
                                                 vantrel::pretend::PtdPersisterData& data) {
  return vantrel::JsonDataSerializer::ReadRecordText(
      text, [&](engine::Fields& f) { data.Reflect(f); }, engine::JsonLimits{});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  engine::LogCapture capture;
  vantrel::pretend::PtdPersisterData data;
  if (!ReadText(text, data).usable) return 0;
  const std::string written = engine::ToJson(data);
  vantrel::pretend::PtdPersisterData again;
  Check(ReadText(written, again).whole());
  Check(engine::ToJson(again) == written);
  return 0;
}
