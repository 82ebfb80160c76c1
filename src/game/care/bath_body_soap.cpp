#include "game/care/bath_body_soap.h"

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/math_extensions.h"
#include "game/care/bath_body_soap_controller.h"

namespace quenfold {

// A placeholder seed: every patch takes a freshly seeded generator in InitBodySoap.
BathBodySoap::BathBodySoap() : m_rand(0) {}

void BathBodySoap::InitBodySoap(BathBodySoapController& controller) {
  m_controller = &controller;
  m_controllerRect = &controller.rect();
  m_uiRect = &rect();
  m_rand = vantrel::MathExtensions::GetRandom();
  Reset();
}

float BathBodySoap::ScaleFor(vantrel::Random& rand) {
  const int r = rand.Next(1, 100);
  const int n = r <= 60 ? rand.Next(7, 11) : rand.Next(2, 11);
  return static_cast<float>(n) * 0.1f;
}

void BathBodySoap::Show(engine::RectTransform& spongeArea) {
  if (!m_uiRect || !m_controllerRect) return;
  engine::Node& patch = *node();
  // Through the sponge's place and back: the patch lands where the sponge is on screen, in the
  // controller's frame, whatever either of them is parented to or turned by.
  patch.SetParent(spongeArea.node(), false);
  m_uiRect->anchoredPosition = {0.0f, 0.0f};
  patch.SetParent(m_controllerRect->node(), true);
  const int degrees = m_rand.Next(0, 360);
  const float scale = ScaleFor(m_rand);
  m_uiRect->localEulerAngles = {0.0f, 0.0f, static_cast<float>(degrees)};
  m_uiRect->localScale = {scale, scale, 1.0f};
  patch.SetActive(true);
}

void BathBodySoap::UpdateBodySoap(float dt) {
  if (!m_uiRect) return;
  engine::Vec3& scale = m_uiRect->localScale;
  scale.x -= kShrinkPerSecond * dt;
  scale.y -= kShrinkPerSecond * dt;
  if (scale.x <= 0.0f) Reset();
}

void BathBodySoap::Reset() {
  node()->SetActive(false);
}

bool BathBodySoap::IsActive() const {
  return node()->activeSelf();
}

}  // namespace quenfold
