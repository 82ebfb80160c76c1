/*
 * Names the fields through which the promotion records are filled from the list answer and kept in
 * the stored file.
 */
#include "crosspromo/promo_data.h"

namespace vantrel {

void IconData::Reflect(engine::Fields& f) {
  f.Field("img", img);
  f.Field("url", url);
}

void CrossPromoPersisterData::Reflect(engine::Fields& f) {
  f.Field("banners", banners);
  f.Field("popups", popups);
}

void BannerCrossPromoPersisterData::Reflect(engine::Fields& f) {
  f.Field("banners", banners);
}

}  // namespace vantrel
