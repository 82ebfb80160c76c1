#pragma once
// The stored list of a promotion system and the download throttle. The file is written only when a
// downloaded list is accepted (OnLoadSuccess); saving all persisters never touches it. A missing file
// is created empty at once; a damaged one is set aside by the data folder and replaced the same way.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_serializer.h"
#include "core/persister.h"
#include "crosspromo/promo_data.h"
#include "engine/behaviour.h"
#include "engine/json_fields.h"

namespace vantrel {

// Whole seconds since 1970-01-01 00:00 UTC.
int64_t PromoCurrentSecond();

// Entry i of `downloaded` against the stored list: against stored[i] when there is one, otherwise
// against every stored entry. Equal means both the picture and the link are equal, exactly.
bool IsInStoredData(const std::vector<IconData>& stored, const IconData& downloaded, size_t index);

template <class Data>
class PromoPersister : public engine::Behaviour, public IPersister<Data> {
 public:
  void Init(IDataSerializer& serializer) override {
    m_dataSerializer = &serializer;
    m_downloadedData = Data{};
    serializer.LoadOrCreate(m_storedData, FileName(), CreateLine());
  }
  void Save(IDataSerializer&) override {}
  void Reset(IDataSerializer&) override {}
  void StartPersister(GamePersisters&) override {}
  void RetryUnreadFile(IDataSerializer& serializer) override {
    serializer.RetryUnread(m_storedData, FileName());
  }

  // False while the last download started less than `interval` seconds ago; true (and the clock
  // restarted) otherwise.
  bool IsIntervalValid(int64_t interval) {
    const int64_t now = PromoCurrentSecond();
    if (now - m_lastTimeLoad < interval) return false;
    m_lastTimeLoad = now;
    return true;
  }
  // A failed download does not hold the next one back.
  void OnLoadFailed() { m_lastTimeLoad = 0; }
  // Parses a list answer into the downloaded record; false with the parser's message.
  bool SetDownloadedData(std::string_view json, std::string& error) {
    m_downloadedData = Data{};
    return engine::FromJson(json, m_downloadedData, error);
  }
  // Writes the downloaded list to the file and takes it as the stored one.
  void OnLoadSuccess() {
    if (m_dataSerializer) m_dataSerializer->Save(m_downloadedData, FileName());
    m_storedData = m_downloadedData;
  }
  void CleanDownloadedData() { m_downloadedData = Data{}; }

  const Data& StoredData() const { return m_storedData; }
  const Data& DownloadedData() const { return m_downloadedData; }
  void SetLastTimeLoadForTest(int64_t t) { m_lastTimeLoad = t; }

  virtual std::string_view FileName() const = 0;
  virtual std::string_view CreateLine() const = 0;

 private:
  Data m_storedData;
  Data m_downloadedData;
  IDataSerializer* m_dataSerializer = nullptr;
  int64_t m_lastTimeLoad = 0;
};

class CrossPromoPersister final : public PromoPersister<CrossPromoPersisterData> {
  QF_BEHAVIOUR(CrossPromoPersister)

 public:
  std::string_view FileName() const override { return "crosspromo.txt"; }
  std::string_view CreateLine() const override {
    return "cross promo : cross promo doesnt exist, create new";
  }
};

class BannerCrossPromoPersister final : public PromoPersister<BannerCrossPromoPersisterData> {
  QF_BEHAVIOUR(BannerCrossPromoPersister)

 public:
  std::string_view FileName() const override { return "bannercrosspromo.txt"; }
  std::string_view CreateLine() const override {
    return "<color=blue>banner cross promo : cross promo doesnt exist, create new</color>";
  }
};

}  // namespace vantrel
