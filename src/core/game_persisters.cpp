/*
 * Takes the persisters through load, start, retry, save and reset, lending each the one serializer
 * made in InitSystem. That pointer doubles as the initialised flag: without an application it
 * stays null and the later calls return at once.
 */
#include "core/game_persisters.h"

#include "core/json_data_serializer.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"

namespace vantrel {

GamePersisters::GamePersisters() = default;
GamePersisters::~GamePersisters() = default;

void GamePersisters::InitSystem() {
  engine::App* app = this->app();
  if (!app) {
    engine::Log::Error("GamePersisters on " + node()->Path() +
                       " runs without an application: nothing is loaded");
    return;
  }
  m_serializer = std::make_unique<JsonDataSerializer>(app->files());
  m_persisters = node()->GetBehavioursInChildren<IPersister<>>(true);
  for (IPersister<>* p : m_persisters) p->Init(*m_serializer);
  // A separate pass, so a persister can use another's loaded record whatever their hierarchy
  // order.
  for (IPersister<>* p : m_persisters) p->StartPersister(*this);
}

void GamePersisters::OnChangeScene(int) {
  // With nothing unread, a scene change touches no persister.
  if (!m_serializer || !m_serializer->AnyUnread()) return;
  for (IPersister<>* p : m_persisters) p->RetryUnreadFile(*m_serializer);
}

void GamePersisters::SaveAll() {
  if (!m_serializer) return;
  for (IPersister<>* p : m_persisters) p->Save(*m_serializer);
}

void GamePersisters::ResetPersisters() {
  if (!m_serializer) return;
  for (IPersister<>* p : m_persisters) p->Reset(*m_serializer);
}

}  // namespace vantrel
