/*
 * Keeps the prompt's counter and stop flag in one record that Init loads and Save writes; the
 * setters change memory only, so a change lasts only once Save has run.
 */
#include "prompts/rate_persister.h"

#include "core/data_serializer.h"

namespace quenfold {

void RatePersisterData::Reflect(engine::Fields& f) {
  f.Field("m_stopRateGame", m_stopRateGame);
  f.Field("m_counter", m_counter);
}

void RatePersister::Init(vantrel::IDataSerializer& serializer) {
  serializer.LoadOrCreate(m_data, kFileName, "ptd data doesnt exist, create new");
}

void RatePersister::Save(vantrel::IDataSerializer& serializer) {
  serializer.Save(m_data, kFileName);
}

void RatePersister::RetryUnreadFile(vantrel::IDataSerializer& serializer) {
  serializer.RetryUnread(m_data, kFileName);
}

}  // namespace quenfold
