#pragma once
// Whether the player (a parent) has accepted the privacy policy and the terms: "privacypolicy.txt".
// The file is written when it is first made and when the terms are accepted, never by the general
// save of every persister, so nothing but the acceptance itself can mark the terms accepted.

#include <string_view>

#include "core/persister.h"
#include "engine/behaviour.h"
#include "engine/fields.h"

namespace quenfold {

class PrivacyPolicyPersisterData {
 public:
  bool m_firstStart = true;  // the terms have not been accepted yet

  void Reflect(engine::Fields& f);
};

class PrivacyPolicyPersister : public engine::Behaviour,
                               public vantrel::IPersister<PrivacyPolicyPersisterData> {
  QF_BEHAVIOUR(PrivacyPolicyPersister)

 public:
  static constexpr std::string_view kFileName = "privacypolicy.txt";

  // Loads the record; without a file (or with a damaged one, set aside) a fresh one is written.
  void Init(vantrel::IDataSerializer& serializer) override;
  // The general save writes nothing here; Save() does.
  void Save(vantrel::IDataSerializer&) override {}
  void Reset(vantrel::IDataSerializer&) override {}
  void StartPersister(vantrel::GamePersisters&) override {}
  void RetryUnreadFile(vantrel::IDataSerializer& serializer) override;

  // Writes the record with the serializer kept from Init.
  void Save();

  bool FirstStart() const { return m_data.m_firstStart; }
  void SetFirstStart(bool firstStart) { m_data.m_firstStart = firstStart; }

 private:
  PrivacyPolicyPersisterData m_data;
  vantrel::IDataSerializer* m_dataSerializer = nullptr;  // owned by the persistence system
};

}  // namespace quenfold
