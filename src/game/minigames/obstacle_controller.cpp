/*
 * Builds the obstacle pool, then each frame counts down every lane, spawns where the time is up
 * and moves the whole pool. InitObstacleController must run before SetColPosition, which passes
 * the canvas height to the obstacles already made; until the lanes are set, nothing spawns. A
 * hidden node is what marks an obstacle as free, so no separate free list is kept.
 */
#include "game/minigames/obstacle_controller.h"

#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/world.h"
#include "foundation/math_extensions.h"
#include "game/minigames/bird_game_controller.h"
#include "game/minigames/obstacle.h"

namespace quenfold::bird {

// A placeholder seed: InitObstacleController takes a freshly seeded generator.
ObstacleController::ObstacleController() : m_rand(0) {}
ObstacleController::~ObstacleController() = default;

void ObstacleController::Reflect(engine::Fields& f) {
  f.Field("m_sprite", m_sprite);
  f.Field("m_obstacleTemplate", m_obstacleTemplate);
}

void ObstacleController::InitObstacleController(BirdGameController& controller) {
  m_controller = &controller;
  m_rand = vantrel::MathExtensions::GetRandom();
  m_obstacles.clear();
  engine::Node* templ = m_obstacleTemplate.get();
  if (!templ || !templ->GetBehaviour<Obstacle>()) {
    engine::Log::Warning("ObstacleController on " + node()->Path() +
                         " has no obstacle template with an Obstacle");
    return;
  }
  engine::Node* parent = controller.node();
  m_obstacles.reserve(m_maxObstacle);
  for (int i = 0; i < m_maxObstacle; ++i) {
    // The template itself serves as obstacle 0, so at most 19 copies are made. If a copy fails,
    // the pool keeps those made so far.
    engine::Node* copy = i == 0 ? templ : world()->Instantiate(*templ, parent);
    if (!copy) break;  // Instantiate has logged why
    if (i > 0) copy->SetName("Obstacle" + std::to_string(i));
    Obstacle* obstacle = copy->GetBehaviour<Obstacle>();
    obstacle->InitObstacle(*this, i);
    m_obstacles.push_back(obstacle);
  }
}

void ObstacleController::SetColPosition(const std::array<float, 3>& colPosition, float canvasHeight) {
  m_colX = colPosition;
  m_appearY = canvasHeight / 2.0f;
  m_timerCol.assign(colPosition.size(), std::nullopt);
  for (Obstacle* obstacle : m_obstacles) obstacle->SetBottomScreen(canvasHeight);
}

void ObstacleController::UpdateObstacleController(float dt) {
  for (size_t lane = 0; lane < m_timerCol.size(); ++lane) {
    std::optional<vantrel::Timer>& timer = m_timerCol[lane];
    if (!timer) {
      timer.emplace(static_cast<float>(m_rand.Next(3, 8)));
      continue;
    }
    if (timer->UpdateTimer(dt)) continue;
    timer.reset();  // a new one is drawn on the next frame
    Obstacle* next = GetNextObstacle();
    // The lane's timer is already cleared here, so with no free obstacle it waits another full
    // draw instead of trying again every frame.
    if (!next) continue;
    const int a = m_rand.Next(0, 20);
    const int type = RandomType();
    // Both outcomes yield a temporary string, and binding it to the reference keeps it alive until
    // Show has used it.
    const std::string& sprite =
        static_cast<size_t>(type) < m_sprite.size() ? m_sprite[static_cast<size_t>(type)] : std::string();
    // The random part staggers the lanes: a is 0 to 19, so the start lies 100 to 480 above the top
    // edge in steps of 20. On a canvas 1136 high that is y = 668 to 1048.
    next->Show(m_colX[lane], m_appearY + static_cast<float>(a) * 20.0f + 100.0f, static_cast<int>(lane), type,
               sprite);
  }
  for (Obstacle* obstacle : m_obstacles) obstacle->UpdateObstacle(dt);
}

void ObstacleController::OnShowWarning() {
  if (m_controller) m_controller->OnShowWarning();
}

Obstacle* ObstacleController::GetNextObstacle() const {
  for (Obstacle* obstacle : m_obstacles)
    if (!obstacle->node()->activeSelf()) return obstacle;
  return nullptr;
}

int ObstacleController::RandomType() {
  const int r = m_rand.Next(0, 100);
  if (r < 16) return m_obsTypePlane1;
  if (r < 30) return m_obsTypePlane2;
  return m_rand.Next(0, 4);
}

}  // namespace quenfold::bird
