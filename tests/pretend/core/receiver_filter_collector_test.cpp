// The routing index keys a component by the filters its Reflect list holds, so the collector must find
// every one of them wherever it sits (a plain field, a list, a record in a list, a filter inside a
// filter, a derived filter type) and nothing else, and must leave the fields as they were.

#include "pretend/core/receiver_filter_collector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace {

using namespace vantrel::pretend;

// A filter that holds a second filter (what to wait for next) and an event it sends.
class ChainFilter : public BaseReceiverEv {
 public:
  BaseReceiverEv m_follow;
  BaseSenderEv m_reply;
  void Reflect(engine::Fields& f) override {
    BaseReceiverEv::Reflect(f);
    f.Field("m_follow", m_follow);
    f.Field("m_reply", m_reply);
  }
};

struct Step {
  std::string m_name;
  std::vector<ChainFilter> m_filters;
  BaseSenderEv m_send;
  void Reflect(engine::Fields& f) {
    f.Field("m_name", m_name);
    f.Field("m_filters", m_filters);
    f.Field("m_send", m_send);
  }
};

class StepsComponent : public PtdComponentActive {
  QF_BEHAVIOUR(StepsComponent)

 public:
  void Reflect(engine::Fields& f) override {
    PtdComponentActive::Reflect(f);
    f.Field("m_direct", m_direct);
    f.Field("m_steps", m_steps);
    f.Field("m_done", m_done);
  }

  BaseReceiverEv m_direct;
  std::vector<Step> m_steps;
  BaseSenderEv m_done;
  BaseReceiverEv m_notReflected;
};

TEST(ReceiverFilterCollector, FindsEveryReflectedFilterInFieldOrderAndChangesNothing) {
  StepsComponent c;
  c.m_activateEvs.resize(2);
  c.m_steps.resize(2);
  c.m_steps[0].m_filters.resize(1);
  c.m_steps[1].m_filters.resize(2);
  c.m_steps[1].m_filters[1].m_eventId = "ev_last";
  const std::string before = engine::ToJson(c);

  std::vector<const BaseReceiverEv*> found;
  ReceiverFilterCollector::Collect(c, found);

  const std::vector<const BaseReceiverEv*> expected = {
      &c.m_activateEvs[0],
      &c.m_activateEvs[1],
      &c.m_direct,
      &c.m_steps[0].m_filters[0],
      &c.m_steps[0].m_filters[0].m_follow,
      &c.m_steps[1].m_filters[0],
      &c.m_steps[1].m_filters[0].m_follow,
      &c.m_steps[1].m_filters[1],
      &c.m_steps[1].m_filters[1].m_follow,
  };
  EXPECT_EQ(found, expected);
  EXPECT_EQ(engine::ToJson(c), before) << "walking for filters must not touch a field";
}

TEST(ReceiverFilterCollector, AppendsAndFindsNothingInEmptyLists) {
  StepsComponent c;
  c.m_steps.resize(1);  // a step without filters
  const BaseReceiverEv earlier;
  std::vector<const BaseReceiverEv*> found = {&earlier};
  ReceiverFilterCollector::Collect(c, found);
  const std::vector<const BaseReceiverEv*> expected = {&earlier, &c.m_direct};
  EXPECT_EQ(found, expected);
}

}  // namespace
