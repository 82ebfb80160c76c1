#pragma once
// Units that can exchange one piece of data with each other.

namespace vantrel {

template <class T>
class ISwappable {
 public:
  virtual ~ISwappable() = default;
  virtual T SwapData() const = 0;
  virtual void SetSwapData(T data) = 0;
};

template <class T>
class CSwapper {
 public:
  // Exchanges the two units' data; nothing happens when both are the same unit (or either is missing).
  static void SetSwap(ISwappable<T>* swapUnit1, ISwappable<T>* swapUnit2) {
    if (!swapUnit1 || !swapUnit2 || swapUnit1 == swapUnit2) return;
    T first = swapUnit1->SwapData();
    swapUnit1->SetSwapData(swapUnit2->SwapData());
    swapUnit2->SetSwapData(first);
  }
};

}  // namespace vantrel
