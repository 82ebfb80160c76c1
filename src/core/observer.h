#pragma once
// Observers of a messenger. IObserver<> is the empty marker every observer carries; IObserver<T>
// adds the one operation for messages of type T. An observer of several message types derives from
// several IObserver<T>; the marker is a virtual base so it has exactly one, and the messenger can ask
// it for any IObserver<T> it implements.

namespace vantrel {

template <class T = void>
class IObserver;

template <>
class IObserver<void> {
 public:
  virtual ~IObserver() = default;
};

template <class T>
class IObserver : public virtual IObserver<void> {
 public:
  virtual void ReceiveMessage(const T& ev) = 0;
};

}  // namespace vantrel
