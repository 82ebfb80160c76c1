#pragma once
// The contract of a persister: a behaviour under the persistence system's node that owns one
// persisted record and its file. IPersister<> carries the operations; IPersister<T> marks the
// persister of record type T (it adds no operations).

namespace vantrel {

class GamePersisters;
class IDataSerializer;

template <class T = void>
class IPersister;

template <>
class IPersister<void> {
 public:
  virtual ~IPersister() = default;

  // Writes the record to its file.
  virtual void Save(IDataSerializer& serializer) = 0;
  // Returns the record to its defaults (what that means is the persister's own; it may do nothing).
  virtual void Reset(IDataSerializer& serializer) = 0;
  // Loads the record at start; a missing file is replaced by defaults, written at once. A file that
  // is there but unread is left alone: the record runs on defaults in memory.
  virtual void Init(IDataSerializer& serializer) = 0;
  // Second start step, after every persister has been loaded.
  virtual void StartPersister(GamePersisters& persisters) = 0;
  // Called at each scene change while some file is unread: a persister whose own file is unread
  // reads it again (IDataSerializer::RetryUnread). A persister that does nothing here keeps running
  // on defaults; its file stays untouched either way, and is read at the next start.
  virtual void RetryUnreadFile(IDataSerializer&) {}
};

template <class T>
class IPersister : public virtual IPersister<void> {};

}  // namespace vantrel
