#pragma once
// The rate prompt's persisted state, "ratedata.txt": how many opportunities have passed since the
// prompt was last shown, and whether the player has answered it (then it never shows again).

#include <cstdint>
#include <string_view>

#include "core/persister.h"
#include "engine/behaviour.h"
#include "engine/fields.h"

namespace quenfold {

class RatePersisterData {
 public:
  bool m_stopRateGame = false;
  int32_t m_counter = 0;

  void Reflect(engine::Fields& f);
};

class RatePersister : public engine::Behaviour, public vantrel::IPersister<RatePersisterData> {
  QF_BEHAVIOUR(RatePersister)

 public:
  static constexpr std::string_view kFileName = "ratedata.txt";

  // Loads the file; without one (or with a damaged one, set aside) the defaults are written at once.
  void Init(vantrel::IDataSerializer& serializer) override;
  void Save(vantrel::IDataSerializer& serializer) override;
  void Reset(vantrel::IDataSerializer&) override {}
  void StartPersister(vantrel::GamePersisters&) override {}
  void RetryUnreadFile(vantrel::IDataSerializer& serializer) override;

  // Both fields back to their defaults (nothing in the game calls it).
  void FlushSaveObjects() { m_data = RatePersisterData{}; }

  bool StopRateGame() const { return m_data.m_stopRateGame; }
  void SetStopRateGame(bool stop) { m_data.m_stopRateGame = stop; }
  int32_t RateGameCount() const { return m_data.m_counter; }
  void SetRateGameCount(int32_t count) { m_data.m_counter = count; }

 private:
  RatePersisterData m_data;
};

}  // namespace quenfold
