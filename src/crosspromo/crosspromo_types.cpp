/*
 * Makes the persisters, managers, views and icons of both promotion systems known to the type
 * registry in one call. CrossPromoIcon is registered beside BannerIcon and PopupIcon, which derive
 * from it, because each is a type of its own.
 */
#include "crosspromo/crosspromo_types.h"

#include "crosspromo/banner_cross_promo.h"
#include "crosspromo/cross_promo_manager.h"
#include "crosspromo/cross_promo_views.h"
#include "crosspromo/promo_persister.h"
#include "engine/type_registry.h"

namespace vantrel {

void RegisterCrossPromoTypes(engine::TypeRegistry& registry) {
  registry.Register<CrossPromoManager>();
  registry.Register<CrossPromoPersister>();
  registry.Register<BannerCrossPromoPersister>();
  registry.Register<CrossPromoBanner>();
  registry.Register<CrossPromoPopup>();
  registry.Register<CrossPromoIcon>();
  registry.Register<BannerIcon>();
  registry.Register<PopupIcon>();
  registry.Register<BannerCrossPromoManager>();
  registry.Register<BannerCrossPromoView>();
  registry.Register<BannerCrossPromoIcon>();
}

}  // namespace vantrel
