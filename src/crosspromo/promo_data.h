#pragma once
// The lists of promoted games: the body of the list server's answer and the stored file are the
// same record. Keys are the field names.

#include <string>
#include <vector>

#include "engine/fields.h"

namespace vantrel {

struct IconData {
  std::string img;  // address of the picture
  std::string url;  // store link opened on a tap
  void Reflect(engine::Fields& f);
  bool operator==(const IconData&) const = default;
};

struct CrossPromoPersisterData {
  std::vector<IconData> banners;
  std::vector<IconData> popups;
  void Reflect(engine::Fields& f);
};

struct BannerCrossPromoPersisterData {
  std::vector<IconData> banners;
  void Reflect(engine::Fields& f);
};

// The largest list answer accepted.
constexpr size_t kMaxPromoListBytes = 64 * 1024;
// The largest picture answer accepted.
constexpr size_t kMaxPromoPictureBytes = 2 * 1024 * 1024;

}  // namespace vantrel
