/*
 * Holds the score record in memory and moves it to and from one file through the serializer passed
 * to each call; SetHighScore touches memory only, so Save must follow for a new score to last.
 */
#include "game/blocks/blocks_persister.h"

#include "core/data_serializer.h"
#include "game/blocks/blocks_constants.h"

namespace quenfold::blocks {

const char* BlocksPersister::GetPath() {
  return Constants::SavedFileName;
}

void BlocksPersister::Init(vantrel::IDataSerializer& serializer) {
  serializer.LoadOrCreate(m_data, GetPath(), "data doesnt exist, create new");
}

void BlocksPersister::Reset(vantrel::IDataSerializer& serializer) {
  m_data = GameData{};
  Save(serializer);
}

void BlocksPersister::Save(vantrel::IDataSerializer& serializer) {
  serializer.Save(m_data, GetPath());
}

void BlocksPersister::RetryUnreadFile(vantrel::IDataSerializer& serializer) {
  serializer.RetryUnread(m_data, GetPath());
}

}  // namespace quenfold::blocks
