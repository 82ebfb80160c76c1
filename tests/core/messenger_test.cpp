/*
 * Checks how a messenger picks the receivers of a broadcast by the type of the message, and what
 * happens when observers come and go, even in the middle of a broadcast. The observers append a
 * line to a shared Heard list that the test owns, so one comparison shows who was called, with
 * what value and in which order. The list is cleared between broadcasts so that each comparison
 * covers a single one. Observers and messenger live on the test's stack and are registered by
 * address.
 */
#include "core/messenger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/observer.h"

namespace {

using vantrel::CMessenger;
using vantrel::IObserver;

struct Score {
  int points;
};
struct Named {
  std::string name;
};

using Heard = std::vector<std::string>;

class ScoreObserver : public IObserver<Score> {
 public:
  ScoreObserver(Heard& heard, std::string id) : m_heard(heard), m_id(std::move(id)) {}
  void ReceiveMessage(const Score& ev) override { m_heard.push_back(m_id + ":" + std::to_string(ev.points)); }

 private:
  Heard& m_heard;
  std::string m_id;
};

class NamedObserver : public IObserver<Named> {
 public:
  explicit NamedObserver(Heard& heard) : m_heard(heard) {}
  void ReceiveMessage(const Named& ev) override { m_heard.push_back("named:" + ev.name); }

 private:
  Heard& m_heard;
};

// Observes both message types through one marker.
class BothObserver : public IObserver<Score>, public IObserver<Named> {
 public:
  explicit BothObserver(Heard& heard) : m_heard(heard) {}
  void ReceiveMessage(const Score& ev) override { m_heard.push_back("both:" + std::to_string(ev.points)); }
  void ReceiveMessage(const Named& ev) override { m_heard.push_back("both:" + ev.name); }

 private:
  Heard& m_heard;
};

class Silent : public IObserver<> {};

TEST(Messenger, BroadcastReachesOnlyObserversOfTheMessageTypeInInsertionOrder) {
  Heard heard;
  ScoreObserver first(heard, "first");
  NamedObserver named(heard);
  BothObserver both(heard);
  Silent silent;
  ScoreObserver last(heard, "last");
  CMessenger m;
  // BothObserver reaches IObserver<> through two bases, so the cast names the base to convert
  // through. It sits fourth in the list, between silent and last, and its line is expected in that
  // place.
  for (IObserver<>* o :
       std::vector<IObserver<>*>{&first, &named, &silent, static_cast<IObserver<Score>*>(&both), &last})
    m.AddObserver(o);

  m.BroadcastMessage(Score{7});
  EXPECT_EQ(heard, (Heard{"first:7", "both:7", "last:7"}));
  heard.clear();
  m.BroadcastMessage(Named{"duck"});
  EXPECT_EQ(heard, (Heard{"named:duck", "both:duck"}));
  heard.clear();
  m.BroadcastMessage(42);  // nobody observes int
  EXPECT_TRUE(heard.empty());
}

TEST(Messenger, AnObserverIsKeptOnceAndRemovalReportsWhetherItWasThere) {
  Heard heard;
  ScoreObserver a(heard, "a");
  BothObserver both(heard);
  CMessenger m;
  m.AddObserver(&a);
  m.AddObserver(&a);
  // The same object added through either of its observer interfaces is one observer.
  m.AddObserver(static_cast<IObserver<Score>*>(&both));
  m.AddObserver(static_cast<IObserver<Named>*>(&both));
  // Four additions but two objects: the repeated &a and the second interface of both add nothing.
  EXPECT_EQ(m.ObserverCount(), 2u);
  m.BroadcastMessage(Score{1});
  EXPECT_EQ(heard, (Heard{"a:1", "both:1"}));

  EXPECT_TRUE(m.RemoveObserver(&a));
  // The first removal took a out, so a second one finds nothing and says so.
  EXPECT_FALSE(m.RemoveObserver(&a));
  EXPECT_EQ(m.ObserverCount(), 1u);
  m.Clear();
  EXPECT_EQ(m.ObserverCount(), 0u);
  heard.clear();
  m.BroadcastMessage(Score{2});
  EXPECT_TRUE(heard.empty());
}

// An observer that changes the messenger from inside its callback.
class Meddler : public IObserver<Score> {
 public:
  Meddler(CMessenger& m, Heard& heard) : m_m(m), m_heard(heard) {}
  void ReceiveMessage(const Score& ev) override {
    m_heard.push_back("meddler:" + std::to_string(ev.points));
    if (toRemove) m_m.RemoveObserver(toRemove);
    if (toAdd) m_m.AddObserver(toAdd);
    // Each request is carried out once; a test sets the pointer again when it wants another
    // change.
    toRemove = nullptr;
    toAdd = nullptr;
  }
  IObserver<>* toRemove = nullptr;
  IObserver<>* toAdd = nullptr;

 private:
  CMessenger& m_m;
  Heard& m_heard;
};

TEST(Messenger, ChangesDuringABroadcastAreSafeAndAddedObserversHearTheNextOne) {
  Heard heard;
  CMessenger m;
  ScoreObserver before(heard, "before");
  Meddler meddler(m, heard);
  ScoreObserver after(heard, "after");
  ScoreObserver newcomer(heard, "new");
  m.AddObserver(&before);
  m.AddObserver(&meddler);
  m.AddObserver(&after);
  meddler.toRemove = &after;
  meddler.toAdd = &newcomer;

  m.BroadcastMessage(Score{1});
  // Three observers are registered when the broadcast starts. The meddler removes after before its
  // turn, so it misses message 1, and newcomer joins too late to hear it. The count is 3 - 1 + 1 =
  // 3.
  EXPECT_EQ(heard, (Heard{"before:1", "meddler:1"}));
  EXPECT_EQ(m.ObserverCount(), 3u);

  heard.clear();
  meddler.toRemove = &before;  // already walked past in this broadcast
  m.BroadcastMessage(Score{2});
  // Removing before during message 2 comes after it was called, so its line is still there; it is
  // absent from message 3 on. The removal must not make the walk skip new, which stands behind the
  // meddler.
  EXPECT_EQ(heard, (Heard{"before:2", "meddler:2", "new:2"}));
  heard.clear();
  m.BroadcastMessage(Score{3});
  EXPECT_EQ(heard, (Heard{"meddler:3", "new:3"}));
}

}  // namespace
