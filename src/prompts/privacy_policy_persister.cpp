/*
 * Loads and writes the acceptance record through a serializer; Init must run first, because it
 * keeps the pointer that Save() uses, and until then Save() does nothing.
 */
#include "prompts/privacy_policy_persister.h"

#include "core/data_serializer.h"

namespace quenfold {

void PrivacyPolicyPersisterData::Reflect(engine::Fields& f) {
  f.Field("m_firstStart", m_firstStart);
}

void PrivacyPolicyPersister::Init(vantrel::IDataSerializer& serializer) {
  m_dataSerializer = &serializer;
  serializer.LoadOrCreate(m_data, kFileName, "");
}

void PrivacyPolicyPersister::RetryUnreadFile(vantrel::IDataSerializer& serializer) {
  serializer.RetryUnread(m_data, kFileName);
}

void PrivacyPolicyPersister::Save() {
  if (m_dataSerializer) m_dataSerializer->Save(m_data, kFileName);
}

}  // namespace quenfold
