/*
 * Supplies the download throttle's clock and the comparison of downloaded entries with stored
 * ones.
 */
#include "crosspromo/promo_persister.h"

#include <chrono>

namespace vantrel {

int64_t PromoCurrentSecond() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool IsInStoredData(const std::vector<IconData>& stored, const IconData& downloaded, size_t index) {
  // Within the stored size only the position counts, so swapped entries differ.
  if (index < stored.size()) return stored[index] == downloaded;
  for (const IconData& s : stored)
    if (s == downloaded) return true;
  return false;
}

}  // namespace vantrel
