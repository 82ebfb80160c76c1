#pragma once
// The blocks puzzle's record: the best score, in its own file "blocksdata.txt". A missing file starts
// a record of 0, written at once; a damaged one is set aside by the data folder and replaced likewise.

#include <cstdint>

#include "core/persister.h"
#include "engine/behaviour.h"
#include "engine/fields.h"

namespace quenfold::blocks {

struct GameData {
  int32_t high = 0;
  void Reflect(engine::Fields& f) { f.Field("high", high); }
};

class BlocksPersister : public engine::Behaviour, public vantrel::IPersister<GameData> {
  QF_BEHAVIOUR(BlocksPersister)

 public:
  static const char* GetPath();

  void Init(vantrel::IDataSerializer& serializer) override;
  void Reset(vantrel::IDataSerializer& serializer) override;
  void Save(vantrel::IDataSerializer& serializer) override;
  void StartPersister(vantrel::GamePersisters&) override {}
  void RetryUnreadFile(vantrel::IDataSerializer& serializer) override;

  int32_t HighScore() const { return m_data.high; }
  void SetHighScore(int32_t high) { m_data.high = high; }

 private:
  GameData m_data;
};

}  // namespace quenfold::blocks
